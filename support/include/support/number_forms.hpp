#pragma once

#include <string>
#include <string_view>

// The two conversions between doubles and decimal text that tables,
// messages and readers rest on. Both go through the C++ library's
// floating-point std::to_chars and std::from_chars where it has them; a
// library without them (that of the WebAssembly build) takes the portable
// route below, which gives the same text and the same doubles.
namespace support {

// How std::to_chars lays out the shortest round-trip digits: `plain` is the
// shorter of fixed and exponent notation (fixed on a tie, "100", "1e+22",
// "0.001"), `scientific` always the exponent form ("1e+02").
enum class DoubleLayout { plain, scientific };

// The shortest text that reads back as the same double, laid out as
// std::to_chars(first, last, value[, chars_format::scientific]) does;
// "inf", "-inf", "nan" and "-nan" for values that are not finite.
std::string shortest_form(double value, DoubleLayout layout);

// The correctly rounded double of `text`: digits with an optional point and
// an optional exponent, already checked to be nothing else. Too large a
// magnitude gives infinity, too small zero or the subnormal it rounds to.
double decimal_value(std::string_view text);

// The same from {fmt}'s shortest digits (used header-only) and the C
// library's correctly rounded strtod; the tests hold them equal to the
// std::to_chars/from_chars forms on many doubles.
namespace portable {
std::string shortest_form(double value, DoubleLayout layout);
double decimal_value(std::string_view text);
}  // namespace portable

}  // namespace support
