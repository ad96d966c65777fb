// Faster paths against the plain computation they stand for, on random
// inputs: every result the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <utility>

#include "failure_message.hpp"
#include "test_data.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/constants.hpp"
#include "varnek/end_exponentials.hpp"
#include "varnek/expm1_each.hpp"
#include "varnek/grid_samples.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/interpolant.hpp"
#include "varnek/linear_solve.hpp"
#include "varnek/linexp.hpp"
#include "varnek/rate_coefficients.hpp"
#include "varnek/simpson.hpp"
#include "varnek/step_system.hpp"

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
        // Queries in order, landing on points and between them, then a few
        // out of order or not a number.
        std::vector<double> e = ascending(rng, 300, 0.0);
        for (const double x : sigma.xs())
            if (x <= e.back()) e.push_back(x);
        std::sort(e.begin(), e.end());
        if (trial % 4 == 0) std::swap(e[10], e[200]);
        if (trial % 5 == 1) {  // a descent hidden behind a non-number
            e[150] = std::numeric_limits<double>::quiet_NaN();
            e[151] = e[40];
        }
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

// Every process of the shipped set, in both cell shapes, with log-slopes of
// every size and sign, zero, infinite and not a number among them.
TEST(SameBits, SharedBoundaryExponentialsAsEachSegmentOnItsOwn) {
    // Every other block of the file in the EEDF's own shape (an elastic
    // process derived from a total takes the mirrored one).
    std::vector<ProcessRecord> records = shipped_records();
    for (std::size_t k = 1; k < records.size(); k += 2) records[k].cell_shape = CellShape::own_slope;
    const CollisionSet set(records);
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
        std::array<int, 2> shapes{};
        for (const auto& target : set.targets())
            for (const auto& process : target->everything()) {
                ++shapes[process->cell_shape() == CellShape::own_slope];
                ends.integrals(*process, fast);
                const std::vector<double> plain = process->scatterings(g, grid->centres());
                ASSERT_EQ(plain.size(), process->grid_cache().size());
                ASSERT_GE(fast.size(), plain.size());
                for (std::size_t p = 0; p < plain.size(); ++p)
                    ASSERT_EQ(bits(fast[p]), bits(plain[p])) << process->display() << " segment " << p;
            }
        EXPECT_GT(shapes[0], 0);
        EXPECT_GT(shapes[1], 0);
    }
}

// Arguments of every size and both signs, with most of them in the range the
// polynomial covers and the rest mixed into the same groups of four: the
// ends of that range and their neighbours, zeros, subnormals, infinities,
// NaN and arguments large enough to overflow, in arrays of every length.
TEST(SameBits, Expm1EachAsStdExpm1) {
    const double inf = std::numeric_limits<double>::infinity();
    const double beyond = std::bit_cast<double>(std::uint64_t{0x3FD62E4300000000});
    std::vector<double> special{0.0, -0.0, 0x1p-54, std::nextafter(0x1p-54, 0.0), std::nextafter(0x1p-54, 1.0),
                                beyond, std::nextafter(beyond, 0.0), std::nextafter(beyond, 1.0), 0.5, 1.0, 20.0,
                                700.0, 710.0, -40.0, -1000.0, 5e-324, 1e-310, inf, -inf,
                                std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t k = 0, m = special.size(); k < m; ++k) special.push_back(-special[k]);
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    auto argument = [&] {
        const double size = u(rng) < 0.9 ? std::pow(2.0, -56 + 55 * u(rng)) : std::pow(2.0, -1074 + 1085 * u(rng));
        const double x = u(rng) < 0.05 ? special[rng() % special.size()] : size;
        return u(rng) < 0.5 ? -x : x;
    };
    std::vector<double> x;
    for (int trial = 0; trial < 4000; ++trial) {
        x.resize(trial % 9 == 0 ? trial % 7 : 500 + trial % 5);
        for (double& v : x) v = argument();
        if (trial == 0) x = special;
        std::vector<double> each = x;
        expm1_each(each);
        for (std::size_t k = 0; k < x.size(); ++k)
            ASSERT_EQ(bits(each[k]), bits(std::expm1(x[k]))) << std::hexfloat << x[k];
    }
}

