#pragma once

#include "varnek/process.hpp"
#include "varnek/process_record.hpp"
#include "varnek/table.hpp"

namespace varnek {

// Below this energy (eV) a superelastic cross-section is held at its value
// here instead of following its 1/eps rise to 0 eV.
inline constexpr double SUPERELASTIC_LOWEST_ENERGY = 1e-6;
// Neighbouring energies of its table differ by at most this factor.
inline constexpr double SUPERELASTIC_ENERGY_RATIO = 1.1;

// The two states of an excitation with threshold U (eV) and ratio of
// statistical weights g = g_upper/g_lower in equilibrium at temperature kT
// (eV), each as a share of the species: lower = 1/(1 + g exp(-U/kT)),
// upper = 1 - lower (formed as g exp(-U/kT)/(1 + g exp(-U/kT)), which keeps
// its digits when it is tiny).
struct TwoStatePopulations {
    double lower = 1.0;
    double upper = 0.0;
};
TwoStatePopulations two_state_populations(double threshold, double weight_ratio, double kT);

// Whether an excitation can have a superelastic inverse: a positive threshold
// and, when given, a positive finite weight ratio.
bool has_inverse(const Process& excitation);

// The superelastic cross-section of an excitation with threshold U and
// weight ratio g, by detailed balance:
//   sigma_s(eps) = (1/g) (eps + U)/eps sigma(eps + U).
// eps sigma_s stays finite as eps -> 0, but sigma_s itself rises as 1/eps
// where sigma(U) > 0. The solver takes a cross-section as linear between
// nodes and multiplies it by eps, so the table is dense enough for that to
// hold closely: the shifted energies of the forward table, and in between
// energies at most SUPERELASTIC_ENERGY_RATIO apart from
// SUPERELASTIC_LOWEST_ENERGY up; below that the value stays constant down to
// 0 eV, where the electrons have next to no weight. A forward table that
// falls to 0 gives 0, never a negative value from rounding.
Table superelastic_table(const Process& forward);

// The record of the superelastic process "A* -> A" of the excitation
// "A -> A*": an excitation of the excited state with threshold -U (the
// electron gains U), taking the EEDF inside a cell in its own shape
// (CellShape::own_slope), as its excitation must. Fails unless the weight
// ratio, when given, is a positive finite number (1 when absent).
ProcessRecord superelastic_record(const Process& forward);

}  // namespace varnek
