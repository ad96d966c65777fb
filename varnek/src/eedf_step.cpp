// One implicit pseudo-time step of the linearised Boltzmann equation: the
// inelastic scattering matrix Q and the Scharf–Gummel drift-diffusion operator
// A at the EEDF of the step's start, then (I + delta A - delta Q) f1 = f0.
#include <cmath>
#include <utility>

#include "detail/drift_diffusion_detail.hpp"
#include "detail/row_products.hpp"
#include "support/errors.hpp"
#include "varnek/constants.hpp"
#include "varnek/eedf_problem.hpp"
#include "varnek/step_system.hpp"

namespace varnek {

namespace {

[[noreturn]] void no_inelastic_process() {
    throw support::Failure("No inelastic process to assemble the collision operator from");
}

}  // namespace

void EedfProblem::assemble_Q(const Eedf& F0, Workspace& ws) const {
    if (reactions_.inelastic.empty()) no_inelastic_process();
    log_slopes(*grid_, F0, ws.log_slope);
    ws.ends.prepare(*grid_, ws.log_slope);
    RowSpanMatrix& M = ws.matrix.zeroed();
    std::vector<double>& r = ws.scattered;
    // Per reaction the scattering-in entries, then the scattering-out ones,
    // each added to its matrix entry in that order (see collision_triplets).
    for (const Reaction& reaction : reactions_.inelastic) {
        const Process& process = *reaction.process;
        const GridCache& cache = process.grid_cache();
        ws.ends.integrals(process, r, reaction.density * GAMMA);
        const double in_factor = process.in_factor().value_or(0);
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
    const std::vector<double>& f0 = ws.f_before;
    assemble_Q(f0, ws);
    RowSpanMatrix& M = ws.matrix.in_use();
    ws.f_after = f0;
    const StepPattern& pattern = *pattern_;
    if (pattern.hessenberg) {
        // Q F summed for the growth frequency; the rows of
        // I + delta A - delta Q are made from Q as the elimination reaches them.
        detail::row_products(M, pattern.row_begin, pattern.row_end, f0, ws.q_times_f, detail::KeepEntries{});
        const double nu = detail::sum_in_order(ws.q_times_f);
        drift_diffusion(nu, ws);
        if (decay_explicit(nu)) decay_on_right(f0, delta, ws);
        solve_step_system(M, pattern.row_end, ws.drift_diffusion, delta, ws.f_after);
        ws.matrix.give_back_zeroed();  // the elimination leaves it so
    } else {
        // Superelastic collisions scatter electrons up, below the subdiagonal
        // of the step matrix, where the elimination of an upper Hessenberg
        // matrix cannot take them: those gains are taken from the previous
        // EEDF onto the right-hand side. The steady state is the same; the
        // steps keep the cost of the Hessenberg elimination.
        detail::row_products(M, pattern.row_begin, pattern.row_end, f0, ws.q_times_f, detail::KeepEntries{});
        const double nu = detail::sum_in_order(ws.q_times_f);
        drift_diffusion(nu, ws);
        if (decay_explicit(nu)) decay_on_right(f0, delta, ws);
        const int n = grid_->cell_count();
        for (int l = 0; l < n; ++l) {
            double* row = M.row(l);
            double gain = 0.0;
            for (int c = pattern.row_begin[l]; c < l - 1; ++c) {
                gain += row[c] * f0[c];
                row[c] = 0.0;
            }
            ws.f_after[l] += delta * gain;
        }
        solve_step_system(M, pattern.row_end, ws.drift_diffusion, delta, ws.f_after);
        ws.matrix.give_back_zeroed();  // the elimination leaves it so
    }
    const double N = norm(ws.f_after, ws.integrand);
    for (double& v : ws.f_after) v = v / N;
}

void EedfProblem::decay_on_right(const std::vector<double>& f0, double delta, Workspace& ws) const {
    // G, negative, was left out of A by drift_diffusion; -delta G f0 >= 0.
    for (std::size_t k = 0; k < d32_.size(); ++k) ws.f_after[k] -= delta * (ws.growth_term[k] * f0[k]);
}

void EedfProblem::drift_diffusion(double nu, Workspace& ws) const {
    if (growth_.momentum_floor > 0) {
        for (std::size_t k = 0; k < sqrt_b_.size(); ++k)
            ws.sigma_tilde[k] = sigma_tilde(coefficients_.sigma_m[k], (nu / sqrt_b_[k]) / GAMMA);
    } else {
        for (std::size_t k = 0; k < sqrt_b_.size(); ++k)
            ws.sigma_tilde[k] = coefficients_.sigma_m[k] + (nu / sqrt_b_[k]) / GAMMA;
    }
    for (std::size_t k = 0; k < d32_.size(); ++k) ws.growth_term[k] = ((2 * d32_[k]) * nu) / 3;
    if (decay_explicit(nu)) {
        // The decay term goes to the right-hand side (decay_on_right): A without it.
        ws.no_growth.assign(d32_.size(), 0.0);
        detail::scharf_gummel_into(grid_->centres(), coefficients_.W, coefficients_.DA, coefficients_.DB, ws.sigma_tilde,
                                   ws.no_growth, ws.flux_below, ws.flux_above, ws.drift_diffusion);
        return;
    }
    detail::scharf_gummel_into(grid_->centres(), coefficients_.W, coefficients_.DA, coefficients_.DB, ws.sigma_tilde,
                               ws.growth_term, ws.flux_below, ws.flux_above, ws.drift_diffusion);
}

Eedf EedfProblem::iterate(const Eedf& f0, double delta, Workspace& ws) const {
    ws.prepare(*this);
    ws.f_before = f0;
    step(delta, ws);
    return ws.f_after;
}

std::pair<Tridiagonal, Triplets> EedfProblem::linsystem(const Eedf& F) const {
    Triplets Q = collision_triplets(*grid_, log_slopes(*grid_, F), reactions_.inelastic);
    const double nu = detail::sum_in_order(Q.times(F));
    const std::vector<double>& benergy = grid_->boundaries();
    std::vector<double> sigma_tilde(benergy.size());
    for (std::size_t k = 0; k < benergy.size(); ++k)
        sigma_tilde[k] = this->sigma_tilde(coefficients_.sigma_m[k], (nu / std::sqrt(benergy[k])) / GAMMA);
    std::vector<double> G(d32_.size());
    for (std::size_t k = 0; k < G.size(); ++k) G[k] = ((2 * d32_[k]) * nu) / 3;
    Tridiagonal A = scharf_gummel(*grid_, coefficients_.W, coefficients_.DA, coefficients_.DB, sigma_tilde, G);
    return {std::move(A), std::move(Q)};
}

}  // namespace varnek
