/*
 * Selects at compile time how doubles become text and text becomes doubles: directly through
 * <charconv>, or by forwarding to the functions in `portable`. Callers use the same two functions
 * either way.
 */
#include "support/number_forms.hpp"

#include <cstdlib>
#include <string>

#if TORVELAN_STD_FLOAT_CHARCONV
#include <charconv>
#endif

namespace support {

#if TORVELAN_STD_FLOAT_CHARCONV

std::string shortest_form(double value, DoubleLayout layout) {
    // A longest case such as -2.2250738585072014e-308 takes 24 characters, so 32 suffice and the
    // error code needs no test. Nothing terminates the text, hence the string is built up to
    // result.ptr.
    char text[32];
    const auto result = layout == DoubleLayout::plain
                            ? std::to_chars(text, text + sizeof text, value)
                            : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return std::string(text, result.ptr);
}

double decimal_value(std::string_view text) {
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::general);
    // Overflow or underflow: strtod, also correctly rounded, gives the
    // infinity or the (sub)normal the number rounds to.
    if (error == std::errc::result_out_of_range || end != last) value = std::strtod(std::string(text).c_str(), nullptr);
    return value;
}

#else

std::string shortest_form(double value, DoubleLayout layout) { return portable::shortest_form(value, layout); }
double decimal_value(std::string_view text) { return portable::decimal_value(text); }

#endif

}  // namespace support
