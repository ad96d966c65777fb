/*
 * Runs rows of eight input values through reject_negative_values and then
 * renormalise_mole_fractions. That order matters, because a negative fraction has to be zeroed
 * before the sum is taken. Both functions change the values in place and write their warnings
 * through a callback that appends to one string. A row compares that text first, then either the
 * failure message or the repaired values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "failure_message.hpp"
#include "main_script/inputs.hpp"

using main_script::InputValues;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// One row of the table. When a failure is expected, `report` still counts: it holds the warnings
// written before the failure, while `used` stays at {} and is not compared.
struct Case {
    const char* what;
    InputValues read;
    InputValues used;                 // after the repairs (unused when `failure` is set)
    std::string report;               // what the repairs wrote
    std::string failure = {};         // expected failure message
};

// The sum is printed between these two parts as a short decimal that keeps the digits needed to
// tell it from its neighbours, such as 1.2000000000000002 or 2.0.
const std::string SUM_WARNING_HEAD = "! WARNING: The sum of the mole fraction is not equal to 1 (";
const std::string SUM_WARNING_TAIL = "). The mole fractions have been renormalized automatically.\n\n";

}  // namespace

TEST(InputRepairs, NegativeValuesAndRenormalisation) {
    // The positions are field, temperature, pressure, then the fractions of N2, O2, NH3, H2 and
    // H2O. The sum runs in another order, which can change its last bit, so the expected quotients
    // spell out the rounded divisor: 0.8 + 0.4 gives 1.2000000000000002, not 1.2.
    const Case cases[] = {
        {"fractions adding up to exactly 1 are kept, nothing written",
         {100, 300, 101325, 0.5, 0.5, 0, 0, 0}, {100, 300, 101325, 0.5, 0.5, 0, 0, 0}, ""},
        {"a sum within 1e-08 of 1 is kept",
         {100, 300, 101325, 0.79, 0.21 + 9e-9, 0, 0, 0}, {100, 300, 101325, 0.79, 0.21 + 9e-9, 0, 0, 0}, ""},
        {"zero field and temperature pass", {0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, ""},
        {"-0 is not below zero", {-0.0, 300, 101325, 1, 0, 0, 0, -0.0}, {-0.0, 300, 101325, 1, 0, 0, 0, -0.0}, ""},
        {"nan passes both tests", {NAN, 300, 101325, 0.5, 0.5, NAN, 0, 0}, {NAN, 300, 101325, 0.5, 0.5, NAN, 0, 0}, ""},
        {"a negative fraction is zeroed; the rest still adds up to 1",
         {100, 300, 101325, 0.79, 0.21, -0.1, 0, 0}, {100, 300, 101325, 0.79, 0.21, 0, 0, 0},
         "! WARNING: x_NH3 had a negative value (-0.1). It has been set to 0.\n\n"},
        {"zeroing, then renormalising by the sum in the order NH3, N2, O2, H2, H2O",
         {100, 300, 101325, 0.8, -0.2, 0, 0, 0.4}, {100, 300, 101325, 0.8 / 1.2000000000000002, 0, 0, 0, 0.4 / 1.2000000000000002},
         "! WARNING: x_O2 had a negative value (-0.2). It has been set to 0.\n\n" + SUM_WARNING_HEAD +
             "1.2000000000000002" + SUM_WARNING_TAIL},
        {"-inf as a fraction is zeroed and shown as -inf",
         {100, 300, 101325, 1, 0, 0, -inf, 0}, {100, 300, 101325, 1, 0, 0, 0, 0},
         "! WARNING: x_H2 had a negative value (-inf). It has been set to 0.\n\n"},
        {"several negative fractions, in file order",
         {100, 300, 101325, -1, 2, 0, -1e-05, -0.5}, {100, 300, 101325, 0, 1, 0, 0, 0},
         "! WARNING: x_N2 had a negative value (-1.0). It has been set to 0.\n\n"
         "! WARNING: x_H2 had a negative value (-1e-05). It has been set to 0.\n\n"
         "! WARNING: x_H2O had a negative value (-0.5). It has been set to 0.\n\n" +
             SUM_WARNING_HEAD + "2.0" + SUM_WARNING_TAIL},
        {"negative field", {-100, 300, 101325, 1, 0, 0, 0, 0}, {}, "",
         "Invalid input: Reduced electric field is negative (-100.0)"},
        {"negative temperature, before any fraction warning", {100, -1e-300, 101325, -1, 0, 0, 0, 0}, {}, "",
         "Invalid input: Temperature of the gas is negative (-1e-300)"},
        {"negative pressure", {100, 300, -inf, 1, 0, 0, 0, 0}, {}, "", "Invalid input: Pressure is negative (-inf)"},
        {"fractions adding up to zero after zeroing keep the warnings written so far",
         {100, 300, 101325, -0.5, 0, 0, 0, -0.0}, {},
         "! WARNING: x_N2 had a negative value (-0.5). It has been set to 0.\n\n",
         "float division by zero: the mole fractions add up to 0"},
    };
    for (const auto& c : cases) {
        // The repairs work in place, so they get a copy of the const row.
        InputValues values = c.read;
        std::string report;
        const auto write = [&report](const std::string& text) { report += text; };
        // Both calls share one action, so a failure in the first skips the second, and the text
        // already collected in `report` survives it.
        const std::string failure = failure_message([&] {
            main_script::reject_negative_values(values, write);
            main_script::renormalise_mole_fractions(values, write);
        });
        EXPECT_EQ(report, c.report) << c.what;
        if (!c.failure.empty()) {
            EXPECT_EQ(failure, c.failure) << c.what;
            continue;
        }
        EXPECT_EQ(failure, "<no failure>") << c.what;
        for (std::size_t k = 0; k < values.size(); ++k) {
            // NaN compares unequal even to itself, so it needs a test of its own.
            if (std::isnan(c.used[k])) {
                EXPECT_TRUE(std::isnan(values[k])) << c.what;
            } else {
                EXPECT_EQ(values[k], c.used[k]) << c.what << ", position " << k;
                // -0.0 == 0.0 holds, so only the sign bit shows whether a negative zero was kept.
                EXPECT_EQ(std::signbit(values[k]), std::signbit(c.used[k])) << c.what << ", position " << k;
            }
        }
    }
}
