#pragma once

#include <memory>
#include <vector>

#include "varnek/process.hpp"
#include "varnek/target.hpp"

namespace varnek {

// A process taking part in one operating point, with the density (mole
// fraction) of the species it acts on.
struct Reaction {
    const Target* target = nullptr;
    const Process* process = nullptr;
    double density = 0.0;

    bool operator==(const Reaction&) const = default;
};

// The processes of one operating point in the solver's visiting orders.
// Target by target, in target order:
//   elastic:   the elastic processes;
//   inelastic: attachments, then ionisations, then excitations;
//   growth:    ionisations, then attachments.
// momentum: what makes up the momentum-transfer cross-section, by default
// all elastic ones, then all inelastic ones. Elastic ones also carry the
// energy lost in recoil; inelastic ones scatter electrons in energy.
struct Reactions {
    std::vector<Reaction> elastic;
    std::vector<Reaction> inelastic;
    std::vector<Reaction> growth;
    std::vector<Reaction> momentum;
};

// The reactions of the targets whose density is greater than 0: a density
// of zero, below zero or not a number leaves a target out. densities[t] is
// the density of targets[t].
Reactions reactions_of(const std::vector<const Target*>& targets,
                       const std::vector<double>& densities);

}  // namespace varnek
