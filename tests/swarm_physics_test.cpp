// The physics of swarm calculations beyond the energy-branching model's:
// excited states populated at the excitation temperature with their
// superelastic inverses, cross sections continued beyond their tables, an
// energy grid fitted to each point, the elastic part of a total cross
// section, and strongly attaching gases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "failure_message.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"
#include "torvelan/swarm.hpp"
#include "torvelan/table.hpp"
#include "varnek/elastic_from_total.hpp"
#include "varnek/process.hpp"
#include "varnek/superelastic.hpp"
#include "varnek/tail_extrapolation.hpp"

using torvelan::PhysicsOptions;
using torvelan::SwarmCalculator;
using torvelan::SwarmResult;

namespace {

std::filesystem::path c4f7n_file() { return std::filesystem::path(FIXTURES_DIR) / "swarm" / "c4f7n.txt"; }

PhysicsOptions with_cells(int cells) {
    PhysicsOptions physics = PhysicsOptions::swarm();
    physics.grid.cells = cells;
    return physics;
}

double relative(double a, double b) { return std::abs(a - b) / std::abs(b); }

}  // namespace

TEST(TwoStatePopulations, ShareTheSpeciesAsAtEquilibrium) {
    struct Case {
        double threshold, weight_ratio, kT;
    };
    for (const Case& c : {Case{0.02, 1.0, 0.02585}, Case{0.083, 2.0, 0.02585}, Case{0.29, 1.0, 0.0862},
                          Case{1.0, 5.0, 1.0}}) {
        const varnek::TwoStatePopulations y = varnek::two_state_populations(c.threshold, c.weight_ratio, c.kT);
        EXPECT_NEAR(y.lower + y.upper, 1.0, 1e-15);
        EXPECT_NEAR(y.upper / y.lower / (c.weight_ratio * std::exp(-c.threshold / c.kT)), 1.0, 1e-14);
    }
    // A state hundreds of kT up keeps its digits instead of rounding 1 - lower to 0.
    const varnek::TwoStatePopulations high = varnek::two_state_populations(600.0, 1.0, 1.0);
    EXPECT_EQ(high.lower, 1.0);
    EXPECT_NEAR(high.upper / std::exp(-600.0), 1.0, 1e-14);
    EXPECT_EQ(varnek::two_state_populations(0.1, 1.0, 0.0).upper, 0.0);  // no excitation at 0 K
}

TEST(TailExtrapolation, FallsAsLnEpsOverEpsFromTheLastRow) {
    const varnek::Table table = {{1.0, 0.0}, {10.0, 2e-20}};
    const varnek::Table tail = varnek::with_log_tail(table);
    ASSERT_GT(tail.size(), table.size());
    const auto shape = [](double eps) { return std::log(eps) / eps; };
    double eps = 10.0;
    for (std::size_t k = 2; k < tail.size(); ++k) {
        eps *= 1.5;
        EXPECT_DOUBLE_EQ(tail[k][0], eps);
        EXPECT_NEAR(tail[k][1] / (2e-20 * shape(eps) / shape(10.0)), 1.0, 1e-13);
    }
    EXPECT_GT(tail.back()[0], 1e4);
    EXPECT_LE(tail[tail.size() - 2][0], 1e4);

    // Ending below e eV, where ln(eps)/eps still rises, the shape is moved so
    // that the last row sits at its peak: falling from there on.
    const varnek::Table low = varnek::with_log_tail({{0.0, 1e-19}, {1.0, 5e-20}});
    EXPECT_NEAR(low[2][1] / (5e-20 * std::log(std::numbers::e * 1.5) / 1.5), 1.0, 1e-13);
    for (std::size_t k = 2; k < low.size(); ++k) EXPECT_LT(low[k][1], low[k - 1][1]);
    // A table that has fallen to 0 stays 0.
    const varnek::Table closed = {{0.0, 1e-20}, {3.0, 0.0}};
    EXPECT_EQ(varnek::with_log_tail(closed), closed);
}

