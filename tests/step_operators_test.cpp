// The operators a step is made of: where the step matrix holds entries, the
// collision operator and the drift-diffusion one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_data.hpp"
#include "toy_gas.hpp"
#include "support/errors.hpp"
#include "varnek/solver.hpp"
#include "varnek/step_pattern.hpp"

using namespace varnek;
using support::Failure;

// Checks the parts of a step against identities instead of stored numbers, on the two-species toy
// gas. A cached pattern must equal one computed afresh, and the collision operator may change the
// electron count only through ionisation and attachment. The drift-diffusion matrix must show the
// right column sums and the pure diffusion limit.
TEST(StepPattern, MadeOncePerSetOfProcesses) {
    CollisionSet set(toy_gas());
    const auto grid = pipeline_grid();
    set.build_grid_caches(grid);
    StepPatterns patterns;
    const Reactions both = reactions_of(set.targets(), {0.6, 0.4});
    const Reactions only_x = reactions_of(set.targets(), {1.0, 0.0});
    const auto kept = patterns.of(grid->cell_count(), both.inelastic);
    // Other densities, the same processes: the same pattern.
    EXPECT_EQ(patterns.of(grid->cell_count(), reactions_of(set.targets(), {0.1, 0.9}).inelastic), kept);
    // Density 0 drops Y's processes from the list, so this set needs its own pattern.
    const auto without_y = patterns.of(grid->cell_count(), only_x.inelastic);
    EXPECT_NE(without_y, kept);
    EXPECT_NE(without_y->row_end, kept->row_end);  // Y's excitation lands electrons 3 eV lower
    for (const auto& [reactions, made] : {std::pair{&both, kept}, std::pair{&only_x, without_y}}) {
        // Both are compared after the second was made, so a request that overwrote an earlier
        // pattern would show.
        const StepPattern plain = step_pattern(grid->cell_count(), reactions->inelastic);
        EXPECT_EQ(made->row_begin, plain.row_begin);
        EXPECT_EQ(made->row_end, plain.row_end);
        EXPECT_EQ(made->room, plain.room);
        EXPECT_EQ(made->hessenberg, plain.hessenberg);
    }
}

TEST(InelasticOperator, ColumnSumsGiveTheGrowthFrequency) {
    auto solver = toy_solver();
    const Eedf f = solver->_normalized(solver->maxwell(2.0));
    const Triplets q = solver->_PQ(f);
    // Summing Q f over the rows weights each column sum of Q by f, which leaves the net electron
    // gain.
    double net = 0;
    for (double v : q.times(f)) net += v;
    // Excitations cancel; ionisation adds and attachment removes one electron per event.
    const double ionisation = solver->rate(f, "X -> X^+", true);
    const double attachment = solver->rate(f, "X -> X^-", true);
    EXPECT_NEAR(net, ionisation - attachment, 1e-9 * ionisation);
    EXPECT_THROW(solver->_PQ(f, {}), Failure);
}

TEST(ScharfGummel, ColumnsSumToGAndZeroDriftIsCentralDiffusion) {
    auto solver = toy_solver();
    std::vector<double> sigma_tilde = solver->sigma_m;
    std::vector<double> G(500);
    for (int k = 0; k < 500; ++k) G[k] = 1e-3 * k;
    const Tridiagonal A = solver->_scharf_gummel(sigma_tilde, G);
    // Column c has entries in rows c - 1, c and c + 1: for c = 1, upper[0] + diag[1] + lower[2]
    // must give G[1] = 1e-3. What leaves one cell enters its neighbour, so the fluxes cancel.
    for (int c = 0; c < 500; ++c) {
        double sum = A.diag[c];
        if (c > 0) sum += A.upper[c - 1];
        if (c + 1 < 500) sum += A.lower[c + 1];
        EXPECT_NEAR(sum, G[c], 1e-9 * (std::abs(A.diag[c]) + 1)) << c;
    }
    // Without elastic energy loss W = 0 and the flux is (D/h)(F_{k-1} - F_k).
    std::fill(solver->W.begin(), solver->W.end(), 0.0);
    // Without drift the scheme's exponential weights tend to 0/0, hence the finite check below.
    const Tridiagonal B = solver->_scharf_gummel(sigma_tilde, std::vector<double>(500, 0.0));
    for (int k = 1; k < 500; ++k) {
        // Face k lies between cells k - 1 and k, so both couplings across it are equal.
        const double D = solver->DA[k] / sigma_tilde[k] + solver->DB[k];
        const double h = solver->cenergy[k] - solver->cenergy[k - 1];
        EXPECT_TRUE(std::isfinite(B.upper[k - 1]));
        EXPECT_DOUBLE_EQ(B.upper[k - 1], -D / h);
        EXPECT_DOUBLE_EQ(B.lower[k], -D / h);
    }
}
