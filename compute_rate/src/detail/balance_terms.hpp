#pragma once

// What every file of the model's balances writes its terms with: the balance
// of a state, the divisions by the gas density and temperature in the
// model's units, transfers between states, and the C library's pow.
#include <cmath>
#include <string>

#include "compute_rate/compute_rate.hpp"
#include "detail/balances.hpp"
#include "detail/division.hpp"
#include "support/libm.hpp"

namespace compute_rate {

using detail::Balances;
using detail::over_gas_temperature;
using detail::over_number_density;
using detail::State;
using detail::transfer;
using detail::UNUSED;
using support::lib_pow;

}  // namespace compute_rate
