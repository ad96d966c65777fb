// The steady EEDF of one operating point: implicit pseudo-time steps of the
// linearised Boltzmann equation (Scharf–Gummel drift-diffusion plus inelastic
// scattering) until two successive EEDFs agree, and the transport
// coefficients that follow from it.
#include "varnek/eedf_problem.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "detail/drift_diffusion_detail.hpp"
#include "support/errors.hpp"
#include "support/log.hpp"
#include "varnek/constants.hpp"
#include "varnek/convergence_error.hpp"
#include "varnek/grid_samples.hpp"
#include "varnek/simpson.hpp"
#include "varnek/step_system.hpp"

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

// What row_products does to the entries it reads: nothing.
struct KeepEntries {};

// out[l] = sum over c in [begin[l], end[l]) of M(l, c) f[c], c ascending, and
// in the same pass M(l, c) becomes what scale(M(l, c)) gives, unless Scale is
// KeepEntries. Each row is summed in its own order, four rows at a time, so
// that their additions overlap instead of each waiting for the one before.
template <class Scale>
void row_products(RowSpanMatrix& M, const std::vector<int>& begin, const std::vector<int>& end,
                  const std::vector<double>& f, std::vector<double>& out, const Scale& scale) {
    const int n = M.size();
    constexpr int ROWS = 4;
    const auto take = [&](double* row, int c, double& sum) {
        const double q = row[c];
        sum += q * f[c];
        if constexpr (!std::is_same_v<Scale, KeepEntries>) row[c] = scale(q);
    };
    int l = 0;
    for (; l + ROWS <= n; l += ROWS) {
        double* row[ROWS];
        double sum[ROWS];
        int lo = begin[l], hi = end[l];
        for (int k = 0; k < ROWS; ++k) {
            row[k] = M.row(l + k);
            sum[k] = 0.0;
            lo = std::max(lo, begin[l + k]);
            hi = std::min(hi, end[l + k]);
        }
        hi = std::max(hi, lo);
        for (int k = 0; k < ROWS; ++k)
            for (int c = begin[l + k]; c < std::min(lo, end[l + k]); ++c) take(row[k], c, sum[k]);
        for (int c = lo; c < hi; ++c) {
            take(row[0], c, sum[0]);
            take(row[1], c, sum[1]);
            take(row[2], c, sum[2]);
            take(row[3], c, sum[3]);
        }
        for (int k = 0; k < ROWS; ++k) {
            for (int c = std::max(hi, begin[l + k]); c < end[l + k]; ++c) take(row[k], c, sum[k]);
            out[l + k] = sum[k];
        }
    }
    for (; l < n; ++l) {
        double sum = 0.0;
        for (int c = begin[l]; c < end[l]; ++c) take(M.row(l), c, sum);
        out[l] = sum;
    }
}

void check_grid_caches(const std::vector<Reaction>& reactions, const Grid& grid) {
    for (const Reaction& r : reactions)
        if (r.process->cached_grid.get() != &grid)
            throw support::Failure("The grid cache of process " + r.process->display() +
                                   " is not built for this grid");
}

}  // namespace

EedfProblem::EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, double kT, double EN,
                         std::shared_ptr<const StepPattern> pattern, GrowthForm growth)
    : EedfProblem(grid, reactions, boundary_coefficients(*grid, reactions, kT, EN), std::move(pattern), growth) {}

EedfProblem::EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, BoundaryCoefficients coefficients,
                         std::shared_ptr<const StepPattern> pattern, GrowthForm growth)
    : grid_(std::move(grid)),
      reactions_(std::move(reactions)),
      coefficients_(std::move(coefficients)),
      d32_(cell_d32(*grid_)),
      centre_rule_(grid_->c),
      pattern_(std::move(pattern)),
      growth_(growth) {
    check_grid_caches(reactions_.inelastic, *grid_);
    check_grid_caches(reactions_.growth, *grid_);
    sqrt_b_.resize(grid_->b.size());
    for (std::size_t k = 0; k < sqrt_b_.size(); ++k) sqrt_b_[k] = std::sqrt(grid_->b[k]);
    sqrt_c_.resize(grid_->c.size());
    for (std::size_t k = 0; k < sqrt_c_.size(); ++k) sqrt_c_[k] = std::sqrt(grid_->c[k]);
    if (!pattern_) pattern_ = std::make_shared<const StepPattern>(step_pattern(grid_->n, reactions_.inelastic));
}

