#pragma once

#include <memory>
#include <string>
#include <vector>

#include "detail/power_balance.hpp"
#include "torvelan/swarm_parameters.hpp"
#include "varnek/eedf.hpp"
#include "varnek/eedf_problem.hpp"
#include "varnek/grid.hpp"
#include "varnek/reaction.hpp"
#include "varnek/step_pattern.hpp"

namespace torvelan::detail {

// The steady EEDF of one operating point and the swarm parameters that
// follow from it alone; what the energy-branching model and the swarm
// calculation share, so that both give the same bits.
struct SteadyState {
    varnek::Eedf f;
    std::vector<double> g;  // log-slopes of f
    int iterations = 0;
    double error = 0.0;
    double mean_energy = 0.0;       // eV
    double mobility_N = 0.0;        // 1/(V m s)
    double diffusion_N = 0.0;       // 1/(m s)
    double townsend_alpha_N = 0.0;  // m²
    double attachment_eta_N = 0.0;  // m²
    double ionisation_frequency = 0.0;  // per unit density, m³/s
    double attachment_frequency = 0.0;  // per unit density, m³/s
    double drift_velocity = 0.0;        // m/s
    double characteristic_energy = 0.0;   // eV
    double effective_ionisation_N = 0.0;  // m²
    // The three-body attachment frequency per unit density, its cross
    // sections scaled to a gas density of one in the unit their blocks name.
    double three_body_frequency = 0.0;
    EnergyFlows power;
};

// The problem of a point: the reactions at gas temperature tgas_k (K) and
// field en_td (Td) on the grid, the step matrix's pattern from `patterns`,
// kept with the processes.
varnek::EedfProblem eedf_problem(const std::shared_ptr<const varnek::Grid>& grid, varnek::Reactions reactions,
                                 double tgas_k, double en_td, varnek::StepPatterns& patterns,
                                 varnek::GrowthForm growth = {});

// Steps of the problem from `start` until two successive EEDFs differ by
// less than settings.rtol, with the buffers of this thread. Throws
// ConvergenceError when it does not converge.
varnek::ConvergeResult converge_from(const varnek::EedfProblem& problem, const varnek::Eedf& start,
                                     const varnek::ConvergeSettings& settings);

// The swarm parameters of a converged EEDF of the problem at field en_td (Td);
// `three_body`: signatures of attachments to take as three-body beside those
// whose comment says so.
SteadyState swarm_parameters(const varnek::EedfProblem& problem, double en_td, varnek::ConvergeResult converged,
                             const std::vector<std::string>& three_body = {});

// Iterates from the 1 eV Maxwellian, at most 1000 steps, to rtol 1e-5 and
// takes the swarm parameters: the steady state of the model's points.
// Given `start` (an EEDF on the grid, near the steady state), the iteration
// starts there instead, with long pseudo-time steps and Anderson mixing,
// and stops only when the steps still to come add up to less than 1e-5.
SteadyState steady_state(const std::shared_ptr<const varnek::Grid>& grid, varnek::Reactions reactions,
                         double tgas_k, double en_td, varnek::StepPatterns& patterns,
                         const std::vector<std::string>& three_body = {}, const varnek::Eedf* start = nullptr);

// The three-body attachment coefficient at gas temperature tgas_k (K) and
// pressure pressure_pa (Pa): the scaled frequency times the gas density, over
// the drift velocity; infinite without drift, as alpha/N and eta/N.
double three_body_attachment_N(const SteadyState& steady, double tgas_k, double pressure_pa);

// Copies the convergence figures and swarm parameters of `steady` into a
// result (of a PointResult or a SwarmResult).
inline void take_swarm_parameters(const SteadyState& steady, SwarmParameters& result, double tgas_k,
                                  double pressure_pa) {
    result.iterations = steady.iterations;
    result.error = steady.error;
    result.mean_energy_eV = steady.mean_energy;
    result.mobility_N = steady.mobility_N;
    result.diffusion_N = steady.diffusion_N;
    result.townsend_alpha_N = steady.townsend_alpha_N;
    result.attachment_eta_N = steady.attachment_eta_N;
    result.drift_velocity_m_s = steady.drift_velocity;
    result.characteristic_energy_eV = steady.characteristic_energy;
    result.effective_ionisation_N = steady.effective_ionisation_N;
    result.three_body_attachment_N = three_body_attachment_N(steady, tgas_k, pressure_pa);
    const EnergyFlows& p = steady.power;
    result.power = {p.field, p.elastic, p.inelastic, p.attachment, p.growth, p.residual};
}

}  // namespace torvelan::detail
