#include "torvelan/swarm.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "detail/calculator_parts.hpp"
#include "detail/physical_checks.hpp"
#include "detail/physics_solver.hpp"
#include "detail/start.hpp"
#include "detail/steady_state.hpp"
#include "detail/three_body.hpp"
#include "point_rates.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/rate_coefficients.hpp"

namespace torvelan {

namespace {

std::vector<std::size_t> target_positions(const varnek::CollisionSet& collisions,
                                          const std::vector<std::string>& species) {
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < species.size(); ++k) {
        if (std::find(species.begin(), species.begin() + static_cast<std::ptrdiff_t>(k), species[k]) !=
            species.begin() + static_cast<std::ptrdiff_t>(k))
            throw support::Failure("The species " + species[k] + " is named twice in the mixture");
        const int index = collisions.index_of(species[k]);
        if (index < 0) throw support::MissingKey(species[k]);
        positions.push_back(static_cast<std::size_t>(index));
    }
    return positions;
}

std::unique_ptr<detail::PhysicsSolver> solver_for(const Calculator& calculator, const std::vector<std::string>& species,
                                                  const PhysicsOptions& physics) {
    check(physics);
    if (physics.is_model()) return nullptr;
    try {
        return std::make_unique<detail::PhysicsSolver>(detail::CalculatorParts::records(calculator), species, species, physics);
    } catch (const support::Failure& e) {
        throw support::Failure(support::text::quoted(calculator.cross_section_file().string()) + ": " + e.what());
    }
}

}  // namespace

struct [[gnu::visibility("hidden")]] SwarmCalculator::Prepared {
    Calculator calculator;  // keeps the collision set alive
    std::vector<std::string> species;
    std::vector<std::size_t> targets;  // of the species, among the set's targets
    PhysicsOptions physics;
    // The model's physics: the calculator's processes on its grid.
    detail::SignatureIndex signatures;
    mutable varnek::StepPatterns patterns;  // of the step matrix, by the processes of a point
    // Any other physics.
    std::unique_ptr<detail::PhysicsSolver> solver;
    std::vector<std::size_t> solver_targets;  // of the species, among the solver's targets

    Prepared(const Calculator& cross_sections, std::vector<std::string> names, PhysicsOptions options)
        : calculator(cross_sections),
          species(std::move(names)),
          targets(target_positions(detail::CalculatorParts::collisions(calculator), species)),
          physics(std::move(options)),
          signatures(detail::CalculatorParts::collisions(calculator), species),
          solver(solver_for(calculator, species, physics)) {
        detail::require_named_attachments(detail::CalculatorParts::records(calculator), physics.three_body);
        if (!solver) return;
        const std::vector<std::string>& names_there = solver->target_names();
        for (const std::string& s : species)
            solver_targets.push_back(
                static_cast<std::size_t>(std::find(names_there.begin(), names_there.end(), s) - names_there.begin()));
    }

    SwarmResult solve(const SwarmPoint& point, const StartingEedf* start) const;
    SwarmResult solve_model(const SwarmPoint& point, const StartingEedf* start) const;
    SwarmResult solve_physics(const SwarmPoint& point) const;
};

SwarmCalculator::SwarmCalculator(const Calculator& cross_sections, std::vector<std::string> species,
                                 PhysicsOptions physics)
    : prepared_(std::make_shared<const Prepared>(cross_sections, std::move(species), std::move(physics))) {}

const std::vector<std::string>& SwarmCalculator::species() const { return prepared_->species; }
const PhysicsOptions& SwarmCalculator::physics() const { return prepared_->physics; }
std::vector<std::string> SwarmCalculator::physics_warnings() const {
    return prepared_->solver ? prepared_->solver->warnings() : std::vector<std::string>{};
}

std::vector<std::string> SwarmCalculator::rate_signatures() const {
    const Prepared& d = *prepared_;
    if (d.solver) return d.solver->rate_signatures();
    std::vector<std::string> signatures;
    for (std::size_t k = 0; k < d.signatures.size(); ++k) signatures.push_back(d.signatures.signature(k));
    return signatures;
}

