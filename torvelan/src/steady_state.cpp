#include "detail/steady_state.hpp"

#include <limits>
#include <utility>

#include "detail/three_body.hpp"
#include "varnek/constants.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/rate_coefficients.hpp"

namespace torvelan::detail {

namespace {

// A frequency per unit drift: without collisions of the kind there is no
// coefficient, also at zero field where the drift is 0 too; with them and no
// drift (of either sign of zero) the swarm goes nowhere before it is
// ionised or attached: infinite.
double per_drift(double frequency, double drift) {
    if (frequency == 0.0) return 0.0;
    return drift == 0.0 ? std::numeric_limits<double>::infinity() : frequency / drift;
}

// From a start near the steady state (the EEDF of a neighbouring point), the
// model's short pseudo-time steps (1e14 m^-3 s) change the EEDF so little
// that two successive steps differ by less than the tolerance long before
// the steady state is reached: a warm start stopped there lands percents
// away. So a warm start takes the steps of the swarm physics' last stage:
// long ones, each nearly the steady solution of the linearised equation,
// five mixed into the next start, and a stop only when the steps still to
// come, judged from the contraction, add up to less than the tolerance.
constexpr varnek::ConvergeSettings WARM_SETTINGS{.maxn = 1000,
                                                 .rtol = 1e-05,
                                                 .delta0 = 1e20,
                                                 .delta_max = 1e30,
                                                 .mixing_depth = 5,
                                                 .rate_aware = true};

// The buffers of the steps stay with the thread, for its next point.
varnek::Workspace& thread_workspace() {
    thread_local varnek::Workspace workspace;
    return workspace;
}

}  // namespace

varnek::EedfProblem eedf_problem(const std::shared_ptr<const varnek::Grid>& grid, varnek::Reactions reactions,
                                 double tgas_k, double en_td, varnek::StepPatterns& patterns,
                                 varnek::GrowthForm growth) {
    const double kT = tgas_k * varnek::KB / varnek::ELECTRONVOLT;
    const double EN = en_td * varnek::TOWNSEND;
    std::shared_ptr<const varnek::StepPattern> pattern = patterns.of(grid->cell_count(), reactions.inelastic);
    return varnek::EedfProblem(grid, std::move(reactions), kT, EN, std::move(pattern), growth);
}

varnek::ConvergeResult converge_from(const varnek::EedfProblem& problem, const varnek::Eedf& start,
                                     const varnek::ConvergeSettings& settings) {
    return problem.converge(start, settings, thread_workspace());
}

SteadyState swarm_parameters(const varnek::EedfProblem& problem, double en_td, varnek::ConvergeResult converged,
                             const std::vector<std::string>& three_body) {
    const double EN = en_td * varnek::TOWNSEND;
    const varnek::Grid& grid = *problem.grid();
    SteadyState s;
    s.f = std::move(converged.f);
    s.g = varnek::log_slopes(grid, s.f);
    s.iterations = converged.iterations;
    s.error = converged.error;
    s.mean_energy = varnek::mean_energy(grid, s.f);
    const double growth = problem.growth_over_gamma(s.f, thread_workspace());
    s.mobility_N = problem.mobility(s.f, growth);
    s.diffusion_N = problem.diffusion(s.f, growth);
    // Ionisation and attachment frequencies per unit density over the drift velocity.
    std::vector<const varnek::Process*> growth_processes;
    for (const varnek::Reaction& r : problem.reactions().growth) growth_processes.push_back(r.process);
    const std::vector<double> rates = varnek::rate_coefficients(grid, s.f, s.g, growth_processes);
    double ionisation = 0.0;
    double attachment = 0.0;
    for (std::size_t k = 0; k < rates.size(); ++k) {
        const varnek::Reaction& r = problem.reactions().growth[k];
        const double frequency = r.density * rates[k];
        if (r.process->kind() == "IONIZATION") ionisation += frequency;
        if (r.process->kind() == "ATTACHMENT") {
            attachment += frequency;
            s.three_body_frequency += frequency * three_body_density_unit(*r.process, three_body);
        }
    }
    const double drift = s.mobility_N * EN;
    s.townsend_alpha_N = per_drift(ionisation, drift);
    s.attachment_eta_N = per_drift(attachment, drift);
    s.ionisation_frequency = ionisation;
    s.attachment_frequency = attachment;
    s.drift_velocity = drift;
    s.characteristic_energy = s.diffusion_N / s.mobility_N;
    s.effective_ionisation_N = per_drift(ionisation - attachment, drift);
    s.power = power_balance(problem, s.f, s.g, en_td, s.mobility_N, ionisation - attachment, s.mean_energy);
    return s;
}

double three_body_attachment_N(const SteadyState& s, double tgas_k, double pressure_pa) {
    if (s.three_body_frequency == 0.0) return 0.0;
    const double density = pressure_pa / (varnek::KB * tgas_k);  // m^-3
    return per_drift(s.three_body_frequency * density, s.drift_velocity);
}

SteadyState steady_state(const std::shared_ptr<const varnek::Grid>& grid, varnek::Reactions reactions,
                         double tgas_k, double en_td, varnek::StepPatterns& patterns,
                         const std::vector<std::string>& three_body, const varnek::Eedf* start) {
    const varnek::EedfProblem problem = eedf_problem(grid, std::move(reactions), tgas_k, en_td, patterns);
    varnek::ConvergeSettings settings;
    settings.maxn = 1000;
    settings.rtol = 1e-05;
    if (!start)
        return swarm_parameters(problem, en_td, converge_from(problem, varnek::maxwell(*grid, 1.0), settings),
                                three_body);
    return swarm_parameters(problem, en_td, converge_from(problem, *start, WARM_SETTINGS), three_body);
}

}  // namespace torvelan::detail
