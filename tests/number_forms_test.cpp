#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "main_script/coefficient_form.hpp"
#include "support/short_decimal.hpp"
#include "support/decimal.hpp"

using main_script::coefficient_form;
using support::short_decimal;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

struct Row {
    double value;
    const char* text;
};
}  // namespace

TEST(ShortDecimal, FixedBetween1e4And1e16ExponentFormOutside) {
    const Row rows[] = {
        {300.0, "300.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {101325.0, "101325.0"},
        {0.79, "0.79"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1234.5678, "1234.5678"},
        {0.00012, "0.00012"},
        // Lower border: the double nearest 1e-4 is fixed, the one below it is not.
        {1e-4, "0.0001"},
        {std::nextafter(1e-4, 0.0), "9.999999999999999e-05"},
        {-1e-4, "-0.0001"},
        {1e-05, "1e-05"},
        {2.5e-07, "2.5e-07"},
        // Upper border: below 1e16 fixed with ".0", 1e16 itself in exponent form.
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {-1e16, "-1e+16"},
        {123456789012345680.0, "1.2345678901234568e+17"},
        {1e100, "1e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan_, "nan"},
        {std::copysign(nan_, -1.0), "nan"},
    };
    for (const auto& row : rows) EXPECT_EQ(short_decimal(row.value), row.text) << row.value;
}

// Shortest and exact: every finite double reads back as itself, and no digit
// can be dropped (checked by the fixed rows above; here the round trip).
TEST(ShortDecimal, ReadsBackAsTheSameDouble) {
    std::mt19937_64 bits(20240611);
    for (int k = 0; k < 200000; ++k) {
        const double value = std::bit_cast<double>(bits());
        if (!std::isfinite(value)) continue;
        const std::string text = short_decimal(value);
        const auto back = support::parse_decimal(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value)) << text;
    }
}

TEST(CoefficientForm, PrintfExponentFormWithPlainNonFiniteWords) {
    const Row rows[] = {
        {0.2391364, "2.391364e-01"},
        {-1e-3, "-1.000000e-03"},
        {0.0, "0.000000e+00"},
        {-0.0, "-0.000000e+00"},
        {1.0, "1.000000e+00"},
        {9.9999996, "1.000000e+01"},
        {1e100, "1.000000e+100"},
        {nan_, "nan"},
        {std::copysign(nan_, -1.0), "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& row : rows) EXPECT_EQ(coefficient_form(row.value), row.text) << row.value;
}
