// What follows from a steady EEDF: the growth frequency of the swarm, the
// reduced mobility and diffusion coefficient, as integrals over the grid.
#include <cmath>
#include <span>

#include "detail/row_products.hpp"
#include "varnek/constants.hpp"
#include "varnek/eedf_problem.hpp"
#include "varnek/grid_samples.hpp"
#include "varnek/simpson.hpp"

namespace varnek {

double EedfProblem::growth_over_gamma(const Eedf& F0) const {
    // Without ionisation or attachment no electron is created or lost.
    if (reactions_.growth.empty()) return 0.0;
    const Triplets Q = collision_triplets(*grid_, log_slopes(*grid_, F0), reactions_.growth);
    return detail::sum_in_order(Q.times(F0)) / GAMMA;
}

double EedfProblem::growth_over_gamma(const Eedf& F0, Workspace& ws) const {
    if (reactions_.growth.empty()) return 0.0;
    // Where the EEDF is finite, a position without an entry adds a zero to
    // its row's sum, which changes nothing: the triplets are summed in the
    // step matrix's storage instead of being sorted.
    if (!all_finite(F0)) return growth_over_gamma(F0);
    ws.prepare(*this);
    RowSpanMatrix& M = ws.matrix.zeroed();
    log_slopes(*grid_, F0, ws.log_slope);
    ws.ends.prepare(*grid_, ws.log_slope);
    std::vector<double>& r = ws.scattered;
    for (const Reaction& reaction : reactions_.growth) {  // as collision_triplets orders them
        const Process& process = *reaction.process;
        const GridCache& cache = process.grid_cache();
        ws.ends.integrals(process, r, reaction.density * GAMMA);
        const double in_factor = process.in_factor().value_or(0);
        const std::size_t segments = cache.size();
        for (std::size_t p = 0; p < segments; ++p) M.at(cache.land[p], cache.cell[p]) += in_factor * r[p];
        for (std::size_t p = 0; p < segments; ++p) M.at(cache.cell[p], cache.cell[p]) += -r[p];
    }
    detail::row_products(M, pattern_->row_begin, pattern_->row_end, F0, ws.q_times_f, [](double) { return 0.0; });
    ws.matrix.give_back_zeroed();  // every entry of Q was in a row span and is now 0
    return detail::sum_in_order(ws.q_times_f) / GAMMA;
}

double EedfProblem::mobility(const Eedf& F0, double nu) const {
    const std::vector<double>& benergy = grid_->boundaries();
    const std::vector<double>& cenergy = grid_->centres();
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
    const std::vector<double>& cenergy = grid_->centres();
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
