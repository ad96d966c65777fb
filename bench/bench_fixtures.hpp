/*
 * Shared setup for the benchmarks: it reads the cross-section file and turns a gas mixture and a
 * field into either an operating point or a bare EEDF problem. The calculator is built on the
 * first call that needs it, directly or through problem_for, and later calls reuse it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "detail/calculator_parts.hpp"
#include "torvelan/calculator.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/constants.hpp"
#include "varnek/eedf_problem.hpp"
#include "varnek/grid.hpp"
#include "varnek/parser.hpp"

namespace bench {

inline std::vector<varnek::ProcessRecord> read_cs() {
    std::ifstream in(CS_DAT);
    return varnek::parse(in);
}

// The shipped cross-section set in a calculator, built once.
inline const torvelan::Calculator& calculator() {
    static const torvelan::Calculator shipped{std::filesystem::path(CS_DAT)};
    return shipped;
}

struct Mixture {
    double x_N2, x_O2, x_NH3;
};
inline constexpr Mixture DRY_AIR{0.79, 0.21, 0.0};
inline constexpr Mixture NH3_AIR{0.7505, 0.1995, 0.05};

inline torvelan::OperatingPoint point(const Mixture& m, double en_td) {
    return {en_td, 300, 101325, {m.x_N2, m.x_O2, m.x_NH3, 0, 0}};
}

// The EEDF problem of a mixture at 300 K and the given field, on the
// calculator's grid and processes.
inline varnek::EedfProblem problem_for(const Mixture& m, double en_td) {
    const varnek::CollisionSet& set = torvelan::detail::CalculatorParts::collisions(calculator());
    // One entry per target, in the order of set.targets(); a target the mixture does not name
    // stays at 0.
    std::vector<double> densities(set.targets().size(), 0.0);
    densities[static_cast<std::size_t>(set.index_of("N2"))] = m.x_N2;
    densities[static_cast<std::size_t>(set.index_of("O2"))] = m.x_O2;
    // Looked up even for dry air, where the fraction is 0, so the set must hold all three species.
    densities[static_cast<std::size_t>(set.index_of("NH3"))] = m.x_NH3;
    // The gas temperature goes in as an energy in eV, about 0.0259 at 300 K, and the field is
    // converted from Td.
    return varnek::EedfProblem(torvelan::detail::CalculatorParts::grid(calculator()), varnek::reactions_of(set.targets(), densities),
                               300 * varnek::KB / varnek::ELECTRONVOLT, en_td * varnek::TOWNSEND);
}

}  // namespace bench
