#include "varnek/end_exponentials.hpp"

#include <cmath>
#include <span>

#include "detail/avx2.hpp"
#include "detail/linexp_detail.hpp"
#include "varnek/expm1_each.hpp"

namespace varnek {

namespace {

// At least `size` elements; what they hold does not matter. Never shrinks, so
// that the buffers settle at the largest process and are not cleared again.
double* room_for(std::vector<double>& v, std::size_t size) {
    if (v.size() < size) v.resize(size);
    return v.data();
}

// The closed form of every segment times `scale`: its log-slope and the
// energies and exponentials at its ends picked by index. With no two arrays
// overlapping, the compiler turns the loop into vector instructions (AVX2
// ones where the processor has them).
[[gnu::always_inline]] inline void segment_integrals(
    std::size_t m, const int* __restrict cell, const int* __restrict lower, const int* __restrict upper,
    const double* __restrict g, const double* __restrict x, const double* __restrict E,
    const double* __restrict c0, const double* __restrict c1, double scale, double* __restrict r) {
    for (std::size_t p = 0; p < m; ++p) {
        const double gc = g[cell[p]];
        const double g2 = gc * gc;
        r[p] = scale * detail::linexp_from_ends(c0[p], c1[p], g2, g2 * gc, E[lower[p]], E[upper[p]],
                                                x[lower[p]] * gc, x[upper[p]] * gc);
    }
}

}  // namespace

void EndExponentials::prepare(const Grid& grid, const std::vector<double>& g) {
    grid_ = &grid;
    const auto n = static_cast<std::size_t>(grid.cell_count());
    const std::vector<double>& b = grid.boundaries();
    double* x = room_for(x_, 2 * n);
    for (std::size_t j = 0; j < n; ++j) {
        x[j] = b[j];
        x[n + j] = b[j + 1];
    }
    mirrored_.slope = g;
    fill_boundaries(mirrored_);
    own_.ready = false;
}

void EndExponentials::fill_boundaries(Slopes& s) {
    const auto n = static_cast<std::size_t>(grid_->cell_count());
    const std::vector<double>& b = grid_->boundaries();
    const std::vector<double>& c = grid_->centres();
    double* E = room_for(s.expm1, 2 * n);
    for (std::size_t j = 0; j < n; ++j) {
        E[j] = detail::exp_exponent(s.slope[j], b[j], c[j]);
        E[n + j] = detail::exp_exponent(s.slope[j], b[j + 1], c[j]);
    }
    expm1_each({E, 2 * n});
    s.ready = true;
}

void EndExponentials::integrals(const Process& process, std::vector<double>& r, double scale) {
    // The EEDF's own shape inside a cell is the mirrored one with the slope negated.
    Slopes& s = process.cell_shape() == Process::CellShape::own_slope ? own_ : mirrored_;
    if (!s.ready) {
        s.slope.resize(mirrored_.slope.size());
        for (std::size_t j = 0; j < s.slope.size(); ++j) s.slope[j] = -mirrored_.slope[j];
        fill_boundaries(s);
    }
    const GridCache& cache = process.grid_cache();
    const double* g = s.slope.data();
    const double* c = grid_->centres().data();
    const std::size_t own = 2 * static_cast<std::size_t>(grid_->cell_count());
    const std::size_t inner = cache.inner.size();
    double* x = room_for(x_, own + inner);
    double* E = room_for(s.expm1, own + inner);
    for (std::size_t q = 0; q < inner; ++q) {
        const auto j = static_cast<std::size_t>(cache.inner_cell[q]);
        x[own + q] = cache.inner[q];
        E[own + q] = detail::exp_exponent(g[j], cache.inner[q], c[j]);
    }
    expm1_each({E + own, inner});
    const std::size_t segments = cache.size();
    detail::run_vectorised<segment_integrals>(segments, cache.cell.data(), cache.lower.data(), cache.upper.data(), g,
                                              x, E, cache.c0.data(), cache.c1.data(), scale, room_for(r, segments));
}

}  // namespace varnek
