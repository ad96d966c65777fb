#pragma once

#include <string>

namespace support {

// The shortest decimal text that reads back as the same double, the form of
// messages, warnings and the input echo. Zero and 1e-4 <= |v| < 1e16 in
// fixed notation with at least one digit after the point (300.0, -0.0,
// 0.0001); other values as digits and a signed exponent of at least two
// digits (1e-05, 2.5e-07, 1e+16); inf, -inf and nan.
std::string short_decimal(double value);

}  // namespace support
