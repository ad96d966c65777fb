// The solver alone for any mixture of a cross-section set: with the model's
// physics the same bits as the calculator for the model's gases, and
// superelastic collisions that keep a gas without field at its temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculator_support.hpp"
#include "failure_message.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/swarm.hpp"
#include "torvelan/table.hpp"
#include "varnek/constants.hpp"
#include "varnek/eedf.hpp"
#include "varnek/grid.hpp"

using torvelan::SwarmCalculator;
using torvelan::SwarmResult;

namespace {

// A made-up gas G with one excited state G*, 0.1 eV up, three times as many
// sublevels (g*/g = 3); the excitation cross-section jumps at its threshold,
// so that the superelastic one rises as 1/eps towards 0 eV. Elastic
// collisions are weak: the excitation alone would cool the electrons far
// below the gas temperature.
const char* TWO_LEVEL_GAS = R"(ELASTIC
G
1.25e-5
-----
0 1e-19
1000 1e-19
-----

EXCITATION
G <-> G*
0.1 3
-----
0.1 1e-19
1.1 2e-19
1000 2e-19
-----
)";

double kT_of(double tgas_k) { return tgas_k * varnek::KB / varnek::ELECTRONVOLT; }

}  // namespace

TEST(Swarm, DryAirIsTheCalculatorsSwarmPartBitForBit) {
    const SwarmCalculator swarm(shipped_calculator(), {"N2", "O2"}, torvelan::PhysicsOptions::model());
    for (const double en : {30.0, 101.1}) {
        const SwarmResult s = swarm.compute({en, 300, {0.8, 0.2}});
        const torvelan::PointResult c = shipped_calculator().compute({en, 300, 101325, {0.8, 0.2, 0, 0, 0}});
        EXPECT_EQ(s.iterations, c.iterations);
        EXPECT_TRUE(same_bits(s.mean_energy_eV, c.mean_energy_eV));
        EXPECT_TRUE(same_bits(s.mobility_N, c.mobility_N));
        EXPECT_TRUE(same_bits(s.diffusion_N, c.diffusion_N));
        EXPECT_TRUE(same_bits(s.townsend_alpha_N, c.townsend_alpha_N));
        EXPECT_TRUE(same_bits(s.attachment_eta_N, c.attachment_eta_N));
        EXPECT_TRUE(same_bits(s.eedf, c.eedf));
        // The rates of the two species, in the calculator's order.
        std::size_t k = 0;
        for (const auto& rate : c.rates) {
            if (!rate.signature.starts_with("N2 ") && !rate.signature.starts_with("O2 ")) continue;
            ASSERT_LT(k, s.rates.size());
            EXPECT_EQ(s.rates[k].signature, rate.signature);
            EXPECT_TRUE(same_bits(s.rates[k].value, rate.value)) << rate.signature;
            ++k;
        }
        EXPECT_EQ(k, s.rates.size());
    }
}

