/*
 * Expands the targets of a gas into flat lists of reactions, each a target, one of its processes
 * and a density, grouped by the role they play in the equations. The lists overlap on purpose:
 * ionization and attachment stand in both inelastic and growth, and momentum is elastic followed
 * by inelastic.
 */
#include "varnek/reaction.hpp"

#include <cstddef>

namespace varnek {

namespace {

// Stores pointers, so the target and its processes must outlive the list.
void append(std::vector<Reaction>& out, const Target& target, const ProcessList& processes, double density) {
    for (const Process* p : processes) out.push_back({&target, p, density});
}

}  // namespace

// densities[t] belongs to targets[t]; the two vectors must run in the same order, with a density
// for every target.
Reactions reactions_of(const std::vector<const Target*>& targets, const std::vector<double>& densities) {
    Reactions reactions;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const double density = densities[t];
        // Written as a negation so that a NaN density is skipped too, like zero and negative ones.
        if (!(density > 0)) continue;  // absent from the gas
        const Target& target = *targets[t];
        append(reactions.elastic, target, target.elastic(), density);
        append(reactions.inelastic, target, target.attachment(), density);
        append(reactions.inelastic, target, target.ionization(), density);
        append(reactions.inelastic, target, target.excitation(), density);
        append(reactions.growth, target, target.ionization(), density);
        append(reactions.growth, target, target.attachment(), density);
    }
    // Growth is not added, as its processes already came in through inelastic and would count
    // twice.
    reactions.momentum = reactions.elastic;
    reactions.momentum.insert(reactions.momentum.end(), reactions.inelastic.begin(), reactions.inelastic.end());
    return reactions;
}

}  // namespace varnek
