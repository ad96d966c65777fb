#include "main_script/coefficient_form.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace main_script {

std::string coefficient_form(double value) {
    // The C library would write a negative not-a-number as -nan.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.6e", value);
    return buffer.data();
}

}  // namespace main_script