void Workspace::prepare(const EedfProblem& problem) {
    const auto n = static_cast<std::size_t>(problem.grid_->n);
    const StepPattern& pattern = *problem.pattern_;
    matrix.shape(pattern.row_begin, pattern.room);
    for (auto* v : {&g, &qf, &f0, &f1, &y, &G, &q_lower, &q_diag, &q_upper}) v->resize(n);
    sigma_tilde.resize(n + 1);
}

double EedfProblem::norm(const std::vector<double>& f, std::vector<double>& y) const {
    for (std::size_t k = 0; k < f.size(); ++k) y[k] = f[k] * sqrt_c_[k];
    return centre_rule_(y);
}

void EedfProblem::assemble_Q(const Eedf& F0, Workspace& ws) const {
    if (reactions_.inelastic.empty()) no_inelastic_process();
    log_slopes(*grid_, F0, ws.g);
    ws.ends.prepare(*grid_, ws.g);
    RowSpanMatrix& M = ws.matrix.zeroed();
    std::vector<double>& r = ws.r;
    // Per reaction the scattering-in entries, then the scattering-out ones,
    // each added to its matrix entry in that order (see collision_triplets).
    for (const Reaction& reaction : reactions_.inelastic) {
        const Process& process = *reaction.process;
        const GridCache& cache = process.grid_cache;
        ws.ends.integrals(process, r, reaction.density * GAMMA);
        const double in_factor = process.in_factor.value_or(0);
        const std::size_t segments = cache.size();
        // The arrays' addresses read once: through the vectors the compiler
        // reloads them after every store into the matrix, as if the store
        // could have moved them.
        const int* const cell = cache.cell.data();
        const int* const land = cache.land.data();
        const double* const scattered = r.data();
        if (cache.lands_in_own_cell) {
            for (std::size_t p = 0; p < segments; ++p) M.at(land[p], cell[p]) += in_factor * scattered[p];
        }
        // Neighbouring segments often share their cell: its diagonal entry is
        // kept in a register while they are added to it, one after the other.
        // When no electron lands in the cell it left, no entry takes both a
        // scattering-in and a scattering-out value, and each segment's two
        // entries are taken together, each entry still in segment order.
        for (std::size_t p = 0; p < segments;) {
            const int j = cell[p];
            double& entry = M.at(j, j);
            double sum = entry;
            if (cache.lands_in_own_cell) {
                for (; p < segments && cell[p] == j; ++p) sum += -scattered[p];
            } else {
                for (; p < segments && cell[p] == j; ++p) {
                    const double out = scattered[p];
                    M.at(land[p], j) += in_factor * out;
                    sum += -out;
                }
            }
            entry = sum;
        }
    }
}

void EedfProblem::step(double delta, Workspace& ws) const {
    const std::vector<double>& f0 = ws.f0;
    assemble_Q(f0, ws);
    RowSpanMatrix& M = ws.matrix.in_use();
    ws.f1 = f0;
    const StepPattern& pattern = *pattern_;
    if (pattern.hessenberg) {
        // Q F summed for the growth frequency; the rows of
        // I + delta A - delta Q are made from Q as the elimination reaches them.
        row_products(M, pattern.row_begin, pattern.row_end, f0, ws.qf, KeepEntries{});
        const double nu = sum_of(ws.qf);
        drift_diffusion(nu, ws);
        if (decay_explicit(nu)) decay_on_right(f0, delta, ws);
        solve_step_system(M, pattern.row_end, ws.A, delta, ws.f1);
        ws.matrix.give_back_zeroed();  // the elimination leaves it so
    } else {
        // Superelastic collisions scatter electrons up, below the subdiagonal
        // of the step matrix, where the elimination of an upper Hessenberg
        // matrix cannot take them: those gains are taken from the previous
        // EEDF onto the right-hand side. The steady state is the same; the
        // steps keep the cost of the Hessenberg elimination.
        row_products(M, pattern.row_begin, pattern.row_end, f0, ws.qf, KeepEntries{});
        const double nu = sum_of(ws.qf);
        drift_diffusion(nu, ws);
        if (decay_explicit(nu)) decay_on_right(f0, delta, ws);
        const int n = grid_->n;
        for (int l = 0; l < n; ++l) {
            double* row = M.row(l);
            double gain = 0.0;
            for (int c = pattern.row_begin[l]; c < l - 1; ++c) {
                gain += row[c] * f0[c];
                row[c] = 0.0;
            }
            ws.f1[l] += delta * gain;
        }
        solve_step_system(M, pattern.row_end, ws.A, delta, ws.f1);
        ws.matrix.give_back_zeroed();  // the elimination leaves it so
    }
    const double N = norm(ws.f1, ws.y);
    for (double& v : ws.f1) v = v / N;
}

