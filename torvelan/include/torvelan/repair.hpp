#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "torvelan/operating_point.hpp"

namespace torvelan {

// Receives the text of one repair warning.
using WarningSink = std::function<void(const std::string& warning)>;

// The point as the calculator uses it. A negative field, temperature or
// pressure is a failure ("Invalid input: Pressure is negative (-1.0)"); a
// negative mole fraction is set to 0 with a warning; fractions whose sum
// differs from 1 by more than 1e-08 are divided by their sum, with a warning,
// and a zero sum is a failure. Warnings reach the sink as they arise, so a
// caller that records them has all of them when a later check fails. Not a
// number passes every check. A repaired point needs no further repair.
OperatingPoint repaired(OperatingPoint point, const WarningSink& warn);
// The same in place: when a check fails, the point keeps the repairs made
// before it, as the warnings tell them.
void repair(OperatingPoint& point, const WarningSink& warn);

}  // namespace torvelan
