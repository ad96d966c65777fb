#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "support/decimal.hpp"

using support::parse_decimal;
using support::Underscores;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

struct Row {
    std::string text;
    std::optional<double> expected;  // nullopt: not a number
};

// Same double, bit for bit, except that every not-a-number matches nan.
void expect_same(const std::string& text, std::optional<double> got, std::optional<double> expected) {
    ASSERT_EQ(got.has_value(), expected.has_value()) << "text: '" << text << "'";
    if (!expected) return;
    if (std::isnan(*expected)) {
        EXPECT_TRUE(std::isnan(*got)) << text;
    } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*expected))
            << "text: '" << text << "' got " << *got;
    }
}

}  // namespace

TEST(ParseDecimal, AcceptsTheNumberSyntaxAndNothingElse) {
    const Row rows[] = {
        {"100", 100.0},          {"+1.5", 1.5},          {"-0", -0.0},
        {".5", 0.5},             {"5.", 5.0},            {"-.5e1", -5.0},
        {"1e5", 1e5},            {"1E-5", 1e-5},         {"2.5e+07", 2.5e7},
        {"0.1", 0.1},            {"007", 7.0},           {"inf", inf},
        {"INF", inf},            {"-Infinity", -inf},    {"+inFinity", inf},
        {"nan", nan_},           {"NaN", nan_},          {"-nan", nan_},
        // Out of range: overflow to an infinity, underflow to a signed zero.
        {"1e400", inf},          {"-1e400", -inf},       {"1e-400", 0.0},
        {"-1e-400", -0.0},       {"4.9e-324", 4.9e-324}, {"2.2250738585072011e-308", 2.2250738585072011e-308},
        // Correct rounding: halfway between two doubles goes to the even one.
        {"9007199254740993", 9007199254740992.0},
        {"", std::nullopt},      {"+", std::nullopt},    {"-", std::nullopt},
        {".", std::nullopt},     {"e5", std::nullopt},   {"1e", std::nullopt},
        {"1e+", std::nullopt},   {"1.2.3", std::nullopt}, {"1,5", std::nullopt},
        {"0x10", std::nullopt},  {"nan(1)", std::nullopt}, {"infinit", std::nullopt},
        {"1 2", std::nullopt},   {" 1", std::nullopt},   {"1d5", std::nullopt},
        {"--1", std::nullopt},   {"1_000", std::nullopt}, {"\xD9\xA1", std::nullopt},  // Arabic-Indic one
    };
    for (const auto& row : rows) expect_same(row.text, parse_decimal(row.text), row.expected);
}

TEST(ParseDecimal, UnderscoreOnlyBetweenTwoDigitsWhenAllowed) {
    const Row rows[] = {
        {"101_325", 101325.0},     {"1_0.5_5e1_0", 10.55e10}, {"-1_000.000_1", -1000.0001},
        {"_1", std::nullopt},      {"1_", std::nullopt},      {"1__0", std::nullopt},
        {"1_.5", std::nullopt},    {"1._5", std::nullopt},    {"1_e5", std::nullopt},
        {"1e_5", std::nullopt},    {"in_f", std::nullopt},    {"-_1", std::nullopt},
    };
    for (const auto& row : rows) {
        expect_same(row.text, parse_decimal(row.text, Underscores::between_digits), row.expected);
    }
}
