#pragma once

#include <optional>
#include <string_view>

namespace support {

// Whether a single underscore may stand between two digits ("1_000.5"), as
// in the parameter file and on the argument line of a cross-section block.
enum class Underscores { rejected, between_digits };

// Reads `text` as one whole decimal number: an optional sign, digits with an
// optional decimal point (".5" and "5." are numbers), an optional exponent
// "e"/"E" with an optional sign; or inf, infinity, nan in any letter case,
// optionally signed. Only ASCII digits count. The value is correctly rounded;
// too large a magnitude gives an infinity, too small a (signed) zero.
// Returns nullopt when the text is not such a number.
std::optional<double> parse_decimal(std::string_view text,
                                    Underscores underscores = Underscores::rejected);

}  // namespace support
