// The per-process half of the inelastic collision operator: where a process
// moves electrons on a given grid (the grid cache), built in three steps:
// shifted boundaries, nodes, segments.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "detail/avx2.hpp"
#include "detail/grid_cache_steps.hpp"
#include "detail/linexp_detail.hpp"
#include "support/errors.hpp"
#include "varnek/grid_cache.hpp"

namespace varnek {

namespace detail {

void shifted_boundaries(const std::vector<double>& b, double shift, double threshold, std::vector<double>& shifted) {
    const double lowest = b.front() + 1e-9;
    const double highest = b.back() - 1e-9;
    shifted.resize(b.size());
    for (std::size_t k = 0; k < b.size(); ++k) {
        double e = shift * b[k] + threshold;
        e = std::max(e, lowest);
        e = std::min(e, highest);
        shifted[k] = e;
    }
}

namespace {

[[noreturn]] void outside_grid(double e) {
    throw support::Failure("A segment of the grid cache falls outside the grid at energy " + std::to_string(e) +
                           " eV");
}

}  // namespace

void segment_nodes(const std::vector<double>& b, const std::vector<double>& shifted,
                   const std::vector<double>& table_x, SegmentNodes& nodes) {
    const double first = shifted.front();
    const double last = shifted.back();
    // Not a number (a threshold changed after its check) orders nothing and
    // would put every segment outside the grid.
    if (std::isnan(first) || std::isnan(last)) outside_grid(first);
    // The three sorted lists, each closed by +infinity (every node is finite):
    // the shifted boundaries, the stretch of b in range, and the tabulated
    // energies in range, sorted here (a table need not be in order).
    constexpr double END = std::numeric_limits<double>::infinity();
    const auto in_range = std::lower_bound(b.begin(), b.end(), first);
    const auto b_first = static_cast<int>(in_range - b.begin());
    std::vector<double>& S = nodes.shifted_list;
    std::vector<double>& B = nodes.boundary_list;
    std::vector<double>& T = nodes.table_list;
    S.assign(shifted.begin(), shifted.end());
    S.push_back(END);
    B.assign(in_range, std::upper_bound(in_range, b.end(), last));
    B.push_back(END);
    T.clear();
    for (double e : table_x)
        if (first <= e && e <= last) T.push_back(e);
    std::sort(T.begin(), T.end());
    T.push_back(END);

    // Merged, equal values taken once. When a value is taken, everything
    // before it in b and in the shifted boundaries is smaller and the rest is
    // not: those counts are its insertion positions.
    const std::size_t most = S.size() + B.size() + T.size();
    nodes.energy.resize(most);
    nodes.boundaries_below.resize(most);
    nodes.shifted_below.resize(most);
    double* const energy = nodes.energy.data();
    int* const boundaries_below = nodes.boundaries_below.data();
    int* const shifted_below = nodes.shifted_below.data();
    std::size_t s = 0, g = 0, t = 0, q = 0;
    for (;;) {
        double v = std::min(S[s], B[g]);
        if (T[t] < v) v = T[t];  // a tabulated energy comes first now and then
        if (v == END) break;
        energy[q] = v;
        boundaries_below[q] = b_first + static_cast<int>(g);
        shifted_below[q] = static_cast<int>(s);
        ++q;
        while (S[s] == v) ++s;  // clamped boundaries repeat
        if (B[g] == v) ++g;
        while (T[t] == v) ++t;
    }
    nodes.energy.resize(q);
    nodes.boundaries_below.resize(q);
    nodes.shifted_below.resize(q);
}

namespace {

// c0 + c1 x through (t0, u0) and (t1, u1) on every segment [nodes[p], nodes[p+1]].
[[gnu::always_inline]] inline void linear_coefficients(std::size_t segments, const double* __restrict nodes,
                                                            const double* __restrict sigma, double* __restrict c0,
                                                            double* __restrict c1) {
    for (std::size_t p = 0; p < segments; ++p) {
        c0[p] = linear_c0(nodes[p], nodes[p + 1], sigma[p], sigma[p + 1]);
        c1[p] = linear_c1(nodes[p], nodes[p + 1], sigma[p], sigma[p + 1]);
    }
}

}  // namespace

namespace {

// `condition ? if_true : if_false` without a branch (a compiler turns the
// plain form into one, and here it is guessed wrong every few segments).
inline int pick(bool condition, int if_true, int if_false) {
    const int all = -static_cast<int>(condition);
    return (if_true & all) | (if_false & ~all);
}

struct SortedSegments {
    std::size_t active = 0, idle = 0, inner = 0;
    bool lands_in_own_cell = false;
};

// Every segment is written both among those with a cross-section and among
// the idle ones, and only one count moves on: no branch on data, whose
// outcome would be guessed wrong every few segments. One spare place at the
// end of each array takes the write that does not count. The coefficients
// move down in place. The arrays do not overlap, which lets the compiler
// keep values in registers across the stores.
SortedSegments sort_segments(std::size_t segments, int n, const double* __restrict node, const double* __restrict b,
                             const int* __restrict boundaries_below, const int* __restrict shifted_below,
                             double* __restrict c0, double* __restrict c1, int* __restrict cell,
                             int* __restrict land, int* __restrict lower, int* __restrict upper,
                             int* __restrict idle_cell, int* __restrict idle_land, double* __restrict inner,
                             int* __restrict inner_cell) {
    const auto cells = static_cast<unsigned>(n);
    std::size_t a = 0, idle = 0, k = 0;
    // An end inside a cell is listed among the inner nodes once: the upper
    // end of a segment with a cross-section is the lower end of the next.
    bool upper_listed = false;
    bool lands_in_own_cell = false;
    for (std::size_t p = 0; p < segments; ++p) {
        // A segment lies in the cells given by the insertion positions of its upper end.
        const int j = boundaries_below[p + 1] - 1;
        const int i = shifted_below[p + 1] - 1;
        if ((static_cast<unsigned>(j) >= cells) | (static_cast<unsigned>(i) >= cells)) outside_grid(node[p + 1]);
        const auto J = static_cast<std::size_t>(j);
        const bool active = (c0[p] != 0.0) | (c1[p] != 0.0);
        const bool lower_on_boundary = node[p] == b[J];
        const bool upper_on_boundary = node[p + 1] == b[J + 1];
        inner[k] = node[p];
        inner_cell[k] = j;
        k += static_cast<std::size_t>(active & !lower_on_boundary & !upper_listed);
        const int lower_end = pick(lower_on_boundary, j, 2 * n + static_cast<int>(k) - 1);
        upper_listed = active & !upper_on_boundary;
        inner[k] = node[p + 1];
        inner_cell[k] = j;
        k += static_cast<std::size_t>(upper_listed);
        const int upper_end = pick(upper_on_boundary, n + j, 2 * n + static_cast<int>(k) - 1);
        cell[a] = j;
        land[a] = i;
        lower[a] = lower_end;
        upper[a] = upper_end;
        c0[a] = c0[p];
        c1[a] = c1[p];
        idle_cell[idle] = j;
        idle_land[idle] = i;
        lands_in_own_cell |= active & (i == j);
        a += static_cast<std::size_t>(active);
        idle += static_cast<std::size_t>(!active);
    }
    return {a, idle, k, lands_in_own_cell};
}

}  // namespace

GridCache cut_segments(const Grid& grid, const SegmentNodes& nodes, const Interpolant& sigma, SegmentWork& work) {
    GridCache cache;
    const std::vector<double>& node = nodes.energy;
    const std::size_t m = node.size();
    if (m < 2) return cache;
    const std::size_t segments = m - 1;
    const int n = grid.cell_count();
    work.sigma.resize(m);
    work.c0.resize(segments);
    work.c1.resize(segments);
    sigma.at_ascending(node.data(), m, work.sigma.data());
    detail::run_vectorised<linear_coefficients>(segments, node.data(), work.sigma.data(), work.c0.data(),
                                                work.c1.data());

    // Room for the segments with a cross-section and the idle ones, one spare place each.
    for (auto* v : {&work.cell, &work.land, &work.lower, &work.upper, &work.idle_cell, &work.idle_land})
        v->resize(segments + 1);
    work.inner.resize(2 * segments + 1);
    work.inner_cell.resize(2 * segments + 1);
    const SortedSegments sorted =
        sort_segments(segments, n, node.data(), grid.boundaries().data(), nodes.boundaries_below.data(),
                      nodes.shifted_below.data(), work.c0.data(), work.c1.data(), work.cell.data(), work.land.data(),
                      work.lower.data(), work.upper.data(), work.idle_cell.data(), work.idle_land.data(),
                      work.inner.data(), work.inner_cell.data());
    const std::size_t a = sorted.active, idle = sorted.idle, k = sorted.inner;
    const auto take = [](auto& into, const auto& from, std::size_t count) {
        into.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count));
    };
    take(cache.cell, work.cell, a);
    take(cache.land, work.land, a);
    take(cache.lower, work.lower, a);
    take(cache.upper, work.upper, a);
    take(cache.c0, work.c0, a);
    take(cache.c1, work.c1, a);
    take(cache.idle_cell, work.idle_cell, idle);
    take(cache.idle_land, work.idle_land, idle);
    take(cache.inner, work.inner, k);
    take(cache.inner_cell, work.inner_cell, k);
    cache.lands_in_own_cell = sorted.lands_in_own_cell;
    return cache;
}

}  // namespace detail

struct GridCacheBuilder::Work {
    std::vector<double> shifted;
    detail::SegmentNodes nodes;
    detail::SegmentWork segments;
};

GridCacheBuilder::GridCacheBuilder() : work_(std::make_unique<Work>()) {}
GridCacheBuilder::~GridCacheBuilder() = default;
GridCacheBuilder::GridCacheBuilder(GridCacheBuilder&&) noexcept = default;
GridCacheBuilder& GridCacheBuilder::operator=(GridCacheBuilder&&) noexcept = default;

GridCache GridCacheBuilder::build(const Grid& grid, double shift, double threshold, const std::vector<double>& table_x,
                                  const Interpolant& sigma) {
    detail::shifted_boundaries(grid.boundaries(), shift, threshold, work_->shifted);
    detail::segment_nodes(grid.boundaries(), work_->shifted, table_x, work_->nodes);
    return detail::cut_segments(grid, work_->nodes, sigma, work_->segments);
}

}  // namespace varnek
