#pragma once

#include <limits>

#include "varnek/eedf.hpp"

namespace varnek {

// How the pseudo-time steps go and when they stop.
struct ConvergeSettings {
    int maxn = 100;        // steps allowed
    double rtol = 1e-5;    // stop when two successive EEDFs differ by less
    double delta0 = 1e14;  // pseudo-time step of the first two steps
    double m = 4.0;        // aimed-at error reduction per step
    bool give_up_on_nan = false;  // stop at once when the error is not a number
    double delta_max = std::numeric_limits<double>::infinity();  // the adapted delta stays below
    int mixing_depth = 0;  // > 0: the next start mixes this many earlier steps (AndersonMixing)
    // Also require that the distance still to go, judged from the last
    // reduction of the error, is below rtol: where the iteration contracts
    // slowly, a small difference between two steps is not yet convergence.
    bool rate_aware = false;
};

// The EEDF the steps arrived at, after how many steps, and the last difference.
struct ConvergeResult {
    Eedf f;
    int iterations = 0;
    double error = 0.0;
};

// Whether the steps still to come, at the contraction err1/err0 of the last
// one, would add up to rtol or more.
bool far_from_fixed_point(double err0, double err1, double rtol);

// The next pseudo-time step: delta scaled so that the error falls by the
// factor m per step, judged from the last reduction err0 -> err1.
double adapted_delta(double delta, double m, double err0, double err1);

}  // namespace varnek
