#include "torvelan/swarm.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "detail/steady_state.hpp"
#include "detail/superelastic.hpp"
#include "point_rates.hpp"
#include "support/errors.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/constants.hpp"
#include "varnek/inelastic_operator.hpp"

namespace torvelan {

namespace {

// A reversible excitation of a species and its superelastic inverse, both
// integrated with the EEDF's own shape inside a cell so that they balance.
struct Superelastic {
    std::size_t ground;                        // the ground state's position among the targets of the set
    const varnek::Process* file_process;       // the forward excitation as the set holds it
    std::unique_ptr<varnek::Process> forward;  // its copy with the EEDF's own shape
    std::unique_ptr<varnek::Process> process;  // the superelastic inverse
    double threshold;                          // D of the forward process, eV
    double weight_ratio;                       // g*/g
};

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

std::vector<Superelastic> superelastic_processes(const Calculator& calculator, const std::vector<std::size_t>& targets) {
    std::vector<Superelastic> added;
    const auto& all = calculator.collisions().targets();
    for (const std::size_t t : targets) {
        for (const varnek::Process* forward : all[t]->excitation) {
            if (!detail::is_reversible(*forward)) continue;
            Superelastic s{t,
                           forward,
                           std::make_unique<varnek::Process>(*forward),
                           detail::superelastic_of(*forward),
                           *forward->threshold,
                           *forward->weight_ratio};
            s.forward->cell_shape = varnek::Process::CellShape::own_slope;
            s.process->cell_shape = varnek::Process::CellShape::own_slope;
            s.process->set_grid_cache(calculator.grid());
            added.push_back(std::move(s));
        }
    }
    return added;
}

}  // namespace

struct SwarmCalculator::Prepared {
    Calculator calculator;  // keeps the collision set alive
    std::vector<std::string> species;
    std::vector<std::size_t> targets;  // of the species, among the set's targets
    detail::SignatureIndex signatures;
    std::vector<Superelastic> superelastic;
    mutable varnek::StepPatterns patterns;  // of the step matrix, by the processes of a point

    Prepared(const Calculator& cross_sections, std::vector<std::string> names, const SwarmOptions& options)
        : calculator(cross_sections),
          species(std::move(names)),
          targets(target_positions(calculator.collisions(), species)),
          signatures(calculator.collisions(), species),
          superelastic(options.superelastic ? superelastic_processes(calculator, targets)
                                            : std::vector<Superelastic>{}) {}

    // The process that stands for a process of the set: the copy of a
    // reversible excitation that has its inverse here, else the process itself.
    const varnek::Process& in_use(const varnek::Process* process) const {
        for (const Superelastic& s : superelastic)
            if (s.file_process == process) return *s.forward;
        return *process;
    }
};

SwarmCalculator::SwarmCalculator(const Calculator& cross_sections, std::vector<std::string> species,
                                 SwarmOptions options)
    : prepared_(std::make_shared<const Prepared>(cross_sections, std::move(species), options)) {}

const std::vector<std::string>& SwarmCalculator::species() const { return prepared_->species; }

std::vector<std::string> SwarmCalculator::rate_signatures() const {
    const Prepared& d = *prepared_;
    std::vector<std::string> signatures;
    for (std::size_t k = 0; k < d.signatures.size(); ++k) signatures.push_back(d.signatures.signature(k));
    for (const Superelastic& s : d.superelastic)
        signatures.push_back(s.process->target_name + " -> " + *s.process->product);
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

SwarmResult SwarmCalculator::solve(const SwarmPoint& point) const {
    const Prepared& d = *prepared_;
    const varnek::CollisionSet& collisions = d.calculator.collisions();
    const std::shared_ptr<const varnek::Grid>& grid = d.calculator.grid();
    if (point.fractions.size() != d.species.size())
        throw support::Failure("A swarm point needs " + std::to_string(d.species.size()) + " mole fractions, not " +
                               std::to_string(point.fractions.size()));

    // Mole fractions as densities, as in Calculator::solve; other targets keep 0.
    std::vector<double> densities(collisions.targets().size(), 0.0);
    for (std::size_t k = 0; k < d.targets.size(); ++k) densities[d.targets[k]] = point.fractions[k];
    varnek::Reactions reactions = varnek::reactions_of(collisions.targets(), densities);
    // The excited states in equilibrium with the gas, each with its
    // superelastic collisions after every process of the set.
    const double kT = point.tgas_k * varnek::KB / varnek::ELECTRONVOLT;
    for (varnek::Reaction& r : reactions.inelastic) r.process = &d.in_use(r.process);
    for (const Superelastic& s : d.superelastic) {
        const double excited = densities[s.ground] * s.weight_ratio * std::exp(-s.threshold / kT);
        if (!(excited > 0)) continue;
        reactions.inelastic.push_back({collisions.targets()[s.ground].get(), s.process.get(), excited});
    }

    detail::SteadyState steady = detail::steady_state(grid, std::move(reactions), point.tgas_k, point.en_td, d.patterns);

    SwarmResult result;
    result.point = point;
    detail::take_swarm_parameters(steady, result);
    const std::vector<std::string> signatures = rate_signatures();
    result.rates.reserve(signatures.size());
    for (std::size_t k = 0; k < d.signatures.size(); ++k)
        result.rates.push_back({signatures[k], varnek::rate_coefficient(*grid, steady.f, steady.g,
                                                                        d.in_use(&d.signatures.process(k)))});
    for (std::size_t k = 0; k < d.superelastic.size(); ++k)
        result.rates.push_back({signatures[d.signatures.size() + k],
                                varnek::rate_coefficient(*grid, steady.f, steady.g, *d.superelastic[k].process)});
    result.energy = grid->c;
    result.eedf = std::move(steady.f);
    return result;
}

}  // namespace torvelan
