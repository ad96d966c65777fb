#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/text.hpp"

using support::text::first_invalid_utf8;

// The position of the first byte that is not well-formed UTF-8, wherever it
// falls against the eight-byte steps of the ASCII scan; valid multi-byte
// characters on either side of a step are passed over.
TEST(Text, FirstInvalidUtf8AtEveryPlaceOfAnAsciiRun) {
    const std::string stray = "\xFF";
    const std::string truncated = "\xE2\x82";  // the first two bytes of a three-byte character
    for (std::size_t prefix = 0; prefix < 20; ++prefix) {
        const std::string ascii(prefix, 'a');
        EXPECT_EQ(first_invalid_utf8(ascii), std::nullopt) << prefix;
        EXPECT_EQ(first_invalid_utf8(ascii + stray + "bcdefghij"), prefix) << prefix;
        EXPECT_EQ(first_invalid_utf8(ascii + "\xE2\x82\xAC" + "12345678" + stray), prefix + 11) << prefix;
        EXPECT_EQ(first_invalid_utf8(ascii + "\xC3\xA9" + truncated), prefix + 2) << prefix;
        EXPECT_EQ(first_invalid_utf8(ascii + "\xF0\x9F\x98\x80" + ascii), std::nullopt) << prefix;
    }
}