// The elastic part of a total cross-section is taken on every energy of
// every table, so that elastic plus inelastic is the total wherever the
// interpolation can tell; where the inelastic ones exceed the total, the
// ranges are reported.
TEST(ElasticFromTotal, MakesUpTheTotalOnTheUnionOfTheTables) {
    varnek::ProcessRecord total_record = record("EFFECTIVE", "G", std::nullopt, {{0, 1e-19}, {100, 1e-19}}, {.mass_ratio = 1e-5});
    const varnek::Process total(total_record);
    const varnek::Process excitation(
        record("EXCITATION", "G", "G*", {{2, 0}, {3, 6e-20}, {5, 1.5e-19}, {8, 0}}, {.threshold = 2.0}));
    const varnek::ElasticFromTotal elastic = varnek::elastic_from_total(total, {&excitation});
    std::vector<double> energies;
    for (const auto& row : elastic.elastic) {
        energies.push_back(row[0]);
        EXPECT_NEAR(row[1] + excitation.interp()(row[0]), total.interp()(row[0]), 1e-34) << row[0];
    }
    EXPECT_EQ(energies, (std::vector<double>{0, 2, 3, 5, 8, 100}));
    ASSERT_EQ(elastic.inconsistent.size(), 1u);
    EXPECT_EQ(elastic.inconsistent[0], (std::pair<double, double>{5.0, 5.0}));
    EXPECT_EQ(varnek::inconsistency_warning(total, elastic.inconsistent),
              "The EFFECTIVE cross section of G is smaller than the sum of its inelastic cross sections at 5 eV: "
              "the total momentum transfer is kept equal to the EFFECTIVE cross section there, and elastic recoil "
              "is taken as 0");
}

// A gas given by a coarse total cross-section and an excitation, and the same
// gas given by the elastic part on the union of the tables: with the exact
// derivation both are one gas; taken at the total's own two energies
// instead, the elastic part misses the excitation's shape.
TEST(ElasticFromTotal, ExactDerivationIsTheGasGivenByItsElasticPart) {
    const TempDir dir;
    const std::string excitation = "EXCITATION\nG -> G*\n2\n-----\n2 0\n3 6e-20\n5 8e-20\n8 0\n100 0\n-----\n";
    const torvelan::Calculator total(dir.write("total.dat", "EFFECTIVE\nG\n1e-5\n-----\n0 1e-19\n100 1e-19\n-----\n" + excitation));
    const torvelan::Calculator elastic(dir.write(
        "elastic.dat", "ELASTIC\nG\n1e-5\n-----\n0 1e-19\n2 1e-19\n3 4e-20\n5 2e-20\n8 1e-19\n100 1e-19\n-----\n" + excitation));
    PhysicsOptions exact = PhysicsOptions::swarm();
    exact.superelastic = torvelan::Superelastic::none;
    PhysicsOptions sampled = exact;
    sampled.elastic = torvelan::ElasticFromTotal::sampled;
    for (const double en : {30.0, 100.0}) {
        const SwarmResult a = SwarmCalculator(total, {"G"}, exact).compute({en, 300, {1}});
        const SwarmResult b = SwarmCalculator(elastic, {"G"}, exact).compute({en, 300, {1}});
        const SwarmResult c = SwarmCalculator(total, {"G"}, sampled).compute({en, 300, {1}});
        EXPECT_LT(relative(a.mean_energy_eV, b.mean_energy_eV), 1e-9) << en;
        EXPECT_LT(relative(a.mobility_N, b.mobility_N), 1e-9) << en;
        EXPECT_LT(relative(a.diffusion_N, b.diffusion_N), 1e-9) << en;
        EXPECT_GT(relative(c.mobility_N, b.mobility_N), 1e-3) << en;
    }
}

TEST(ElasticFromTotal, AnInconsistentSetIsUsedAndWarnedAbout) {
    const TempDir dir;
    const torvelan::Calculator gas(dir.write("G.dat",
                                             "EFFECTIVE\nG\n1e-5\n-----\n0 1e-19\n100 1e-19\n-----\n"
                                             "EXCITATION\nG -> G*\n2\n-----\n2 0\n3 1.5e-19\n4 1.5e-19\n8 0\n-----\n"));
    const SwarmCalculator swarm(gas, {"G"});
    EXPECT_EQ(swarm.physics_warnings(),
              (std::vector<std::string>{"The EFFECTIVE cross section of G is smaller than the sum of its inelastic "
                                        "cross sections from 3 to 4 eV: the total momentum transfer is kept equal "
                                        "to the EFFECTIVE cross section there, and elastic recoil is taken as 0"}));
    const torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row(swarm, {100, 300, {1}});
    EXPECT_EQ(row.status, "ok");
}

// The grid ends where the EEDF has fallen to the precision: higher as the
// field heats the electrons; and the results hardly move when the cells are
// halved.
TEST(FittedGrid, TopFollowsTheFieldAndResultsConvergeUnderRefinement) {
    const SwarmCalculator coarse(shipped_calculator(), {"N2", "O2"}, with_cells(500));
    const SwarmCalculator fine(shipped_calculator(), {"N2", "O2"}, with_cells(1000));
    double last_top = 0.0;
    for (const double en : {1.0, 10.0, 100.0, 1000.0}) {
        const SwarmResult r = coarse.compute({en, 300, {0.8, 0.2}});
        const double top = r.energy.back();
        EXPECT_GT(top, last_top) << en;
        last_top = top;
        const double largest = *std::max_element(r.eedf.begin(), r.eedf.end());
        EXPECT_LT(r.eedf.back(), 1e-10 * largest) << en;  // the tail is held
        EXPECT_GT(r.eedf[r.eedf.size() * 9 / 10], 1e-13 * largest) << en;  // and the grid is not much wider
        const SwarmResult f = fine.compute({en, 300, {0.8, 0.2}});
        EXPECT_LT(relative(r.mean_energy_eV, f.mean_energy_eV), 2e-3) << en;
        EXPECT_LT(relative(r.mobility_N, f.mobility_N), 2e-3) << en;
        EXPECT_LT(relative(r.diffusion_N, f.diffusion_N), 2e-3) << en;
    }
}

