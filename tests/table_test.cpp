// Tables of points on worker threads: the product of the axes, rows in input
// order whatever the number of threads, every row what compute gives, and a
// status for each point that fails.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "calculator_support.hpp"
#include "test_data.hpp"
#include "torvelan/table.hpp"

using torvelan::MoleFractions;
using torvelan::OperatingPoint;
using TableRow = torvelan::TableRow<torvelan::Calculator>;

namespace {

// The sink appends without a lock, so this helper relies on compute_table handing over one row at
// a time, also with several threads. The index check compares each row with the number already
// stored, so a skipped, repeated or swapped row fails here.
std::vector<TableRow> table(const std::vector<OperatingPoint>& points, unsigned threads) {
    std::vector<TableRow> rows;
    torvelan::compute_table(shipped_calculator(), points, threads, [&rows](std::size_t index, TableRow row) {
        EXPECT_EQ(index, rows.size());  // in input order
        rows.push_back(std::move(row));
    });
    return rows;
}

}  // namespace

// With two fields, two temperatures, one pressure and two mixtures, a point's index is field + 2 *
// temperature + 4 * mixture. Index 2 is thus the first field at the second temperature, and index
// 7 = 1 + 2 + 4 is the last value on every axis.
TEST(Table, PointsAreTheProductWithTheFieldVaryingFastest) {
    const MoleFractions air{0.79, 0.21, 0, 0, 0}, n2{1, 0, 0, 0, 0};
    const auto points = torvelan::point_grid({10, 20}, {300, 400}, {1e5}, {air, n2});
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], (OperatingPoint{10, 300, 1e5, air}));
    EXPECT_EQ(points[1], (OperatingPoint{20, 300, 1e5, air}));
    EXPECT_EQ(points[2], (OperatingPoint{10, 400, 1e5, air}));
    EXPECT_EQ(points[7], (OperatingPoint{20, 400, 1e5, n2}));
}

TEST(Table, RowsAreComputeResultsWhateverTheThreadsAndFailuresHaveAStatus) {
    const MoleFractions air{0.79, 0.21, 0, 0, 0};
    const std::vector<OperatingPoint> points = {
        {30, 300, 101325, air},
        {-1, 300, 101325, air},
        {NAN, 300, 101325, air},
        {100, 0, 101325, air},
        {300, 300, 101325, {0.8, 0.21, 0, 0, 0}},  // renormalised
    };
    const auto one = table(points, 1);
    const auto two = table(points, 2);
    // Both sizes are asserted, not just expected, because the loop below indexes the two tables by
    // the positions in points.
    ASSERT_EQ(one.size(), points.size());
    ASSERT_EQ(two.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(one[k].status, two[k].status) << k;
        EXPECT_EQ(one[k].result.has_value(), two[k].result.has_value()) << k;
        // Two failed rows have no result to compare. A row that failed in one table only is
        // already reported by the has_value check above, and must not be dereferenced here.
        if (one[k].result && two[k].result) {
            EXPECT_EQ(difference(*one[k].result, *two[k].result), "") << k;
        }
    }
    EXPECT_EQ(one[0].status, "ok");
    EXPECT_EQ(difference(*one[0].result, shipped_calculator().compute(points[0])), "");
    EXPECT_EQ(one[1].status, "Invalid input: Reduced electric field is negative (-1.0)");
    EXPECT_EQ(one[2].status, "Invalid input: Reduced electric field is not finite (nan)");
    EXPECT_EQ(one[3].status, "float division by zero (gas temperature is 0 K)");
    EXPECT_EQ(one[4].status, "ok");
    EXPECT_EQ(one[4].warnings.size(), 1u);
    // The fractions add up to 0.8 + 0.21 = 1.01, so the row holds the divided fraction, about
    // 0.792, and not the input 0.8. The comparison is exact.
    EXPECT_EQ(one[4].point.x.N2, 0.8 / 1.01);
    // The values of a failed row are empty; the point is still there.
    const auto values = torvelan::row_values(one[3], {.rates = true}, shipped_calculator().rate_signatures().size());
    // The values leave out the status, which is text and has a column of its own; hence one value
    // fewer than columns.
    EXPECT_EQ(values.size() + 1, torvelan::table_columns(shipped_calculator(), {.rates = true}).size());
    EXPECT_EQ(values[0], 100.0);
    // Indices 0 to 7 hold the point: field, temperature, pressure and five fractions. Index 8 is
    // the first computed quantity, and the last value is a rate coefficient, since rates were
    // asked for.
    EXPECT_FALSE(values[8].has_value());
    EXPECT_FALSE(values.back().has_value());
}

TEST(Table, ColumnsNameTheirUnits) {
    const auto columns = torvelan::table_columns(shipped_calculator(), {});
    const std::vector<std::string> expected = {
        "EN_Td", "Tgas_K", "P_Pa", "x_N2", "x_O2", "x_NH3", "x_H2", "x_H2O", "status", "iterations",
        "alpha_heat", "alpha_vib", "alpha_1", "alpha_2", "alpha_3", "alpha_4", "alpha_5", "alpha_6", "alpha_7",
        "alpha_8", "alpha_9", "alpha_10", "alpha_11", "alpha_12", "mean_energy_eV", "mobility_N", "diffusion_N",
        "townsend_alpha_N", "attachment_eta_N", "drift_velocity_m_s", "characteristic_energy_eV",
        "effective_ionisation_N", "three_body_attachment_N", "power_field", "power_elastic", "power_inelastic",
        "power_attachment", "power_growth", "power_balance_residual"};
    EXPECT_EQ(columns, expected);
    const auto all = torvelan::table_columns(shipped_calculator(), {.rates = true, .losses = true});
    const std::size_t processes = shipped_calculator().rate_signatures().size();
    // Rates and losses each add one column per process. All the rates come first, so the losses
    // start at columns.size() + processes.
    EXPECT_EQ(all.size(), columns.size() + 2 * processes);
    EXPECT_EQ(all[columns.size()], "k(N2 -> N2(rot))");
    EXPECT_EQ(all[columns.size() + processes], "loss(N2 -> N2(rot))");
}

