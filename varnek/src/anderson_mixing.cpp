/*
 * Speeds up a fixed-point iteration by combining the newest result g with differences kept from
 * earlier calls. Each call turns x and g into a residual, extends the history, solves a small
 * least-squares problem for the weights and overwrites x with the mixed iterate. The history
 * persists between calls, so successive calls must belong to the same iteration.
 */
#include "varnek/anderson_mixing.hpp"

#include <cmath>
#include <cstddef>

namespace varnek {

namespace {

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
    return sum;
}

// Solves the small symmetric system A c = r (Gaussian elimination with
// partial pivoting); false when it is singular.
bool solve_small(std::vector<std::vector<double>> A, std::vector<double>& r) {
    const std::size_t m = r.size();
    for (std::size_t k = 0; k < m; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < m; ++i)
            if (std::abs(A[i][k]) > std::abs(A[pivot][k])) pivot = i;
        // Written as a negation so that a NaN pivot is also reported as singular.
        if (!(std::abs(A[pivot][k]) > 0)) return false;
        std::swap(A[k], A[pivot]);
        std::swap(r[k], r[pivot]);
        for (std::size_t i = k + 1; i < m; ++i) {
            const double factor = A[i][k] / A[k][k];
            for (std::size_t j = k; j < m; ++j) A[i][j] -= factor * A[k][j];
            r[i] -= factor * r[k];
        }
    }
    for (std::size_t k = m; k-- > 0;) {
        for (std::size_t j = k + 1; j < m; ++j) r[k] -= A[k][j] * r[j];
        r[k] /= A[k][k];
    }
    return true;
}

}  // namespace

void AndersonMixing::next(std::vector<double>& x, const std::vector<double>& g) {
    const std::size_t n = x.size();
    std::vector<double> f(n);
    for (std::size_t k = 0; k < n; ++k) f[k] = g[k] - x[k];
    if (!last_x_.empty()) {
        std::vector<double> df(n), dg(n);
        for (std::size_t k = 0; k < n; ++k) {
            // The bracket is the previous call's residual, rebuilt from the stored x and g.
            df[k] = f[k] - (last_g_[k] - last_x_[k]);
            dg[k] = g[k] - last_g_[k];
        }
        dF_.push_back(std::move(df));
        dG_.push_back(std::move(dg));
        if (dF_.size() > static_cast<std::size_t>(depth_)) {
            dF_.erase(dF_.begin());
            dG_.erase(dG_.begin());
        }
    }
    // Stored before x is overwritten below, since the next difference needs the x that g came
    // from.
    last_x_ = x;
    last_g_ = g;
    // gamma minimises |f - dF gamma|: the normal equations, slightly damped.
    const std::size_t m = dF_.size();
    std::vector<double> gamma(m);
    std::vector<std::vector<double>> normal(m, std::vector<double>(m));
    double trace = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j <= i; ++j) normal[i][j] = normal[j][i] = dot(dF_[i], dF_[j]);
        trace += normal[i][i];
        gamma[i] = dot(dF_[i], f);
    }
    // The damping scales with the trace, so a trace of 2 adds 2e-12; if every difference is zero
    // it adds nothing and the solve reports singular.
    for (std::size_t i = 0; i < m; ++i) normal[i][i] += 1e-12 * trace;
    if (m == 0 || !solve_small(normal, gamma)) {
        x = g;
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        double mixed = g[k];
        for (std::size_t i = 0; i < m; ++i) mixed -= gamma[i] * dG_[i][k];
        // An entry that is not positive and finite falls back to g: with g = 2, gamma = 3 and dG =
        // 1 the mix is -1, so 2 is kept.
        x[k] = mixed > 0 && std::isfinite(mixed) ? mixed : g[k];
    }
}

}  // namespace varnek
