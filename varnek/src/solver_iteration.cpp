// The steady EEDF: implicit pseudo-time steps of the linearised Boltzmann
// equation (Scharf–Gummel drift-diffusion plus inelastic scattering) until
// two successive EEDFs agree.
#include <cmath>

#include "support/errors.hpp"
#include "support/libm.hpp"
#include "varnek/linear_solve.hpp"
#include "support/log.hpp"
#include "varnek/solver.hpp"

namespace varnek {

// Integrates samples y over unevenly spaced x by composite Simpson. Neighbouring x must differ,
// since the widths h0 and h1 are divisors. The two early returns also keep the unsigned N - 3 and
// N - 4 below from wrapping. With N = 4, last_pair is 0: one parabola covers samples 0 to 2 and
// the even-count branch adds the interval from 2 to 3.
double simpson(const std::vector<double>& y, const std::vector<double>& x) {
    const std::size_t N = y.size();
    if (N < 2) return 0.0;
    if (N == 2) return ((x[1] - x[0]) / 2) * (y[0] + y[1]);
    // Pairs of intervals from the start; with an even count the last interval
    // is closed by Cartwright's parabola through the last three samples.
    const std::size_t last_pair = (N % 2 == 1) ? N - 3 : N - 4;
    double sum = 0.0;
    for (std::size_t k = 0; k <= last_pair; k += 2) {
        const double h0 = x[k + 1] - x[k];
        const double h1 = x[k + 2] - x[k + 1];
        const double hsum = h0 + h1;
        sum += hsum / 6 *
               (y[k] * (2 - h1 / h0) + y[k + 1] * (support::lib_pow(hsum, 2.0) / (h0 * h1)) +
                y[k + 2] * (2 - h0 / h1));
    }
    // With unit spacing alpha, beta and eta are 5/12, 2/3 and 1/12, so constant samples of 1 add
    // 5/12 + 8/12 - 1/12 = 1, the width of the interval.
    if (N % 2 == 0) {
        const double h0 = x[N - 2] - x[N - 3];
        const double h1 = x[N - 1] - x[N - 2];
        const double alpha = (2 * support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * (h1 + h0));
        const double beta = (support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * h0);
        const double eta = support::lib_pow(h1, 3.0) / (6 * h0 * (h0 + h1));
        sum += alpha * y[N - 1] + beta * y[N - 2] - eta * y[N - 3];
    }
    return sum;
}

// Integral of f times the square root of energy over the cell centres. It serves both as the
// normalisation of an EEDF and as the measure of the error between two of them.
double BoltzmannSolver::_norm(const std::vector<double>& f) const {
    std::vector<double> y(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) y[k] = f[k] * std::sqrt(cenergy[k]);
    return simpson(y, cenergy);
}

// Scales f to a _norm of 1, which must not be 0 beforehand.
Eedf BoltzmannSolver::_normalized(const Eedf& f) const {
    const double N = _norm(f);
    Eedf out(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) out[k] = f[k] / N;
    return out;
}

// Row l is the flux out through boundary l + 1 minus the flux in through boundary l, plus G[l] on
// the diagonal. Apart from G each column sums to zero, so drift and diffusion only move electrons
// between cells.
Tridiagonal BoltzmannSolver::_scharf_gummel(const std::vector<double>& sigma_tilde,
                                            const std::vector<double>& G) const {
    // a0[k], a1[k]: the flux through interior boundary k is a0 F_{k-1} + a1 F_k.
    std::vector<double> a0(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> a1(static_cast<std::size_t>(n) + 1, 0.0);
    // Boundaries 0 and n are skipped and keep zero flux, which closes the grid at both ends. It
    // also means sigma_tilde[0], which need not be finite at zero energy, is not read.
    for (int k = 1; k < n; ++k) {
        const double D = DA[k] / sigma_tilde[k] + DB[k];
        const double h = cenergy[k] - cenergy[k - 1];
        // Without this case z would be 0 and both quotients below 0 / 0.
        if (W[k] == 0.0) {
            // No drift: the Scharf–Gummel flux tends to the central diffusion flux.
            a0[k] = D / h;
            a1[k] = -D / h;
            continue;
        }
        // z weighs drift against diffusion across the boundary. For W = D = h = 1, a0 is about
        // 1.582 and a1 about -0.582; they add up to W, so a flat F is carried by drift alone.
        const double z = (W[k] * h) / D;
        a0[k] = W[k] / (1 - std::exp(-z));
        a1[k] = W[k] / (1 - std::exp(z));
    }
    Tridiagonal A;
    A.lower.assign(static_cast<std::size_t>(n), 0.0);
    A.diag.assign(static_cast<std::size_t>(n), 0.0);
    A.upper.assign(static_cast<std::size_t>(n), 0.0);
    if (n == 1) {
        A.diag[0] = G[0];
        return A;
    }
    A.diag[0] = a0[1] + G[0];
    A.upper[0] = a1[1];
    for (int l = 1; l + 1 < n; ++l) {
        A.lower[l] = -a0[l];
        A.diag[l] = a0[l + 1] - a1[l] + G[l];
        A.upper[l] = a1[l + 1];
    }
    A.lower[n - 1] = -a0[n - 1];
    A.diag[n - 1] = -a1[n - 1] + G[n - 1];
    return A;
}

namespace {
// The drift-diffusion operator for the growth frequency nu.
Tridiagonal drift_diffusion(const BoltzmannSolver& s, double nu) {
    std::vector<double> sigma_tilde(s.benergy.size());
    // Here nu still contains the factor GAMMA, because Q's entries do, hence the division.
    for (std::size_t k = 0; k < s.benergy.size(); ++k)
        sigma_tilde[k] = s.sigma_m[k] + (nu / std::sqrt(s.benergy[k])) / GAMMA;
    std::vector<double> G(s.denergy32.size());
    for (std::size_t k = 0; k < G.size(); ++k) G[k] = ((2 * s.denergy32[k]) * nu) / 3;
    return s._scharf_gummel(sigma_tilde, G);
}

double sum_of(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return sum;
}
}  // namespace

// Gives A and Q separately, both taken at F and without a time step. A process with in_factor 1
// cancels out of nu, because what it puts into one cell it takes from another.
std::pair<Tridiagonal, Triplets> BoltzmannSolver::_linsystem(const Eedf& F) const {
    Triplets Q = _PQ(F);
    const double nu = sum_of(Q.times(F));
    return {drift_diffusion(*this, nu), std::move(Q)};
}

// Solves (I + delta A - delta Q) f1 = f0 with A and Q frozen at f0, then normalises f1. Although
// const, it rewrites ws_ and pattern_, so calls on the same solver must not overlap.
Eedf BoltzmannSolver::iterate(const Eedf& f0, double delta) const {
    // Has to come first: it refreshes pattern_ if the reactions or the grid changed and leaves Q
    // in ws_.matrix.
    assemble_Q(f0);
    RowSpanMatrix& M = ws_.matrix;
    const std::vector<int>& begin = pattern_.row_begin;
    const std::vector<int>& end = pattern_.row_end;

    // Growth frequency: the sum of Q F, with Q's entries already summed.
    ws_.qf.assign(static_cast<std::size_t>(n), 0.0);
    // Must finish before M is overwritten below, as it needs the plain entries of Q.
    for (int l = 0; l < n; ++l) {
        double sum = 0.0;
        for (int c = begin[l]; c < end[l]; ++c) sum += M.at(l, c) * f0[c];
        ws_.qf[l] = sum;
    }
    const double nu = sum_of(ws_.qf);
    const Tridiagonal A = drift_diffusion(*this, nu);

    // M = I + delta A - delta Q, formed in place of Q; off the three
    // diagonals of A only -delta Q remains.
    for (int l = 0; l < n; ++l) {
        // The three entries are saved because the loop over the row scales them too. With delta =
        // 10, A.diag = 0.5 and q_diag = -0.2 the diagonal becomes 1 + 5 + 2 = 8.
        const double q_lower = l > 0 ? M.at(l, l - 1) : 0.0;
        const double q_diag = M.at(l, l);
        const double q_upper = l + 1 < n ? M.at(l, l + 1) : 0.0;
        for (int c = begin[l]; c < end[l]; ++c) M.at(l, c) = 0 - delta * M.at(l, c);
        if (l > 0) M.at(l, l - 1) = delta * A.lower[l] - delta * q_lower;
        M.at(l, l) = (1 + delta * A.diag[l]) - delta * q_diag;
        if (l + 1 < n) M.at(l, l + 1) = delta * A.upper[l] - delta * q_upper;
    }
    // Goes in as the right-hand side and comes back as the solution.
    std::vector<double> f1 = f0;
    // The flag holds while no entry lies below the first subdiagonal; a process that lands
    // electrons more than one cell higher clears it and needs the general solver.
    if (pattern_.hessenberg)
        solve_hessenberg(M, f1);
    else
        solve_sparse_lu(M, f1);
    return _normalized(f1);
}

// Assumes the logarithm of the error reduction grows in proportion to delta. If the error fell by
// 10 and m is 100, the step doubles. Needs 0 < err1 < err0, and m > 1 for a positive step.
double adapted_delta(double delta, double m, double err0, double err1) {
    return (delta * std::log(m)) / (std::log(err0) - std::log(err1));
}

// Repeats iterate until the _norm of the change drops below rtol, and throws ConvergenceError
// after maxn steps without that.
ConvergeResult BoltzmannSolver::converge_full(const Eedf& f0_start, int maxn, double rtol,
                                              double delta0, double m) const {
    double err0 = 0.0;
    double err1 = 0.0;
    double delta = delta0;
    Eedf f0 = f0_start;
    std::vector<double> difference(f0.size());
    for (int i = 0; i < maxn; ++i) {
        // Aim at a reduction of the error by the factor m per step.
        if (0 < err1 && err1 < err0) delta = adapted_delta(delta, m, err0, err1);
        Eedf f1 = iterate(f0, delta);
        err0 = err1;
        for (std::size_t k = 0; k < f0.size(); ++k) difference[k] = std::abs(f0[k] - f1[k]);
        err1 = _norm(difference);
        support::log::debug("After iteration %3d, err = %g (target: %g)", i + 1, err1, rtol);
        if (err1 < rtol) {
            support::log::info("Convergence achieved after %d iterations. err = %g", i + 1, err1);
            return {std::move(f1), i + 1, err1};
        }
        f0 = std::move(f1);
    }
    support::log::error("Convergence failed");
    throw ConvergenceError(maxn, err1);
}

Eedf BoltzmannSolver::converge(const Eedf& f0, int maxn, double rtol, double delta0, double m) const {
    return converge_full(f0, maxn, rtol, delta0, m).f;
}

}  // namespace varnek
