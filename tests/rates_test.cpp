// Rate and transport coefficients from a converged EEDF.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/errors.hpp"
#include "test_data.hpp"
#include "torvelan/calculator.hpp"
#include "toy_gas.hpp"
#include "varnek/solver.hpp"

using namespace varnek;
using support::MissingKey;

TEST(Rates, SignatureProcessAndWeighting) {
    auto solver = toy_solver();
    const Eedf f = solver->converge(solver->maxwell(1.0), 1000, 1e-5);
    const Process& exc = solver->search("X -> X*");
    const double by_name = solver->rate(f, "X -> X*");
    EXPECT_GT(by_name, 0.0);
    // A second call finds the grid cache built and gives the same value.
    const double* cache = exc.grid_cache().c0.data();
    EXPECT_EQ(solver->rate(f, exc), by_name);
    EXPECT_EQ(exc.grid_cache().c0.data(), cache);
    EXPECT_DOUBLE_EQ(solver->rate(f, exc, true), by_name * 0.6);
    solver->target("X").set_density(0.0);
    EXPECT_EQ(solver->rate(f, exc, true), 0.0);
    EXPECT_THROW(solver->rate(f, "X -> nothing"), MissingKey);
}

// Near zero field the electrons are in equilibrium with the gas: a Maxwellian
// at the gas temperature, mean energy 3/2 kT and D/mu = kT (Einstein), on a
// grid fine enough at thermal energies.
TEST(Rates, TransportCoefficientsMeetEinsteinsRelationInEquilibrium) {
    for (const double tgas : {300.0, 1000.0}) {
        BoltzmannSolver solver(std::make_shared<const QuadraticGrid>(1e-10, 2, 500));
        solver.load_collisions(toy_gas());
        solver.target("Y").set_density(1.0);  // elastic only at these energies: no growth term
        const double kT = tgas * KB / ELECTRONVOLT;  // eV
        solver.kT = kT;
        solver.EN = 1e-4 * TOWNSEND;
        solver.init();
        const Eedf f = solver.converge(solver.maxwell(kT), 1000, 1e-8);
        EXPECT_NEAR(solver.mean_energy(f) / (1.5 * kT), 1.0, 1e-3) << tgas;
        EXPECT_NEAR(solver.diffusion(f) / solver.mobility(f) / kT, 1.0, 1e-3) << tgas;
    }
}

// The shipped set's N2 at 100 Td through the solver's one-object interface
// is what the calculator reports for that point: the same iteration from the
// same start on the same grid.
TEST(ShippedData, TheSolversInterfaceGivesTheCalculatorsNumbers) {
    BoltzmannSolver solver(pipeline_grid());
    solver.load_collisions(shipped_records());
    for (const auto& t : solver.targets()) EXPECT_EQ(t->elastic().size(), 1u) << t->name();
    solver.target("N2").set_density(1.0);
    solver.kT = 300 * KB / ELECTRONVOLT;
    solver.EN = 100 * TOWNSEND;
    solver.init();
    const ConvergeResult r = solver.converge_full(solver.maxwell(1.0), 1000, 1e-5);
    const torvelan::PointResult point = torvelan::Calculator(shipped_cs_path()).compute({100, 300, 101325, {1, 0, 0, 0, 0}});
    EXPECT_EQ(r.iterations, point.iterations);
    EXPECT_DOUBLE_EQ(solver.mean_energy(r.f), point.mean_energy_eV);
    EXPECT_DOUBLE_EQ(solver.mobility(r.f), point.mobility_N);
    const auto c3 = std::find_if(point.rates.begin(), point.rates.end(),
                                 [](const torvelan::Rate& rate) { return rate.signature == "N2 -> N2(C3)"; });
    ASSERT_NE(c3, point.rates.end());
    EXPECT_DOUBLE_EQ(solver.rate(r.f, "N2 -> N2(C3)"), c3->value);
}
