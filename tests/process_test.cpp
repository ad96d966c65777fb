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

// The cross-section between and beyond the tabulated energies, whatever the
// order of the rows and with extra columns in the table; the threshold that
// the energy loss is taken from is 0 unless the block gives one.
TEST(Process, CrossSectionFollowsItsTableInAnyRowOrder) {
    const Process ionization(record("IONIZATION", "N2", "N2^+",
                                    {{20.0, 1e-21, 7.0}, {15.6, 0.0, 8.0}, {30.0, 2e-21, 9.0}}, {.threshold = 15.6}));
    struct Row {
        double energy, sigma;
    };
    const std::vector<Row> rows = {{15.6, 0.0},     {17.8, 0.5e-21}, {20.0, 1e-21},
                                   {25.0, 1.5e-21}, {30.0, 2e-21},   {1e3, 2e-21}};  // held from the last row up
    for (const Row& row : rows) EXPECT_DOUBLE_EQ(ionization.interp()(row.energy), row.sigma) << row.energy;
    EXPECT_EQ(ionization.threshold(), 15.6);

    const Process elastic(record("ELASTIC", "N2", std::nullopt, {{0.0, 1e-20}, {10.0, 1e-19}}));
    EXPECT_EQ(elastic.threshold(), 0.0);
    EXPECT_DOUBLE_EQ(elastic.interp()(5.0), 5.5e-20);
}

// A process moves electrons on a grid only once prepared for that grid
// object, and only a kind with an energy shift can be prepared.
TEST(Process, ScattersOnlyOnTheGridItWasPreparedFor) {
    const auto grid = std::make_shared<const LinearGrid>(0.0, 20.0, 40);
    const std::vector<double> flat(40, 0.0);
    const Process excitation(record("EXCITATION", "N2", "N2*", {{2.0, 0.0}, {20.0, 1e-20}}, {.threshold = 2.0}));
    EXPECT_EQ(failure_message([&] { excitation.scatterings(flat, grid->centres()); }),
              "The grid cache of process {EXCITATION: N2 -> N2*} was never built");
    excitation.prepare_for(grid);
    EXPECT_EQ(excitation.cached_grid(), grid);
    EXPECT_GT(excitation.grid_cache().size(), 0u);
    EXPECT_EQ(excitation.scatterings(flat, grid->centres()).size(), excitation.grid_cache().size());

    const Process weighted(record("WEIGHTED_ELASTIC", "N2", std::nullopt, {{0.0, 1.0}, {1.0, 1.0}}));
    EXPECT_EQ(failure_message([&] { weighted.prepare_for(grid); }),
              "Process {WEIGHTED_ELASTIC: N2 } of kind WEIGHTED_ELASTIC has no energy shift");
    EXPECT_FALSE(weighted.cached_grid());
}

// The two shapes of the EEDF inside a cell mirror its log-slope: a process
// in the EEDF's own shape scatters at slopes g what the same process,
// mirrored, scatters at -g; on a flat EEDF the shape makes no difference.
// A file's process is mirrored unless its record says otherwise.
TEST(Process, CellShapeMirrorsTheLogSlope) {
    const auto grid = std::make_shared<const LinearGrid>(0.0, 20.0, 40);
    ProcessRecord fields = record("EXCITATION", "N2", "N2*", {{2.0, 0.0}, {20.0, 1e-20}}, {.threshold = 2.0});
    const Process mirrored(fields);
    fields.cell_shape = CellShape::own_slope;
    const Process own(fields);
    EXPECT_EQ(mirrored.cell_shape(), CellShape::mirrored);
    EXPECT_EQ(own.cell_shape(), CellShape::own_slope);
    mirrored.prepare_for(grid);
    own.prepare_for(grid);
    const std::vector<double> falling(40, -0.7), rising(40, 0.7), flat(40, 0.0);
    EXPECT_EQ(own.scatterings(falling, grid->centres()), mirrored.scatterings(rising, grid->centres()));
    EXPECT_NE(own.scatterings(falling, grid->centres()), mirrored.scatterings(falling, grid->centres()));
    EXPECT_EQ(own.scatterings(flat, grid->centres()), mirrored.scatterings(flat, grid->centres()));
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
        EXPECT_EQ(process.in_factor(), row.in_factor) << row.kind;
        EXPECT_EQ(process.shift_factor(), row.shift_factor) << row.kind;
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

// A null process stands for a channel without data: no cross-section at any
// energy, no threshold, and nothing it could be prepared for on a grid.
TEST(NullProcess, ZeroCrossSectionEverywhereAndNothingToPrepare) {
    const NullProcess process("O2", "ATTACHMENT");
    EXPECT_TRUE(process.isnull());
    EXPECT_EQ(process.interp()(std::vector<double>{-1.0, 5.0, 1e10}), std::vector<double>(3, 0.0));
    EXPECT_FALSE(process.threshold());
    EXPECT_EQ(failure_message([&] { process.prepare_for(std::make_shared<const LinearGrid>(0.0, 20.0, 40)); }),
              "Process {NULL} of kind ATTACHMENT has no energy shift");
}
