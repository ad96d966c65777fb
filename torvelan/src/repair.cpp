#include "torvelan/repair.hpp"

#include <cmath>
#include <cstddef>

#include "support/errors.hpp"
#include "support/short_decimal.hpp"

namespace torvelan {

OperatingPoint repaired(OperatingPoint point, const WarningSink& warn) {
    repair(point, warn);
    return point;
}

void repair(OperatingPoint& point, const WarningSink& warn) {
    const auto values = point_members(point);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double value = *values[k];
        if (!(value < 0.0)) continue;  // not a number passes
        const std::string name(POINT_COLUMNS[k].quantity);
        if (k < FIRST_FRACTION_COLUMN) {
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
