#include "main_script/inputs.hpp"

#include <cmath>

#include "main_script/report.hpp"
#include "support/short_decimal.hpp"
#include "support/errors.hpp"

namespace main_script {

void reject_negative_values(InputValues& values, const ReportWriter& write) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double value = values[k];
        if (!(value < 0.0)) continue;
        const std::string name(param_list[k]);
        if (k < X_N2) {
            throw support::Failure("Invalid input: " + name + " is negative (" + support::short_decimal(value) + ")");
        }
        values[k] = 0.0;
        write(negative_fraction_warning(name, value));
    }
}

void renormalise_mole_fractions(InputValues& values, const ReportWriter& write) {
    // The test sum and the divisor add the fractions in different orders, so
    // they may differ in the last bit; each order is kept as it is.
    const double s = values[X_N2] + values[X_O2] + values[X_NH3] + values[X_H2] + values[X_H2O];
    if (!(std::fabs(s - 1.0) > 1e-08)) return;
    const double x_SUM = values[X_NH3] + values[X_N2] + values[X_O2] + values[X_H2] + values[X_H2O];
    if (x_SUM == 0.0) {
        throw support::Failure("float division by zero: the mole fractions add up to 0");
    }
    for (const Position k : {X_N2, X_O2, X_NH3, X_H2, X_H2O}) values[k] = values[k] / x_SUM;
    write(fraction_sum_warning(x_SUM));
}

}  // namespace main_script
