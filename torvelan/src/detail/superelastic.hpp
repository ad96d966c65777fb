#pragma once

#include <memory>

#include "varnek/process.hpp"
#include "varnek/table.hpp"

namespace torvelan::detail {

// Below this energy (eV) the superelastic cross-section is held at its value
// here instead of following its 1/eps rise to 0 eV.
inline constexpr double SUPERELASTIC_LOWEST_ENERGY = 1e-6;
// Neighbouring energies of its table differ by at most this factor.
inline constexpr double SUPERELASTIC_ENERGY_RATIO = 1.1;

// Whether a process asks for its inverse: an excitation marked reversible
// (with a ratio of statistical weights) whose threshold is positive.
bool is_reversible(const varnek::Process& process);

// The superelastic cross-section of a reversible excitation with threshold
// D and weight ratio w = g*/g, by detailed balance:
//   sigma_s(eps) = (1/w) (eps + D)/eps sigma(eps + D).
// eps sigma_s stays finite as eps -> 0, but sigma_s itself rises as 1/eps
// where sigma(D) > 0. The solver takes a cross-section as linear between
// nodes and multiplies it by eps, so the table is dense enough for that to
// hold closely: the shifted energies of the forward table, and in between
// energies at most SUPERELASTIC_ENERGY_RATIO apart from
// SUPERELASTIC_LOWEST_ENERGY up; below that the value stays constant down to
// 0 eV, where the electrons have next to no weight.
varnek::Table superelastic_table(const varnek::Process& forward);

// The superelastic process "A* -> A" of the reversible excitation "A <-> A*":
// an excitation of the excited state with threshold -D (the electron gains
// D), its grid cache not yet built. Fails unless the weight ratio is a
// positive finite number.
std::unique_ptr<varnek::Process> superelastic_of(const varnek::Process& forward);

}  // namespace torvelan::detail
