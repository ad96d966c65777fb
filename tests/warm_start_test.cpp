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
#include "torvelan/table.hpp"

using torvelan::MoleFractions;
using torvelan::OperatingPoint;
using torvelan::StartingEedf;
using SwarmRow = torvelan::TableRow<torvelan::SwarmCalculator>;
using TableRow = torvelan::TableRow<torvelan::Calculator>;

namespace {

// How far a warm row may lie from its cold twin, relative, in each value that
// the iteration resolves: the coefficients and swarm values within 2e-4, the
// rate and energy-loss coefficients within 2e-3. Not the iteration's
// tolerance of 1e-5: the cold rows themselves are that far from the steady
// state. Their iteration stops when two successive EEDFs differ by less than
// 1e-5 in the norm (the integral of |f1 - f0| sqrt(eps)), which bounds a
// step, not the distance still to go, and weighs the bulk of the EEDF:
// against an EEDF converged to 1e-11, the cold dry-air rows are off by 3e-4
// in alpha_1 at 20 Td (O2 dissociation, from the tail above 6 eV) and by
// 4e-4 in the loss to N2(v6) at 9.5 Td, the cold NH3/air row at 19 Td by
// 6.4e-5 in D/mu (its neighbour at 18.7 Td differs from the warm row by
// 1.2e-4); the warm rows, whose iteration stops only when the steps still to
// come add up to less than 1e-5, are within 1e-5 of it there.
constexpr double AGREEMENT = 2e-4;
constexpr double RATE_AGREEMENT = 2e-3;
// Values below this share of their kind's scale come from the far tail of
// the EEDF, which the stopping rule's norm does not see: there the cold rows
// are orders of magnitude from the steady state (4.1e-77 against 4.8e-77
// m³/s for NH3 -> H+ + NH2 at 12 Td, 4e-178 against 1e-99 at 1 Td).
constexpr double RESOLVED_SHARE = 1e-4;
// alpha/N, eta/N and the like are measured against a cross section's scale.
constexpr double CROSS_SECTION_SCALE = 1e-20;  // m²

const MoleFractions DRY_AIR{0.79, 0.21, 0, 0, 0};
const MoleFractions NH3_AIR{0.7505, 0.1995, 0.05, 0, 0};

std::vector<double> log_sweep(double from, double to, int count) {
    std::vector<double> en;
    for (int k = 0; k < count; ++k) en.push_back(from * std::pow(to / from, k / double(count - 1)));
    return en;
}

// One number a row reports, and the scale of its kind in that row.
struct Reported {
    std::string name;
    double value = 0.0;
    double scale = 0.0;  // 0: always resolved
    double agreement = AGREEMENT;
};

// Every number a row reports: the coefficients (of a table row; scale 1,
// their sum), the swarm values (the power balance against the power from
// the field; its residual, a difference of nearly equal numbers, left out),
// the rate and energy-loss coefficients (against the largest of the row).
template <class Result>
std::vector<Reported> reported(const Result& r) {
    std::vector<Reported> values;
    if constexpr (requires { r.coefficients; })
        for (std::size_t k = 0; k < r.coefficients.size(); ++k)
            values.push_back({std::string(torvelan::CHANNELS[k].name), r.coefficients[k], 1.0});
    const auto swarm = torvelan::swarm_values(r);
    for (std::size_t k = 0; k < swarm.size(); ++k) {
        const std::string name(torvelan::SWARM_COLUMNS[k].name);
        if (name == "power_balance_residual") continue;
        const bool per_density = name.ends_with("alpha_N") || name.ends_with("eta_N") || name.ends_with("ionisation_N") ||
                                 name.ends_with("attachment_N");
        const double scale = name.starts_with("power_") ? r.power.field : per_density ? CROSS_SECTION_SCALE : 0.0;
        values.push_back({name, swarm[k], scale});
    }
    double largest_rate = 0.0, largest_loss = 0.0;
    for (const torvelan::Rate& rate : r.rates) {
        largest_rate = std::max(largest_rate, std::abs(rate.value));
        largest_loss = std::max(largest_loss, std::abs(rate.energy_loss));
    }
    for (const torvelan::Rate& rate : r.rates) {
        values.push_back({"k(" + rate.signature + ")", rate.value, largest_rate, RATE_AGREEMENT});
        values.push_back({"loss(" + rate.signature + ")", rate.energy_loss, largest_loss, RATE_AGREEMENT});
    }
    return values;
}

double relative_difference(double cold, double warm) {
    if (cold == warm) return 0.0;
    return std::abs(warm - cold) / std::abs(cold);  // infinite where cold is 0 and warm is not
}

// The largest relative difference of the values the iteration resolves, as
// a share of what each may differ by (at most 1 when all agree).
struct Comparison {
    double worst = 0.0;
    std::string where;  // its row and name
    long cold_iterations = 0;
    long warm_iterations = 0;

    void add(const std::vector<Reported>& cold, const std::vector<Reported>& warm, const std::string& row) {
        for (std::size_t v = 0; v < cold.size(); ++v) {
            if (std::abs(cold[v].value) < RESOLVED_SHARE * cold[v].scale) continue;
            const double d = relative_difference(cold[v].value, warm[v].value) / cold[v].agreement;
            if (!(d <= worst)) {
                worst = d;
                where = row + " " + cold[v].name;
            }
        }
    }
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
        c.add(reported(*cold[k].result), reported(*warm[k].result),
              "row " + std::to_string(k) + " (" + std::to_string(cold[k].point.en_td) + " Td)");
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
    EXPECT_LE(c.worst, 1.0) << c.where;
    EXPECT_LT(c.warm_iterations * 3, c.cold_iterations);
    std::printf("model sweeps: iterations cold %ld, warm %ld; largest difference %.3g of its bound at %s\n",
                c.cold_iterations, c.warm_iterations, c.worst, c.where.c_str());
}

TEST(WarmStart, SwarmSweepsAgreeWithTheModelsPhysicsAndStartColdWithOthers) {
    const std::vector<torvelan::SwarmPoint> points =
        torvelan::swarm_grid(log_sweep(1, 1000, 40), {300}, {{0.79, 0.21, 0}, {0.7505, 0.1995, 0.05}});
    const auto sweeps = [&](const torvelan::SwarmCalculator& swarm) {
        std::pair<std::vector<SwarmRow>, std::vector<SwarmRow>> cold_warm;
        torvelan::compute_table(swarm, points, 2, collect(cold_warm.first));
        torvelan::compute_warm_table(
            swarm, 0, points.size(), [&](std::size_t k) { return points[k]; }, 2, collect(cold_warm.second));
        return cold_warm;
    };
    const std::vector<std::string> species = {"N2", "O2", "NH3"};
    const auto [cold, warm] =
        sweeps(torvelan::SwarmCalculator(shipped_calculator(), species, torvelan::PhysicsOptions::model()));
    const Comparison c = compare(cold, warm);
    EXPECT_LE(c.worst, 1.0) << c.where;
    EXPECT_LT(c.warm_iterations * 3, c.cold_iterations);

    // The swarm physics (a grid fitted to each point) ignores the start.
    const auto [other_cold, other_warm] = sweeps(torvelan::SwarmCalculator(shipped_calculator(), species));
    for (std::size_t k = 0; k < points.size(); ++k) {
        ASSERT_TRUE(other_cold[k].result && other_warm[k].result) << k;
        EXPECT_TRUE(same_bits(other_cold[k].result->eedf, other_warm[k].result->eedf)) << k;
    }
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
    Comparison c;
    c.add(reported(cold), reported(warm), "120 Td");
    EXPECT_LE(c.worst, 1.0) << c.where;
}
