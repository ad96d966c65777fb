#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace main_script {

// A parameter file holds eight numbers and some comments; anything larger
// than this is refused before it is read whole.
inline constexpr std::size_t MAX_PARAMETER_FILE_BYTES = 1024 * 1024;

inline constexpr std::string_view COUNT_MESSAGE =
    "Input file must contain exactly 8 numeric values in the following order: "
    "E/N (Td), Tgas (K), Pressure (Pa), x_N2, x_O2, x_NH3, x_H2, x_H2O";

// The lines of a text: broken at LF, CR LF, CR, VT, FF, FS, GS, RS and, in
// UTF-8, at NEL (C2 85), U+2028 and U+2029.
std::vector<std::string_view> split_lines(std::string_view text);

// Reads the parameter file (UTF-8; a leading byte-order mark is skipped) and
// returns its values in file order. Comments run from the first "!", "#" or
// "/" to the end of the line; tokens are separated by white space; every
// token is converted before the count of eight is checked.
std::vector<double> read_input_values(const std::string& filepath);
// The same for the file's bytes; `filepath` names the file in messages.
std::vector<double> input_values_of(std::string_view bytes, const std::string& filepath);

}  // namespace main_script
