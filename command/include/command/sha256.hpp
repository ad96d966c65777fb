#pragma once

#include <string>
#include <string_view>

namespace command {

// The SHA-256 digest of `bytes` as 64 lower-case hexadecimal digits: what
// identifies a cross-section or points file in a table's provenance.
std::string sha256_hex(std::string_view bytes);

}  // namespace command
