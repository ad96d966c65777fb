// The drift-diffusion half of the Boltzmann operator: elastic energy loss,
// heating by the field and thermal diffusion, as fluxes through the cell
// boundaries in the Scharf–Gummel form.
#include "varnek/drift_diffusion.hpp"

#include <cmath>

#include "detail/drift_diffusion_detail.hpp"
#include "support/errors.hpp"
#include "support/libm.hpp"
#include "varnek/constants.hpp"
#include "varnek/grid_samples.hpp"

namespace varnek {

BoundaryCoefficients boundary_coefficients(const Grid& grid, const Reactions& reactions, double kT, double EN) {
    const std::vector<double>& benergy = grid.boundaries();
    const std::size_t nb = benergy.size();
    BoundaryCoefficients c;
    c.sigma_eps.assign(nb, 0.0);
    c.sigma_m.assign(nb, 0.0);

    std::vector<double> scratch;
    for (const Reaction& r : reactions.elastic) {
        if (!r.target->mass_ratio()) {
            throw support::Failure("Target '" + r.target->name() + "' has elastic processes but no mass ratio");
        }
        const double twice_mass_ratio = 2 * *r.target->mass_ratio();
        const std::span<const double> sigma = sigma_at_boundaries(*r.process, grid, scratch);
        for (std::size_t k = 0; k < nb; ++k) c.sigma_eps[k] += twice_mass_ratio * (r.density * sigma[k]);
    }
    for (const Reaction& r : reactions.momentum) {
        const std::span<const double> sigma = sigma_at_boundaries(*r.process, grid, scratch);
        for (std::size_t k = 0; k < nb; ++k) c.sigma_m[k] += r.density * sigma[k];
    }

    const double w_factor = -GAMMA;
    const double da_factor = (GAMMA / 3.0) * support::lib_pow(EN, 2.0);
    const double db_factor = GAMMA * kT;
    c.W.resize(nb);
    c.DA.resize(nb);
    c.DB.resize(nb);
    for (std::size_t k = 0; k < nb; ++k) {
        const double b2 = support::lib_pow(benergy[k], 2.0);
        c.W[k] = (w_factor * b2) * c.sigma_eps[k];
        c.DA[k] = da_factor * benergy[k];
        c.DB[k] = (db_factor * b2) * c.sigma_eps[k];
    }
    return c;
}

namespace detail {

void scharf_gummel_into(const std::vector<double>& cenergy, const std::vector<double>& W,
                        const std::vector<double>& DA, const std::vector<double>& DB,
                        const std::vector<double>& sigma_tilde, const std::vector<double>& G,
                        std::vector<double>& a0, std::vector<double>& a1, Tridiagonal& A) {
    const int n = static_cast<int>(cenergy.size());
    const auto N = static_cast<std::size_t>(n);
    // a0[k], a1[k]: the flux through interior boundary k is a0 F_{k-1} + a1 F_k;
    // no flux crosses the ends. Every other element is written below, so
    // buffers kept from the last step are not cleared first.
    a0.resize(N + 1);
    a1.resize(N + 1);
    a0[0] = a1[0] = a0[N] = a1[N] = 0.0;
    for (int k = 1; k < n; ++k) {
        const double D = DA[k] / sigma_tilde[k] + DB[k];
        const double h = cenergy[k] - cenergy[k - 1];
        if (W[k] == 0.0) {
            // No drift: the Scharf–Gummel flux tends to the central diffusion flux.
            a0[k] = D / h;
            a1[k] = -D / h;
            continue;
        }
        const double z = (W[k] * h) / D;
        a0[k] = W[k] / (1 - std::exp(-z));
        a1[k] = W[k] / (1 - std::exp(z));
    }
    A.lower.resize(N);
    A.diag.resize(N);
    A.upper.resize(N);
    A.lower[0] = 0.0;  // outside the matrix
    A.upper[N - 1] = 0.0;
    if (n == 1) {
        A.diag[0] = G[0];
        return;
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
}

}  // namespace detail

Tridiagonal scharf_gummel(const Grid& grid, const std::vector<double>& W, const std::vector<double>& DA,
                          const std::vector<double>& DB, const std::vector<double>& sigma_tilde,
                          const std::vector<double>& G) {
    std::vector<double> a0, a1;
    Tridiagonal A;
    detail::scharf_gummel_into(grid.centres(), W, DA, DB, sigma_tilde, G, a0, a1, A);
    return A;
}

}  // namespace varnek
