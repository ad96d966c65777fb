// Closed forms and rules of the solver that need no cross-section data.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/errors.hpp"
#include "varnek/linear_solve.hpp"
#include "varnek/solver.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

TEST(IntLinexp0, ClosedFormValues) {
    // u = 1 on [1, 2] with g = -1 around x0 = 1.5: the integral of x e^(x - 1.5).
    EXPECT_NEAR(int_linexp0(1, 2, 1, 1, -1, 1.5), std::exp(0.5), 1e-14);
    EXPECT_NEAR(int_linexp0(1, 2, 1, 3, -1, 1.5), 3.73, 5e-3);
    // g = 0 is 0/0 in the closed form and scatters nothing.
    EXPECT_EQ(int_linexp0(1, 2, 1, 3, 0, 1.5), 0.0);
}

TEST(IntLinexp0, MatchesNumericalQuadrature) {
    const double a = 3.0, b = 3.5, u0 = 2e-20, u1 = 5e-20, g = -2.7, x0 = 3.2;
    double sum = 0.0;
    const int steps = 20000;
    for (int s = 0; s < steps; ++s) {
        const double x = a + (b - a) * (s + 0.5) / steps;
        const double u = u0 + (u1 - u0) * (x - a) / (b - a);
        sum += u * x * std::exp(g * (x0 - x)) * (b - a) / steps;
    }
    EXPECT_NEAR(int_linexp0(a, b, u0, u1, g, x0) / sum, 1.0, 1e-8);
}

TEST(Simpson, ExactForQuadraticsOnUnevenSamples) {
    // Even count: pairs plus the end correction; odd count: pairs only.
    EXPECT_NEAR(simpson({0, 0.25, 4, 9}, {0, 0.5, 2, 3}), 9.0, 1e-12);
    EXPECT_NEAR(simpson({0, 0.25, 4, 9, 16}, {0, 0.5, 2, 3, 4}), 64.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(simpson({1, 3}, {0, 2}), 4.0);  // two samples: trapezoid
}

TEST(Converge, DeltaAdaptsToTheObservedErrorReduction) {
    EXPECT_EQ(adapted_delta(1e14, 4.0, 1e-2, 1e-3), 60205999132796.234);
}

TEST(LinearSolve, HessenbergEliminationSolvesTheSystem) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int n : {1, 2, 5, 60}) {
        // Rows start at the subdiagonal and end anywhere; the room for the
        // elimination reaches the end of every row above and of the row below.
        std::vector<int> begin(n), end(n), room(n);
        for (int r = 0; r < n; ++r) {
            begin[r] = std::max(r - 1, 0);
            end[r] = std::min(n, r + 1 + static_cast<int>(random() % 8));
        }
        for (int r = 0, widest = 0; r < n; ++r) room[r] = widest = std::max({widest, end[r], r + 1 < n ? end[r + 1] : 0});
        varnek::RowSpanMatrix M(begin, room);
        for (int r = 0; r < n; ++r)
            for (int c = begin[r]; c < end[r]; ++c) M.at(r, c) = value(random) + (r == c ? 0.5 : 0.0);
        // A tiny diagonal against a large subdiagonal forces row exchanges.
        if (n > 2) M.at(1, 1) = 1e-12;
        std::vector<double> rhs(static_cast<std::size_t>(n));
        for (auto& v : rhs) v = value(random);

        varnek::RowSpanMatrix M1 = M;
        std::vector<double> x1 = rhs;
        solve_hessenberg(M1, x1);
        for (int r = 0; r < n; ++r) {  // the residual is small
            double sum = 0;
            for (int c = begin[r]; c < end[r]; ++c) sum += M.at(r, c) * x1[c];
            EXPECT_NEAR(sum, rhs[r], 1e-7);
        }
    }
}
