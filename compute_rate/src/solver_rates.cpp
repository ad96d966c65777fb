/*
 * Supplies the electron rates for one fixed f, asking the solver on the first request for a
 * signature and answering repeats from known_.
 */
#include "compute_rate/solver_rates.hpp"

#include <utility>

namespace compute_rate {

SolverRates::SolverRates(const varnek::BoltzmannSolver& solver, std::vector<double> f)
    : solver_(solver), f_(std::move(f)) {}

double SolverRates::k(const std::string& signature) const {
    const auto found = known_.find(signature);
    if (found != known_.end()) return found->second;
    const double value = solver_.rate(f_, signature);
    known_.emplace(signature, value);
    return value;
}

}  // namespace compute_rate
