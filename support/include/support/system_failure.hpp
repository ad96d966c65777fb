#pragma once

#include <string>

namespace support {

// "<what> '<path>': <reason>", the reason the system's text for errno
// `error` (for example "cannot open 'params.txt': No such file or directory").
std::string system_failure(const char* what, const std::string& path, int error);

}  // namespace support
