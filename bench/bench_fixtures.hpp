#pragma once

#include <fstream>
#include <memory>

#include "varnek/grid.hpp"
#include "support/log.hpp"
#include "varnek/parser.hpp"
#include "varnek/solver.hpp"

namespace bench {

inline std::vector<varnek::ProcessRecord> read_cs() {
    std::ifstream in(CS_DAT);
    return varnek::parse(in);
}

// The shipped cross-section set, read once.
inline const std::vector<varnek::ProcessRecord>& records() {
    static const std::vector<varnek::ProcessRecord> loaded = [] {
        support::log::set_threshold(support::log::Level::error);
        return read_cs();
    }();
    return loaded;
}

struct Mixture {
    double x_N2, x_O2, x_NH3;
};
inline constexpr Mixture DRY_AIR{0.79, 0.21, 0.0};
inline constexpr Mixture NH3_AIR{0.7505, 0.1995, 0.05};

// A solver on the pipeline's grid at 300 K, initialised for the field.
inline std::unique_ptr<varnek::BoltzmannSolver> solver_for(const Mixture& m, double en_td) {
    auto solver = std::make_unique<varnek::BoltzmannSolver>(
        std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500));
    solver->load_collisions(records());
    solver->target("NH3").density = m.x_NH3;
    solver->target("N2").density = m.x_N2;
    solver->target("O2").density = m.x_O2;
    solver->kT = 300 * varnek::KB / varnek::ELECTRONVOLT;
    solver->EN = en_td * varnek::TOWNSEND;
    solver->init();
    return solver;
}

}  // namespace bench
