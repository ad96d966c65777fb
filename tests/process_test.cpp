#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "failure_message.hpp"
#include "test_data.hpp"
#include "support/errors.hpp"
#include "varnek/process.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

TEST(Padinterp, FirstRowIsHeldDownToZeroAndLastRowUpTo1e8) {
    const Interpolant late_start = padinterp({{0.5, 2.0}, {1.5, 4.0}, {2.5, 3.0}});
    EXPECT_EQ(late_start.xs(), (std::vector<double>{0.0, 0.5, 1.5, 2.5, 1e8}));
    EXPECT_EQ(late_start(0.0), 2.0);
    EXPECT_EQ(late_start(0.25), 2.0);
    EXPECT_EQ(late_start(1.0), 3.0);
    EXPECT_EQ(late_start(1e3), 3.0);
    EXPECT_EQ(late_start(1e8), 3.0);

    // A table that starts at 0 gets no extra point there.
    const Interpolant zero_start = padinterp({{0.0, 1.0}, {2.0, 5.0}});
    EXPECT_EQ(zero_start.xs(), (std::vector<double>{0.0, 2.0, 1e8}));
    EXPECT_EQ(zero_start(1.0), 3.0);
    EXPECT_EQ(zero_start(1e8), 5.0);
}

TEST(Padinterp, RepeatedFirstEnergyGivesTheFirstValueNotANonNumber) {
    // Step-like tables repeat an energy; at the start of a table that starts
    // at 0 eV the two points are the first two, with no slope between them.
    const Interpolant step = padinterp({{0.0, 0.0}, {0.0, 4.0}, {2.0, 6.0}});
    EXPECT_EQ(step(0.0), 0.0);
    EXPECT_EQ(step(1.0), 5.0);
    const Interpolant elsewhere = padinterp({{1.0, 1.0}, {3.0, 1.0}, {3.0, 5.0}, {4.0, 5.0}});
    EXPECT_EQ(elsewhere(3.0), 1.0);
    EXPECT_EQ(elsewhere(3.5), 5.0);
}

