/*
 * Builds the message for a failed system call, with control characters in the path escaped.
 */
#include "support/system_failure.hpp"

#include <cstring>

#include "support/text.hpp"

namespace support {

std::string system_failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + text::quoted(path) + ": " + std::strerror(error);
}

}  // namespace support