SwarmResult SwarmCalculator::compute(const SwarmPoint& point) const {
    std::vector<std::string> warnings;
    const SwarmPoint used =
        repaired(point, prepared_->species, [&warnings](const std::string& w) { warnings.push_back(w); });
    SwarmResult result = solve(used);
    result.warnings = std::move(warnings);
    return result;
}

SwarmResult SwarmCalculator::solve(const SwarmPoint& point) const { return prepared_->solve(point, nullptr); }

SwarmResult SwarmCalculator::solve(const SwarmPoint& point, const StartingEedf& start) const {
    return prepared_->solve(point, &start);
}

SwarmResult SwarmCalculator::Prepared::solve(const SwarmPoint& point, const StartingEedf* start) const {
    if (point.fractions.size() != species.size())
        throw support::Failure("A swarm point needs " + std::to_string(species.size()) + " mole fractions, not " +
                               std::to_string(point.fractions.size()));
    // Other physics start cold, as in Calculator::solve.
    return solver ? solve_physics(point) : solve_model(point, start);
}

SwarmResult SwarmCalculator::Prepared::solve_model(const SwarmPoint& point, const StartingEedf* start) const {
    const varnek::CollisionSet& collisions = detail::CalculatorParts::collisions(calculator);
    const std::shared_ptr<const varnek::Grid>& grid = detail::CalculatorParts::grid(calculator);
    // Mole fractions as densities, as in Calculator::solve; other targets keep 0.
    std::vector<double> densities(collisions.targets().size(), 0.0);
    for (std::size_t k = 0; k < targets.size(); ++k) densities[targets[k]] = point.fractions[k];
    const std::optional<varnek::Eedf> initial = start ? detail::start_on(*grid, *start) : std::nullopt;
    detail::SteadyState steady =
        detail::steady_state(grid, varnek::reactions_of(collisions.targets(), densities), point.tgas_k, point.en_td,
                             patterns, physics.three_body, initial ? &*initial : nullptr);
    SwarmResult result;
    result.point = point;
    detail::take_swarm_parameters(steady, result, point.tgas_k, point.pressure_pa);
    std::vector<const varnek::Process*> processes;
    for (std::size_t k = 0; k < signatures.size(); ++k) processes.push_back(&signatures.process(k));
    const std::vector<double> rates = varnek::rate_coefficients(*grid, steady.f, steady.g, processes);
    std::vector<std::string> names;
    for (std::size_t k = 0; k < signatures.size(); ++k) names.push_back(signatures.signature(k));
    detail::require_physical(*grid, steady, rates, names);
    result.rates.reserve(rates.size());
    for (std::size_t k = 0; k < rates.size(); ++k)
        result.rates.push_back({signatures.signature(k), rates[k], processes[k]->threshold().value_or(0.0) * rates[k]});
    result.energy = grid->centres();
    result.eedf = std::move(steady.f);
    return result;
}

SwarmResult SwarmCalculator::Prepared::solve_physics(const SwarmPoint& point) const {
    std::vector<double> densities(solver->target_names().size(), 0.0);
    for (std::size_t k = 0; k < solver_targets.size(); ++k) densities[solver_targets[k]] = point.fractions[k];
    detail::PhysicsSolution solution = solver->solve(densities, point.tgas_k, point.en_td);
    const std::vector<std::string>& signatures = solution.on_grid->rate_signatures();
    detail::require_physical(*solution.on_grid->grid(), solution.steady, solution.rates, signatures);
    SwarmResult result;
    result.point = point;
    detail::take_swarm_parameters(solution.steady, result, point.tgas_k, point.pressure_pa);
    result.rates.reserve(solution.rates.size());
    for (std::size_t k = 0; k < solution.rates.size(); ++k)
        result.rates.push_back({signatures[k], solution.rates[k], solution.losses[k]});
    result.energy = solution.on_grid->grid()->centres();
    result.eedf = std::move(solution.steady.f);
    return result;
}

}  // namespace torvelan
