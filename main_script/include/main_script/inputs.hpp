#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace main_script {

// The eight input values in the order of the parameter file.
using InputValues = std::array<double, 8>;

enum Position : std::size_t {
    EN = 0,     // reduced electric field, Td
    TGAS = 1,   // gas temperature, K
    P = 2,      // pressure, Pa
    X_N2 = 3,   // mole fractions
    X_O2 = 4,
    X_NH3 = 5,
    X_H2 = 6,
    X_H2O = 7,
};

// The name each position bears in messages and warnings.
inline constexpr std::array<std::string_view, 8> param_list = {
    "Reduced electric field", "Temperature of the gas", "Pressure", "x_N2",
    "x_O2",                   "x_NH3",                  "x_H2",     "x_H2O",
};

// Appends text to the report file.
using ReportWriter = std::function<void(const std::string&)>;

// A negative field, temperature or pressure fails the run; a negative mole
// fraction is set to 0.0 with a warning. Positions are visited in order.
// nan passes: no comparison with it is true.
void reject_negative_values(InputValues& values, const ReportWriter& write);

// Mole fractions whose sum differs from 1 by more than 1e-08 are divided by
// their sum, with a warning. A zero sum fails with a division-by-zero message.
void renormalise_mole_fractions(InputValues& values, const ReportWriter& write);

}  // namespace main_script
