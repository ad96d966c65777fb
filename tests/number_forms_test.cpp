#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "main_script/coefficient_form.hpp"
#include "support/short_decimal.hpp"
#include "support/decimal.hpp"
#include "support/number_forms.hpp"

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

// The portable forms ({fmt}'s digits laid out as std::to_chars lays them
// out, strtod) serve where the C++ library has no floating-point to_chars
// and from_chars; they must give the same text and the same doubles.
namespace {

std::vector<double> doubles_to_compare() {
    std::vector<double> values = {0.0, -0.0, inf, -inf, nan_, std::copysign(nan_, -1.0), 5e-324, -5e-324,
                                  2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308,
                                  0.1, 0.3, 100.0, 1e5, 123456.0, 1e15, 1e16, 1e21, 1e22, 1e23, 9007199254740993.0};
    // Powers of ten and their neighbours, where fixed and exponent form
    // change places and where the digits run over.
    for (int e = -325; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), 1.5 * p, 9.5 * p, 123.0 * p})
            values.push_back(v);
    }
    // Integers around 2^53 and beyond, whose fixed form has more digits than
    // the shortest ones.
    for (int b = 40; b <= 80; ++b)
        for (const double d : {-1.0, 0.0, 1.0, 3.0}) values.push_back(std::ldexp(1.0, b) + d * std::ldexp(1.0, b - 52));
    std::mt19937_64 bits(20251215);
    for (int k = 0; k < 120000; ++k) values.push_back(std::bit_cast<double>(bits()));
    // Values as tables hold them: between 1e-30 and 1e30.
    std::uniform_real_distribution<double> exponent(-30.0, 30.0);
    for (int k = 0; k < 40000; ++k) values.push_back(std::pow(10.0, exponent(bits)));
    return values;
}

}  // namespace

TEST(PortableNumberForms, SameTextAsToChars) {
    for (const double value : doubles_to_compare())
        for (const auto layout : {support::DoubleLayout::plain, support::DoubleLayout::scientific})
            ASSERT_EQ(support::portable::shortest_form(value, layout), support::shortest_form(value, layout))
                << std::bit_cast<std::uint64_t>(value) << (layout == support::DoubleLayout::plain ? " plain" : " sci");
}

TEST(PortableNumberForms, SameDoublesAsFromChars) {
    std::vector<std::string> texts = {"0", "0.0", "1e-400", "2.4703282292062327e-324", "2.4703282292062328e-324",
                                      "1.7976931348623158e308", "1.7976931348623159e308", "1e400",
                                      "9007199254740993", "0.1000000000000000055511151231257827021181583404541015625",
                                      "00000.00001e5", ".5", "5.", "1E+2"};
    for (const double value : doubles_to_compare()) {
        if (!std::isfinite(value)) continue;
        const std::string text = support::shortest_form(std::fabs(value), support::DoubleLayout::plain);
        texts.push_back(text);
        texts.push_back(text + "1");  // one digit more than needed: halfway cases and their neighbours
        texts.push_back(support::shortest_form(std::fabs(value), support::DoubleLayout::scientific));
    }
    // Long decimal texts across the whole range, under- and overflow included.
    std::mt19937_64 random(7);
    for (int k = 0; k < 40000; ++k) {
        std::string digits = std::to_string(random() % 1000000000000000000u) + std::to_string(random() % 10000000u);
        const auto point = static_cast<std::ptrdiff_t>(1 + random() % (digits.size() - 1));
        digits.insert(digits.begin() + point, '.');
        digits += 'e';
        digits += std::to_string(static_cast<int>(random() % 680) - 345);
        texts.push_back(std::move(digits));
    }
    for (const std::string& text : texts)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(support::portable::decimal_value(text)),
                  std::bit_cast<std::uint64_t>(support::decimal_value(text)))
            << text;
}
