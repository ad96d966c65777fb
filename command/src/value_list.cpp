/*
 * Turns option text such as 0.5,1:1000:4 into a vector of doubles, in the order written and with
 * duplicates kept. parse_value_list cuts the text at commas, hands an item with a colon to
 * append_range, which appends to the same vector, and reads any other item with value_of. The
 * helpers work on views into the caller's text, not on copies. Input that breaks a rule throws
 * UsageError, so the caller gets a whole list or none.
 */
#include "command/value_list.hpp"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <string>

#include "command/usage_error.hpp"
#include "support/decimal.hpp"
#include "support/text.hpp"

namespace command {

namespace {

using support::text::quoted;
using support::text::trim;

// N separators give N + 1 pieces, empty ones included: 1,,2 yields 1, an empty piece and 2, and
// empty text yields one empty piece. The pieces are views and must not outlive the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

double value_of(std::string_view text) {
    const auto value = support::parse_decimal(text);
    if (!value) throw UsageError(quoted(text) + " is not a number");
    // Must come before the sign test: NaN compares false with 0 and would slip through it.
    if (!std::isfinite(*value)) throw UsageError(quoted(text) + " is not a finite number");
    // A tiny negative number that reads as -0.0 is not below 0 either, so without this test it
    // would pass as a plain zero.
    if (underflows_to_zero(text, *value))
        throw UsageError(quoted(text) + " is too small for a double (it would read as 0)");
    if (*value < 0) throw UsageError(quoted(text) + " is negative");
    return *value;
}

std::size_t count_of(std::string_view text, std::string_view item) {
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: 4x and 4.0 are refused here, as is a number too large for size_t.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(quoted(item) + ": the COUNT " + quoted(text) + " is not a whole number");
    if (count == 0) throw UsageError(quoted(item) + " is an empty range");
    if (count > MAX_RANGE_POINTS)
        throw UsageError(quoted(item) + ": a range holds at most " + std::to_string(MAX_RANGE_POINTS) + " points");
    return count;
}

// Decades fall on round numbers: 1:1000:4 is 1, 10, 100, 1000.
void append_range(std::string_view item, std::vector<double>& values) {
    const auto parts = split(item, ':');
    if (parts.size() != 3) throw UsageError(quoted(item) + ": a range is FROM:TO:COUNT");
    std::string_view count_text = trim(parts[2]);
    // Log spacing is the default; the suffix log merely spells it out.
    bool linear = false;
    if (count_text.ends_with("lin")) {
        linear = true;
        count_text.remove_suffix(3);
    } else if (count_text.ends_with("log")) {
        count_text.remove_suffix(3);
    }
    count_text = trim(count_text);
    const double from = value_of(trim(parts[0]));
    const double to = value_of(trim(parts[1]));
    const std::size_t count = count_of(count_text, item);
    // Settled before the log check, so 0:0:1 is accepted, and before steps, which would be 0 here
    // and is a divisor below.
    if (count == 1) {
        if (from != to) throw UsageError(quoted(item) + ": a range of one point needs FROM equal to TO");
        values.push_back(from);
        return;
    }
    if (!linear && !(from > 0 && to > 0))
        throw UsageError(quoted(item) + ": a log-spaced range needs FROM and TO above 0 (linear: COUNT with 'lin')");
    const double steps = static_cast<double>(count - 1);
    // For a linear range from 0 this is minus infinity, but the linear branch does not use it.
    const double log_from = std::log10(from);
    const double log_to = std::log10(to);
    values.push_back(from);
    const double span = to - from;
    // Interior points only; both ends are pushed as given, free of rounding. 0:10:5lin has 4
    // steps, so k = 1, 2, 3 gives 2.5, 5 and 7.5.
    for (std::size_t k = 1; k + 1 < count; ++k) {
        const double step = static_cast<double>(k);
        // (to - from) k / steps is exact at round numbers; near the largest
        // double the product would overflow, so the fraction goes first there.
        const double offset = std::isfinite(span * step) ? (span * step) / steps : span * (step / steps);
        const double value = linear ? from + offset : std::pow(10.0, log_from + ((log_to - log_from) * step) / steps);
        // Rounding must not carry a value past an end of the range.
        values.push_back(std::clamp(value, std::min(from, to), std::max(from, to)));
    }
    values.push_back(to);
}

}  // namespace

bool underflows_to_zero(std::string_view text, double value) {
    if (value != 0.0) return false;
    // Exponent digits must not count: 0e5 is a true zero, while 1e-400 has a nonzero digit before
    // the e and yet reads as 0.
    const std::string_view digits = text.substr(0, text.find_first_of("eE"));
    return digits.find_first_of("123456789") != std::string_view::npos;
}

std::vector<double> parse_value_list(std::string_view text) {
    if (trim(text).empty()) throw UsageError("the value is empty");
    std::vector<double> values;
    for (const std::string_view piece : split(text, ',')) {
        const std::string_view item = trim(piece);
        if (item.empty()) throw UsageError(quoted(text) + " has an empty item");
        if (item.find(':') != std::string_view::npos) {
            append_range(item, values);
        } else {
            values.push_back(value_of(item));
        }
    }
    return values;
}

}  // namespace command
