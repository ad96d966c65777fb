#pragma once

#include <string>

namespace main_script {

// A coefficient as C's %.6e writes it (2.391364e-01, -1.000000e-03); non-finite
// values as nan, inf and -inf, whatever the sign bit of a not-a-number.
std::string coefficient_form(double value);

}  // namespace main_script
