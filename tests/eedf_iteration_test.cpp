// The EEDF iteration: one step, the linear system it solves, convergence and
// giving up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "log_capture.hpp"
#include "support/errors.hpp"
#include "support/log.hpp"
#include "support/short_decimal.hpp"
#include "toy_gas.hpp"
#include "varnek/solver.hpp"

using namespace varnek;

TEST(EedfIteration, StepIsNormalisedWhateverTheScaleOfTheStart) {
    auto solver = toy_solver();
    for (double scale : {1e-5, 1.0, 1e5}) {
        Eedf f0 = solver->maxwell(1.0);
        for (double& v : f0) v *= scale;
        EXPECT_NEAR(solver->_norm(solver->iterate(f0)), 1.0, 1e-12) << scale;
    }
}

TEST(EedfIteration, WithoutGrowthOrScatteringAStepKeepsTheElectronCount) {
    // Columns of the drift-diffusion operator sum to zero when G = 0: a step
    // only moves electrons between cells.
    auto solver = toy_solver();
    const Tridiagonal A = solver->_scharf_gummel(solver->sigma_m, std::vector<double>(500, 0.0));
    const Eedf f = solver->maxwell(1.0);
    double before = 0, after = 0;
    for (int l = 0; l < 500; ++l) {
        double af = A.diag[l] * f[l];
        if (l > 0) af += A.lower[l] * f[l - 1];
        if (l + 1 < 500) af += A.upper[l] * f[l + 1];
        before += f[l];
        after += f[l] + 1e10 * af;
    }
    EXPECT_NEAR(after / before, 1.0, 1e-9);
}

TEST(EedfIteration, ConvergesAndReportsIterations) {
    auto solver = toy_solver();
    const ConvergeResult result = solver->converge_full(solver->maxwell(1.0), 1000, 1e-5);
    EXPECT_GT(result.iterations, 2);
    EXPECT_LT(result.error, 1e-5);
    EXPECT_NEAR(solver->_norm(result.f), 1.0, 1e-12);
    // The same start gives the same answer.
    EXPECT_EQ(solver->converge(solver->maxwell(1.0), 1000, 1e-5), result.f);
}

TEST(EedfIteration, GivingUpLogsAndThrows) {
    auto solver = toy_solver();
    const auto give_up = [&solver](int maxn) {
        return log_lines(support::log::Level::error, [&] {
            EXPECT_THROW(solver->converge(solver->maxwell(1.0), maxn, 1e-30), ConvergenceError);
        });
    };
    EXPECT_EQ(give_up(0), "ERROR:root:Convergence failed\n");
    EXPECT_EQ(give_up(2), "ERROR:root:Convergence failed\n");
    // The failure says, and carries, how far it got.
    try {
        solver->converge(solver->maxwell(1.0), 2, 1e-30);
        ADD_FAILURE() << "converged";
    } catch (const ConvergenceError& e) {
        EXPECT_EQ(e.iterations(), 2);
        EXPECT_GT(e.last_error(), 0.0);
        EXPECT_EQ(std::string(e.what()), "the EEDF did not converge in 2 iterations (last error " +
                                             support::short_decimal(e.last_error()) + ")");
    }
}

namespace {
// (I + delta A - delta Q) f for the operators at f_lin, from the public pieces.
std::vector<double> step_matrix_times(const BoltzmannSolver& s, const Eedf& f_lin, double delta, const Eedf& f) {
    const auto [A, Q] = s._linsystem(f_lin);
    const std::vector<double> qf = Q.times(f);
    std::vector<double> out(f.size());
    for (int l = 0; l < s.n; ++l) {
        double af = A.diag[l] * f[l];
        if (l > 0) af += A.lower[l] * f[l - 1];
        if (l + 1 < s.n) af += A.upper[l] * f[l + 1];
        out[l] = f[l] + delta * af - delta * qf[l];
    }
    return out;
}
}  // namespace

// The part of Q left of the subdiagonal (electrons scattered up) times f.
std::vector<double> upward_part_times(const varnek::Triplets& Q, const Eedf& f) {
    std::vector<double> out(f.size(), 0.0);
    for (std::size_t t = 0; t < Q.value.size(); ++t)
        if (Q.row[t] > Q.col[t] + 1) out[static_cast<std::size_t>(Q.row[t])] += Q.value[t] * f[static_cast<std::size_t>(Q.col[t])];
    return out;
}

TEST(EedfIteration, StepSolvesTheLinearSystem) {
    // The toy gas gives an upper Hessenberg matrix, which a step solves
    // whole. A superelastic process scatters electrons upwards, left of the
    // subdiagonal: a step takes those gains U f0 from the EEDF it starts
    // from, (M + delta U) f1' = f0 + delta U f0 with f1 = f1' / N.
    for (const bool superelastic : {false, true}) {
        auto solver = std::make_unique<BoltzmannSolver>(pipeline_grid());
        auto gas = toy_gas();
        if (superelastic)
            gas.push_back(record("EXCITATION", "Y", "Y(down)", {{0, 1e-21}, {100, 1e-21}},
                                 {.threshold = -3.0, .superelastic = true}));
        solver->load_collisions(gas);
        solver->target("X").set_density(0.6);
        solver->target("Y").set_density(0.4);
        solver->kT = 300 * KB / ELECTRONVOLT;
        solver->EN = 100 * TOWNSEND;
        solver->init();
        const Eedf f0 = solver->_normalized(solver->maxwell(2.0));
        const double delta = 1e12;
        const Eedf f1 = solver->iterate(f0, delta);
        const auto Q = solver->_linsystem(f0).second;
        const std::vector<double> up1 = upward_part_times(Q, f1);
        const std::vector<double> up0 = upward_part_times(Q, f0);
        std::vector<double> back = step_matrix_times(*solver, f0, delta, f1);
        for (std::size_t l = 0; l < back.size(); ++l) back[l] += delta * up1[l];
        const double factor = back[0] / (f0[0] + delta * up0[0]);
        for (int l = 0; l < 400; l += 7)
            EXPECT_NEAR(back[l] / (f0[l] + delta * up0[l]) / factor, 1.0, 1e-8) << superelastic << " " << l;
        if (superelastic) {
            EXPECT_GT(*std::max_element(up0.begin(), up0.end()), 0.0);
        }
    }
}
