// The text forms of doubles without floating-point std::to_chars and
// std::from_chars: {fmt}'s shortest round-trip digits, laid out as
// std::to_chars lays them out, and the C library's strtod.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "support/number_forms.hpp"

namespace support::portable {

namespace {

struct Digits {
    std::string digits;  // the shortest round-trip digits, the first one not 0
    int exponent = 0;    // value = d.ddd... x 10^exponent
};

// {fmt}'s default form of a double holds its shortest round-trip digits, in
// fixed or exponent notation by {fmt}'s own rule; only the digits and the
// decimal exponent are taken from it.
Digits shortest_digits(double magnitude) {
    const std::string text = fmt::format("{}", magnitude);
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const int written_exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    const std::size_t point = mantissa.find('.');
    const int integer_digits = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    std::string all;
    for (const char c : mantissa)
        if (c != '.') all += c;
    const std::size_t first = all.find_first_not_of('0');
    const std::size_t last = all.find_last_not_of('0');
    Digits d;
    d.digits = all.substr(first, last - first + 1);
    d.exponent = written_exponent + integer_digits - 1 - static_cast<int>(first);
    return d;
}

std::string exponent_form(const Digits& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
    const int magnitude = std::abs(d.exponent);
    out += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

// Fixed notation of the shortest digits. An integer with more digits than
// the shortest ones is written exactly, as %.0f writes it, as std::to_chars
// does too.
std::string fixed_form(double magnitude, const Digits& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 > n) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        return text;
    }
    if (d.exponent + 1 == n) return d.digits;
    const auto split = static_cast<std::size_t>(d.exponent + 1);
    return d.digits.substr(0, split) + "." + d.digits.substr(split);
}

}  // namespace

std::string shortest_form(double value, DoubleLayout layout) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0.0) return sign + (layout == DoubleLayout::plain ? "0" : "0e+00");
    const double magnitude = std::fabs(value);
    const Digits d = shortest_digits(magnitude);
    const std::string exponent = exponent_form(d);
    if (layout == DoubleLayout::scientific) return sign + exponent;
    const std::string fixed = fixed_form(magnitude, d);
    return sign + (fixed.size() <= exponent.size() ? fixed : exponent);
}

double decimal_value(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

}  // namespace support::portable
