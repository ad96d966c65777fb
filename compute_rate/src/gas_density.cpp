#include "compute_rate/compute_rate.hpp"
#include "detail/division.hpp"
#include "support/errors.hpp"

namespace compute_rate {

namespace detail {

double over_gas_temperature(double numerator, double Tgas) {
    if (Tgas == 0.0) throw support::Failure("float division by zero (gas temperature is 0 K)");
    return numerator / Tgas;
}

double over_number_density(double numerator, double Np) {
    if (Np == 0.0) {
        throw support::Failure("float division by zero (gas number density is 0: pressure 0 Pa)");
    }
    return numerator / Np;
}

}  // namespace detail

// Number density of the gas in cm⁻³ from the ideal-gas law, with the model's own kb.
double gas_density(double P, double Tgas) {
    return detail::over_gas_temperature(1e-06 * P, kb * Tgas);
}

}  // namespace compute_rate
