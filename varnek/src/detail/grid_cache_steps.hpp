#pragma once

#include <vector>

#include "varnek/grid.hpp"
#include "varnek/grid_cache.hpp"
#include "varnek/interpolant.hpp"

// The steps of building a grid cache, in the order they are taken.
namespace varnek::detail {

// shift b_k + threshold for every boundary: the energy before the collision
// of an electron found at b_k after it, clamped into [b_0 + 1e-9, b_n - 1e-9]
// (from below first) so that every segment lies strictly inside the grid.
std::vector<double> shifted_boundaries(const std::vector<double>& b, double shift, double threshold);

// The sorted distinct union of the shifted boundaries and of the boundaries
// and tabulated energies between the first and the last of them: where the
// cross-section may bend and where the cells change.
std::vector<double> segment_nodes(const std::vector<double>& b, const std::vector<double>& shifted,
                                  const std::vector<double>& table_x);

// The segments between neighbouring nodes: the cell that holds each (the
// leftmost insertion position of its upper end among the boundaries, minus
// one), the cell it lands in (the same among the shifted boundaries) and the
// cross-section on it, linear between its values at the nodes.
GridCache cut_segments(const Grid& grid, const std::vector<double>& shifted, const std::vector<double>& nodes,
                       const Interpolant& sigma);

}  // namespace varnek::detail