// A published set of a strongly attaching gas: every point from 1 Td up
// converges to a physical result or fails saying why; near its critical field,
// where such gases are used, every point is a result, and grid refinement
// moves it little.
TEST(StrongAttachment, ConvergesOrSaysWhyAndHoldsUnderRefinement) {
    const torvelan::Calculator gas(c4f7n_file());
    const SwarmCalculator swarm(gas, {"C4F7N"});
    const SwarmCalculator fine(gas, {"C4F7N"}, with_cells(1000));
    for (const double en : {1.0, 3.0, 10.0, 30.0, 100.0, 300.0, 1000.0, 2000.0}) {
        const torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row(swarm, {en, 300, {1}});
        if (row.status != "ok") {
            EXPECT_TRUE(row.status.starts_with("unphysical result: ") || row.status.starts_with("the EEDF did not converge"))
                << en << " Td: " << row.status;
            EXPECT_LT(en, 100.0) << row.status;
            continue;
        }
        const SwarmResult& r = *row.result;
        EXPECT_TRUE(std::all_of(r.eedf.begin(), r.eedf.end(), [](double f) { return f >= 0; })) << en;
        EXPECT_GT(r.mean_energy_eV, 0) << en;
        EXPECT_LT(r.mean_energy_eV, 0.5 * r.energy.back()) << en;
        EXPECT_GT(r.mobility_N, 0) << en;
        EXPECT_GT(r.diffusion_N, 0) << en;
        for (const auto& rate : r.rates) EXPECT_GE(rate.value, 0) << rate.signature;
        if (en < 100) continue;
        const SwarmResult f = fine.compute({en, 300, {1}});
        EXPECT_LT(relative(r.mean_energy_eV, f.mean_energy_eV), 5e-3) << en;
        EXPECT_LT(relative(r.mobility_N, f.mobility_N), 5e-3) << en;
        EXPECT_LT(relative(r.attachment_eta_N, f.attachment_eta_N), 5e-3) << en;
    }
    // The file gives three excitations and an ionisation by their target alone.
    const std::vector<std::string> signatures = swarm.rate_signatures();
    EXPECT_NE(std::find(signatures.begin(), signatures.end(), "C4F7N -> C4F7N(exc1)"), signatures.end());
    EXPECT_NE(std::find(signatures.begin(), signatures.end(), "C4F7N -> C4F7N(ion1)"), signatures.end());
}

// Tables that fall to exactly 0 give an inverse that is 0 there too, never a
// hair below from the interpolation's rounding; and every rate coefficient
// and alpha/N stay non-negative down to zero field.
TEST(SuperelasticRoundOff, NoNegativeCrossSectionsRatesOrTownsendCoefficients) {
    const TempDir dir;
    const std::string text = "EFFECTIVE\nA\n1e-5\n-----\n0 1e-19\n100 1e-19\n-----\n"
                             "EXCITATION\nA <-> A*\n0.291 3\n-----\n0.291 0\n1 8.006e-25\n3.6 5.7e-21\n4.0 0\n-----\n"
                             "IONIZATION\nA -> A+\n15\n-----\n15 0\n100 1e-20\n-----\n"
                             "ATTACHMENT\nA\n-----\n5e-324 0\n1 1e-22\n200 1e-22\n-----\n";
    const torvelan::Calculator gas(dir.write("A.dat", text));
    for (const PhysicsOptions& physics : {PhysicsOptions::swarm(), PhysicsOptions::model()}) {
        const SwarmCalculator swarm(gas, {"A"}, physics);
        for (const double en : {0.0, 5e-324, 0.1, 1.0}) {
            const torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row(swarm, {en, 300, {1}});
            ASSERT_EQ(row.status, "ok") << en;
            for (const auto& rate : row.result->rates) EXPECT_GE(rate.value, 0.0) << rate.signature << " " << en;
            EXPECT_GE(row.result->townsend_alpha_N, 0.0) << en;
            EXPECT_GE(row.result->attachment_eta_N, 0.0) << en;  // once -inf: a frequency over a drift of -0
        }
    }
}