// Where the processor has AVX2 and FMA the batched form is expected to be
// used; if the C library's expm1 no longer matches it, speed is lost (never
// bits), and this says so.
TEST(SameBits, Expm1EachVectorisedWhereTheProcessorAllows) {
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA";
    EXPECT_TRUE(expm1_each_is_vectorised());
#else
    GTEST_SKIP() << "scalar only";
#endif
}

TEST(SameBits, RateCoefficientsTogetherAsOneByOne) {
    CollisionSet set(shipped_records());
    const auto grid = std::make_shared<const QuadraticGrid>(1e-10, 100, 500);
    set.build_grid_caches(grid);
    std::vector<const Process*> processes;
    for (const auto& target : set.targets())
        for (const auto& process : target->everything()) processes.push_back(process);
    const Eedf f = maxwell(*grid, 3.0);
    const std::vector<double> g = log_slopes(*grid, f);
    const std::vector<double> together = rate_coefficients(*grid, f, g, processes);
    for (std::size_t k = 0; k < processes.size(); ++k)
        EXPECT_EQ(bits(together[k]), bits(rate_coefficient(*grid, f, g, *processes[k]))) << processes[k]->display();
}

// A process's cross-section sampled once on its cache's grid and shared, as
// evaluating it at each energy; on another grid it is evaluated afresh.
TEST(SameBits, GridSamplesAsTheCrossSectionAtEachEnergy) {
    CollisionSet set(shipped_records());
    const auto grid = std::make_shared<const QuadraticGrid>(1e-10, 100, 500);
    const QuadraticGrid other(1e-10, 50, 300);
    set.build_grid_caches(grid);
    std::vector<double> scratch;
    for (const auto& target : set.targets())
        for (const auto& process : target->everything()) {
            for (const Grid* on : {static_cast<const Grid*>(grid.get()), static_cast<const Grid*>(&other)}) {
                const std::span<const double> b = sigma_at_boundaries(*process, *on, scratch);
                ASSERT_EQ(b.size(), on->boundaries().size());
                for (std::size_t k = 0; k < b.size(); ++k)
                    ASSERT_EQ(bits(b[k]), bits(process->interp()(on->boundaries()[k]))) << process->display() << " b " << k;
                const std::span<const double> c = sigma_at_centres(*process, *on, scratch);
                ASSERT_EQ(c.size(), on->centres().size());
                for (std::size_t k = 0; k < c.size(); ++k)
                    ASSERT_EQ(bits(c[k]), bits(process->interp()(on->centres()[k]))) << process->display() << " c " << k;
            }
            // The shared samples stay where they are: a second point reads the same storage.
            EXPECT_EQ(sigma_at_boundaries(*process, *grid, scratch).data(),
                      sigma_at_boundaries(*process, *grid, scratch).data());
        }
}

