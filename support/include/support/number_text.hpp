#pragma once

#include <charconv>
#include <string>

namespace support {

// The shortest text that reads back as the same double, for messages.
inline std::string number_text(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace support
