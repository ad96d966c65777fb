#include "detail/processes_on_grid.hpp"

#include <algorithm>
#include <utility>

#include "varnek/superelastic.hpp"

namespace torvelan::detail {

namespace {

// An excited state populated below this share of its species gives
// superelastic gains far below the rounding of everything else (an
// electronic state at room temperature: e^-200 and less); its inverse is
// left out of the point, which keeps the step matrix small.
constexpr double NEGLIGIBLE_POPULATION = 1e-20;

}  // namespace

ProcessesOnGrid::ProcessesOnGrid(const DerivedCrossSections& derived, std::shared_ptr<const varnek::Grid> grid,
                                 const std::vector<std::string>& rate_targets)
    : grid_(std::move(grid)), momentum_from_totals_(!derived.totals.empty()) {
    const std::vector<const varnek::Process*> added = collisions_.load_collisions(derived.records);
    // Both processes of a pair take the EEDF inside a cell in its own
    // shape (their records say so), which balances them at the excitation
    // temperature.
    for (std::size_t k = 0; k < added.size(); ++k) {
        if (!derived.with_inverse[k]) continue;
        auto inverse = std::make_unique<const varnek::Process>(varnek::superelastic_record(*added[k]));
        inverse->prepare_for(grid_);
        pairs_.push_back({added[k], std::move(inverse)});
    }
    collisions_.build_grid_caches(grid_);
    totals_.resize(collisions_.targets().size());
    for (const auto& total : derived.totals) {
        const int t = collisions_.index_of(total.target);
        if (t < 0) continue;
        totals_[static_cast<std::size_t>(t)] = std::make_unique<const varnek::Process>(total);
        totals_[static_cast<std::size_t>(t)]->prepare_for(grid_);
    }

    const SignatureIndex index = rate_targets.empty() ? SignatureIndex(collisions_) : SignatureIndex(collisions_, rate_targets);
    for (std::size_t k = 0; k < index.size(); ++k) {
        rate_processes_.push_back(&index.process(k));
        rate_signatures_.push_back(index.signature(k));
    }
    inverse_rate_.assign(rate_processes_.size(), -1);
    for (const Pair& p : pairs_) {
        if (!rate_targets.empty() &&
            std::find(rate_targets.begin(), rate_targets.end(), p.forward->target_name()) == rate_targets.end())
            continue;
        const auto forward = std::find(rate_processes_.begin(), rate_processes_.end(), p.forward);
        if (forward != rate_processes_.end())
            inverse_rate_[static_cast<std::size_t>(forward - rate_processes_.begin())] =
                static_cast<int>(rate_processes_.size());
        rate_processes_.push_back(p.inverse.get());
        rate_signatures_.push_back(p.inverse->target_name() + " -> " + *p.inverse->product());
        inverse_rate_.push_back(-1);
    }
}

std::vector<double> ProcessesOnGrid::energy_losses(const std::vector<double>& rates, double kT_excitation) const {
    std::vector<double> losses(rates.size());
    for (std::size_t k = 0; k < rates.size(); ++k) {
        const varnek::Process& p = *rate_processes_[k];
        const double threshold = p.threshold().value_or(0.0);
        if (inverse_rate_[k] < 0) {
            losses[k] = threshold * rates[k];
            continue;
        }
        const varnek::TwoStatePopulations y =
            varnek::two_state_populations(threshold, p.weight_ratio().value_or(1.0), kT_excitation);
        losses[k] = threshold * (y.lower * rates[k] - y.upper * rates[static_cast<std::size_t>(inverse_rate_[k])]);
    }
    return losses;
}

varnek::Reactions ProcessesOnGrid::reactions(const std::vector<double>& densities, double kT_excitation) const {
    varnek::Reactions r = varnek::reactions_of(collisions_.targets(), densities);
    // Each excitation with an inverse acts on the molecules in its lower
    // state; its inverse, after every process of the set, on those in the upper.
    std::vector<varnek::Reaction> inverses;
    for (varnek::Reaction& reaction : r.inelastic) {
        for (const Pair& p : pairs_) {
            if (p.forward != reaction.process) continue;
            const varnek::TwoStatePopulations y = varnek::two_state_populations(
                *p.forward->threshold(), p.forward->weight_ratio().value_or(1.0), kT_excitation);
            const double x = reaction.density;
            reaction.density = x * y.lower;
            if (y.upper > NEGLIGIBLE_POPULATION) inverses.push_back({reaction.target, p.inverse.get(), x * y.upper});
            break;
        }
    }
    r.inelastic.insert(r.inelastic.end(), inverses.begin(), inverses.end());
    // The momentum transfer: a target's total where the file gives one (the
    // collisions of its excited states are not known apart), else its
    // elastic and inelastic processes at their densities.
    r.momentum.clear();
    for (std::size_t t = 0; t < collisions_.targets().size(); ++t) {
        if (!(densities[t] > 0)) continue;
        const varnek::Target* target = collisions_.targets()[t];
        if (momentum_from_totals_ && totals_[t]) {
            r.momentum.push_back({target, totals_[t].get(), densities[t]});
            continue;
        }
        for (const auto* list : {&r.elastic, &r.inelastic})
            for (const varnek::Reaction& reaction : *list)
                if (reaction.target == target) r.momentum.push_back(reaction);
    }
    return r;
}

}  // namespace torvelan::detail
