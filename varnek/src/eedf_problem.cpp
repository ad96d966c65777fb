// The steady EEDF of one operating point: implicit pseudo-time steps of the
// linearised Boltzmann equation (Scharf–Gummel drift-diffusion plus inelastic
// scattering) until two successive EEDFs agree, and the transport
// coefficients that follow from it.
#include "varnek/eedf_problem.hpp"

#include <algorithm>
#include <cmath>

#include "detail/collision_triples.hpp"
#include "detail/drift_diffusion_detail.hpp"
#include "support/errors.hpp"
#include "support/log.hpp"
#include "varnek/constants.hpp"
#include "varnek/convergence_error.hpp"
#include "varnek/simpson.hpp"

namespace varnek {

namespace {

[[noreturn]] void no_inelastic_process() {
    throw support::Failure("No inelastic process to assemble the collision operator from");
}

double sum_of(const std::vector<double>& v) {
    double sum = 0.0;
    for (const double x : v) sum += x;
    return sum;
}

void check_grid_caches(const std::vector<Reaction>& reactions, const Grid& grid) {
    for (const Reaction& r : reactions)
        if (r.process->cached_grid.get() != &grid)
            throw support::Failure("The grid cache of process " + r.process->display() +
                                   " is not built for this grid");
}

}  // namespace

EedfProblem::EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, double kT, double EN)
    : EedfProblem(grid, reactions, boundary_coefficients(*grid, reactions, kT, EN)) {}

EedfProblem::EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, BoundaryCoefficients coefficients)
    : grid_(std::move(grid)),
      reactions_(std::move(reactions)),
      coefficients_(std::move(coefficients)),
      d32_(cell_d32(*grid_)) {
    check_grid_caches(reactions_.inelastic, *grid_);
    check_grid_caches(reactions_.growth, *grid_);
    find_pattern();
}

void EedfProblem::find_pattern() {
    const int n = grid_->n;
    const auto N = static_cast<std::size_t>(n);
    row_begin_.resize(N);
    row_end_.resize(N);
    for (int l = 0; l < n; ++l) {  // the three diagonals of the drift-diffusion operator
        row_begin_[l] = std::max(l - 1, 0);
        row_end_[l] = std::min(l + 2, n);
    }
    hessenberg_ = true;
    for (const Reaction& reaction : reactions_.inelastic) {
        const Process& process = *reaction.process;
        for (std::size_t p = 0; p < process.j.size(); ++p)
            for (const int row : {process.i[p], process.j[p]}) {
                const int col = process.j[p];
                row_begin_[row] = std::min(row_begin_[row], col);
                row_end_[row] = std::max(row_end_[row], col + 1);
                hessenberg_ = hessenberg_ && row <= col + 1;
            }
    }
    // Elimination with row exchanges widens each row to the end of the rows
    // above it and of the row below it.
    room_ = row_end_;
    if (hessenberg_) {
        int widest = 0;
        for (int l = 0; l < n; ++l) {
            widest = std::max({widest, row_end_[l], l + 1 < n ? row_end_[l + 1] : 0});
            room_[l] = widest;
        }
    }
}

Workspace::Workspace(const EedfProblem& problem) : matrix(problem.row_begin_, problem.room_) {}

void EedfProblem::assemble_Q(const Eedf& F0, Workspace& ws) const {
    if (reactions_.inelastic.empty()) no_inelastic_process();
    ws.g = log_slopes(*grid_, F0);
    ws.matrix.clear();  // what the previous step left
    RowSpanMatrix& m = ws.matrix;
    detail::for_each_triple(reactions_.inelastic, ws.g, grid_->c, ws.r,
                            [&m](int row, int col, double value) { m.at(row, col) += value; });
}

Eedf EedfProblem::iterate(const Eedf& f0, double delta, Workspace& ws) const {
    const int n = grid_->n;
    const std::vector<double>& benergy = grid_->b;
    assemble_Q(f0, ws);
    RowSpanMatrix& M = ws.matrix;

    // Growth frequency: the sum of Q F, with Q's entries already summed.
    ws.qf.assign(static_cast<std::size_t>(n), 0.0);
    for (int l = 0; l < n; ++l) {
        double sum = 0.0;
        for (int c = row_begin_[l]; c < row_end_[l]; ++c) sum += M.at(l, c) * f0[c];
        ws.qf[l] = sum;
    }
    const double nu = sum_of(ws.qf);

    // The drift-diffusion operator with the growth term.
    ws.sigma_tilde.resize(benergy.size());
    for (std::size_t k = 0; k < benergy.size(); ++k)
        ws.sigma_tilde[k] = coefficients_.sigma_m[k] + (nu / std::sqrt(benergy[k])) / GAMMA;
    ws.G.resize(d32_.size());
    for (std::size_t k = 0; k < d32_.size(); ++k) ws.G[k] = ((2 * d32_[k]) * nu) / 3;
    detail::scharf_gummel_into(grid_->c, coefficients_.W, coefficients_.DA, coefficients_.DB, ws.sigma_tilde,
                               ws.G, ws.a0, ws.a1, ws.A);
    const Tridiagonal& A = ws.A;

    // M = I + delta A - delta Q, formed in place of Q; off the three
    // diagonals of A only -delta Q remains.
    for (int l = 0; l < n; ++l) {
        const double q_lower = l > 0 ? M.at(l, l - 1) : 0.0;
        const double q_diag = M.at(l, l);
        const double q_upper = l + 1 < n ? M.at(l, l + 1) : 0.0;
        for (int c = row_begin_[l]; c < row_end_[l]; ++c) M.at(l, c) = 0 - delta * M.at(l, c);
        if (l > 0) M.at(l, l - 1) = delta * A.lower[l] - delta * q_lower;
        M.at(l, l) = (1 + delta * A.diag[l]) - delta * q_diag;
        if (l + 1 < n) M.at(l, l + 1) = delta * A.upper[l] - delta * q_upper;
    }
    Eedf f1 = f0;
    if (hessenberg_)
        solve_hessenberg(M, f1);
    else
        solve_sparse_lu(M, f1);
    return normalized(*grid_, f1);
}

