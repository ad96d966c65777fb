// What follows from a converged EEDF: rate coefficients of single processes,
// reduced mobility and diffusion coefficient, mean energy.
#include <cmath>

#include "support/errors.hpp"
#include "support/libm.hpp"
#include "varnek/solver.hpp"

namespace varnek {

double BoltzmannSolver::rate(const Eedf& F0, const std::string& signature, bool weighted) const {
    return rate(F0, search(signature), weighted);
}

double BoltzmannSolver::rate(const Eedf& F0, Process& process, bool weighted) const {
    const std::vector<double> g = _g(F0);
    process.set_grid_cache(grid_);
    const std::vector<double> r = process.scatterings(g, cenergy);
    // Per cell the electrons that leave it through this process, then weighted
    // by the EEDF of the cell.
    std::vector<double> P(static_cast<std::size_t>(n), 0.0);
    for (std::size_t p = 0; p < r.size(); ++p) P[process.j[p]] += GAMMA * r[p];
    double k = 0.0;
    for (int l = 0; l < n; ++l) k += F0[l] * P[l];
    if (weighted) {
        if (process.target == nullptr) throw support::Failure("Process " + process.display() + " belongs to no target");
        k *= process.target->density;
    }
    return k;
}

namespace {
// Growth frequency over GAMMA, from ionisation and attachment alone.
double growth_over_gamma(const BoltzmannSolver& s, const Eedf& F0) {
    const std::vector<double> qf = s._PQ(F0, s.iter_growth()).times(F0);
    double sum = 0.0;
    for (double v : qf) sum += v;
    return sum / GAMMA;
}
}  // namespace

double BoltzmannSolver::mobility(const Eedf& F0) const {
    const double nu = growth_over_gamma(*this, F0);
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

double BoltzmannSolver::diffusion(const Eedf& F0) const {
    const double nu = growth_over_gamma(*this, F0);
    std::vector<double> sigma_c(static_cast<std::size_t>(n), 0.0);
    for (const auto& [t, p] : iter_momentum())
        for (int k = 0; k < n; ++k) sigma_c[k] += t->density * p->interp(cenergy[k]);
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double sigma_tilde = sigma_c[k] + nu / std::sqrt(cenergy[k]);
        y[k] = (F0[k] * cenergy[k]) / sigma_tilde;
    }
    return (GAMMA / 3) * simpson(y, cenergy);
}

double BoltzmannSolver::mean_energy(const Eedf& F0) const {
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += (0.4 * F0[k]) * (support::lib_pow(benergy[k + 1], 2.5) - support::lib_pow(benergy[k], 2.5));
    return sum;
}

}  // namespace varnek
