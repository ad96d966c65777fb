#pragma once

#include <string>
#include <vector>

#include "torvelan/physics_options.hpp"

namespace command {

// The solver's physics options as written on the command line; empty text
// where a flag was not given.
struct PhysicsFlags {
    std::string physics;       // --physics model|swarm: the set to start from
    std::string superelastic;  // --superelastic none|reversible|thermal
    std::string texc;          // --texc K
    std::string extrapolate;   // --extrapolate constant|log
    std::string grid;          // --grid auto|model|quadratic:EMAX:N|linear:EMAX:N
    std::string cells;         // --cells N, of the automatic grid
    std::string precision;     // --precision X, of the automatic grid
    std::string elastic;       // --elastic exact|sampled
    bool no_superelastic = false;  // --no-superelastic: --superelastic none
    std::vector<std::string> three_body;  // --three-body SIGNATURE, repeated
};

// The options the flags give, starting from --physics or else `base`.
// Throws UsageError naming the flag for a value that cannot be used.
torvelan::PhysicsOptions physics_options(const PhysicsFlags& flags, const torvelan::PhysicsOptions& base);

}  // namespace command
