#include "varnek/end_exponentials.hpp"

#include <cmath>

#include "detail/linexp_detail.hpp"

namespace varnek {

void EndExponentials::prepare(const Grid& grid, const std::vector<double>& g) {
    grid_ = &grid;
    g_ = &g;
    const auto n = static_cast<std::size_t>(grid.n);
    const std::vector<double>& b = grid.b;
    const std::vector<double>& c = grid.c;
    energy_.resize(2 * n);
    expm1_.resize(2 * n);
    for (std::size_t j = 0; j < n; ++j) {
        energy_[j] = b[j];
        energy_[n + j] = b[j + 1];
        expm1_[j] = detail::exp_factor(g[j], b[j], c[j]);
        expm1_[n + j] = detail::exp_factor(g[j], b[j + 1], c[j]);
    }
}

void EndExponentials::integrals(const GridCache& cache, std::vector<double>& r) {
    const std::vector<double>& g = *g_;
    const std::vector<double>& c = grid_->c;
    const std::size_t own = 2 * static_cast<std::size_t>(grid_->n);
    const std::size_t inner = cache.inner.size();
    energy_.resize(own + inner);
    expm1_.resize(own + inner);
    for (std::size_t q = 0; q < inner; ++q) {
        const auto j = static_cast<std::size_t>(cache.inner_cell[q]);
        energy_[own + q] = cache.inner[q];
        expm1_[own + q] = detail::exp_factor(g[j], cache.inner[q], c[j]);
    }

    const std::size_t segments = cache.size();
    r.resize(segments);
    const double* energy = energy_.data();
    const double* E = expm1_.data();
    const double* slope = g.data();
    const int* cell = cache.cell.data();
    const int* lower = cache.lower.data();
    const int* upper = cache.upper.data();
    const double* c0 = cache.c0.data();
    const double* c1 = cache.c1.data();
    double* out = r.data();
    for (std::size_t p = 0; p < segments; ++p) {
        const double gc = slope[cell[p]];
        const double a = energy[lower[p]];
        const double b = energy[upper[p]];
        const double g2 = gc * gc;
        out[p] = detail::linexp_from_ends(c0[p], c1[p], g2, g2 * gc, E[lower[p]], E[upper[p]], a * gc, b * gc);
    }
}

}  // namespace varnek
