#include "torvelan/repair.hpp"

#include <cmath>
#include <cstddef>

#include "support/errors.hpp"
#include "support/short_decimal.hpp"

namespace torvelan {

namespace {

// The eight values in the order of param_list.
std::array<double*, 8> values_of(OperatingPoint& p) {
    return {&p.en_td, &p.tgas_k, &p.pressure_pa, &p.x.N2, &p.x.O2, &p.x.NH3, &p.x.H2, &p.x.H2O};
}

constexpr std::size_t FIRST_FRACTION = 3;

}  // namespace

OperatingPoint repaired(OperatingPoint point, const WarningSink& warn) {
    repair(point, warn);
    return point;
}

void repair(OperatingPoint& point, const WarningSink& warn) {
    const auto values = values_of(point);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double value = *values[k];
        if (!(value < 0.0)) continue;  // not a number passes
        const std::string name(param_list[k]);
        if (k < FIRST_FRACTION) {
            throw support::Failure("Invalid input: " + name + " is negative (" + support::short_decimal(value) + ")");
        }
        *values[k] = 0.0;
        warn(name + " had a negative value (" + support::short_decimal(value) + "). It has been set to 0.");
    }

    // The test sum and the divisor add the fractions in different orders, so
    // they may differ in the last bit; each order is kept as it is.
    MoleFractions& x = point.x;
    const double s = x.N2 + x.O2 + x.NH3 + x.H2 + x.H2O;
    if (!(std::fabs(s - 1.0) > 1e-08)) return;
    const double x_SUM = x.NH3 + x.N2 + x.O2 + x.H2 + x.H2O;
    if (x_SUM == 0.0) throw support::Failure("float division by zero: the mole fractions add up to 0");
    for (const auto& species : SPECIES) x.*species.fraction = x.*species.fraction / x_SUM;
    warn("The sum of the mole fraction is not equal to 1 (" + support::short_decimal(x_SUM) +
         "). The mole fractions have been renormalized automatically.");
}

}  // namespace torvelan
