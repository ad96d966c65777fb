// Warm-started sweeps of E/N: each point's EEDF iteration starts from the
// converged EEDF of the point before it on its sweep. The rows then agree
// with the cold rows to the iteration's tolerance in every value they
// report, take fewer steps, and still do not depend on the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "calculator_support.hpp"
#include "test_data.hpp"
#include "torvelan/columns.hpp"
#include "torvelan/swarm_table.hpp"
#include "torvelan/table.hpp"

using torvelan::MoleFractions;
using torvelan::OperatingPoint;
using torvelan::StartingEedf;
using torvelan::SwarmRow;
using torvelan::TableRow;

namespace {

// What a warm row must agree with its cold twin to, relative, in every value.
constexpr double AGREEMENT = 1e-5;

const MoleFractions DRY_AIR{0.79, 0.21, 0, 0, 0};
const MoleFractions NH3_AIR{0.7505, 0.1995, 0.05, 0, 0};

std::vector<double> log_sweep(double from, double to, int count) {
    std::vector<double> en;
    for (int k = 0; k < count; ++k) en.push_back(from * std::pow(to / from, k / double(count - 1)));
    return en;
}

// Every number a row reports, by name: the coefficients (of a table row),
// the swarm values, the rate and energy-loss coefficients.
template <class Result>
std::vector<std::pair<std::string, double>> reported(const Result& r) {
    std::vector<std::pair<std::string, double>> values;
    if constexpr (requires { r.coefficients; })
        for (std::size_t k = 0; k < r.coefficients.size(); ++k)
            values.emplace_back(torvelan::CHANNELS[k].name, r.coefficients[k]);
    const auto swarm = torvelan::swarm_values(r);
    for (std::size_t k = 0; k < swarm.size(); ++k) values.emplace_back(torvelan::SWARM_COLUMNS[k].name, swarm[k]);
    for (const torvelan::Rate& rate : r.rates) {
        values.emplace_back("k(" + rate.signature + ")", rate.value);
        values.emplace_back("loss(" + rate.signature + ")", rate.energy_loss);
    }
    return values;
}

double relative_difference(double cold, double warm) {
    if (cold == warm) return 0.0;
    return std::abs(warm - cold) / std::abs(cold);  // infinite where cold is 0 and warm is not
}

struct Comparison {
    double worst = 0.0;  // the largest relative difference of any value
    std::string where;   // its row and name
    long cold_iterations = 0;
    long warm_iterations = 0;
};

// Warm rows against cold ones: both all solved, and how far apart they are.
template <class Row>
Comparison compare(const std::vector<Row>& cold, const std::vector<Row>& warm) {
    Comparison c;
    EXPECT_EQ(cold.size(), warm.size());
    for (std::size_t k = 0; k < std::min(cold.size(), warm.size()); ++k) {
        EXPECT_EQ(cold[k].status, "ok") << k;
        EXPECT_EQ(warm[k].status, "ok") << k;
        if (!cold[k].result || !warm[k].result) continue;
        c.cold_iterations += cold[k].result->iterations;
        c.warm_iterations += warm[k].result->iterations;
        const auto a = reported(*cold[k].result);
        const auto b = reported(*warm[k].result);
        for (std::size_t v = 0; v < a.size(); ++v) {
            const double d = relative_difference(a[v].second, b[v].second);
            if (!(d <= c.worst)) {
                c.worst = d;
                c.where = "row " + std::to_string(k) + " (" + std::to_string(cold[k].point.en_td) + " Td) " + a[v].first;
            }
        }
    }
    return c;
}

template <class Row>
std::function<void(std::size_t, Row)> collect(std::vector<Row>& rows) {
    return [&rows](std::size_t index, Row row) {
        EXPECT_EQ(index, rows.size());
        rows.push_back(std::move(row));
    };
}

// Two sweeps of 1 to 1000 Td, in dry air and with 5 % NH3.
std::vector<OperatingPoint> model_sweeps(int count) {
    return torvelan::point_grid(log_sweep(1, 1000, count), {300}, {101325}, {DRY_AIR, NH3_AIR});
}

std::vector<TableRow> warm_table(const std::vector<OperatingPoint>& points, std::size_t first, unsigned threads) {
    std::vector<TableRow> rows;
    torvelan::compute_warm_table(
        shipped_calculator(), first, points.size(), [&](std::size_t k) { return points[k]; }, threads,
        [&rows, first](std::size_t index, TableRow row) {
            EXPECT_EQ(index, first + rows.size());
            rows.push_back(std::move(row));
        });
    return rows;
}

}  // namespace

