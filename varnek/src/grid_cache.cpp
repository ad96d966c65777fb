// The per-process half of the inelastic collision operator: where a process
// moves electrons on a given grid (the grid cache), built in three steps:
// shifted boundaries, nodes, segments.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "detail/avx2.hpp"
#include "detail/grid_cache_steps.hpp"
#include "detail/linexp_detail.hpp"
#include "support/errors.hpp"
#include "varnek/process.hpp"

namespace varnek {

double GridCache::end_energy(const Grid& grid, int e) const {
    const int n = grid.n;
    if (e < n) return grid.b[static_cast<std::size_t>(e)];
    if (e < 2 * n) return grid.b[static_cast<std::size_t>(e - n + 1)];
    return inner[static_cast<std::size_t>(e - 2 * n)];
}

namespace detail {

std::vector<double> shifted_boundaries(const std::vector<double>& b, double shift, double threshold) {
    const double lowest = b.front() + 1e-9;
    const double highest = b.back() - 1e-9;
    std::vector<double> shifted(b.size());
    for (std::size_t k = 0; k < b.size(); ++k) {
        double e = shift * b[k] + threshold;
        e = std::max(e, lowest);
        e = std::min(e, highest);
        shifted[k] = e;
    }
    return shifted;
}

std::vector<double> segment_nodes(const std::vector<double>& b, const std::vector<double>& shifted,
                                  const std::vector<double>& table_x) {
    const double first = shifted.front();
    const double last = shifted.back();
    // The boundaries in range are a stretch of b; the tabulated energies in
    // range are sorted here (a table need not be in order). The three sorted
    // lists are merged, equal values taken once.
    const auto b_begin = std::lower_bound(b.begin(), b.end(), first);
    const auto b_end = std::upper_bound(b_begin, b.end(), last);
    std::vector<double> inside_x;
    for (double e : table_x)
        if (first <= e && e <= last) inside_x.push_back(e);
    std::sort(inside_x.begin(), inside_x.end());
    std::vector<double> nodes;
    nodes.reserve(shifted.size() + static_cast<std::size_t>(b_end - b_begin) + inside_x.size());
    // The shifted boundaries with the boundaries in range, then the tabulated
    // energies (a few) merged in.
    auto s = shifted.begin();
    auto g = b_begin;
    const auto take = [&nodes](double e) {
        if (nodes.empty() || nodes.back() != e) nodes.push_back(e);
    };
    while (s != shifted.end() && g != b_end) take(*g < *s ? *g++ : *s++);
    while (s != shifted.end()) take(*s++);
    while (g != b_end) take(*g++);
    if (!inside_x.empty()) {
        std::vector<double> both;
        both.reserve(nodes.size() + inside_x.size());
        std::merge(nodes.begin(), nodes.end(), inside_x.begin(), inside_x.end(), std::back_inserter(both));
        both.erase(std::unique(both.begin(), both.end()), both.end());
        nodes = std::move(both);
    }
    return nodes;
}

namespace {

// c0 + c1 x through (t0, u0) and (t1, u1) on every segment [nodes[p], nodes[p+1]].
[[gnu::always_inline]] inline void linear_coefficients_loop(std::size_t segments, const double* __restrict nodes,
                                                            const double* __restrict sigma, double* __restrict c0,
                                                            double* __restrict c1) {
    for (std::size_t p = 0; p < segments; ++p) {
        c0[p] = linear_c0(nodes[p], nodes[p + 1], sigma[p], sigma[p + 1]);
        c1[p] = linear_c1(nodes[p], nodes[p + 1], sigma[p], sigma[p + 1]);
    }
}

VARNEK_AVX2 void linear_coefficients_avx2(std::size_t segments, const double* nodes, const double* sigma,
                                          double* c0, double* c1) {
    linear_coefficients_loop(segments, nodes, sigma, c0, c1);
}

void linear_coefficients(std::size_t segments, const double* nodes, const double* sigma, double* c0, double* c1) {
    if (has_avx2()) return linear_coefficients_avx2(segments, nodes, sigma, c0, c1);
    linear_coefficients_loop(segments, nodes, sigma, c0, c1);
}

}  // namespace

GridCache cut_segments(const Grid& grid, const std::vector<double>& shifted, const std::vector<double>& nodes,
                       const Interpolant& sigma) {
    GridCache cache;
    const std::size_t m = nodes.size();
    if (m < 2) return cache;
    const std::size_t segments = m - 1;
    const std::vector<double>& b = grid.b;
    const int n = grid.n;
    // Scratch arrays, filled before they are read.
    const auto sigma0 = std::make_unique_for_overwrite<double[]>(m);
    const auto c0 = std::make_unique_for_overwrite<double[]>(segments);
    const auto c1 = std::make_unique_for_overwrite<double[]>(segments);
    sigma.at_ascending(nodes.data(), m, sigma0.get());
    linear_coefficients(segments, nodes.data(), sigma0.get(), c0.get(), c1.get());
    std::size_t active = 0;
    for (std::size_t p = 0; p < segments; ++p) active += static_cast<std::size_t>(c0[p] != 0.0 || c1[p] != 0.0);

    for (auto* v : {&cache.cell, &cache.land, &cache.lower, &cache.upper}) v->resize(active);
    for (auto* v : {&cache.c0, &cache.c1}) v->resize(active);
    for (auto* v : {&cache.idle_cell, &cache.idle_land}) v->resize(segments - active);
    cache.inner.reserve(active + 1);
    cache.inner_cell.reserve(active + 1);
    // The end index of node q inside cell j; an inner node shared by two
    // segments with a cross-section is listed once.
    std::size_t last_inner_node = m;
    const auto inner_index = [&](std::size_t q, int j) {
        if (last_inner_node != q) {
            cache.inner.push_back(nodes[q]);
            cache.inner_cell.push_back(j);
            last_inner_node = q;
        }
        return 2 * n + static_cast<int>(cache.inner.size()) - 1;
    };
    // Leftmost insertion positions of the ascending nodes, found by sweeping.
    const double* boundary = b.data();
    const double* shifted_boundary = shifted.data();
    const std::size_t boundaries = b.size();
    std::size_t below_b = 0;
    std::size_t below_shifted = 0;
    std::size_t a = 0, idle = 0;
    for (std::size_t p = 0; p < segments; ++p) {
        const double t1 = nodes[p + 1];
        while (below_b < boundaries && boundary[below_b] < t1) ++below_b;
        while (below_shifted < boundaries && shifted_boundary[below_shifted] < t1) ++below_shifted;
        const int j = static_cast<int>(below_b) - 1;
        const int i = static_cast<int>(below_shifted) - 1;
        // A node that is not a number compares false with every boundary and
        // would give cell -1; refuse it rather than index outside the grid.
        if (j < 0 || i < 0 || j >= n || i >= n)
            throw support::Failure("A segment of the grid cache falls outside the grid at energy " +
                                   std::to_string(t1) + " eV");
        if (c0[p] == 0.0 && c1[p] == 0.0) {
            cache.idle_cell[idle] = j;
            cache.idle_land[idle] = i;
            ++idle;
            continue;
        }
        const auto J = static_cast<std::size_t>(j);
        cache.cell[a] = j;
        cache.land[a] = i;
        cache.lands_in_own_cell = cache.lands_in_own_cell || i == j;
        cache.lower[a] = nodes[p] == b[J] ? j : inner_index(p, j);
        cache.upper[a] = t1 == b[J + 1] ? n + j : inner_index(p + 1, j);
        cache.c0[a] = c0[p];
        cache.c1[a] = c1[p];
        ++a;
    }
    cache.inner.shrink_to_fit();
    cache.inner_cell.shrink_to_fit();
    return cache;
}

}  // namespace detail

void Process::set_grid_cache(const std::shared_ptr<const Grid>& grid) {
    if (cached_grid.get() == grid.get()) return;
    if (!shift_factor) throw support::Failure("Process " + display() + " of kind " + kind + " has no energy shift");
    const std::vector<double> shifted = detail::shifted_boundaries(grid->b, *shift_factor, threshold.value_or(0.0));
    grid_cache = detail::cut_segments(*grid, shifted, detail::segment_nodes(grid->b, shifted, x), interp);
    grid_samples = std::make_shared<const GridSamples>();
    cached_grid = grid;
}

// Each segment on its own, both ends evaluated where they are: the plain
// form of what EndExponentials computes for many processes at once.
std::vector<double> Process::scatterings(const std::vector<double>& g, const std::vector<double>& eps_cells) const {
    if (!cached_grid) throw support::Failure("The grid cache of process " + display() + " was never built");
    const GridCache& cache = grid_cache;
    std::vector<double> r(cache.size());
    for (std::size_t p = 0; p < r.size(); ++p) {
        const auto j = static_cast<std::size_t>(cache.cell[p]);
        const double gc = cell_shape == CellShape::own_slope ? -g[j] : g[j];
        const double x0 = eps_cells[j];
        const double a = cache.end_energy(*cached_grid, cache.lower[p]);
        const double b = cache.end_energy(*cached_grid, cache.upper[p]);
        const double g2 = gc * gc;
        r[p] = detail::linexp_from_ends(cache.c0[p], cache.c1[p], g2, g2 * gc, detail::exp_factor(gc, a, x0),
                                        detail::exp_factor(gc, b, x0), a * gc, b * gc);
    }
    return r;
}

}  // namespace varnek
