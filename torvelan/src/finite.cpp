#include "torvelan/finite.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "support/errors.hpp"
#include "support/short_decimal.hpp"
#include "torvelan/repair.hpp"

namespace torvelan {

void require_summable(std::span<const double> fractions) {
    // The sum the repair forms once the negative fractions are set to 0:
    // dividing by an infinite one would set every fraction to 0.
    double sum = 0.0;
    for (const double x : fractions) sum += std::max(x, 0.0);
    if (std::isfinite(sum)) return;
    throw support::Failure("Invalid input: the sum of the mole fractions overflows (it exceeds " +
                           support::short_decimal(std::numeric_limits<double>::max()) + ")");
}

void require_finite(const OperatingPoint& p) {
    const PointValues values = point_values(p);
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (std::isfinite(values[k])) continue;
        throw support::Failure("Invalid input: " + std::string(POINT_COLUMNS[k].quantity) + " is not finite (" +
                               support::short_decimal(values[k]) + ")");
    }
    // The repair adds the fractions in these two orders.
    const double in_species_order[5] = {p.x.N2, p.x.O2, p.x.NH3, p.x.H2, p.x.H2O};
    const double in_lookup_order[5] = {p.x.NH3, p.x.N2, p.x.O2, p.x.H2, p.x.H2O};
    require_summable(in_species_order);
    require_summable(in_lookup_order);
}

void require_finite_coefficients(const PointResult& result) {
    for (std::size_t k = 0; k < result.coefficients.size(); ++k) {
        if (std::isfinite(result.coefficients[k])) continue;
        throw UnphysicalResult("the coefficients are not all finite: " + std::string(CHANNELS[k].name) + " is " +
                               support::short_decimal(result.coefficients[k]));
    }
}

}  // namespace torvelan
