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
void shifted_boundaries(const std::vector<double>& b, double shift, double threshold, std::vector<double>& shifted);

// The sorted distinct union of the shifted boundaries and of the boundaries
// and tabulated energies between the first and the last of them: where the
// cross-section may bend and where the cells change. With each node, how
// many boundaries and how many shifted boundaries lie strictly below it:
// for a segment's upper end, one more than the cell that holds the segment
// and the cell it lands in.
struct SegmentNodes {
    std::vector<double> energy;
    std::vector<int> boundaries_below;
    std::vector<int> shifted_below;
    std::vector<double> shifted_list, boundary_list, table_list;  // working arrays of the merge
};
void segment_nodes(const std::vector<double>& b, const std::vector<double>& shifted,
                   const std::vector<double>& table_x, SegmentNodes& nodes);

// The segments between neighbouring nodes, with the cross-section on each
// linear between its values at the nodes. `work` holds the arrays in between.
struct SegmentWork {
    std::vector<double> sigma, c0, c1, inner;
    std::vector<int> cell, land, lower, upper, idle_cell, idle_land, inner_cell;
};
GridCache cut_segments(const Grid& grid, const SegmentNodes& nodes, const Interpolant& sigma, SegmentWork& work);

}  // namespace varnek::detail
