#include "support/text.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace support::text {

namespace {

constexpr std::size_t QUOTED_MAX_BYTES = 80;

unsigned char byte_at(std::string_view s, std::size_t pos) {
    return static_cast<unsigned char>(s[pos]);
}

// Length of the well-formed UTF-8 sequence at `pos` (1 to 4), or 0.
std::size_t utf8_length(std::string_view s, std::size_t pos) {
    const unsigned char b0 = byte_at(s, pos);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    const unsigned char b1 = byte_at(s, pos + 1);
    if (b1 < low || b1 > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        const unsigned char b = byte_at(s, pos + k);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::size_t non_ascii_space_length(std::string_view s, std::size_t pos) {
    const unsigned char b0 = byte_at(s, pos);
    const std::string_view rest = s.substr(pos);
    if (rest.starts_with("\xC2\x85") || rest.starts_with("\xC2\xA0")) return 2;
    if (rest.starts_with("\xE1\x9A\x80")) return 3;  // U+1680
    if (rest.size() >= 3 && b0 == 0xE2 && byte_at(s, pos + 1) == 0x80) {
        const unsigned char b2 = byte_at(s, pos + 2);
        // U+2000..U+200A, U+2028, U+2029, U+202F
        if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
    }
    if (rest.starts_with("\xE2\x81\x9F")) return 3;  // U+205F
    if (rest.starts_with("\xE3\x80\x80")) return 3;  // U+3000
    return 0;
}

std::string_view trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const std::size_t n = space_length(s, begin);
        if (n == 0) break;
        begin += n;
    }
    // ASCII white space at the end is stepped over backwards: an ASCII byte
    // is never part of a longer character. Where a byte of a longer
    // character ends the text, the scan goes forward, so that multi-byte
    // characters are never cut.
    std::size_t end = s.size();
    while (end > begin && byte_at(s, end - 1) < 0x80 && space_length(s, end - 1) == 1) --end;
    if (end == begin || byte_at(s, end - 1) < 0x80) return s.substr(begin, end - begin);
    end = begin;
    std::size_t pos = begin;
    while (pos < s.size()) {
        const std::size_t n = space_length(s, pos);
        if (n == 0) {
            ++pos;
            end = pos;
        } else {
            pos += n;
        }
    }
    return s.substr(begin, end - begin);
}

std::vector<std::string_view> split_whitespace(std::string_view s) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::string_view piece = next_piece(s);
        if (piece.empty()) return pieces;
        pieces.push_back(piece);
    }
}

std::string_view next_piece(std::string_view& rest) {
    std::size_t pos = 0;
    while (pos < rest.size()) {
        const std::size_t n = space_length(rest, pos);
        if (n == 0) break;
        pos += n;
    }
    const std::size_t start = pos;
    while (pos < rest.size() && space_length(rest, pos) == 0) ++pos;
    const std::string_view piece = rest.substr(start, pos - start);
    rest.remove_prefix(pos);
    return piece;
}

std::optional<std::size_t> first_invalid_utf8(std::string_view s) {
    // ASCII, the common case, eight bytes at a time while none has its high bit set.
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    std::size_t pos = 0;
    for (std::uint64_t word = 0; pos + 8 <= s.size(); pos += 8) {
        std::memcpy(&word, s.data() + pos, 8);
        if ((word & HIGH_BITS) != 0) break;
    }
    while (pos < s.size() && byte_at(s, pos) < 0x80) ++pos;
    while (pos < s.size()) {
        const std::size_t n = utf8_length(s, pos);
        if (n == 0) return pos;
        pos += n;
    }
    return std::nullopt;
}

std::string_view without_bom(std::string_view s) {
    return s.starts_with("\xEF\xBB\xBF") ? s.substr(3) : s;
}

std::string quoted(std::string_view s) {
    std::string out = "'";
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (pos >= QUOTED_MAX_BYTES) {
            out += "...";
            break;
        }
        const unsigned char b = byte_at(s, pos);
        const std::size_t n = utf8_length(s, pos);
        // C0 and C1 control characters (C1 is C2 80..C2 9F in UTF-8) and
        // stray bytes are shown by their bytes.
        const bool c1_control = n == 2 && b == 0xC2 && byte_at(s, pos + 1) < 0xA0;
        if (n == 0 || b < 0x20 || b == 0x7F || c1_control) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            out += escaped;
            ++pos;
            if (c1_control) {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte_at(s, pos));
                out += escaped;
                ++pos;
            }
        } else {
            out.append(s.substr(pos, n));
            pos += n;
        }
    }
    out += "'";
    return out;
}

}  // namespace support::text
