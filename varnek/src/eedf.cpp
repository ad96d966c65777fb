/*
 * Works on electron energy distributions sampled at a grid's cell centres: builds a Maxwellian,
 * takes log-slopes and integrals, and carries samples from one grid to another. The norm
 * integrates f times the square root of energy, and normalized divides by it. mean_energy does no
 * such division, so it gives a mean only for an already normalised distribution.
 */
#include "varnek/eedf.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "support/libm.hpp"
#include "varnek/simpson.hpp"

namespace varnek {

Eedf maxwell(const Grid& grid, double kT) {
    // With this factor the integral of sqrt(e) F from 0 to infinity is 1; the samples are not
    // rescaled for the finite grid.
    const double factor = (2 * std::sqrt(1 / std::numbers::pi)) * support::lib_pow(kT, -1.5);
    Eedf f(grid.centres().size());
    for (std::size_t k = 0; k < f.size(); ++k) f[k] = factor * std::exp(-grid.centres()[k] / kT);
    return f;
}

std::vector<double> log_slopes(const Grid& grid, const Eedf& F0) {
    std::vector<double> g;
    log_slopes(grid, F0, g);
    return g;
}

void log_slopes(const Grid& grid, const Eedf& F0, std::vector<double>& g) {
    const int n = static_cast<int>(F0.size());
    const std::vector<double>& c = grid.centres();
    g.resize(F0.size());
    // The ends repeat their neighbour: one-sided slopes there.
    auto at = [n](int k) { return static_cast<std::size_t>(std::clamp(k, 0, n - 1)); };
    // Interior slopes span both neighbouring centres. A constant factor in F0 cancels in the
    // ratio, so F0 need not be normalised.
    for (int k = 0; k < n; ++k)
        g[static_cast<std::size_t>(k)] = std::log(F0[at(k + 1)] / F0[at(k - 1)]) / (c[at(k + 1)] - c[at(k - 1)]);
}

double norm(const Grid& grid, const std::vector<double>& f) {
    std::vector<double> y(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) y[k] = f[k] * std::sqrt(grid.centres()[k]);
    return simpson(y, grid.centres());
}

Eedf normalized(const Grid& grid, const Eedf& f) {
    const double N = norm(grid, f);
    Eedf out(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) out[k] = f[k] / N;
    return out;
}

double mean_energy(const Grid& grid, const Eedf& F0) {
    const std::vector<double>& b = grid.boundaries();
    double sum = 0.0;
    // F0 is taken as constant in each cell, where e^1.5 integrates to 0.4 e^2.5: a cell from 0 to
    // 1 eV adds 0.4 F0.
    for (std::size_t k = 0; k < F0.size(); ++k)
        sum += (0.4 * F0[k]) * (support::lib_pow(b[k + 1], 2.5) - support::lib_pow(b[k], 2.5));
    return sum;
}

std::vector<double> cell_d32(const Grid& grid) {
    if (grid.d32().size() + 1 == grid.boundaries().size()) return grid.d32();
    // A grid without a mapping (an automatic grid) does not keep them.
    std::vector<double> d32(grid.boundaries().size() - 1);
    for (std::size_t k = 0; k < d32.size(); ++k)
        d32[k] = support::lib_pow(grid.boundaries()[k + 1], 1.5) - support::lib_pow(grid.boundaries()[k], 1.5);
    return d32;
}

bool all_finite(const Eedf& f) {
    return std::all_of(f.begin(), f.end(), [](double v) { return std::isfinite(v); });
}

Eedf carried_over(const Eedf& f, const Grid& from, const Grid& to) { return carried_over(f, from.centres(), to); }

Eedf carried_over(const Eedf& f, const std::vector<double>& c, const Grid& to) {
    const std::size_t n = f.size();
    double largest = 0.0;
    for (const double v : f) largest = std::max(largest, v);
    // Keeps the logarithm finite where a sample is zero or negative, even when all are.
    const double floor = std::max(largest * 1e-300, std::numeric_limits<double>::min());
    std::vector<double> lnf(n);
    for (std::size_t k = 0; k < n; ++k) lnf[k] = std::log(std::max(f[k], floor));
    // Capped at zero so that the extrapolated tail cannot grow with energy.
    const double last_slope = n > 1 ? std::min(0.0, (lnf[n - 1] - lnf[n - 2]) / (c[n - 1] - c[n - 2])) : 0.0;
    Eedf out(to.centres().size());
    // k is not reset between targets: the centres ascend, so one pass over the source serves them
    // all.
    std::size_t k = 0;
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double e = to.centres()[j];
        if (e <= c.front()) {
            out[j] = std::exp(lnf.front());
            continue;
        }
        if (e >= c.back()) {
            out[j] = std::exp(lnf.back() + last_slope * (e - c.back()));
            continue;
        }
        while (k + 1 < n && c[k + 1] < e) ++k;
        const double share = (e - c[k]) / (c[k + 1] - c[k]);
        // Linear in the logarithm: halfway between 1 and 0.01 this gives 0.1.
        out[j] = std::exp(lnf[k] + share * (lnf[k + 1] - lnf[k]));
    }
    return out;
}

}  // namespace varnek
