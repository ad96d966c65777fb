// Faster paths against the plain computation they stand for, on random
// inputs: every result the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "failure_message.hpp"
#include "test_data.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/end_exponentials.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/interpolant.hpp"
#include "varnek/simpson.hpp"

using namespace varnek;

namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Positive steps of very different sizes, some of them repeated points.
std::vector<double> ascending(std::mt19937_64& rng, std::size_t count, double start) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> x{start};
    while (x.size() < count) x.push_back(u(rng) < 0.1 ? x.back() : x.back() + std::pow(10.0, -3 + 4 * u(rng)));
    return x;
}

}  // namespace

TEST(SameBits, InterpolantAtAscendingEnergiesAsOneCallEach) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 200; ++trial) {
        Table table;
        for (const double x : ascending(rng, 2 + trial % 40, trial % 3 == 0 ? 0.0 : 0.5))
            table.push_back({x, u(rng) < 0.2 ? 0.0 : u(rng) * 1e-20});
        const Interpolant sigma = padinterp(table);
        // Queries in order, landing on points and between them, then a few out of order.
        std::vector<double> e = ascending(rng, 300, 0.0);
        for (const double x : sigma.xs())
            if (x <= e.back()) e.push_back(x);
        std::sort(e.begin(), e.end());
        if (trial % 4 == 0) std::swap(e[10], e[200]);
        std::vector<double> fast(e.size());
        sigma.at_ascending(e.data(), e.size(), fast.data());
        for (std::size_t q = 0; q < e.size(); ++q) ASSERT_EQ(bits(fast[q]), bits(sigma(e[q]))) << trial << " " << e[q];
    }
    // Outside the points both fail alike.
    const Interpolant sigma = padinterp({{1, 1e-20}, {2, 2e-20}});
    const double above = 2e8;
    double value = 0;
    EXPECT_EQ(failure_message([&] { sigma.at_ascending(&above, 1, &value); }), failure_message([&] { sigma(above); }));
}

TEST(SameBits, SimpsonRuleAsSimpson) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const std::size_t N : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 9u, 500u, 501u}) {
        std::vector<double> x = ascending(rng, std::max<std::size_t>(N, 1), 1e-10);
        x.resize(N);
        x.erase(std::unique(x.begin(), x.end()), x.end());  // Simpson needs distinct abscissae
        const SimpsonRule rule(x);
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<double> y(x.size());
            for (double& v : y) v = u(rng) * std::pow(10.0, 10 * u(rng));
            EXPECT_EQ(bits(rule(y)), bits(simpson(y, x))) << N;
        }
    }
}

// Every process of the shipped set, with log-slopes of every size and sign,
// zero, infinite and not a number among them.
TEST(SameBits, SharedBoundaryExponentialsAsEachSegmentOnItsOwn) {
    CollisionSet set(shipped_records());
    const auto grid = std::make_shared<const QuadraticGrid>(1e-10, 100, 500);
    set.build_grid_caches(grid);
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> u(-1, 1);
    EndExponentials ends;
    std::vector<double> fast;
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> g(500);
        for (double& v : g) v = u(rng) * std::pow(10.0, 3 * u(rng));
        if (trial % 2 == 1) {
            g[7] = 0.0;
            g[100] = std::numeric_limits<double>::infinity();
            g[101] = -std::numeric_limits<double>::infinity();
            g[300] = std::numeric_limits<double>::quiet_NaN();
            g[499] = -800;
        }
        ends.prepare(*grid, g);
        for (const auto& target : set.targets())
            for (const auto& process : target->everything()) {
                ends.integrals(process->grid_cache, fast);
                const std::vector<double> plain = process->scatterings(g, grid->c);
                ASSERT_EQ(plain.size(), process->grid_cache.size());
                ASSERT_GE(fast.size(), plain.size());
                for (std::size_t p = 0; p < plain.size(); ++p)
                    ASSERT_EQ(bits(fast[p]), bits(plain[p])) << process->display() << " segment " << p;
            }
    }
}

TEST(SameBits, RateCoefficientsTogetherAsOneByOne) {
    CollisionSet set(shipped_records());
    const auto grid = std::make_shared<const QuadraticGrid>(1e-10, 100, 500);
    set.build_grid_caches(grid);
    std::vector<const Process*> processes;
    for (const auto& target : set.targets())
        for (const auto& process : target->everything()) processes.push_back(process.get());
    const Eedf f = maxwell(*grid, 3.0);
    const std::vector<double> g = log_slopes(*grid, f);
    const std::vector<double> together = rate_coefficients(*grid, f, g, processes);
    for (std::size_t k = 0; k < processes.size(); ++k)
        EXPECT_EQ(bits(together[k]), bits(rate_coefficient(*grid, f, g, *processes[k]))) << processes[k]->display();
}
