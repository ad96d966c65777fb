// The quantities fluid codes take from a swarm beside mobility and
// diffusion: drift velocity, characteristic energy, effective ionisation, the
// three-body attachment at the gas density, and where the field's power goes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "test_data.hpp"
#include "torvelan/swarm.hpp"
#include "varnek/constants.hpp"

using torvelan::PhysicsOptions;
using torvelan::SwarmCalculator;
using torvelan::SwarmResult;

// Each from the same row by its definition, bit for bit.
TEST(SwarmOutputs, DerivedQuantitiesFollowTheirDefinitions) {
    for (const double en : {10.0, 120.0, 700.0}) {
        const torvelan::PointResult r = shipped_calculator().compute({en, 300, 101325, {0.75, 0.2, 0.05, 0, 0}});
        EXPECT_EQ(r.drift_velocity_m_s, r.mobility_N * (en * varnek::TOWNSEND));
        EXPECT_EQ(r.characteristic_energy_eV, r.diffusion_N / r.mobility_N);
        // (alpha - eta)/N from the frequencies: equal to alpha/N - eta/N up to rounding.
        EXPECT_NEAR(r.effective_ionisation_N, r.townsend_alpha_N - r.attachment_eta_N,
                    1e-12 * (r.townsend_alpha_N + r.attachment_eta_N));
        for (const auto& rate : r.rates) EXPECT_GE(rate.energy_loss, 0.0) << rate.signature;
    }
}

// The O2 block for attachment to a third body is normalised to a gas density
// in cm^-3: its coefficient grows with the density, and a gas without it
// has none.
TEST(SwarmOutputs, ThreeBodyAttachmentScalesWithTheGasDensity) {
    const torvelan::PointResult base = shipped_calculator().compute({30, 300, 101325, {0.8, 0.2, 0, 0, 0}});
    const torvelan::PointResult twice = shipped_calculator().compute({30, 300, 2 * 101325, {0.8, 0.2, 0, 0, 0}});
    const torvelan::PointResult hot = shipped_calculator().compute({30, 600, 101325, {0.8, 0.2, 0, 0, 0}});
    EXPECT_GT(base.three_body_attachment_N, 0.0);
    EXPECT_NEAR(twice.three_body_attachment_N / base.three_body_attachment_N, 2.0, 1e-12);
    // Half the density, and a warmer gas's EEDF (its own rate and drift).
    EXPECT_LT(hot.three_body_attachment_N, 0.6 * base.three_body_attachment_N);
    // alpha/N and eta/N do not change with the pressure: the EEDF per density does not.
    EXPECT_EQ(twice.attachment_eta_N, base.attachment_eta_N);
    EXPECT_EQ(shipped_calculator().compute({30, 300, 101325, {1, 0, 0, 0, 0}}).three_body_attachment_N, 0.0);
    // At 1 atm and 300 K, about 1e-41 m² times 2.4e19 cm^-3: a few 1e-22 m².
    EXPECT_GT(base.three_body_attachment_N, 1e-23);
    EXPECT_LT(base.three_body_attachment_N, 1e-20);
}

// Field = elastic + inelastic + attachment + growth on every point of sweeps
// of the shipped gases with the swarm's physics, whose grid is fitted to each
// EEDF: the discretised operator keeps the energy to the accuracy of 500
// cells across the distribution, 1e-3 with room to spare (on the model's
// fixed grid, where a cold distribution spans a few tens of cells, the
// residual reaches a few per cent at a few Td).
TEST(SwarmOutputs, PowerBalanceClosesOnEveryPoint) {
    const SwarmCalculator swarm(shipped_calculator(), {"N2", "O2", "NH3", "H2", "H2O"}, PhysicsOptions::swarm());
    for (const std::vector<double>& x : {std::vector<double>{0.8, 0.2, 0, 0, 0}, {0.7, 0.2, 0.05, 0.0, 0.05},
                                         {0, 0, 0.5, 0.5, 0}}) {
        for (double en = 1; en <= 3000; en *= 2) {
            const SwarmResult r = swarm.compute({en, 300, x});
            const auto& p = r.power;
            EXPECT_LT(p.balance_residual, 1e-3) << en << " Td";
            EXPECT_NEAR(p.field, p.elastic + p.inelastic + p.attachment + p.growth, 1e-3 * p.field) << en;
            EXPECT_GT(p.elastic, 0.0);
            // The inelastic power is the sum of the processes' energy-loss
            // coefficients, each per molecule of its species and net of its
            // inverse, weighted by the species' fractions.
            double inelastic = 0.0;
            for (const auto& rate : r.rates) {
                const std::string target = rate.signature.substr(0, rate.signature.find(" ->"));
                const auto species = std::find(swarm.species().begin(), swarm.species().end(), target);
                if (species == swarm.species().end()) continue;  // an inverse, counted with its excitation
                inelastic += x[static_cast<std::size_t>(species - swarm.species().begin())] * rate.energy_loss;
            }
            EXPECT_NEAR(inelastic, p.inelastic, 1e-9 * p.inelastic) << en;
        }
    }
}
