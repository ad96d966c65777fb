/*
 * Hashes a byte string in one pass and spells the digest as 64 lower-case hex digits, the high
 * half of each byte first: 0x3a becomes "3", then "a".
 */
#include "command/sha256.hpp"

#include <nettle/sha2.h>

#include <array>
#include <cstdint>

namespace command {

std::string sha256_hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text += HEX[byte >> 4];
        text += HEX[byte & 0xf];
    }
    return text;
}

}  // namespace command
