#include "detail/power_balance.hpp"

#include <cmath>

#include "varnek/constants.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/rate_coefficients.hpp"

namespace torvelan::detail {

namespace {

// Elastic recoil per electron: the integral of GAMMA eps² sigma_eps (F + kT
// dF/deps) over the energy, with the coefficients of the drift-diffusion
// operator (W = -GAMMA b² sigma_eps, DB = GAMMA kT b² sigma_eps) at the inner
// boundaries, F there as the geometric mean of its neighbours (the EEDF is
// close to exponential from cell to cell) and dF/deps as their difference.
double elastic_loss(const varnek::Grid& grid, const varnek::BoundaryCoefficients& c, const varnek::Eedf& f) {
    double loss = 0.0;
    for (std::size_t k = 1; k + 1 < grid.boundaries().size(); ++k) {
        const double h = grid.centres()[k] - grid.centres()[k - 1];
        const double at_boundary = f[k - 1] > 0 && f[k] > 0 ? std::sqrt(f[k - 1] * f[k]) : 0.5 * (f[k - 1] + f[k]);
        const double slope = (f[k] - f[k - 1]) / h;
        // Over the boundary's share of the energy axis, from centre to centre.
        loss += (-c.W[k] * at_boundary + c.DB[k] * slope) * h;
    }
    return loss;
}

}  // namespace

EnergyFlows power_balance(const varnek::EedfProblem& problem, const varnek::Eedf& f, const std::vector<double>& g,
                          double en_td, double mobility_N, double net_growth, double mean_energy) {
    const varnek::Grid& grid = *problem.grid();
    const double EN = en_td * varnek::TOWNSEND;
    EnergyFlows p;
    p.field = EN * EN * mobility_N;
    p.elastic = elastic_loss(grid, problem.coefficients(), f);

    const std::vector<varnek::Reaction>& inelastic = problem.reactions().inelastic;
    std::vector<const varnek::Process*> processes;
    processes.reserve(inelastic.size());
    for (const varnek::Reaction& r : inelastic) processes.push_back(r.process);
    const std::vector<double> rates = varnek::rate_coefficients(grid, f, g, processes);
    // The energy attached electrons take away: each attachment's rate
    // weighted by the energy of the cells it takes them from.
    std::vector<double> energy_weighted(grid.centres().size());
    for (std::size_t k = 0; k < energy_weighted.size(); ++k) energy_weighted[k] = grid.centres()[k] * f[k];
    p.per_reaction.reserve(inelastic.size());
    for (std::size_t k = 0; k < inelastic.size(); ++k) {
        const varnek::Reaction& r = inelastic[k];
        double loss = 0.0;
        if (r.process->kind() == "ATTACHMENT") {
            loss = r.density * varnek::rate_coefficient(grid, energy_weighted, g, *r.process);
            p.attachment += loss;
        } else {
            loss = r.density * *r.process->threshold() * rates[k];
            p.inelastic += loss;
        }
        p.per_reaction.push_back(loss);
    }
    p.growth = net_growth * mean_energy;
    const double losses = p.elastic + p.inelastic + p.attachment + p.growth;
    p.residual = p.field > 0 ? std::abs(p.field - losses) / p.field : 0.0;
    return p;
}

}  // namespace torvelan::detail
