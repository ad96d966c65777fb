#pragma once

#include <vector>

#include "varnek/eedf.hpp"
#include "varnek/eedf_problem.hpp"

namespace torvelan::detail {

// Where the power the electrons take from the field goes, per electron and
// unit gas density (eV m³/s), in temporal growth:
//   field = elastic + inelastic + attachment + growth,
// with field = (E/N)² mu N; elastic the recoil loss net of what collisions
// with the gas at its temperature give back; inelastic the thresholds of
// excitations and ionisations times their rates, less what superelastic
// collisions give back; attachment the energy the attached electrons take
// away; growth = nu <eps>, the energy that keeps the mean energy of a
// growing swarm (negative for a decaying one). The discretised operator
// keeps the electrons exactly but their energy only to the accuracy of the
// grid, so the balance closes to a small residual.
struct EnergyFlows {
    double field = 0.0;
    double elastic = 0.0;
    double inelastic = 0.0;
    double attachment = 0.0;
    double growth = 0.0;
    // The net loss of each inelastic reaction of the problem, in its order,
    // density-weighted: threshold times density times rate (negative for a
    // superelastic inverse), or for an attachment the energy it takes away.
    std::vector<double> per_reaction;
    // |field - (elastic + inelastic + attachment + growth)| / field; 0 when
    // the field gives no power.
    double residual = 0.0;
};

// For the converged EEDF f (log-slopes g) of the problem at field en_td (Td),
// with its mobility, net growth frequency and mean energy.
EnergyFlows power_balance(const varnek::EedfProblem& problem, const varnek::Eedf& f, const std::vector<double>& g,
                          double en_td, double mobility_N, double net_growth, double mean_energy);

}  // namespace torvelan::detail
