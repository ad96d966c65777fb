#include "support/short_decimal.hpp"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "support/number_forms.hpp"

namespace support {

namespace {

struct ShortestDigits {
    bool negative = false;
    std::string digits;  // significant digits, the first one non-zero
    int exponent = 0;    // value = d.ddd... x 10^exponent
};

// The scientific form of the shortest round-trip digits; only their layout
// is changed afterwards.
ShortestDigits shortest_digits(double value) {
    const std::string form = shortest_form(value, DoubleLayout::scientific);
    std::string_view text = form;
    ShortestDigits out;
    if (text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') out.digits += c;
    }
    out.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return out;
}

std::string fixed_layout(const ShortestDigits& d) {
    std::string out;
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        out = "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else if (d.exponent + 1 >= n) {
        out = d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - n), '0') + ".0";
    } else {
        const auto split = static_cast<std::size_t>(d.exponent + 1);
        out = d.digits.substr(0, split) + "." + d.digits.substr(split);
    }
    return out;
}

std::string exponent_layout(const ShortestDigits& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    const int magnitude = std::abs(d.exponent);
    out += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string short_decimal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";
    const ShortestDigits d = shortest_digits(value);
    // The notation follows the decimal exponent of the shortest digits, so
    // the double nearest 1e-4 is 0.0001 and the one below it 9.999999999999999e-05.
    const bool fixed = d.exponent >= -4 && d.exponent < 16;
    std::string text = d.negative ? "-" : "";
    text += fixed ? fixed_layout(d) : exponent_layout(d);
    return text;
}

}  // namespace support