// The segmentation written out plainly: the sorted union of the shifted
// boundaries and of the boundaries and tabulated energies between them, each
// segment integrated on its own. Random tables with runs of zeros, on two
// grids, for the three kinds of shift; rate and matrix entries the same bits.
TEST(SameBits, GridCacheAsThePlainSegmentation) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    const std::shared_ptr<const Grid> grids[] = {std::make_shared<const QuadraticGrid>(1e-10, 100, 500),
                                                 std::make_shared<const LinearGrid>(0.5, 30, 100)};
    for (int trial = 0; trial < 60; ++trial) {
        const auto& grid = grids[trial % 2];
        const char* kind = trial % 3 == 0 ? "EXCITATION" : trial % 3 == 1 ? "IONIZATION" : "ATTACHMENT";
        ProcessRecord record;
        record.kind = kind;
        record.target = "X";
        record.product = "X*";
        record.threshold = trial % 3 == 2 ? 0.0 : std::pow(10.0, -2 + 2.2 * u(rng));
        for (const double x : ascending(rng, 3 + trial % 30, record.threshold.value_or(0)))
            record.data.push_back({x, u(rng) < 0.4 ? 0.0 : u(rng) * 1e-20});
        const Process process(record);
        process.prepare_for(grid);

        const std::vector<double>& b = grid->boundaries();
        const double shift = *process.shift_factor();
        std::vector<double> shifted, nodes;
        for (const double bk : b)
            shifted.push_back(std::min(std::max(shift * bk + *process.threshold(), b.front() + 1e-9), b.back() - 1e-9));
        nodes = shifted;
        for (const std::vector<double>* list : std::array<const std::vector<double>*, 2>{&b, &process.x()})
            for (const double e : *list)
                if (shifted.front() <= e && e <= shifted.back()) nodes.push_back(e);
        std::sort(nodes.begin(), nodes.end());
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());

        Eedf f = maxwell(*grid, 0.5 + 5 * u(rng));
        const std::vector<double> g = log_slopes(*grid, f);
        std::vector<double> P(f.size(), 0.0);
        std::vector<std::pair<int, int>> cells;  // (land, cell) of the segments with a cross-section
        for (std::size_t p = 0; p + 1 < nodes.size(); ++p) {
            const double a = nodes[p], e = nodes[p + 1];
            const double ua = process.interp()(a), ue = process.interp()(e);
            const auto j = static_cast<int>(std::lower_bound(b.begin(), b.end(), e) - b.begin()) - 1;
            const auto i = static_cast<int>(std::lower_bound(shifted.begin(), shifted.end(), e) - shifted.begin()) - 1;
            if ((a * ue - e * ua) / (a - e) == 0.0 && (ua - ue) / (a - e) == 0.0) continue;  // no cross-section
            cells.emplace_back(i, j);
            P[static_cast<std::size_t>(j)] += GAMMA * int_linexp0(a, e, ua, ue, g[static_cast<std::size_t>(j)],
                                                                 grid->centres()[static_cast<std::size_t>(j)]);
        }
        double rate = 0.0;
        for (std::size_t l = 0; l < f.size(); ++l) rate += f[l] * P[l];

        const GridCache& cache = process.grid_cache();
        ASSERT_EQ(cache.size(), cells.size()) << trial;
        for (std::size_t p = 0; p < cells.size(); ++p) {
            EXPECT_EQ(cache.land[p], cells[p].first) << trial << " " << p;
            EXPECT_EQ(cache.cell[p], cells[p].second) << trial << " " << p;
        }
        EXPECT_EQ(cache.size() + cache.idle_cell.size() + 1, nodes.size()) << trial;
        EXPECT_EQ(bits(rate_coefficients(*grid, f, g, {&process}).front()), bits(rate)) << trial << " " << kind;
    }
}

// Triplets::times against its definition: equal positions summed in triple
// order, each row in column order (a stable sort by position).
TEST(SameBits, TripletProductAsSortingByPosition) {
    std::mt19937_64 rng(19);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 50; ++trial) {
        Triplets q;
        q.n = 1 + trial % 40;
        std::uniform_int_distribution<int> position(0, q.n - 1);
        for (int t = 0; t < 20 * q.n; ++t) {
            q.row.push_back(position(rng));
            q.col.push_back(trial % 2 ? position(rng) : std::min(q.n - 1, q.row.back() + t % 3));
            q.value.push_back(u(rng) * std::pow(10.0, 20 * u(rng)));
        }
        std::vector<double> f(static_cast<std::size_t>(q.n));
        for (double& v : f) v = u(rng);
        std::vector<std::size_t> order(q.value.size());
        for (std::size_t t = 0; t < order.size(); ++t) order[t] = t;
        std::stable_sort(order.begin(), order.end(), [&q](std::size_t a, std::size_t b) {
            return std::pair(q.row[a], q.col[a]) < std::pair(q.row[b], q.col[b]);
        });
        std::vector<double> expected(f.size(), 0.0);
        for (std::size_t k = 0; k < order.size();) {
            const int r = q.row[order[k]], c = q.col[order[k]];
            double entry = 0.0;
            for (; k < order.size() && q.row[order[k]] == r && q.col[order[k]] == c; ++k) entry += q.value[order[k]];
            expected[static_cast<std::size_t>(r)] += entry * f[static_cast<std::size_t>(c)];
        }
        const std::vector<double> got = q.times(f);
        for (std::size_t r = 0; r < f.size(); ++r) ASSERT_EQ(bits(got[r]), bits(expected[r])) << trial << " row " << r;
    }
}

