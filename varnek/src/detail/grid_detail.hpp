#pragma once

#include <cstddef>
#include <vector>

#include "varnek/grid.hpp"

namespace varnek::detail {

// n+1 equally spaced values from lo to hi: k*h + lo with h computed once, and
// the last value exactly hi (no rounding drift at the top end).
inline std::vector<double> equally_spaced(double lo, double hi, int n) {
    const double h = (hi - lo) / n;
    std::vector<double> w(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] = k * h + lo;
    w.back() = hi;
    return w;
}

// Centres and lengths of the cells from the boundaries b.
inline void set_centres_and_lengths(Grid& grid) {
    const std::size_t cells = grid.b.size() - 1;
    grid.c.resize(cells);
    grid.d.resize(cells);
    for (std::size_t k = 0; k < cells; ++k) {
        grid.c[k] = 0.5 * (grid.b[k + 1] + grid.b[k]);
        grid.d[k] = grid.b[k + 1] - grid.b[k];
    }
}

}  // namespace varnek::detail
