#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "varnek/grid.hpp"
#include "varnek/interpolant.hpp"

namespace varnek {

// Where one process moves electrons on one grid. The energies from the first
// to the last shifted boundary are cut at every boundary, shifted boundary and
// tabulated energy into segments, each inside one cell before the collision
// and one cell after it, with a cross-section c0 + c1 energy on it.
//
// A segment without cross-section (c0 = c1 = 0) scatters nothing whatever the
// EEDF: of those only the cells are kept, for the pattern of the step matrix.
// The others are kept as arrays for straight loops. Their ends are named by
// an index into the list of end energies
//   [0, n)        b[j], the lower boundary of cell j,
//   [n, 2n)       b[j + 1], the upper boundary of cell j,
//   [2n, 2n + m)  the process's own nodes inside a cell (`inner`),
// so that what is evaluated at a grid boundary, common to all processes,
// can be evaluated once for all of them.
struct GridCache {
    // Segments with a cross-section, in order of energy.
    std::vector<int> cell;          // j: the cell before the collision
    std::vector<int> land;          // i: the cell the electron lands in
    std::vector<int> lower, upper;  // the ends, as indices as above
    std::vector<double> c0, c1;     // cross-section c0 + c1 energy, m² and m²/eV

    // Nodes inside a cell that end a segment with a cross-section.
    std::vector<double> inner;  // eV
    std::vector<int> inner_cell;

    // Segments without cross-section.
    std::vector<int> idle_cell, idle_land;

    // Whether some segment with a cross-section lands in the cell it lies in.
    bool lands_in_own_cell = false;

    std::size_t size() const { return cell.size(); }
    // Energy of the end with index e on `grid`, the grid the cache was built for.
    double end_energy(const Grid& grid, int e) const {
        const int n = grid.cell_count();
        if (e < n) return grid.boundaries()[static_cast<std::size_t>(e)];
        if (e < 2 * n) return grid.boundaries()[static_cast<std::size_t>(e - n + 1)];
        return inner[static_cast<std::size_t>(e - 2 * n)];
    }
};

// Builds grid caches and keeps its working arrays from one to the next, so
// that the caches of a whole set cost a few allocations each, not a dozen.
class GridCacheBuilder {
public:
    GridCacheBuilder();
    ~GridCacheBuilder();
    GridCacheBuilder(GridCacheBuilder&&) noexcept;
    GridCacheBuilder& operator=(GridCacheBuilder&&) noexcept;

    // The cache of a process with energy shift factor `shift`, `threshold`
    // (eV), tabulated energies `table_x` and cross-section `sigma`, on `grid`.
    GridCache build(const Grid& grid, double shift, double threshold, const std::vector<double>& table_x,
                    const Interpolant& sigma);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

}  // namespace varnek