TEST(Padinterp, QueriesOutsideZeroTo1e8Fail) {
    const Interpolant sigma = padinterp({{0.5, 2.0}, {1.5, 4.0}});
    struct Row {
        double energy;
        std::string message;
    };
    const std::vector<Row> rows = {
        {-1e-3, "Cross section queried at -0.001 eV, outside its range from 0 to 1e+08 eV"},
        {1.0000001e8, "Cross section queried at 100000010 eV, outside its range from 0 to 1e+08 eV"},
        {1e9, "Cross section queried at 1e+09 eV, outside its range from 0 to 1e+08 eV"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(failure_message([&] { sigma(row.energy); }), row.message) << row.energy;
        EXPECT_EQ(failure_message([&] { sigma(std::vector<double>{1.0, row.energy}); }), row.message);
    }
    EXPECT_EQ(sigma(std::vector<double>{0.0, 1.0, 2.0}), (std::vector<double>{2.0, 3.0, 4.0}));
}

TEST(Padinterp, SharedEnergyTakesTheFirstRowThenFollowsTheSecond) {
    // A step in the table: two rows at 2 eV.
    const Interpolant sigma = padinterp({{1.0, 2.0}, {2.0, 4.0}, {2.0, 8.0}, {3.0, 10.0}});
    EXPECT_EQ(sigma(2.0), 4.0);
    EXPECT_EQ(sigma(1.5), 3.0);
    EXPECT_EQ(sigma(2.5), 9.0);
    EXPECT_NEAR(sigma(2.0 + 1e-12), 8.0, 1e-11);
}

TEST(Padinterp, DescendingTableIsSortedButPaddedFromItsFirstAndLastRows) {
    const Interpolant sigma = padinterp({{3.0, 30.0}, {2.0, 20.0}, {1.0, 10.0}});
    // (0, 30) from the first row, (1e8, 10) from the last one.
    EXPECT_EQ(sigma.xs(), (std::vector<double>{0.0, 1.0, 2.0, 3.0, 1e8}));
    EXPECT_EQ(sigma.ys(), (std::vector<double>{30.0, 10.0, 20.0, 30.0, 10.0}));
    EXPECT_EQ(sigma(0.5), 20.0);
    EXPECT_EQ(sigma(2.5), 25.0);
    EXPECT_EQ(sigma(1e8), 10.0);
}

TEST(Interpolant, DefaultIsTheZeroCrossSectionEverywhere) {
    const Interpolant zero;
    EXPECT_EQ(zero(-5.0), 0.0);
    EXPECT_EQ(zero(1e12), 0.0);
    EXPECT_EQ(zero(std::vector<double>{-1.0, 0.0, 3e9}), std::vector<double>(3, 0.0));
}

TEST(Process, FieldsComeFromTheRecord) {
    ProcessRecord fields =
        record("IONIZATION", "N2", "N2^+", {{20.0, 1e-21, 7.0}, {15.6, 0.0, 8.0}, {30.0, 2e-21, 9.0}});
    fields.threshold = 15.6;
    fields.comment = "from a swarm fit";
    const Process process(fields);
    EXPECT_EQ(process.target_name, "N2");
    EXPECT_EQ(process.target, nullptr);
    EXPECT_EQ(process.kind, "IONIZATION");
    EXPECT_EQ(process.data, fields.data);                       // extra columns carried along
    EXPECT_EQ(process.x, (std::vector<double>{20.0, 15.6, 30.0}));  // row order, not sorted
    EXPECT_EQ(process.y, (std::vector<double>{1e-21, 0.0, 2e-21}));
    EXPECT_EQ(process.comment, "from a swarm fit");
    EXPECT_EQ(process.product, "N2^+");
    EXPECT_EQ(process.threshold, 15.6);
    EXPECT_FALSE(process.mass_ratio);
    EXPECT_FALSE(process.weight_ratio);
    EXPECT_FALSE(process.isnull);
    EXPECT_EQ(process.in_factor, 2);
    EXPECT_EQ(process.shift_factor, 2);
    EXPECT_DOUBLE_EQ(process.interp(17.8), 0.5e-21);
    EXPECT_FALSE(process.cached_grid);

    const Process elastic(record("ELASTIC", "N2", std::nullopt, {{0.0, 1e-20}, {10.0, 1e-19}}));
    EXPECT_EQ(elastic.threshold, 0.0);  // 0 unless given
    EXPECT_EQ(elastic.comment, "");
}

TEST(Process, FactorsByKind) {
    struct Row {
        std::string kind;
        std::optional<int> in_factor;
        std::optional<int> shift_factor;
    };
    const std::vector<Row> rows = {
        {"EXCITATION", 1, 1}, {"IONIZATION", 2, 2},       {"ATTACHMENT", 0, 1},
        {"ELASTIC", 1, 1},    {"MOMENTUM", 1, 1},         {"EFFECTIVE", 1, 1},
        {"WEIGHTED_ELASTIC", std::nullopt, std::nullopt}, {"excitation", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(in_factor_of(row.kind), row.in_factor) << row.kind;
        EXPECT_EQ(shift_factor_of(row.kind), row.shift_factor) << row.kind;
        const Process process(record(row.kind, "N2", std::nullopt, {{0.0, 1.0}, {1.0, 1.0}}));
        EXPECT_EQ(process.in_factor, row.in_factor) << row.kind;
        EXPECT_EQ(process.shift_factor, row.shift_factor) << row.kind;
    }
}

TEST(Process, DisplayForms) {
    const Table table = {{0.0, 1.0}, {1.0, 1.0}};
    struct Row {
        std::string kind;
        std::string target;
        std::optional<std::string> product;
        std::string display;
    };
    const std::vector<Row> rows = {
        {"EXCITATION", "N2", "N2(C3)", "{EXCITATION: N2 -> N2(C3)}"},
        {"ELASTIC", "N2", std::nullopt, "{ELASTIC: N2 }"},
        {"ATTACHMENT", "O2", "", "{ATTACHMENT: O2 }"},  // empty product: no arrow
        {"ATTACHMENT", "O2 -> O + O-", std::nullopt, "{ATTACHMENT: O2 -> O + O- }"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Process(record(row.kind, row.target, row.product, table)).display(), row.display);
    }
    EXPECT_EQ(NullProcess("N2", "EXCITATION").display(), "{NULL}");
}

TEST(Process, ConstructionFailures) {
    struct Row {
        std::string kind;
        std::optional<std::string> product;
        Table data;
        std::string message;
    };
    const std::string shape = "The cross-section table of {EXCITATION: N2 -> N2(C3)} must have "
                              "at least 2 rows and 2 columns";
    const std::vector<Row> rows = {
        {"EXCITATION", "N2(C3)", {}, shape},
        {"EXCITATION", "N2(C3)", {{-1.0, 1.0}}, shape},  // the shape is checked first
        {"EXCITATION", "N2(C3)", {{0.0}, {1.0}}, shape},
        {"EXCITATION", "N2(C3)", {{0.0, 1.0}, {1.0}},
         "The cross-section table of {EXCITATION: N2 -> N2(C3)} has rows of different lengths"},
        {"EXCITATION", "N2(C3)", {{-0.5, -1.0}, {1.0, 1.0}},
         "Negative energy in the cross section {EXCITATION: N2 -> N2(C3)}"},
        {"EXCITATION", "N2(C3)", {{1.0, 1.0}, {-1e-9, 1.0}},
         "Negative energy in the cross section {EXCITATION: N2 -> N2(C3)}"},
        {"ELASTIC", std::nullopt, {{0.0, 1.0}, {1.0, -1e-30}}, "Negative cross section for {ELASTIC: N2 }"},
        {"ATTACHMENT", "", {{0.0, -1.0}, {1.0, 1.0}}, "Negative cross section for {ATTACHMENT: N2 }"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(failure_message([&] { Process(record(row.kind, "N2", row.product, row.data)); }),
                  row.message);
    }
}

TEST(Process, RefusesNumbersThatCannotDescribeACollision) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        std::string kind;
        std::optional<double> threshold, mass_ratio;
        Table data;
        std::string message;  // empty: accepted
        bool superelastic = false;
    };
    const Table good = {{0.0, 1e-20}, {10.0, 2e-20}};
    const std::vector<Row> rows = {
        {"EXCITATION", nan, {}, good, "The threshold of {EXCITATION: N2 -> X} is not a finite number: nan"},
        {"EXCITATION", inf, {}, good, "The threshold of {EXCITATION: N2 -> X} is not a finite number: inf"},
        // Only a superelastic inverse, derived from its excitation, hands the
        // electron energy; a file's process with a negative threshold would
        // create it (an ok row with a negative mobility once came of one).
        {"IONIZATION", -15.6, {}, good,
         "The threshold of {IONIZATION: N2 -> X} is negative (-15.6 eV); only a superelastic collision, which is "
         "derived from its excitation, gives the electron energy"},
        {"EXCITATION", -0.29, {}, good,
         "The threshold of {EXCITATION: N2 -> X} is negative (-0.29 eV); only a superelastic collision, which is "
         "derived from its excitation, gives the electron energy"},
        {"EXCITATION", -0.29, {}, good, "", true},
        {"ELASTIC", {}, nan, good, "The mass ratio of {ELASTIC: N2 -> X} must be a positive finite number, not nan"},
        {"MOMENTUM", {}, 0.0, good, "The mass ratio of {MOMENTUM: N2 -> X} must be a positive finite number, not 0"},
        {"EFFECTIVE", {}, -2e-5, good,
         "The mass ratio of {EFFECTIVE: N2 -> X} must be a positive finite number, not -2e-05"},
        {"EXCITATION", 1.0, {}, {{1.0, 0.0}, {5.0, inf}},
         "The cross-section table of {EXCITATION: N2 -> X} holds a number that is not finite, in row 2: 5 inf"},
        {"EXCITATION", 1.0, {}, {{nan, 0.0}, {5.0, 1e-20}},
         "The cross-section table of {EXCITATION: N2 -> X} holds a number that is not finite, in row 1: nan 0"},
        {"ATTACHMENT", 0.0, {}, {{0.0, nan}, {5.0, 1e-20}},
         "The cross-section table of {ATTACHMENT: N2 -> X} holds a number that is not finite, in row 1: 0 nan"},
    };
    for (const auto& row : rows) {
        ProcessRecord fields = record(row.kind, "N2", "X", row.data);
        fields.threshold = row.threshold;
        fields.mass_ratio = row.mass_ratio;
        fields.superelastic = row.superelastic;
        const std::string failure = failure_message([&] { Process{fields}; });
        EXPECT_EQ(failure, row.message.empty() ? "<no failure>" : row.message) << row.kind;
    }
}

TEST(NullProcess, ZeroCrossSectionWithoutFields) {
    const NullProcess process("O2", "ATTACHMENT");
    EXPECT_EQ(process.target_name, "O2");
    EXPECT_EQ(process.kind, "ATTACHMENT");
    EXPECT_TRUE(process.isnull);
    EXPECT_TRUE(process.data.empty());
    EXPECT_TRUE(process.x.empty());
    EXPECT_TRUE(process.y.empty());
    EXPECT_FALSE(process.comment);
    EXPECT_FALSE(process.threshold);
    EXPECT_FALSE(process.product);
    EXPECT_FALSE(process.mass_ratio);
    EXPECT_FALSE(process.in_factor);
    EXPECT_FALSE(process.shift_factor);
    EXPECT_EQ(process.target, nullptr);
    EXPECT_EQ(process.interp(std::vector<double>{-1.0, 5.0, 1e10}), std::vector<double>(3, 0.0));
}