// The step's system with each row made as the elimination reaches it, as
// making the whole of I + delta A - delta Q first and solving that: random
// Hessenberg patterns, row exchanges, rows with nothing to eliminate, zeros
// of both signs, not-a-number and overflow; the solution, the singular
// failure and the matrix left behind alike.
TEST(SameBits, StepSystemAsTheWholeMatrixSolved) {
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> u(-1, 1);
    int singular = 0, solved = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 40);
        std::vector<int> begin(n), q_end(n), room(n);
        for (int r = 0; r < n; ++r) {
            begin[r] = std::max(r - 1, 0);
            q_end[r] = std::min(n, r + 2 + static_cast<int>(rng() % 12));
        }
        for (int r = 0, widest = 0; r < n; ++r)
            room[r] = widest = std::max({widest, q_end[r], r + 1 < n ? q_end[r + 1] : 0});
        RowSpanMatrix Q(begin, room);
        const auto odd = [&](double typical) {
            switch (rng() % 24) {
                case 0: return 0.0;
                case 1: return -0.0;
                case 2: return trial % 50 == 0 ? std::numeric_limits<double>::quiet_NaN() : 1e300;
                default: return typical;
            }
        };
        for (int r = 0; r < n; ++r)
            for (int c = begin[r]; c < q_end[r]; ++c) Q.at(r, c) = odd(u(rng) * std::pow(10.0, 6 * u(rng)));
        Tridiagonal A{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
        for (int l = 0; l < n; ++l) {
            A.lower[l] = odd(u(rng));
            A.diag[l] = odd(u(rng) * 10);
            A.upper[l] = odd(u(rng));
            // The entry below the diagonal cancels: nothing to eliminate.
            if (l > 0 && rng() % 8 == 0) A.lower[l] = Q.at(l, l - 1);
        }
        double delta = trial % 3 == 0 ? 1e14 : std::pow(10.0, 8 * u(rng));
        if (trial % 25 == 1) {  // the first pivot exactly 0, nothing below it: singular
            delta = 1024;
            A.diag[0] = 0.0;
            Q.at(0, 0) = 1.0 / 1024;
            if (n > 1) A.lower[1] = Q.at(1, 0);
        }
        std::vector<double> rhs(static_cast<std::size_t>(n));
        for (double& v : rhs) v = odd(u(rng));

        RowSpanMatrix whole = Q;
        for (int l = 0; l < n; ++l) {
            double* row = whole.row(l);
            const double q_lower = l > 0 ? row[l - 1] : 0.0, q_diag = row[l], q_upper = l + 1 < n ? row[l + 1] : 0.0;
            for (int c = begin[l]; c < q_end[l]; ++c) row[c] = 0 - delta * row[c];
            if (l > 0) row[l - 1] = delta * A.lower[l] - delta * q_lower;
            row[l] = (1 + delta * A.diag[l]) - delta * q_diag;
            if (l + 1 < n) row[l + 1] = delta * A.upper[l] - delta * q_upper;
        }
        std::vector<double> plain = rhs, step = rhs;
        const std::string plain_failure = failure_message([&] { solve_hessenberg(whole, plain); });
        const std::string step_failure = failure_message([&] { solve_step_system(Q, q_end, A, delta, step); });
        ASSERT_EQ(step_failure, plain_failure) << trial;
        if (plain_failure != "<no failure>") {
            ++singular;
            continue;
        }
        ++solved;
        for (int k = 0; k < n; ++k) ASSERT_EQ(bits(step[k]), bits(plain[k])) << trial << " x" << k;
        for (int r = 0; r < n; ++r)
            for (int c = begin[r]; c < room[r]; ++c) ASSERT_EQ(bits(Q.at(r, c)), 0u) << trial;
    }
    EXPECT_GT(singular, 0);
    EXPECT_GT(solved, 0);
}
