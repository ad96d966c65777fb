#pragma once

#include <vector>

#include "varnek/eedf.hpp"
#include "varnek/grid.hpp"
#include "varnek/process.hpp"
#include "varnek/reaction.hpp"

namespace varnek {

// A sparse n x n matrix as (row, column, value) triples; equal positions add up.
struct Triplets {
    int n = 0;
    std::vector<int> row;
    std::vector<int> col;
    std::vector<double> value;
    std::vector<double> times(const std::vector<double>& f) const;
};

// The scattering matrix Q of the reactions for the EEDF F0 with log-slopes
// g: per reaction, the electrons scattered into the cell where they land,
// then those scattered out of the cell they leave, in 1/s per unit density.
// Every process needs its grid cache for `grid`. Fails for no reactions.
Triplets collision_triplets(const Grid& grid, const std::vector<double>& g,
                            const std::vector<Reaction>& reactions);

// Fails unless the grid cache of the process is built for this very grid.
void check_grid_cache(const Process& process, const Grid& grid);

}  // namespace varnek
