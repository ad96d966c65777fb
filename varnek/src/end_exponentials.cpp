#include "varnek/end_exponentials.hpp"

#include <cmath>

#include "detail/linexp_detail.hpp"

namespace varnek {

namespace {

// At least `size` elements; what they hold does not matter. Never shrinks, so
// that the buffers settle at the largest process and are not cleared again.
double* room_for(std::vector<double>& v, std::size_t size) {
    if (v.size() < size) v.resize(size);
    return v.data();
}

// One segment per element: [a, b] with cross-section c0 + c1 x and log-slope g,
// the exponentials at the ends Ea and Eb given. Vector instructions do the
// same IEEE operations element by element, AVX2 ones where the processor has them.
__attribute__((target_clones("avx2", "default"))) void closed_forms(
    std::size_t m, const double* __restrict g, const double* __restrict a, const double* __restrict b,
    const double* __restrict Ea, const double* __restrict Eb, const double* __restrict c0,
    const double* __restrict c1, double* __restrict r) {
    for (std::size_t p = 0; p < m; ++p) {
        const double g2 = g[p] * g[p];
        r[p] = detail::linexp_from_ends(c0[p], c1[p], g2, g2 * g[p], Ea[p], Eb[p], a[p] * g[p], b[p] * g[p]);
    }
}

}  // namespace

void EndExponentials::prepare(const Grid& grid, const std::vector<double>& g) {
    grid_ = &grid;
    g_ = &g;
    const auto n = static_cast<std::size_t>(grid.n);
    const std::vector<double>& b = grid.b;
    const std::vector<double>& c = grid.c;
    if (ends_.size() < 2 * n) ends_.resize(2 * n);
    for (std::size_t j = 0; j < n; ++j) {
        ends_[j] = {b[j], detail::exp_factor(g[j], b[j], c[j])};
        ends_[n + j] = {b[j + 1], detail::exp_factor(g[j], b[j + 1], c[j])};
    }
}

void EndExponentials::integrals(const GridCache& cache, std::vector<double>& r) {
    const double* g = g_->data();
    const double* c = grid_->c.data();
    const std::size_t own = 2 * static_cast<std::size_t>(grid_->n);
    const std::size_t inner = cache.inner.size();
    if (ends_.size() < own + inner) ends_.resize(own + inner);
    End* ends = ends_.data();
    for (std::size_t q = 0; q < inner; ++q) {
        const auto j = static_cast<std::size_t>(cache.inner_cell[q]);
        ends[own + q] = {cache.inner[q], detail::exp_factor(g[j], cache.inner[q], c[j])};
    }

    // The ends of each segment gathered into arrays, then the closed form
    // over the arrays in straight loops.
    const std::size_t segments = cache.size();
    double* at_g = room_for(at_g_, segments);
    double* at_a = room_for(at_a_, segments);
    double* at_b = room_for(at_b_, segments);
    double* at_Ea = room_for(at_Ea_, segments);
    double* at_Eb = room_for(at_Eb_, segments);
    const int* cell = cache.cell.data();
    const int* lower = cache.lower.data();
    const int* upper = cache.upper.data();
    for (std::size_t p = 0; p < segments; ++p) {
        const End& a = ends[lower[p]];
        const End& b = ends[upper[p]];
        at_g[p] = g[cell[p]];
        at_a[p] = a.x;
        at_b[p] = b.x;
        at_Ea[p] = a.e;
        at_Eb[p] = b.e;
    }
    closed_forms(segments, at_g, at_a, at_b, at_Ea, at_Eb, cache.c0.data(), cache.c1.data(), room_for(r, segments));
}

}  // namespace varnek
