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

}  // namespace varnek::detail
