#pragma once

#include <memory>
#include <vector>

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

// The swarm parameters of a converged EEDF of the problem at field en_td (Td).
SteadyState swarm_parameters(const varnek::EedfProblem& problem, double en_td, varnek::ConvergeResult converged);

// Iterates from the 1 eV Maxwellian, at most 1000 steps, to rtol 1e-5 and
// takes the swarm parameters: the steady state of the model's points.
SteadyState steady_state(const std::shared_ptr<const varnek::Grid>& grid, varnek::Reactions reactions,
                         double tgas_k, double en_td, varnek::StepPatterns& patterns);

// Copies the convergence figures and swarm parameters of `steady` into a
// result (a PointResult or a SwarmResult: both carry the same fields).
template <class Result>
void take_swarm_parameters(const SteadyState& steady, Result& result) {
    result.iterations = steady.iterations;
    result.error = steady.error;
    result.mean_energy = steady.mean_energy;
    result.mobility_N = steady.mobility_N;
    result.diffusion_N = steady.diffusion_N;
    result.townsend_alpha_N = steady.townsend_alpha_N;
    result.attachment_eta_N = steady.attachment_eta_N;
}

}  // namespace torvelan::detail
