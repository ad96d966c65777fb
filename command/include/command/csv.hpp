#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// The fields of one CSV line (without its line end): separated by commas, a
// field in double quotes may hold commas and doubled quotes. Nothing when a
// quote is left open or stray text follows a closing quote.
std::optional<std::vector<std::string>> csv_fields(std::string_view line);

// A field as written: in double quotes, with its quotes doubled, when it
// holds a comma, a quote or a line end; else as it is.
std::string csv_field(std::string_view text);

}  // namespace command