// The one order of a point's numbers: the members of an OperatingPoint in
// the order of POINT_COLUMNS, both ways, and its defaults those of the columns.
TEST(Table, PointValuesFollowThePointColumns) {
    // Eight different numbers, so that any two members exchanged in either direction show up.
    const OperatingPoint point{1, 2, 3, {4, 5, 6, 7, 8}};
    const torvelan::PointValues values = torvelan::point_values(point);
    EXPECT_EQ(values, (torvelan::PointValues{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(torvelan::operating_point(values.data()), point);

    OperatingPoint defaults;
    defaults.x = torvelan::AIR;
    const torvelan::PointValues default_values = torvelan::point_values(defaults);
    // Starts at 1: the field, column 0, is not compared. Temperature and pressure come from the
    // struct's own defaults, the fractions from AIR assigned above.
    for (std::size_t k = 1; k < torvelan::POINT_COLUMNS.size(); ++k)
        EXPECT_EQ(default_values[k], torvelan::POINT_COLUMNS[k].default_value) << torvelan::POINT_COLUMNS[k].name;
    EXPECT_EQ(defaults.x, (MoleFractions{0.79, 0.21, 0, 0, 0})) << "dry air, as the command's air";
}

TEST(Table, APointThatFailsAfterARepairShowsTheRepairAndOverflowsAreNamed) {
    const TableRow zero_sum = torvelan::table_row(shipped_calculator(), {100, 300, 101325, {-1, 0, 0, 0, 0}});
    EXPECT_EQ(zero_sum.status, "float division by zero: the mole fractions add up to 0");
    EXPECT_EQ(zero_sum.point.x.N2, 0.0);  // as the warning says
    EXPECT_EQ(zero_sum.warnings, std::vector<std::string>{"x_N2 had a negative value (-1.0). It has been set to 0."});
    // Not "No inelastic process": every fraction divided by an infinite sum would be 0.
    const std::string overflow =
        "Invalid input: the sum of the mole fractions overflows (it exceeds 1.7976931348623157e+308)";
    // 1e308 + 1e308 is beyond the largest double, although each fraction is finite by itself.
    EXPECT_EQ(torvelan::table_row(shipped_calculator(), {100, 300, 101325, {1e308, 1e308, 0, 0, 0}}).status, overflow);
    // Added up as given, these would make a finite 1e308. The overflow appears only because the
    // negative fraction is set to 0 before the sum is taken.
    EXPECT_EQ(torvelan::table_row(shipped_calculator(), {100, 300, 101325, {1e308, -1e308, 0, 0, 1e308}}).status,
              overflow);  // a negative fraction does not count: it is set to 0
}

TEST(Table, RowsWaitingForAnEarlierOneAreBoundedNotTheTable) {
    // Points that fail their checks at once: the rows race ahead of the first.
    const std::size_t count = 5000;
    // Atomic because the point function, which may run on several workers at once, reads this
    // count while the sink raises it.
    std::atomic<std::size_t> delivered{0};
    std::atomic<std::size_t> most_ahead{0};
    torvelan::compute_table(
        shipped_calculator(), count,
        [&](std::size_t k) {
            // Cannot wrap below 0: row k is delivered only after its point has been made, so
            // delivered is at most k here.
            const std::size_t ahead = k - delivered.load();
            // Keeps the maximum without a lock. A failed exchange reloads seen, and the loop ends
            // once the new distance is stored or another thread has stored one at least as large.
            for (std::size_t seen = most_ahead.load(); ahead > seen && !most_ahead.compare_exchange_weak(seen, ahead);) {
            }
            // The negative field makes the row fail its checks, and its value, -1 - k, lets the
            // sink tell which point the row came from.
            return OperatingPoint{-1.0 - static_cast<double>(k), 300, 101325, {1, 0, 0, 0, 0}};
        },
        2, [&](std::size_t index, TableRow row) {
            EXPECT_EQ(index, delivered.load());
            EXPECT_EQ(row.point.en_td, -1.0 - static_cast<double>(index));
            ++delivered;
        });
    EXPECT_EQ(delivered.load(), count);
    EXPECT_LE(most_ahead.load(), 64u);  // 32 rows per thread
}

TEST(Table, AFailingSinkStopsTheWork) {
    const auto points = torvelan::point_grid({10, 20, 30, 40}, {300}, {1e5}, {{1, 0, 0, 0, 0}});
    std::size_t delivered = 0;
    EXPECT_THROW(torvelan::compute_table(shipped_calculator(), points, 2,
                                         [&delivered](std::size_t, TableRow) {
                                             // The count is raised before the throw, so the row
                                             // that fails is included in it.
                                             if (++delivered == 2) throw std::runtime_error("disk full");
                                         }),
                 std::runtime_error);
    // Of four points, two reached the sink: the exception comes back to the caller and no row is
    // delivered after it.
    EXPECT_EQ(delivered, 2u);
}