// Without a field the electrons take the temperature of the excited
// states: each excitation balances its inverse (detailed balance, with the
// two states populated as at equilibrium), and elastic collisions with the
// gas add nothing when both temperatures are equal.
TEST(Swarm, TwoLevelGasWithoutFieldStaysAtTheGasTemperature) {
    const TempDir dir;
    const torvelan::Calculator gas(dir.write("G.dat", TWO_LEVEL_GAS));
    using torvelan::Superelastic;
    struct Case {
        Superelastic superelastic;
        std::vector<std::string> signatures;
    };
    for (const Case& c : {Case{Superelastic::reversible, {"G -> G*", "G* -> G"}},
                          Case{Superelastic::thermal, {"G -> G*", "G* -> G"}}}) {
        torvelan::PhysicsOptions physics = torvelan::PhysicsOptions::swarm();
        physics.superelastic = c.superelastic;
        const SwarmCalculator swarm(gas, {"G"}, physics);
        EXPECT_EQ(swarm.rate_signatures(), c.signatures);
        for (const double tgas : {300.0, 1000.0}) {
            const double kT = kT_of(tgas);
            const SwarmResult r = swarm.compute({0, tgas, {1}});
            EXPECT_NEAR(r.mean_energy_eV / (1.5 * kT), 1.0, 2e-3) << tgas << " K";
            // As many excitations from the lower state as de-excitations of
            // the upper one: y_low k = y_up k_s, y_up / y_low = g exp(-U/kT).
            EXPECT_NEAR(3 * std::exp(-0.1 / kT) * r.rates[1].value / r.rates[0].value, 1.0, 2e-3) << tgas << " K";
        }
    }
    // Without inverses the excitation alone cools the electrons far below the gas.
    torvelan::PhysicsOptions cold = torvelan::PhysicsOptions::swarm();
    cold.superelastic = Superelastic::none;
    const SwarmCalculator without(gas, {"G"}, cold);
    EXPECT_EQ(without.rate_signatures(), (std::vector<std::string>{"G -> G*"}));
    for (const double tgas : {300.0, 1000.0})
        EXPECT_LT(without.compute({0, tgas, {1}}).mean_energy_eV, 0.7 * 1.5 * kT_of(tgas)) << tgas << " K";
}

TEST(Swarm, SpeciesAndWeightsThatCannotBeUsed) {
    const TempDir dir;
    EXPECT_THROW(SwarmCalculator(shipped_calculator(), {"Ar"}), torvelan::MissingKey);
    EXPECT_EQ(failure_message([] { SwarmCalculator(shipped_calculator(), {"N2", "O2", "N2"}); }),
              "The species N2 is named twice in the mixture");
    std::string zero_weight = TWO_LEVEL_GAS;
    zero_weight.replace(zero_weight.find("0.1 3"), 5, "0.1 0");
    const torvelan::Calculator gas(dir.write("G.dat", zero_weight));
    EXPECT_TRUE(failure_message([&] { SwarmCalculator(gas, {"G"}); })
                    .ends_with("The weight ratio of the excitation {EXCITATION: G -> G*} must be a positive finite "
                               "number, not 0"));
    // Without superelastic processes the weight is never used.
    EXPECT_NO_THROW(SwarmCalculator(gas, {"G"}, torvelan::PhysicsOptions::model()));
}

TEST(Swarm, PointsAreRepairedAsOperatingPointsAre) {
    const SwarmCalculator swarm(shipped_calculator(), {"N2", "O2"});
    const SwarmResult r = swarm.compute({100, 300, {0.9, -0.1}});
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"x_O2 had a negative value (-0.1). It has been set to 0.",
                                                    "The sum of the mole fraction is not equal to 1 (0.9). The "
                                                    "mole fractions have been renormalized automatically."}));
    EXPECT_EQ(r.point.fractions, (std::vector<double>{1.0, 0.0}));
    EXPECT_EQ(failure_message([&] { swarm.compute({-1, 300, {1, 0}}); }),
              "Invalid input: Reduced electric field is negative (-1.0)");
    EXPECT_EQ(failure_message([&] { swarm.compute({100, 300, {0, 0}}); }),
              "float division by zero: the mole fractions add up to 0");
    EXPECT_EQ(failure_message([&] { torvelan::require_finite({100, 300, {NAN, 1}}, swarm.species()); }),
              "Invalid input: x_N2 is not finite (nan)");
    EXPECT_EQ(failure_message([&] { torvelan::require_finite({100, 300, {1e308, 1e308}}, swarm.species()); }),
              "Invalid input: the sum of the mole fractions overflows (it exceeds 1.7976931348623157e+308)");
    // A row that fails after a repair shows the repaired point, as its warning says.
    const torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row(swarm, {100, 300, {-1, 0}});
    EXPECT_EQ(row.status, "float division by zero: the mole fractions add up to 0");
    EXPECT_EQ(row.point.fractions, (std::vector<double>{0.0, 0.0}));
}
