/*
 * Writes small parameter files into a temporary directory and checks what read_input_values makes
 * of them: eight numbers in file order, or a failure whose message is compared in full. The table
 * rows fix the grammar of tokens and comments and the order of the checks, with bad encoding and
 * bad numbers reported ahead of a wrong count. Later tests cover line breaks, files that are
 * missing, too large, endless or locked, and the shipped examples.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "failure_message.hpp"
#include "main_script/params.hpp"
#include "temp_dir.hpp"

using main_script::COUNT_MESSAGE;
using main_script::read_input_values;

namespace {

// Shared by the rows that differ only in how the text is laid out; they must all read as these
// same eight numbers.
const std::vector<double> DRY_AIR = {100, 300, 101325, 0.79, 0.21, 0, 0, 0};

struct Case {
    const char* what;
    std::string content;
    std::vector<double> values;  // expected when `message` is empty
    std::string message = {};    // expected failure; "{path}" stands for the file's path
};

// The file's path is known only once the temporary directory exists, so the rows carry a
// placeholder. Only its first occurrence is replaced, and 6 is the length of "{path}". A message
// without it, such as COUNT_MESSAGE, comes back unchanged.
std::string with_path(std::string message, const std::string& path) {
    const auto at = message.find("{path}");
    if (at != std::string::npos) message.replace(at, 6, path);
    return message;
}

}  // namespace

TEST(ReadInputValues, Grammar) {
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\xA0" directly followed by 101325 would be read as one oversized escape. The binary row
    // passes its length of 5, since a plain C string would end at the leading zero byte.
    const Case cases[] = {
        {"two lines", "100 300 101325\n0.79 0.21 0 0 0\n", DRY_AIR},
        {"one per line, no final line end", "100\n300\n101325\n0.79\n0.21\n0\n0\n0", DRY_AIR},
        {"comments of the three kinds",
         "! E/N (Td), Tgas (K), P (Pa)\n100 ! field\n300 # gas\n101325 / 1 atm\n# fractions\n0.79 0.21 0 0 0\n",
         DRY_AIR},
        {"a single slash starts a comment: 1/2 reads as 1", "1/2 300\n300 101325 0.79 0.21 0 0 0", {1, 300, 101325, 0.79, 0.21, 0, 0, 0}},
        {"tabs, NBSP, U+3000 and US separate tokens",
         "100\t300\xC2\xA0" "101325\xE3\x80\x80" "0.79\x1f" "0.21 0 0 0", DRY_AIR},
        {"underscores, signs, inf and nan",
         "1_00 +300 101_325 0.79 0.21 -0 nan -INF", {100, 300, 101325, 0.79, 0.21, -0.0, NAN, -INFINITY}},
        {"a byte-order mark and non-ASCII comments", "\xEF\xBB\xBF! temp\xC3\xA9rature \xE2\x84\x83\n100 300 101325 0.79 0.21 0 0 0", DRY_AIR},
        {"E/N = 100 without a comment character yields the token E", "E/N = 100\n300 101325 0.79 0.21 0 0 0",
         {}, "line 1 of {path}: 'E' is not a number"},
        {"nine values", "100 300 101325 0.79 0.21 0 0 0 0", {}, std::string(COUNT_MESSAGE)},
        {"seven values", "100 300 101325 0.79 0.21 0 0", {}, std::string(COUNT_MESSAGE)},
        {"empty file", "", {}, std::string(COUNT_MESSAGE)},
        {"comments only", "! nothing here\n# nor here", {}, std::string(COUNT_MESSAGE)},
        {"nine tokens, one bad: conversion comes before the count", "100 300 101325\n0.79 0,21 0 0 0 0", {},
         "line 2 of {path}: '0,21' is not a number"},
        {"non-ASCII token", "100 300 101325 0.79 0.21 0 0 \xC2\xB5", {}, "line 1 of {path}: '\xC2\xB5' is not a number"},
        {"control characters in a token are escaped", "100 300 101325 0.79 0.21 0 0 1\x01", {},
         "line 1 of {path}: '1\\x01' is not a number"},
        {"bytes that are not UTF-8", "100 300 101325\n0.79 0.21 0 0 \xFF\xFE", {},
         "line 2 of {path} is not UTF-8 text: '0.79 0.21 0 0 \\xFF\\xFE'"},
        {"binary garbage", std::string("\x00\x9F\x80\xC0\xAF", 5), {}, "line 1 of {path} is not UTF-8 text: '\\x00\\x9F\\x80\\xC0\\xAF'"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("params.txt", c.content).string();
        // An empty message marks a row that must be read successfully.
        if (c.message.empty()) {
            const auto values = read_input_values(path);
            // Stops here on a wrong count, because the loop below indexes both lists with the same
            // position.
            ASSERT_EQ(values.size(), c.values.size()) << c.what;
            for (std::size_t k = 0; k < values.size(); ++k) {
                if (std::isnan(c.values[k])) {
                    EXPECT_TRUE(std::isnan(values[k])) << c.what;
                } else {
                    EXPECT_EQ(values[k], c.values[k]) << c.what << ", value " << k;
                    // Tells "-0" read as -0.0 from plain 0, which the equality above cannot do.
                    EXPECT_EQ(std::signbit(values[k]), std::signbit(c.values[k])) << c.what << ", value " << k;
                }
            }
        } else {
            EXPECT_EQ(failure_message([&] { read_input_values(path); }), with_path(c.message, "'" + path + "'"))
                << c.what;
        }
    }
}

// Each break is followed by a value; were it not a break, the comment before
// it would swallow the rest of the file and the count would fail.
TEST(ReadInputValues, EveryLineBreakEndsAComment) {
    // CR LF is listed beside its two halves because the pair is a break too. The last three are
    // U+0085, U+2028 and U+2029 in UTF-8, so a reader that looks at single ASCII bytes would miss
    // them.
    const char* breaks[] = {"\n", "\r\n", "\r", "\v", "\f", "\x1c", "\x1d", "\x1e",
                            "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    const TempDir dir;
    for (const char* line_break : breaks) {
        std::string content;
        for (const char* value : {"100", "300", "101325", "0.79", "0.21", "0", "0", "0"}) {
            content += std::string(value) + " ! comment" + line_break;
        }
        const auto path = dir.write("params.txt", content).string();
        // Reports the length of the break rather than its bytes, which would garble the test
        // output.
        EXPECT_EQ(read_input_values(path), DRY_AIR) << "break bytes of length " << std::string(line_break).size();
    }
}

TEST(ReadInputValues, LineNumbersCountTheBreaksOfTheGrammar) {
    const TempDir dir;
    const auto path = dir.write("params.txt", "100\r\n300\r101325\f0.79\xE2\x80\xA8x 0.21 0 0 0").string();
    EXPECT_EQ(failure_message([&] { read_input_values(path); }), "line 5 of '" + path + "': 'x' is not a number");
}

TEST(ReadInputValues, FilesThatCannotBeReadWhole) {
    const TempDir dir;
    const std::string missing = (dir / "missing.txt").string();
    EXPECT_EQ(failure_message([&] { read_input_values(missing); }),
              "cannot open '" + missing + "': No such file or directory");

    // A directory can be opened for reading but not read, hence "cannot read" here and "cannot
    // open" for the missing file.
    EXPECT_EQ(failure_message([&] { read_input_values(dir.path().string()); }),
              "cannot read '" + dir.path().string() + "': Is a directory");

    // Exactly 1 MiB is read; one byte more is refused without reading on.
    std::string content = "100 300 101325 0.79 0.21 0 0 0 !";
    // The text ends in "!", so the padding lengthens a comment and leaves the eight values as they
    // are.
    content.resize(main_script::MAX_PARAMETER_FILE_BYTES, 'x');
    const auto largest = dir.write("largest.txt", content).string();
    EXPECT_EQ(read_input_values(largest), DRY_AIR);
    const auto too_large = dir.write("too_large.txt", content + "x").string();
    EXPECT_EQ(failure_message([&] { read_input_values(too_large); }),
              "'" + too_large + "' is larger than 1 MiB, too large for a parameter file");

    // A device that never ends is cut at the same bound.
    EXPECT_EQ(failure_message([] { read_input_values("/dev/zero"); }),
              "'/dev/zero' is larger than 1 MiB, too large for a parameter file");

    // A FIFO with no writer must not block the run.
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no writer the FIFO yields no bytes, so it fails with the same count message as an empty
    // file.
    EXPECT_EQ(failure_message([&] { read_input_values(fifo); }), std::string(COUNT_MESSAGE));
}

TEST(ReadInputValues, UnreadableFile) {
    // Root may open the file whatever its mode, so the expected failure would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    const TempDir dir;
    const auto path = dir.write("locked.txt", "100 300 101325 0.79 0.21 0 0 0").string();
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(failure_message([&] { read_input_values(path); }), "cannot open '" + path + "': Permission denied");
}

// Each shipped example reads as eight values that need no repair.
TEST(ReadInputValues, ShippedExamples) {
    const std::filesystem::path dir = std::filesystem::path(SOURCE_DIR) / "examples";
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto values = read_input_values(entry.path().string());
        // Positions 3 to 7 are the five mole fractions. The bound of 1e-08 below is the one within
        // which renormalisation leaves a sum alone.
        const double sum = values[3] + values[4] + values[5] + values[6] + values[7];
        EXPECT_LE(std::abs(sum - 1.0), 1e-08) << entry.path();
        for (const double value : values) EXPECT_GE(value, 0.0) << entry.path();
        ++examples;
    }
    // Without a lower bound on the count, an empty directory would pass with nothing checked.
    EXPECT_GE(examples, 5);
}
