#include "detail/physics_solver.hpp"

#include <algorithm>
#include <optional>
#include <cmath>
#include <set>
#include <utility>

#include "support/errors.hpp"
#include "support/short_decimal.hpp"
#include "varnek/convergence_error.hpp"
#include "varnek/constants.hpp"
#include "varnek/eedf.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/rate_coefficients.hpp"
#include "varnek/top_energy.hpp"

namespace torvelan::detail {

namespace {

constexpr int FIXED = 1 << 20;  // key of a fixed grid; ladder rungs are far below
// The grid of construction, before any point: 100 eV.
constexpr int FIRST_RUNG = 2 * varnek::RUNGS_PER_DECADE;
constexpr int MAX_TRIALS = 12;
// A trial only decides the grid: it is converged loosely, and the last one
// then to the model's tolerance. The first pseudo-time steps are long: the
// model's 1e14 m^-3 s is short against the relaxation of the EEDF (the
// drift-diffusion operator is 1e-17 to 1e-13 m³/s), so its steps crawl
// towards the steady state at low fields; steps this long make each one
// nearly the steady solution of the linearised equation, and a point
// converges in a few.
// Where superelastic collisions couple the EEDF strongly to itself (low
// fields), steps contract slowly: five earlier steps are mixed into the
// next start, and the last stage stops only when the steps still to come,
// judged from the contraction, add up to less than the tolerance. The
// pseudo-time steps stay below 1e30, where their length no longer matters.
constexpr varnek::ConvergeSettings TRIAL{
    .maxn = 50, .rtol = 1e-3, .delta0 = 1e20, .give_up_on_nan = true, .delta_max = 1e30, .mixing_depth = 5};
constexpr varnek::ConvergeSettings FINAL{.maxn = 1000,
                                         .rtol = 1e-5,
                                         .delta0 = 1e20,
                                         .give_up_on_nan = true,
                                         .delta_max = 1e30,
                                         .mixing_depth = 5,
                                         .rate_aware = true};
// A trial that fails (a grid far too small for the field, against whose
// top the EEDF piles up) moves this many rungs up: a factor 4.
constexpr int FAILED_TRIAL_STEP = 12;
// Where attachment dominates: sigma_tilde at least half of sigma_m, and the
// decay term on the right-hand side of a step (see varnek::GrowthForm).
constexpr varnek::GrowthForm GROWTH_FORM{0.5, true};
// The lowest boundary of every grid: not 0, where sigma/sqrt(eps) terms
// would divide by zero.
constexpr double LOWEST_ENERGY = 1e-10;

// The loosely converged EEDF of a trial grid, or nothing when the trial
// fails to converge or to stay finite.
std::optional<varnek::ConvergeResult> trial_solution(const varnek::EedfProblem& problem, const varnek::Eedf& start) {
    try {
        varnek::ConvergeResult r = converge_from(problem, start, TRIAL);
        if (varnek::all_finite(r.f)) return r;
    } catch (const varnek::ConvergenceError&) {
    } catch (const support::Failure&) {  // a singular step
    }
    return std::nullopt;
}

}  // namespace

PhysicsSolver::PhysicsSolver(const std::vector<varnek::ProcessRecord>& file_records,
                             const std::vector<std::string>& targets, std::vector<std::string> rate_targets,
                             PhysicsOptions options)
    : options_(std::move(options)),
      derived_((check(options_), derive_cross_sections(file_records, targets, options_))),
      rate_targets_(std::move(rate_targets)) {
    first_ = on(options_.grid.kind == GridChoice::Kind::automatic ? FIRST_RUNG : FIXED);
    first_index_ = rate_targets_.empty() ? std::make_unique<SignatureIndex>(first_->collisions())
                                         : std::make_unique<SignatureIndex>(first_->collisions(), rate_targets_);
    for (const auto& t : first_->collisions().targets()) target_names_.push_back(t->name());
}

std::shared_ptr<const varnek::Grid> PhysicsSolver::grid_of(int key) const {
    const GridChoice& g = options_.grid;
    switch (g.kind) {
        case GridChoice::Kind::model: return std::make_shared<const varnek::QuadraticGrid>(LOWEST_ENERGY, 100, 500);
        case GridChoice::Kind::quadratic:
            return std::make_shared<const varnek::QuadraticGrid>(LOWEST_ENERGY, g.max_energy, g.cells);
        case GridChoice::Kind::linear:
            return std::make_shared<const varnek::LinearGrid>(LOWEST_ENERGY, g.max_energy, g.cells);
        case GridChoice::Kind::automatic:
            return std::make_shared<const varnek::QuadraticGrid>(LOWEST_ENERGY, varnek::rung_energy(key), g.cells);
    }
    throw support::Failure("unknown grid kind");
}

std::shared_ptr<const ProcessesOnGrid> PhysicsSolver::on(int key) const {
    const std::lock_guard lock(mutex_);
    recent_.erase(std::remove(recent_.begin(), recent_.end(), key), recent_.end());
    recent_.push_back(key);
    if (const auto found = kept_.find(key); found != kept_.end()) return found->second;
    auto made = std::make_shared<const ProcessesOnGrid>(derived_, grid_of(key), rate_targets_);
    kept_.emplace(key, made);
    if (kept_.size() > MAX_KEPT) {
        kept_.erase(recent_.front());
        recent_.erase(recent_.begin());
    }
    return made;
}

PhysicsSolution PhysicsSolver::solve(const std::vector<double>& densities, double tgas_k, double en_td) const {
    const double kT_excitation = options_.excitation_temperature_k.value_or(tgas_k) * varnek::KB / varnek::ELECTRONVOLT;
    if (options_.grid.kind == GridChoice::Kind::automatic)
        return solve_automatic(densities, tgas_k, en_td, kT_excitation);
    PhysicsSolution s;
    s.on_grid = on(FIXED);
    const ProcessesOnGrid& p = *s.on_grid;
    const varnek::EedfProblem problem =
        eedf_problem(p.grid(), p.reactions(densities, kT_excitation), tgas_k, en_td, p.patterns(), GROWTH_FORM);
    s.steady = swarm_parameters(problem, en_td, converge_from(problem, varnek::maxwell(*p.grid(), 1.0), FINAL), options_.three_body);
    s.rates = varnek::rate_coefficients(*p.grid(), s.steady.f, s.steady.g, p.rate_processes());
    s.losses = p.energy_losses(s.rates, kT_excitation);
    return s;
}

// Trials on grids of the ladder: each solved loosely, its EEDF tells where it
// falls to the precision, and the lowest rung above that is the next grid.
// When the grid stays, the trial is converged fully there; a rung already
// tried is not left again for a lower one (the higher of two alternating
// grids is taken).
PhysicsSolution PhysicsSolver::solve_automatic(const std::vector<double>& densities, double tgas_k, double en_td,
                                               double kT_excitation) const {
    // The first grid holds a Maxwellian of the gas (or excitation)
    // temperature down to the precision; from there the grid grows with the
    // EEDF. Starting low matters where attachment is strong: a wide grid
    // also has a slowly decaying population of hot electrons, above the
    // attachment resonances, that no electron of the swarm reaches at a low
    // field but that the temporal-growth equation would take as the steady
    // state; grown from below, the grid stops at the tail of the swarm.
    const double kT_gas = tgas_k * varnek::KB / varnek::ELECTRONVOLT;
    int rung = varnek::rung_at_or_above(-std::log(options_.grid.precision) * std::max(kT_gas, kT_excitation));
    std::set<int> tried;
    std::shared_ptr<const ProcessesOnGrid> p = on(rung);
    varnek::Eedf start = varnek::maxwell(*p->grid(), 1.0);
    int iterations = 0;
    for (int trial = 1;; ++trial) {
        const varnek::EedfProblem problem =
            eedf_problem(p->grid(), p->reactions(densities, kT_excitation), tgas_k, en_td, p->patterns(), GROWTH_FORM);
        std::optional<varnek::ConvergeResult> loose = trial_solution(problem, start);
        if (!loose) {
            if (rung >= varnek::HIGHEST_RUNG || trial == MAX_TRIALS)
                throw ConvergenceError("the EEDF did not converge on any energy grid up to " +
                                           support::short_decimal(varnek::rung_energy(rung)) + " eV",
                                       iterations, 0.0);
            rung = std::min(rung + FAILED_TRIAL_STEP, varnek::HIGHEST_RUNG);
            p = on(rung);
            start = varnek::maxwell(*p->grid(), 1.0);
            continue;
        }
        iterations += loose->iterations;
        const varnek::TailReach reach = varnek::tail_reach(*p->grid(), loose->f, options_.grid.precision);
        const int next = varnek::rung_at_or_above(reach.energy);
        const bool settle = next == rung || trial == MAX_TRIALS || (tried.contains(next) && next < rung);
        if (settle) {
            varnek::ConvergeResult final = converge_from(problem, loose->f, FINAL);
            final.iterations += iterations;
            PhysicsSolution s;
            s.on_grid = p;
            s.steady = swarm_parameters(problem, en_td, std::move(final), options_.three_body);
            s.rates = varnek::rate_coefficients(*p->grid(), s.steady.f, s.steady.g, p->rate_processes());
            s.losses = p->energy_losses(s.rates, kT_excitation);
            return s;
        }
        tried.insert(rung);
        std::shared_ptr<const ProcessesOnGrid> q = on(next);
        start = varnek::carried_over(loose->f, *p->grid(), *q->grid());
        rung = next;
        p = std::move(q);
    }
}

}  // namespace torvelan::detail
