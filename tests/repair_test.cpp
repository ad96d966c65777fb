/*
 * Feeds a table of operating points through torvelan::repaired and checks the repaired values, the
 * warnings handed to a callback and the message of a failure. An accepted point is then repaired a
 * second time, which must change nothing and warn of nothing. Comparisons are exact, down to the
 * sign of a zero, so a change in the order of summation or in how a zero is written shows up here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "failure_message.hpp"
#include "torvelan/repair.hpp"

// The eight values in the order of a parameter file.
using InputValues = std::array<double, 8>;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// The mole fractions in both arrays stand in the order N2, O2, NH3, H2, H2O. A case with a failure
// leaves `used` as zeros, which are not compared.
struct Case {
    const char* what;
    InputValues read;
    InputValues used;                 // after the repairs (unused when `failure` is set)
    std::string report;               // the warnings, as the report shows them
    std::string failure = {};         // expected failure message
};

// The sum goes between head and tail in the form the report prints it, such as 2.0 or
// 1.2000000000000002.
const std::string SUM_WARNING_HEAD = "! WARNING: The sum of the mole fraction is not equal to 1 (";
const std::string SUM_WARNING_TAIL = "). The mole fractions have been renormalized automatically.\n\n";

}  // namespace

TEST(InputRepairs, NegativeValuesAndRenormalisation) {
    // Zeroing comes before the sum: fractions -1, 2, 0, -1e-05, -0.5 become 0, 2, 0, 0, 0, add up
    // to 2 and end as 0, 1, 0, 0, 0. Where the sum rounds, the expected value is written as a
    // division by the rounded sum, 0.8 / 1.2000000000000002, so that it matches to the last bit.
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
        const InputValues& r = c.read;
        std::string report;
        // Collects warnings as they come, so those given before a failure are still in the report.
        const auto write = [&report](const std::string& text) { report += "! WARNING: " + text + "\n\n"; };
        torvelan::OperatingPoint used;
        const std::string failure = failure_message([&] {
            used = torvelan::repaired({r[0], r[1], r[2], {r[3], r[4], r[5], r[6], r[7]}}, write);
        });
        const InputValues values = {used.en_td, used.tgas_k, used.pressure_pa, used.x.N2,
                                    used.x.O2,  used.x.NH3,  used.x.H2,          used.x.H2O};
        // Checked ahead of the failure branch because a failing case can warn first: -0.5 is
        // zeroed with a warning, then the zero sum fails.
        EXPECT_EQ(report, c.report) << c.what;
        if (!c.failure.empty()) {
            EXPECT_EQ(failure, c.failure) << c.what;
            continue;
        }
        EXPECT_EQ(failure, "<no failure>") << c.what;
        // The driver repairs before the calculator repairs again: a repaired
        // point must pass unchanged and without a warning.
        std::string again;
        const torvelan::OperatingPoint twice =
            torvelan::repaired(used, [&again](const std::string& text) { again += text; });
        EXPECT_EQ(again, "") << c.what;
        // Comparing bytes lets a point with nan equal itself, which == would not, and tells -0
        // from 0.
        EXPECT_EQ(std::memcmp(&twice, &used, sizeof used), 0) << c.what;
        for (std::size_t k = 0; k < values.size(); ++k) {
            // nan is unequal even to itself, so it needs its own test.
            if (std::isnan(c.used[k])) {
                EXPECT_TRUE(std::isnan(values[k])) << c.what;
            } else {
                EXPECT_EQ(values[k], c.used[k]) << c.what << ", position " << k;
                // EXPECT_EQ takes -0.0 and 0.0 as equal; the sign bit shows that a -0 read is kept
                // and that a zeroed fraction becomes +0.
                EXPECT_EQ(std::signbit(values[k]), std::signbit(c.used[k])) << c.what << ", position " << k;
            }
        }
    }
}
