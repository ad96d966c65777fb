#pragma once

#include <string>

namespace compute_rate {

// The electron kinetics as the energy-branching model sees them: the rate
// coefficient (m³/s, unweighted) of a collision process named by its
// signature, "TARGET -> PRODUCT", for one converged EEDF. It stands for the
// pair (solver, EEDF) that every model function receives.
class ElectronRates {
public:
    virtual ~ElectronRates() = default;
    virtual double k(const std::string& signature) const = 0;
};

}  // namespace compute_rate
