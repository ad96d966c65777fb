#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small helpers for UTF-8 text read from users' files: white space as the
// Unicode white-space characters (not only ASCII), validation, and a quoted
// form of offending text that is safe to print on a terminal.
namespace support::text {

// The same for a character that is not ASCII.
std::size_t non_ascii_space_length(std::string_view s, std::size_t pos);

// Length in bytes of the white-space character that starts at `pos`, or 0.
// White space: HT, LF, VT, FF, CR, FS, GS, RS, US, space, NEL, NBSP, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
inline std::size_t space_length(std::string_view s, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return (b0 >= 0x09 && b0 <= 0x0D) || (b0 >= 0x1C && b0 <= 0x20) ? 1 : 0;
    return non_ascii_space_length(s, pos);
}

std::string_view trim(std::string_view s);

// The pieces between runs of white space; no empty pieces.
std::vector<std::string_view> split_whitespace(std::string_view s);
// The first of those pieces of `rest`, which is advanced past it; empty when
// none is left.
std::string_view next_piece(std::string_view& rest);

// Byte offset of the first byte that is not part of well-formed UTF-8.
std::optional<std::size_t> first_invalid_utf8(std::string_view s);

// A leading UTF-8 byte-order mark, as some editors write, is not text.
std::string_view without_bom(std::string_view s);

// 's' enclosed in single quotes, control characters and bytes that are not
// UTF-8 written as \xNN, shortened to about 80 bytes with "..." when longer.
std::string quoted(std::string_view s);

}  // namespace support::text
