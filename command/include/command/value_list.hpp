#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace command {

// The most points one range may hold.
inline constexpr std::size_t MAX_RANGE_POINTS = 1000000;

// A list of values, the argument of --en, --tgas and --pressure:
// comma-separated items, each a number ("100") or a range FROM:TO:COUNT of
// COUNT points from FROM to TO, log-spaced (the suffix "log" may say so:
// "1:1000:4log"), or linear with the suffix "lin" ("0:500:11lin"). Every
// value is a finite number not below 0, and a number written other than 0
// must not read as 0 (1e-400). Throws UsageError naming the offending text.
std::vector<double> parse_value_list(std::string_view text);

// Whether the number `text`, read as `value`, is one other than 0 too small
// for a double, so that it reads as 0 ("1e-400").
bool underflows_to_zero(std::string_view text, double value);

}  // namespace command
