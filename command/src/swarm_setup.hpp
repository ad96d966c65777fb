#pragma once

// What the swarm and critical commands share: mixtures of any species of a
// cross-section file and the calculator over them.
#include <string>
#include <vector>

#include "command/mixture.hpp"
#include "torvelan/calculator.hpp"
#include "torvelan/physics_options.hpp"
#include "torvelan/swarm.hpp"

namespace command {

// The mixtures of --mixture, each naming species of the calculator's file.
// Throws UsageError naming a mixture that cannot be read or a species the
// file lacks.
MixtureSet swarm_mixtures(const std::vector<std::string>& texts, const torvelan::Calculator& calculator);

// The calculator of the mixtures' species; a set of cross sections that
// cannot be used is a UsageError saying why.
torvelan::SwarmCalculator swarm_calculator(const torvelan::Calculator& calculator, const MixtureSet& mixtures,
                                           const torvelan::PhysicsOptions& physics);

}  // namespace command
