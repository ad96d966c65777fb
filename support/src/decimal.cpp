/*
 * Turns decimal text into a double, or into nothing when any part of the text does not belong to a
 * number. Underscores are taken out first if the caller allows them, then one sign is removed, the
 * words for infinity and NaN are tried, and the rest must pass a strict grammar check before it is
 * converted. The check has to come before the conversion, because decimal_value returns a bare
 * double and cannot report malformed text. White space is not skipped, so " 1" is refused.
 */
#include "support/decimal.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "support/number_forms.hpp"

namespace support {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only `text` is folded to lower case, so `word` must be given in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[k]) return false;
    }
    return true;
}

std::size_t count_digits(std::string_view s, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < s.size() && is_digit(s[pos + n])) ++n;
    return n;
}

// Digits with an optional point, then an optional exponent, nothing else.
bool is_unsigned_decimal(std::string_view s) {
    std::size_t pos = 0;
    const std::size_t integer_digits = count_digits(s, pos);
    pos += integer_digits;
    std::size_t fraction_digits = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        fraction_digits = count_digits(s, pos);
        pos += fraction_digits;
    }
    // "5." and ".5" pass with digits on one side; "." and empty text have none and fail here.
    if (integer_digits + fraction_digits == 0) return false;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
        const std::size_t exponent_digits = count_digits(s, pos);
        // An exponent mark needs at least one digit after it: "1e5" and "1e-05" pass, "1e" and
        // "1e+" do not.
        if (exponent_digits == 0) return false;
        pos += exponent_digits;
    }
    return pos == s.size();
}

// Each underscore must sit between two digits; returns the text without them.
std::optional<std::string> without_underscores(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] != '_') {
            out += s[k];
            continue;
        }
        // "1_000" passes; "_1", "1_", "1__0" and "1_.5" fail, since a neighbour of the underscore
        // is missing or is no digit.
        const bool between_digits = k > 0 && is_digit(s[k - 1]) && k + 1 < s.size() && is_digit(s[k + 1]);
        if (!between_digits) return std::nullopt;
    }
    return out;
}

// `magnitude` has passed is_unsigned_decimal.
double convert(std::string_view magnitude, bool negative) {
    const double value = decimal_value(magnitude);
    return negative ? -value : value;
}

std::optional<double> parse_plain(std::string_view body) {
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (equals_ignoring_case(body, "nan")) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return negative ? std::copysign(nan, -1.0) : nan;
    }
    if (!is_unsigned_decimal(body)) return std::nullopt;
    return convert(body, negative);
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text, Underscores underscores) {
    if (underscores == Underscores::between_digits && text.find('_') != std::string_view::npos) {
        const auto stripped = without_underscores(text);
        if (!stripped) return std::nullopt;
        return parse_plain(*stripped);
    }
    return parse_plain(text);
}

}  // namespace support
