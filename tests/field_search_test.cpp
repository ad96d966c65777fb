// Searches over E/N: the field of a mean energy, and the critical field where
// ionisation starts to outweigh attachment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_data.hpp"
#include "torvelan/field_search.hpp"
#include "torvelan/swarm.hpp"
#include "torvelan/table.hpp"

using torvelan::PhysicsOptions;
using torvelan::SwarmCalculator;

namespace {

const torvelan::MoleFractions AIR{0.79, 0.21, 0, 0, 0};

const SwarmCalculator& swarm_air() {
    static const SwarmCalculator swarm(shipped_calculator(), {"N2", "O2"}, PhysicsOptions::swarm());
    return swarm;
}

}  // namespace

// A table by mean energy and a plain table at the E/N it found agree: the
// plain row's mean energy is the one asked for, to the search's tolerance.
TEST(FieldSearch, MeanEnergyTableRoundTrips) {
    for (const double target : {0.3, 1.0, 2.5, 6.0}) {
        const torvelan::TableRow<torvelan::Calculator> found = torvelan::table_row_at_mean_energy(
            shipped_calculator(), {0, 300, 101325, {0.7, 0.2, 0.1, 0, 0}}, target);
        ASSERT_TRUE(found.result) << found.status;
        const torvelan::TableRow<torvelan::Calculator> plain = torvelan::table_row(shipped_calculator(), found.point);
        ASSERT_TRUE(plain.result);
        EXPECT_NEAR(plain.result->mean_energy_eV, target, 1e-6 * target);
        EXPECT_EQ(plain.result->coefficients, found.result->coefficients);

        const torvelan::TableRow<torvelan::SwarmCalculator> swarm = torvelan::table_row_at_mean_energy(swarm_air(), {0, 300, {0.79, 0.21}}, target);
        ASSERT_TRUE(swarm.result) << swarm.status;
        EXPECT_NEAR(swarm_air().compute(swarm.point).mean_energy_eV, target, 1e-6 * target);
    }
}

// Outside what E/N reaches: a failed row saying why, its E/N not a number.
TEST(FieldSearch, UnreachableMeanEnergiesGiveFailedRows) {
    struct Case {
        double target;
        std::string status_starts;
    };
    for (const Case& c : {Case{0.01, "no E/N reaches a mean energy of 0.01 eV: at 0 Td it is already 0.03"},
                          Case{1e6, "no E/N up to 10000 Td reaches a mean energy of 1e+06 eV"}}) {
        const torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row_at_mean_energy(swarm_air(), {0, 300, {0.79, 0.21}}, c.target);
        EXPECT_FALSE(row.result);
        EXPECT_TRUE(std::isnan(row.point.en_td));
        EXPECT_EQ(row.status.substr(0, c.status_starts.size()), c.status_starts);
    }
}

// The critical field lies where a sweep sees alpha/N - eta/N change sign,
// found far closer than the sweep's spacing; three-body attachment at 1 atm
// raises it; a gas that does not attach has none.
TEST(FieldSearch, CriticalFieldIsWhereASweepChangesSign) {
    const torvelan::CriticalField c = torvelan::critical_field(swarm_air(), {0, 300, {0.79, 0.21}, 101325});
    ASSERT_TRUE(c.en_td) << c.none;
    const auto net = [](double en) {
        const torvelan::SwarmResult r = swarm_air().compute({en, 300, {0.79, 0.21}});
        return r.townsend_alpha_N - r.attachment_eta_N;
    };
    double below = 0;
    for (double en = 50; en < 300; en += 5) {
        if (net(en) > 0) break;
        below = en;
    }
    EXPECT_GT(*c.en_td, below);
    EXPECT_LT(*c.en_td, below + 5);
    EXPECT_LT(net(*c.en_td * (1 - 1e-5)), 0.0);
    EXPECT_GT(net(*c.en_td * (1 + 1e-5)), 0.0);

    ASSERT_TRUE(c.has_three_body);
    ASSERT_TRUE(c.with_three_body_td) << c.none_with_three_body;
    EXPECT_GT(*c.with_three_body_td, *c.en_td);

    const SwarmCalculator nitrogen(shipped_calculator(), {"N2"}, PhysicsOptions::swarm());
    const torvelan::CriticalField none = torvelan::critical_field(nitrogen, {0, 300, {1.0}});
    EXPECT_FALSE(none.en_td);
    EXPECT_EQ(none.none, "none: no attachment");
    EXPECT_FALSE(none.has_three_body);

    // The model's calculator searches its own steady states.
    const torvelan::CriticalField model = torvelan::critical_field(shipped_calculator(), {0, 300, 101325, AIR});
    ASSERT_TRUE(model.en_td);
    EXPECT_NEAR(*model.en_td, *c.en_td, 0.01 * *c.en_td);
}