void EedfProblem::decay_on_right(const std::vector<double>& f0, double delta, Workspace& ws) const {
    // G, negative, was left out of A by drift_diffusion; -delta G f0 >= 0.
    for (std::size_t k = 0; k < d32_.size(); ++k) ws.f1[k] -= delta * (ws.G[k] * f0[k]);
}

void EedfProblem::drift_diffusion(double nu, Workspace& ws) const {
    if (growth_.momentum_floor > 0) {
        for (std::size_t k = 0; k < sqrt_b_.size(); ++k)
            ws.sigma_tilde[k] = sigma_tilde(coefficients_.sigma_m[k], (nu / sqrt_b_[k]) / GAMMA);
    } else {
        for (std::size_t k = 0; k < sqrt_b_.size(); ++k)
            ws.sigma_tilde[k] = coefficients_.sigma_m[k] + (nu / sqrt_b_[k]) / GAMMA;
    }
    for (std::size_t k = 0; k < d32_.size(); ++k) ws.G[k] = ((2 * d32_[k]) * nu) / 3;
    if (decay_explicit(nu)) {
        // The decay term goes to the right-hand side (decay_on_right): A without it.
        ws.zero_G.assign(d32_.size(), 0.0);
        detail::scharf_gummel_into(grid_->c, coefficients_.W, coefficients_.DA, coefficients_.DB, ws.sigma_tilde,
                                   ws.zero_G, ws.a0, ws.a1, ws.A);
        return;
    }
    detail::scharf_gummel_into(grid_->c, coefficients_.W, coefficients_.DA, coefficients_.DB, ws.sigma_tilde,
                               ws.G, ws.a0, ws.a1, ws.A);
}

Eedf EedfProblem::iterate(const Eedf& f0, double delta, Workspace& ws) const {
    ws.prepare(*this);
    ws.f0 = f0;
    step(delta, ws);
    return ws.f1;
}

bool far_from_fixed_point(double err0, double err1, double rtol) {
    // With a contraction by rho per step, the steps still to come add up to
    // err1 rho / (1 - rho); rho is the last reduction.
    if (!(err0 > 0)) return false;
    const double rho = err1 / err0;
    return !(rho < 1) || err1 * rho / (1 - rho) >= rtol;
}

double adapted_delta(double delta, double m, double err0, double err1) {
    return (delta * std::log(m)) / (std::log(err0) - std::log(err1));
}

