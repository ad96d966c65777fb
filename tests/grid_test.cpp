/*
 * Checks the energy grids against hand-worked numbers: first the boundaries and cell lookup of the
 * four mapped kinds, then mkgrid, which builds those kinds by name, then interpolation of an EEDF
 * from one grid to another, and last the grid whose cells hold equal shares of a population. The
 * mapped kinds take equal steps in a mapped variable, and cell() goes from an energy to an index
 * through the same mapping. The automatic grid is built from such a source grid and its d32
 * weights and has no mapping of its own. Refusals are compared by their full message text, so
 * rewording an error breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "failure_message.hpp"
#include "support/errors.hpp"
#include "varnek/grid.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

namespace {

// NaN compares unequal even to itself, so here it serves only as an input, and the outcome is
// judged by the message it provokes.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

}  // namespace

// The grid every run uses: its boundaries must match the independent
// implementation digit for digit, the top one included (library pow, not w*w).
TEST(QuadraticGrid, PipelineGridBoundariesAndCentresAreExact) {
    const QuadraticGrid grid(1e-10, 100, 500);
    ASSERT_EQ(grid.cell_count(), 500);
    // One more boundary than cells. These size checks are ASSERTs because the loops below index up
    // to boundary 500 and centre 499, and a shorter vector would be read out of range.
    ASSERT_EQ(grid.boundaries().size(), 501u);
    ASSERT_EQ(grid.centres().size(), 500u);
    ASSERT_EQ(grid.d32().size(), 500u);

    // Boundary k is 1e-10 + (100 - 1e-10) * (k/500)^2; for k = 1 that is 4e-4 plus the 1e-10
    // offset. The mapped variable is therefore the root of the distance from the grid's lower end,
    // not of the energy itself.
    const std::vector<double> b_first = {1e-10, 0.0004000000999995999, 0.0016000000999983996,
                                         0.0036000000999963995, 0.006400000099993598};
    const std::vector<double> b_last = {98.40640000000157, 98.80360000000118, 99.20160000000077,
                                        99.60040000000038, 99.99999999999999};
    // A centre is the midpoint in energy, not in the mapped variable: the second one is (0.0004 +
    // 0.0016) / 2 = 0.001.
    const std::vector<double> c_first = {0.00020000009999979993, 0.0010000000999989998,
                                         0.0026000000999973996};
    const std::vector<double> c_last = {99.00260000000097, 99.40100000000058, 99.80020000000019};
    for (std::size_t k = 0; k < 5; ++k) {
        // EXPECT_EQ on doubles allows no rounding difference, so even an algebraically equal
        // rewrite of the mapping can fail here.
        EXPECT_EQ(grid.boundaries()[k], b_first[k]) << "b_" << k;
        EXPECT_EQ(grid.boundaries()[496 + k], b_last[k]) << "b_" << 496 + k;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(grid.centres()[k], c_first[k]) << "c_" << k;
        EXPECT_EQ(grid.centres()[497 + k], c_last[k]) << "c_" << 497 + k;
    }
    EXPECT_EQ(grid.cell(100), 500);  // one past the last cell: no range check
    EXPECT_EQ(grid.cell(50), 353);   // sqrt(50/100) * 500 = 353.55
}

TEST(QuadraticGrid, CellLengthsGrowLinearly) {
    const QuadraticGrid grid(0, 10, 100);
    for (int k = 0; k < grid.cell_count(); ++k) {
        // With x0 = 0, boundary k is 10 * (k/100)^2, and the difference of neighbouring squares
        // gives 2k + 1: the first cell is 0.001 eV long and the last 0.199 eV.
        EXPECT_NEAR(grid.lengths()[k], (2 * k + 1) * 10.0 / (100.0 * 100.0), 1e-13) << k;
        EXPECT_NEAR(grid.d32()[k], std::pow(grid.boundaries()[k + 1], 1.5) - std::pow(grid.boundaries()[k], 1.5), 1e-12);
    }
}

TEST(LinearGrid, EqualCellsAndTruncatingCell) {
    const LinearGrid grid(0, 60, 400);
    for (int k = 0; k < grid.cell_count(); ++k) EXPECT_NEAR(grid.lengths()[k], 0.15, 1e-12) << k;
    EXPECT_EQ(grid.boundaries().back(), 60.0);
    EXPECT_EQ(grid.cell(60), 400);
    // Cells are 0.15 eV wide, so 0.16 / 0.15 = 1.07 gives 1. Below the grid, -0.01 / 0.15 = -0.07
    // gives 0, so an index of 0 does not prove that the energy lies on the grid.
    EXPECT_EQ(grid.cell(0.16), 1);
    EXPECT_EQ(grid.cell(-0.01), 0);  // truncation toward zero, not floor
    EXPECT_EQ(grid.cell(-0.2), -1);
}

TEST(GeometricGrid, EachCellIsRTimesTheOneBelow) {
    // A ratio below 1 is valid too: the cells then shrink towards higher energy.
    for (const double r : {1.1, 1.05, 0.9}) {
        const GeometricGrid grid(1, 30, 40, r);
        // One step of the mapped variable per cell, whatever the ratio, so the mapped variable
        // counts cells.
        EXPECT_NEAR(grid.df(), 1.0, 1e-12) << "r=" << r;
        EXPECT_NEAR(grid.boundaries().front(), 1.0, 1e-12);
        EXPECT_NEAR(grid.boundaries().back(), 30.0, 1e-12);
        for (int k = 0; k + 1 < grid.cell_count(); ++k) {
            EXPECT_NEAR(grid.lengths()[k + 1] / grid.lengths()[k], r, 1e-9) << "r=" << r << " k=" << k;
        }
    }
    EXPECT_EQ(GeometricGrid(0, 10, 20).r(), 1.1);
}

TEST(LogGrid, MappedVariableRunsFromLogSToLogSPlusRange) {
    const LogGrid grid(0, 50, 100);
    EXPECT_EQ(grid.s(), 10.0);
    // The shift s keeps the logarithm finite for a grid that starts at 0 eV: the mapping is ln(x +
    // s), here from ln(0 + 10) to ln(50 + 10).
    EXPECT_EQ(grid.fx0(), std::log(10.0));
    EXPECT_EQ(grid.fx1(), std::log(60.0));
    EXPECT_NEAR(grid.boundaries().front(), 0.0, 1e-13);  // exp(ln 10) - 10, not exactly 0
    EXPECT_NEAR(grid.boundaries().back(), 50.0, 1e-12);
    for (int k = 0; k + 1 < grid.cell_count(); ++k) {
        // Equal steps in ln(x + 10) mean a constant ratio between shifted boundaries, here
        // 6^(1/100), about 1.018.
        EXPECT_NEAR((grid.boundaries()[k + 2] + 10) / (grid.boundaries()[k + 1] + 10),
                    (grid.boundaries()[k + 1] + 10) / (grid.boundaries()[k] + 10), 1e-12);
    }
}

TEST(Grid, CellFailsWhereTheMappingGivesNoNumber) {
    const QuadraticGrid quadratic(1, 10, 20);
    const LinearGrid linear(0, 10, 20);
    // The grid starts at 1 eV, so 0.5 eV asks for the root of a negative number.
    EXPECT_EQ(failure_message([&] { quadratic.cell(0.5); }), "Energy 0.5 eV has no cell on this grid");
    EXPECT_EQ(failure_message([&] { linear.cell(NaN); }), "Energy nan eV has no cell on this grid");
    EXPECT_EQ(failure_message([&] { linear.cell(Inf); }), "Energy inf eV has no cell on this grid");
    // The mapped value is finite here but far beyond the range of int, and converting it would be
    // undefined behaviour in C++. An energy just past the top, by contrast, gets an index without
    // failing.
    EXPECT_EQ(failure_message([&] { linear.cell(1e300); }), "Energy 1e+300 eV has no cell on this grid");
}

TEST(Grid, AtLeastOneCell) {
    EXPECT_EQ(failure_message([] { LinearGrid(0, 1, 0); }), "A grid needs at least one cell, got 0");
    EXPECT_EQ(failure_message([] { QuadraticGrid(0, 1, -3); }), "A grid needs at least one cell, got -3");
}

TEST(Mkgrid, NamesBuildTheirKinds) {
    struct Row {
        std::string kind;
        std::shared_ptr<const Grid> expected;
    };
    const std::vector<Row> rows = {
        {"linear", std::make_shared<LinearGrid>(0, 10, 100)},
        {"lin", std::make_shared<LinearGrid>(0, 10, 100)},
        {"quadratic", std::make_shared<QuadraticGrid>(0, 10, 100)},
        {"quad", std::make_shared<QuadraticGrid>(0, 10, 100)},
        {"geometric", std::make_shared<GeometricGrid>(0, 10, 100)},
        {"geo", std::make_shared<GeometricGrid>(0, 10, 100)},
        {"logarithmic", std::make_shared<LogGrid>(0, 10, 100)},
        {"log", std::make_shared<LogGrid>(0, 10, 100)},
    };
    for (const auto& row : rows) {
        const auto built = mkgrid(row.kind, 0, 10, 100);
        // Dereferencing first makes typeid report the dynamic type; on the pointers it would
        // compare the same static type each time and prove nothing.
        EXPECT_EQ(typeid(*built), typeid(*row.expected)) << row.kind;
        EXPECT_EQ(built->boundaries(), row.expected->boundaries()) << row.kind;
        // The first grid is still alive while the second is built, so equal addresses could only
        // mean a shared object.
        EXPECT_NE(built.get(), mkgrid(row.kind, 0, 10, 100).get()) << "a new grid per call";
    }
}

TEST(Mkgrid, ParameterReachesGeometricAndLogGrids) {
    // 1.2 here and 2.0 below differ from the defaults of 1.1 and 10, so a parameter dropped on the
    // way would change the boundaries.
    const auto geometric = mkgrid("geo", 0, 10, 50, 1.2);
    EXPECT_EQ(geometric->boundaries(), GeometricGrid(0, 10, 50, 1.2).boundaries());
    const auto logarithmic = mkgrid("log", 0, 10, 50, 2.0);
    EXPECT_EQ(logarithmic->boundaries(), LogGrid(0, 10, 50, 2.0).boundaries());
    // A kind without a parameter refuses one instead of ignoring it.
    EXPECT_EQ(failure_message([] { mkgrid("quad", 0, 10, 50, 2.0); }),
              "Grid kind 'quad' takes no parameter");
}

TEST(Mkgrid, UnknownKindIsAMissingKeyCarryingTheName) {
    // Names match exactly: a capital, a trailing space or an empty name is unknown. The automatic
    // grid has no name here, since it needs a source grid and an EEDF that mkgrid does not take.
    for (const std::string kind : {"automatic", "Quadratic", "", "quad "}) {
        try {
            mkgrid(kind, 0, 10, 100);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "built a grid of kind '" << kind << "'";
        } catch (const MissingKey& missing) {
            EXPECT_EQ(std::string(missing.what()), kind);
        }
    }
}

namespace {

// An EEDF that is linear in energy, sampled at the centres of a grid.
std::vector<double> linear_eedf(const Grid& grid, double slope, double offset) {
    // One value per cell in cell order, which is the size interpolate insists on.
    std::vector<double> f;
    for (const double c : grid.centres()) f.push_back(offset + slope * c);
    return f;
}

}  // namespace

TEST(Interpolate, LinearEedfIsReproducedInsideAndZeroBeyondTheSourceRange) {
    const LinearGrid source(0, 10, 10);  // centres 0.5 .. 9.5
    const LinearGrid target(0, 20, 40);  // centres 0.25 .. 19.75
    const std::vector<double> values = target.interpolate(linear_eedf(source, 2.0, 1.0), source);
    ASSERT_EQ(values.size(), 40u);
    for (int k = 0; k < target.cell_count(); ++k) {
        const double c = target.centres()[k];
        // Stays 0 for centres above 10 eV. The other cases by number: centre 0.25 takes the value
        // at 0.5, which is 2; centre 9.75 takes the value at 9.5, which is 20.
        double expected = 0.0;
        if (c < 0.5) expected = 2.0;              // held flat at f_0 below the first centre
        else if (c <= 9.5) expected = 1.0 + 2.0 * c;
        else if (c <= 10.0) expected = 20.0;      // held flat at f_last up to x1
        EXPECT_NEAR(values[k], expected, 1e-12) << "centre " << c;
    }
    EXPECT_EQ(values[39], 0.0);
    EXPECT_EQ(values[20], 0.0);  // centre 10.25, just past the source range
}

// Regression: a second call used to return the first call's values, whatever
// EEDF or source grid it was given.
TEST(Interpolate, LaterCallsUseTheirOwnEedfAndSourceGrid) {
    const LinearGrid target(0, 10, 7);
    const LinearGrid source(0, 10, 10);
    const auto first = target.interpolate(linear_eedf(source, 1.0, 0.0), source);
    const auto second = target.interpolate(linear_eedf(source, -1.0, 20.0), source);
    for (int k = 0; k < target.cell_count(); ++k) {
        // The clamp states the flat ends of the rule, though these seven centres, about 0.71 to
        // 9.29, all lie between the source's outer centres.
        EXPECT_NEAR(first[k], std::clamp(target.centres()[k], 0.5, 9.5), 1e-12);
        EXPECT_NEAR(second[k], 20.0 - std::clamp(target.centres()[k], 0.5, 9.5), 1e-12);
    }

    const QuadraticGrid other_source(0, 5, 10);  // ends at 5 eV: 0 above it
    const auto third = target.interpolate(std::vector<double>(10, 3.0), other_source);
    for (int k = 0; k < target.cell_count(); ++k) {
        // The fourth centre falls at 5 eV up to rounding, right on the end of the source range,
        // where the EEDF still counts; hence the inclusive comparison.
        EXPECT_EQ(third[k], target.centres()[k] <= 5.0 ? 3.0 : 0.0) << target.centres()[k];
    }
    // Back to the first EEDF on the first grid.
    EXPECT_EQ(target.interpolate(linear_eedf(source, 1.0, 0.0), source), first);
}

TEST(Interpolate, EedfMustHaveOneValuePerSourceCell) {
    const LinearGrid target(0, 10, 7);
    const LinearGrid source(0, 10, 10);
    EXPECT_EQ(failure_message([&] { target.interpolate(std::vector<double>(9, 1.0), source); }),
              "Cannot interpolate an EEDF of 9 values given on a grid of 10 cells");
}

TEST(AutomaticGrid, BoundariesSplitThePopulationIntoEqualShares) {
    // Two cells of weight 1 and 3: the middle boundary sits where a half of
    // the population lies below, a third of the way into the second cell.
    const LinearGrid source(0, 2, 2);
    // A cell's population is its EEDF value times its d32, so dividing by d32 sets the weights to
    // exactly 1 and 3.
    const std::vector<double> f0 = {1.0 / source.d32()[0], 3.0 / source.d32()[1]};
    const AutomaticGrid grid(source, f0);
    EXPECT_EQ(grid.cell_count(), 2);
    EXPECT_EQ(grid.x0(), 0.0);
    EXPECT_EQ(grid.x1(), 2.0);
    ASSERT_EQ(grid.boundaries().size(), 3u);
    EXPECT_EQ(grid.boundaries()[0], 0.0);
    // Half of the total of 4 is 2: the first cell gives 1, and the missing 1 is a third of the
    // second cell's 3, spread evenly over its energy width.
    EXPECT_NEAR(grid.boundaries()[1], 1.0 + 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(grid.boundaries()[2], 2.0, 1e-12);
    EXPECT_EQ(grid.lengths()[0], grid.boundaries()[1] - grid.boundaries()[0]);
    EXPECT_TRUE(grid.d32().empty());  // no mapping, no mapped fields
}

TEST(AutomaticGrid, EqualWeightsKeepTheSourceBoundaries) {
    const QuadraticGrid source(0, 10, 50);
    std::vector<double> f0;
    // Each cell then weighs 1, so equal shares end exactly where the source cells do.
    for (const double d32 : source.d32()) f0.push_back(1.0 / d32);
    const AutomaticGrid grid(source, f0, 0.5);  // delta has no effect
    for (std::size_t k = 0; k < grid.boundaries().size(); ++k) EXPECT_NEAR(grid.boundaries()[k], source.boundaries()[k], 1e-12);
}

TEST(AutomaticGrid, RefusesCellsWithoutPositivePopulation) {
    const LinearGrid source(0, 3, 3);
    const std::vector<double> ones(3, 1.0);
    // Valid in itself; it serves below as a source that must be refused, having no d32 to weigh a
    // population with.
    const AutomaticGrid automatic(source, ones);
    const std::string prefix = "Cannot build an automatic grid: cell ";
    const std::string suffix = " of the source grid holds a population of ";
    struct Row {
        std::vector<double> f0;
        std::string message;
    };
    // The message gives the population, not the EEDF value; the two agree for cell 0 because its
    // d32 is 1^1.5 = 1. NaN fails every ordering comparison, so a bare test for values at or below
    // 0 would let it through, and infinity is positive yet refused as well.
    const std::vector<Row> rows = {
        {{0.0, 1.0, 1.0}, prefix + "0" + suffix + "0; every cell needs a positive one"},
        {{1.0, 0.0, 1.0}, prefix + "1" + suffix + "0; every cell needs a positive one"},
        {{-2.0, 1.0, 1.0}, prefix + "0" + suffix + "-2; every cell needs a positive one"},
        {{1.0, NaN, 1.0}, prefix + "1" + suffix + "nan; every cell needs a positive one"},
        {{1.0, Inf, 1.0}, prefix + "1" + suffix + "inf; every cell needs a positive one"},
        {{1.0, 1.0}, "An automatic grid needs one EEDF value per cell of the source grid: "
                     "3 cells, 2 values"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(failure_message([&] { AutomaticGrid(source, row.f0); }), row.message);
    }
    EXPECT_EQ(failure_message([&] { AutomaticGrid(automatic, ones); }),
              "An automatic grid must be built from a grid with an energy mapping");
}

TEST(AutomaticGrid, HasNoMapping) {
    const LinearGrid source(0, 3, 3);
    const AutomaticGrid grid(source, std::vector<double>(3, 1.0));
    const std::string message = "An automatic grid has no energy mapping";
    // Both directions of the mapping and the lookup built on it fail alike, so code that needs
    // cell() cannot run on an automatic grid.
    EXPECT_EQ(failure_message([&] { grid.cell(1.0); }), message);
    EXPECT_EQ(failure_message([&] { grid.f(1.0); }), message);
    EXPECT_EQ(failure_message([&] { grid.finv(1.0); }), message);
    // It still serves as a target of interpolation.
    EXPECT_EQ(grid.interpolate({4.0, 4.0, 4.0}, source), std::vector<double>(3, 4.0));
}
