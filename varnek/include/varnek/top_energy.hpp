#pragma once

#include "varnek/eedf.hpp"
#include "varnek/grid.hpp"

namespace varnek {

// The energies an automatic grid may end at: RUNGS_PER_DECADE to a decade,
// 10^(rung / RUNGS_PER_DECADE) eV, from LOWEST_RUNG to HIGHEST_RUNG. A point
// whose EEDF needs a grid between two of them takes the higher, so that the
// same few grids serve a whole table.
inline constexpr int RUNGS_PER_DECADE = 20;
inline constexpr int LOWEST_RUNG = -40;  // 0.01 eV
inline constexpr int HIGHEST_RUNG = 100;  // 100 keV
double rung_energy(int rung);
// The lowest rung at or above an energy (eV), within the ladder.
int rung_at_or_above(double energy);

// Where the EEDF f on `grid` falls to `precision` times its largest value,
// in eV: between the two cell centres where it passes that level, taken as
// exponential between them. When the EEDF is still above that level in the
// top cell, the grid cuts its tail: the energy is then estimated from the
// slope of ln f over the upper part of the grid, below the cells that the
// closed top boundary bends, and `cut` is set.
struct TailReach {
    double energy = 0.0;
    bool cut = false;
};
TailReach tail_reach(const Grid& grid, const Eedf& f, double precision);

}  // namespace varnek