ConvergeResult EedfProblem::converge(const Eedf& f0_start, const ConvergeSettings& settings, Workspace& ws) const {
    ws.prepare(*this);
    double err0 = 0.0;
    double err1 = 0.0;
    double delta = settings.delta0;
    ws.f0 = f0_start;
    std::vector<double>& difference = ws.qf;  // free between steps
    AndersonMixing mixing(settings.mixing_depth);
    for (int i = 0; i < settings.maxn; ++i) {
        // Aim at a reduction of the error by the factor m per step.
        if (0 < err1 && err1 < err0) delta = std::min(adapted_delta(delta, settings.m, err0, err1), settings.delta_max);
        step(delta, ws);
        err0 = err1;
        for (std::size_t k = 0; k < ws.f0.size(); ++k) difference[k] = std::abs(ws.f0[k] - ws.f1[k]);
        err1 = norm(difference, ws.y);
        support::log::debug("After iteration %3d, err = %g (target: %g)", i + 1, err1, settings.rtol);
        if (settings.give_up_on_nan && std::isnan(err1)) break;
        if (err1 < settings.rtol && !(settings.rate_aware && far_from_fixed_point(err0, err1, settings.rtol))) {
            support::log::info("Convergence achieved after %d iterations. err = %g", i + 1, err1);
            return {ws.f1, i + 1, err1};
        }
        if (settings.mixing_depth > 0) {
            mixing.next(ws.f0, ws.f1);  // ws.f0 becomes the mixed next start
            continue;
        }
        std::swap(ws.f0, ws.f1);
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
        sigma_tilde[k] = this->sigma_tilde(coefficients_.sigma_m[k], (nu / std::sqrt(benergy[k])) / GAMMA);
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

double EedfProblem::growth_over_gamma(const Eedf& F0, Workspace& ws) const {
    if (reactions_.growth.empty()) return 0.0;
    // Where the EEDF is finite, a position without an entry adds a zero to
    // its row's sum, which changes nothing: the triplets are summed in the
    // step matrix's storage instead of being sorted.
    if (!all_finite(F0)) return growth_over_gamma(F0);
    ws.prepare(*this);
    RowSpanMatrix& M = ws.matrix.zeroed();
    log_slopes(*grid_, F0, ws.g);
    ws.ends.prepare(*grid_, ws.g);
    std::vector<double>& r = ws.r;
    for (const Reaction& reaction : reactions_.growth) {  // as collision_triplets orders them
        const Process& process = *reaction.process;
        const GridCache& cache = process.grid_cache;
        ws.ends.integrals(process, r, reaction.density * GAMMA);
        const double in_factor = process.in_factor.value_or(0);
        const std::size_t segments = cache.size();
        for (std::size_t p = 0; p < segments; ++p) M.at(cache.land[p], cache.cell[p]) += in_factor * r[p];
        for (std::size_t p = 0; p < segments; ++p) M.at(cache.cell[p], cache.cell[p]) += -r[p];
    }
    row_products(M, pattern_->row_begin, pattern_->row_end, F0, ws.qf, [](double) { return 0.0; });
    ws.matrix.give_back_zeroed();  // every entry of Q was in a row span and is now 0
    return sum_of(ws.qf) / GAMMA;
}

double EedfProblem::mobility(const Eedf& F0, double nu) const {
    const std::vector<double>& benergy = grid_->b;
    const std::vector<double>& cenergy = grid_->c;
    const std::vector<double>& sigma_m = coefficients_.sigma_m;
    const std::size_t nb = benergy.size();
    std::vector<double> y(nb, 0.0);
    for (std::size_t k = 1; k + 1 < nb; ++k) {
        const double DF0 = (F0[k] - F0[k - 1]) / (cenergy[k] - cenergy[k - 1]);
        y[k] = (DF0 * benergy[k]) / sigma_tilde(sigma_m[k], nu / std::sqrt(benergy[k]));
    }
    // The slope is taken as 0 at both ends; y_0 stays 0 even where sigma_tilde is not finite.
    // At the top the quotient is still formed, not set to 0: where sigma_tilde
    // is 0 the method's 0/0 makes the mobility NaN, which the checks then catch.
    y[nb - 1] = (0.0 * benergy[nb - 1]) / sigma_tilde(sigma_m[nb - 1], nu / std::sqrt(benergy[nb - 1]));
    return (-(GAMMA / 3)) * simpson(y, benergy);
}

double EedfProblem::diffusion(const Eedf& F0, double nu) const {
    const std::vector<double>& cenergy = grid_->c;
    const std::size_t n = cenergy.size();
    // The momentum-transfer cross-section at the centres.
    std::vector<double> sigma_c(n, 0.0), scratch;
    for (const Reaction& r : reactions_.momentum) {
        const std::span<const double> sigma = sigma_at_centres(*r.process, *grid_, scratch);
        for (std::size_t k = 0; k < n; ++k) sigma_c[k] += r.density * sigma[k];
    }
    std::vector<double> y(n);
    for (std::size_t k = 0; k < n; ++k) {
        y[k] = (F0[k] * cenergy[k]) / sigma_tilde(sigma_c[k], nu / std::sqrt(cenergy[k]));
    }
    return (GAMMA / 3) * centre_rule_(y);
}

}  // namespace varnek
