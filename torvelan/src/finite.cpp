#include "torvelan/finite.hpp"

#include <cmath>
#include <string>

#include "support/errors.hpp"
#include "support/short_decimal.hpp"
#include "torvelan/repair.hpp"

namespace torvelan {

void require_finite(const OperatingPoint& p) {
    const double values[8] = {p.en_td, p.tgas_k, p.pressure_pa, p.x.N2, p.x.O2, p.x.NH3, p.x.H2, p.x.H2O};
    for (std::size_t k = 0; k < 8; ++k) {
        if (std::isfinite(values[k])) continue;
        throw support::Failure("Invalid input: " + std::string(param_list[k]) + " is not finite (" +
                               support::short_decimal(values[k]) + ")");
    }
}

void require_finite_coefficients(const PointResult& result) {
    for (std::size_t k = 0; k < result.coefficients.size(); ++k) {
        if (std::isfinite(result.coefficients[k])) continue;
        throw support::Failure("the coefficients are not all finite: " + std::string(CHANNELS[k].name) + " is " +
                               support::short_decimal(result.coefficients[k]));
    }
}

}  // namespace torvelan
