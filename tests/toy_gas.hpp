#pragma once

// A small hand-made gas for the tests of the solver's parts, on the model's
// energy grid, and the solver's one-object interface set up on it.
#include <memory>
#include <vector>

#include "test_data.hpp"
#include "varnek/constants.hpp"
#include "varnek/grid.hpp"
#include "varnek/solver.hpp"

// A two-species toy gas: X with elastic, an excitation at 10 eV, an ionisation
// at 15 eV and an attachment; Y only elastic and an excitation.
inline std::vector<varnek::ProcessRecord> toy_gas() {
    return {
        record("EFFECTIVE", "X", std::nullopt, {{0, 6e-20}, {10, 1e-19}, {100, 5e-20}}, {.mass_ratio = 2e-5}),
        record("EXCITATION", "X", "X*", {{10, 0}, {20, 2e-20}, {100, 1e-20}}, {.threshold = 10.0}),
        record("IONIZATION", "X", "X^+", {{15, 0}, {50, 3e-20}, {100, 2e-20}}, {.threshold = 15.0}),
        record("ATTACHMENT", "X", "X^-", {{0, 0}, {5, 1e-22}, {8, 0}}, {.threshold = 0.0}),
        record("ELASTIC", "Y", std::nullopt, {{0, 1e-19}, {100, 1e-19}}, {.mass_ratio = 1e-5}),
        record("EXCITATION", "Y", "Y*", {{3, 0}, {6, 1e-20}, {100, 1e-20}}, {.threshold = 3.0}),
        record("EXCITATION", "X", "X*", {{11, 0}, {100, 1e-20}}, {.threshold = 11.0}),
    };
}

inline std::shared_ptr<const varnek::Grid> pipeline_grid() { return std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500); }

inline std::unique_ptr<varnek::BoltzmannSolver> toy_solver(double x_density = 0.6, double y_density = 0.4,
                                            double en_td = 100) {
    auto solver = std::make_unique<varnek::BoltzmannSolver>(pipeline_grid());
    solver->load_collisions(toy_gas());
    solver->target("X").set_density(x_density);
    solver->target("Y").set_density(y_density);
    solver->kT = 300 * varnek::KB / varnek::ELECTRONVOLT;
    solver->EN = en_td * varnek::TOWNSEND;
    solver->init();
    return solver;
}