TEST(WarmStart, ModelSweepsAgreeWithColdOnesInEveryValue) {
    const std::vector<OperatingPoint> points = model_sweeps(100);
    std::vector<TableRow> cold;
    torvelan::compute_table(shipped_calculator(), points, 2, collect(cold));
    const std::vector<TableRow> warm = warm_table(points, 0, 2);
    const Comparison c = compare(cold, warm);
    EXPECT_LE(c.worst, AGREEMENT) << c.where;
    EXPECT_LT(c.warm_iterations * 2, c.cold_iterations);
    std::printf("model sweeps: iterations cold %ld, warm %ld; largest relative difference %.3g at %s\n",
                c.cold_iterations, c.warm_iterations, c.worst, c.where.c_str());
}

TEST(WarmStart, SwarmSweepsOnFittedGridsAgreeWithColdOnes) {
    // The swarm physics fits a grid to each point: a warm start begins on
    // the grid of the point before and must still settle where a cold one does.
    const torvelan::SwarmCalculator swarm(shipped_calculator(), {"N2", "O2", "NH3"});
    const std::vector<torvelan::SwarmPoint> points =
        torvelan::swarm_grid(log_sweep(1, 1000, 60), {300}, {{0.79, 0.21, 0}, {0.7505, 0.1995, 0.05}});
    std::vector<SwarmRow> cold, warm;
    torvelan::compute_swarm_table(swarm, points, 2, collect(cold));
    torvelan::compute_warm_swarm_table(
        swarm, 0, points.size(), [&](std::size_t k) { return points[k]; }, 2, collect(warm));
    const Comparison c = compare(cold, warm);
    EXPECT_LE(c.worst, AGREEMENT) << c.where;
    EXPECT_LT(c.warm_iterations, c.cold_iterations);
    for (std::size_t k = 0; k < std::min(cold.size(), warm.size()); ++k)
        if (cold[k].result && warm[k].result)
            EXPECT_EQ(cold[k].result->energy.back(), warm[k].result->energy.back()) << "grid of row " << k;
    std::printf("swarm sweeps: iterations cold %ld, warm %ld; largest relative difference %.3g at %s\n",
                c.cold_iterations, c.warm_iterations, c.worst, c.where.c_str());
}

TEST(WarmStart, RowsDependOnNeitherThreadsNorWhereAResumedTableBegins) {
    const std::vector<OperatingPoint> points = model_sweeps(40);
    const std::vector<TableRow> one = warm_table(points, 0, 1);
    const std::vector<TableRow> two = warm_table(points, 0, 2);
    ASSERT_EQ(one.size(), points.size());
    ASSERT_EQ(two.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(difference(*one[k].result, *two[k].result), "") << k;

    // Resumed at row 45: that row starts cold, and from the next run of
    // rows (at 64) on the rows are those of the whole table.
    const std::vector<TableRow> resumed = warm_table(points, 45, 2);
    ASSERT_EQ(resumed.size(), points.size() - 45);
    EXPECT_EQ(difference(*resumed[0].result, shipped_calculator().solve(points[45])), "");
    for (std::size_t k = 64; k < points.size(); ++k)
        EXPECT_EQ(difference(*resumed[k - 45].result, *one[k].result), "") << k;
}

TEST(WarmStart, AStartThatCannotBeUsedIsIgnoredAndOneOnAnotherGridIsCarriedOver) {
    const torvelan::Calculator& calculator = shipped_calculator();
    const OperatingPoint point{120, 300, 101325, DRY_AIR};
    const torvelan::PointResult cold = calculator.solve(point);
    const torvelan::PointResult neighbour = calculator.solve({110, 300, 101325, DRY_AIR});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const StartingEedf unusable[] = {
        {},
        {neighbour.energy, {1.0}},
        {{0.0, 1.0}, {nan, 1.0}},
        {{0.0, 1.0}, {0.0, 0.0}},
        {{1.0, 0.5}, {1.0, 1.0}},
    };
    for (const StartingEedf& start : unusable) EXPECT_EQ(difference(calculator.solve(point, start), cold), "");

    // The neighbour's EEDF on a grid of 300 cells to 60 eV, carried over to the model's grid.
    const torvelan::Calculator coarse = calculator.with([] {
        torvelan::PhysicsOptions o = torvelan::PhysicsOptions::model();
        o.grid = {torvelan::GridChoice::Kind::quadratic, 60, 300};
        return o;
    }());
    const torvelan::PointResult other_grid = coarse.solve({110, 300, 101325, DRY_AIR});
    const torvelan::PointResult warm = calculator.solve(point, {other_grid.energy, other_grid.eedf});
    EXPECT_LT(warm.iterations, cold.iterations);
    const auto a = reported(cold);
    const auto b = reported(warm);
    for (std::size_t v = 0; v < a.size(); ++v)
        EXPECT_LE(relative_difference(a[v].second, b[v].second), AGREEMENT) << a[v].first;
}