double adapted_delta(double delta, double m, double err0, double err1) {
    return (delta * std::log(m)) / (std::log(err0) - std::log(err1));
}

ConvergeResult EedfProblem::converge(const Eedf& f0_start, const ConvergeSettings& settings, Workspace& ws) const {
    double err0 = 0.0;
    double err1 = 0.0;
    double delta = settings.delta0;
    Eedf f0 = f0_start;
    ws.difference.resize(f0.size());
    for (int i = 0; i < settings.maxn; ++i) {
        // Aim at a reduction of the error by the factor m per step.
        if (0 < err1 && err1 < err0) delta = adapted_delta(delta, settings.m, err0, err1);
        Eedf f1 = iterate(f0, delta, ws);
        err0 = err1;
        for (std::size_t k = 0; k < f0.size(); ++k) ws.difference[k] = std::abs(f0[k] - f1[k]);
        err1 = norm(*grid_, ws.difference);
        support::log::debug("After iteration %3d, err = %g (target: %g)", i + 1, err1, settings.rtol);
        if (err1 < settings.rtol) {
            support::log::info("Convergence achieved after %d iterations. err = %g", i + 1, err1);
            return {std::move(f1), i + 1, err1};
        }
        f0 = std::move(f1);
    }
    support::log::error("Convergence failed");
    throw ConvergenceError(settings.maxn, err1);
}

std::pair<Tridiagonal, Triplets> EedfProblem::linsystem(const Eedf& F) const {
    Triplets Q = collision_triplets(*grid_, log_slopes(*grid_, F), reactions_.inelastic);
    const double nu = sum_of(Q.times(F));
    const std::vector<double>& benergy = grid_->b;
    std::vector<double> sigma_tilde(benergy.size());
    for (std::size_t k = 0; k < benergy.size(); ++k)
        sigma_tilde[k] = coefficients_.sigma_m[k] + (nu / std::sqrt(benergy[k])) / GAMMA;
    std::vector<double> G(d32_.size());
    for (std::size_t k = 0; k < G.size(); ++k) G[k] = ((2 * d32_[k]) * nu) / 3;
    Tridiagonal A = scharf_gummel(*grid_, coefficients_.W, coefficients_.DA, coefficients_.DB, sigma_tilde, G);
    return {std::move(A), std::move(Q)};
}

double EedfProblem::growth_over_gamma(const Eedf& F0) const {
    // Without ionisation or attachment no electron is created or lost.
    if (reactions_.growth.empty()) return 0.0;
    const Triplets Q = collision_triplets(*grid_, log_slopes(*grid_, F0), reactions_.growth);
    return sum_of(Q.times(F0)) / GAMMA;
}

double EedfProblem::mobility(const Eedf& F0, double nu) const {
    const std::vector<double>& benergy = grid_->b;
    const std::vector<double>& cenergy = grid_->c;
    const std::vector<double>& sigma_m = coefficients_.sigma_m;
    const std::size_t nb = benergy.size();
    std::vector<double> y(nb, 0.0);
    for (std::size_t k = 1; k + 1 < nb; ++k) {
        const double DF0 = (F0[k] - F0[k - 1]) / (cenergy[k] - cenergy[k - 1]);
        const double sigma_tilde = sigma_m[k] + nu / std::sqrt(benergy[k]);
        y[k] = (DF0 * benergy[k]) / sigma_tilde;
    }
    // The slope is taken as 0 at both ends; y_0 stays 0 even where sigma_tilde is not finite.
    y[nb - 1] = (0.0 * benergy[nb - 1]) / (sigma_m[nb - 1] + nu / std::sqrt(benergy[nb - 1]));
    return (-(GAMMA / 3)) * simpson(y, benergy);
}

double EedfProblem::diffusion(const Eedf& F0, double nu) const {
    const std::vector<double>& cenergy = grid_->c;
    const std::size_t n = cenergy.size();
    // The momentum-transfer cross-section at the centres: every elastic, then every inelastic process.
    std::vector<double> sigma_c(n, 0.0);
    for (const auto* list : {&reactions_.elastic, &reactions_.inelastic})
        for (const Reaction& r : *list)
            for (std::size_t k = 0; k < n; ++k) sigma_c[k] += r.density * r.process->interp(cenergy[k]);
    std::vector<double> y(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double sigma_tilde = sigma_c[k] + nu / std::sqrt(cenergy[k]);
        y[k] = (F0[k] * cenergy[k]) / sigma_tilde;
    }
    return (GAMMA / 3) * simpson(y, cenergy);
}

}  // namespace varnek
