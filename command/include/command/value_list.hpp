#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace command {

// The most points one range may hold.
inline constexpr std::size_t MAX_RANGE_POINTS = 1000000;

// A list of values, the argument of --en, --tgas and --pressure:
// comma-separated items, each a number ("100") or a range FROM:TO:COUNT of
// COUNT points from FROM to TO, log-spaced, or linear with the suffix "lin"
// ("0:500:11lin"; "log" may be written too). Every value is a finite number
// not below 0. Throws UsageError naming the offending text.
std::vector<double> parse_value_list(std::string_view text);

}  // namespace command
