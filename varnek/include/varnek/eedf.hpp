#pragma once

#include <vector>

#include "varnek/grid.hpp"

// The electron energy distribution function on a grid: one value per cell,
// at the cell centre, in eV^-3/2, normalised so that the Simpson integral of
// F(eps) sqrt(eps) over the centres is 1. What depends on the EEDF and the
// grid alone lives here.
namespace varnek {

using Eedf = std::vector<double>;

// The Maxwellian of electron temperature kT (eV) at the cell centres, not
// renormalised on the grid.
Eedf maxwell(const Grid& grid, double kT);

// Logarithmic slope of the EEDF at the cell centres, 1/eV, one-sided at both ends.
std::vector<double> log_slopes(const Grid& grid, const Eedf& F0);
void log_slopes(const Grid& grid, const Eedf& F0, std::vector<double>& g);

// Simpson integral of f(eps) sqrt(eps) over the cell centres.
double norm(const Grid& grid, const std::vector<double>& f);
Eedf normalized(const Grid& grid, const Eedf& f);

// Mean electron energy, eV: the exact integral of eps^1.5 F over each cell
// with F constant on the cell.
double mean_energy(const Grid& grid, const Eedf& F0);

// The EEDF f of grid `from` at the centres of grid `to`, a start for the
// iteration there: ln f linear between the centres of `from`, held at the
// first value below them and continued with the last slope above them (held
// when that slope is not negative). Values of f that are not positive count
// as a vanishing share of its maximum.
Eedf carried_over(const Eedf& f, const Grid& from, const Grid& to);
// The same for an EEDF known only at its grid's centres `from_centres`
// (increasing, one per value of f).
Eedf carried_over(const Eedf& f, const std::vector<double>& from_centres, const Grid& to);

// Whether every value is finite (neither infinite nor NaN).
bool all_finite(const Eedf& f);

// b_{k+1}^1.5 - b_k^1.5 of every cell, the weight of a cell in the norm.
std::vector<double> cell_d32(const Grid& grid);

}  // namespace varnek
