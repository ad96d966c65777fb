#pragma once

#include <map>
#include <string>
#include <vector>

#include "compute_rate/electron_rates.hpp"
#include "varnek/solver.hpp"

namespace compute_rate {

// Rate coefficients of a converged EEDF from the solver. The model asks for
// the same processes many times over; each signature is computed once and the
// very same value is returned afterwards.
class SolverRates : public ElectronRates {
public:
    SolverRates(const varnek::BoltzmannSolver& solver, std::vector<double> f);
    double k(const std::string& signature) const override;

private:
    const varnek::BoltzmannSolver& solver_;
    std::vector<double> f_;
    mutable std::map<std::string, double> known_;
};

}  // namespace compute_rate
