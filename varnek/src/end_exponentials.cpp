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

// The closed form of every segment: its log-slope and the energies and
// exponentials at its ends picked by index. With no two arrays overlapping,
// the compiler turns the loop into vector instructions, AVX2 ones (with
// gathers) where the processor has them; element by element they are the
// same IEEE operations.
__attribute__((target_clones("avx2", "default"))) void segment_integrals(
    std::size_t m, const int* __restrict cell, const int* __restrict lower, const int* __restrict upper,
    const double* __restrict g, const double* __restrict x, const double* __restrict E,
    const double* __restrict c0, const double* __restrict c1, double* __restrict r) {
    for (std::size_t p = 0; p < m; ++p) {
        const double gc = g[cell[p]];
        const double g2 = gc * gc;
        r[p] = detail::linexp_from_ends(c0[p], c1[p], g2, g2 * gc, E[lower[p]], E[upper[p]], x[lower[p]] * gc,
                                        x[upper[p]] * gc);
    }
}

}  // namespace

void EndExponentials::prepare(const Grid& grid, const std::vector<double>& g) {
    grid_ = &grid;
    g_ = &g;
    const auto n = static_cast<std::size_t>(grid.n);
    const std::vector<double>& b = grid.b;
    const std::vector<double>& c = grid.c;
    double* x = room_for(x_, 2 * n);
    double* E = room_for(expm1_, 2 * n);
    for (std::size_t j = 0; j < n; ++j) {
        x[j] = b[j];
        E[j] = detail::exp_factor(g[j], b[j], c[j]);
        x[n + j] = b[j + 1];
        E[n + j] = detail::exp_factor(g[j], b[j + 1], c[j]);
    }
}

void EndExponentials::integrals(const GridCache& cache, std::vector<double>& r) {
    const double* g = g_->data();
    const double* c = grid_->c.data();
    const std::size_t own = 2 * static_cast<std::size_t>(grid_->n);
    const std::size_t inner = cache.inner.size();
    double* x = room_for(x_, own + inner);
    double* E = room_for(expm1_, own + inner);
    for (std::size_t q = 0; q < inner; ++q) {
        const auto j = static_cast<std::size_t>(cache.inner_cell[q]);
        x[own + q] = cache.inner[q];
        E[own + q] = detail::exp_factor(g[j], cache.inner[q], c[j]);
    }
    const std::size_t segments = cache.size();
    segment_integrals(segments, cache.cell.data(), cache.lower.data(), cache.upper.data(), g, x, E, cache.c0.data(),
                      cache.c1.data(), room_for(r, segments));
}

}  // namespace varnek
