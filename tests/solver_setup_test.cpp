// The solver set up on a gas: constants, the Maxwellian, finding processes,
// the order in which targets and processes are visited.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_data.hpp"
#include "toy_gas.hpp"
#include "support/errors.hpp"
#include "varnek/solver.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

TEST(SolverSetup, ConstantsAndMaxwellian) {
    EXPECT_EQ(GAMMA, 593096.9584768013);
    auto solver = toy_solver();
    const Eedf f = solver->maxwell(1.0);
    ASSERT_EQ(f.size(), 500u);
    EXPECT_DOUBLE_EQ(f[0], 2 * std::sqrt(1 / M_PI) * std::exp(-solver->cenergy[0]));
    EXPECT_LT(f[0], 2 * std::sqrt(1 / M_PI));
    // log-slope of a Maxwellian is -1/kT everywhere, the one-sided ends included.
    for (double g : solver->_g(f)) EXPECT_NEAR(g, -1.0, 1e-9);
    // Normalised, its mean energy is 3/2 kT.
    EXPECT_NEAR(solver->mean_energy(solver->_normalized(f)), 1.5, 2e-3);
    EXPECT_NEAR(solver->_norm(f), 1.0, 1e-6);
}

TEST(SolverSetup, SearchFormsAndFailures) {
    auto solver = toy_solver();
    const Process& first = solver->search("X -> X*");
    EXPECT_EQ(&solver->search("X->X*"), &first);
    EXPECT_EQ(&solver->search("  X ->   X*  "), &first);
    EXPECT_EQ(&solver->search("X", "X*"), &first);
    EXPECT_EQ(first.threshold(), 10.0);  // the first of two blocks with that signature
    EXPECT_EQ(solver->search_all("X -> X*").size(), 2u);
    EXPECT_EQ(solver->search_all("Y -> Y*").size(), 1u);

    try {
        solver->search("X -> X(absent)");
        FAIL();
    } catch (const MissingKey& e) {
        EXPECT_STREQ(e.what(), "Process X not found");  // names the target, not the product
        EXPECT_EQ(e.key(), "X");
    }
    try {
        solver->search("Z -> Z*");
        FAIL();
    } catch (const MissingKey& e) {
        EXPECT_STREQ(e.what(), "Z");
    }
    EXPECT_THROW(solver->search("X X*"), Failure);
    EXPECT_THROW(solver->search("X -> Y -> Z"), Failure);
    EXPECT_THROW(solver->set_density("Z", 1.0), MissingKey);
}

TEST(SolverSetup, VisitingOrdersSkipAbsentTargets) {
    auto solver = toy_solver(0.0, 1.0);
    // X has density 0: it is visited nowhere and its processes get no grid cache.
    for (const auto& [t, p] : solver->iter_all()) EXPECT_EQ(t->name(), "Y");
    EXPECT_FALSE(solver->search("X -> X*").cached_grid());

    auto both = toy_solver();
    const auto all = both->iter_all();
    ASSERT_EQ(all.size(), 2u + 5u);
    EXPECT_EQ(all[0].second->kind(), "ELASTIC");
    EXPECT_EQ(all[1].second->kind(), "ELASTIC");
    EXPECT_EQ(all[0].first->name(), "X");
    // Inelastic: per target attachment, ionisation, excitation.
    EXPECT_EQ(all[2].second->kind(), "ATTACHMENT");
    EXPECT_EQ(all[3].second->kind(), "IONIZATION");
    EXPECT_EQ(all[4].second->kind(), "EXCITATION");
    EXPECT_EQ(all[6].first->name(), "Y");
    const auto growth = both->iter_growth();
    ASSERT_EQ(growth.size(), 2u);
    EXPECT_EQ(growth[0].second->kind(), "IONIZATION");
    EXPECT_EQ(growth[1].second->kind(), "ATTACHMENT");
}

TEST(SolverSetup, InitNeedsTemperatureAndField) {
    BoltzmannSolver solver(pipeline_grid());
    solver.load_collisions(toy_gas());
    solver.target("X").set_density(1.0);
    EXPECT_THROW(solver.init(), Failure);
    solver.kT = 0.025;
    EXPECT_THROW(solver.init(), Failure);
    solver.EN = 1e-19;
    EXPECT_NO_THROW(solver.init());
}
