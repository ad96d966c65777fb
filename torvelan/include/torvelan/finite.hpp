#pragma once

#include <span>

#include "torvelan/operating_point.hpp"
#include "torvelan/point_result.hpp"

namespace torvelan {

// The stricter checks of the front ends that hand numbers to other codes
// (tables, the C interface, Python): a point whose E/N, temperature,
// pressure or mole fractions are not finite is refused ("Invalid input: x_O2
// is not finite (nan)"), and so is a result whose coefficients are not all
// finite ("the coefficients are not all finite: alpha_1 is nan"), so that
// not-a-number never passes for a result.
void require_finite(const OperatingPoint& point);
// Refuses mole fractions whose sum in this order, as the repair forms it from
// the ones not below 0, overflows ("Invalid input: the sum of the mole fractions overflows
// (it exceeds 1.7976931348623157e+308)"); require_finite includes this check.
void require_summable(std::span<const double> fractions);
void require_finite_coefficients(const PointResult& result);

}  // namespace torvelan
