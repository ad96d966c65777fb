#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace varnek::detail {

// Piecewise-linear value at e through points sorted by xs (at least two).
// The segment is the one that ends at the first point at or above e (its
// leftmost insertion index, kept within 1 .. n-1): at an energy shared by two
// points the first of them wins, and just above it the line from the second
// one takes over. No range check here; callers decide what lies outside.
inline double piecewise_linear_at(const std::vector<double>& xs, const std::vector<double>& ys,
                                  std::size_t first_not_below, double e) {
    const std::size_t k = std::clamp<std::size_t>(first_not_below, 1, xs.size() - 1);
    // Two points at one energy make a segment of zero width, without a slope
    // (met only at the lowest energy, where k is held at 1): the first wins.
    if (xs[k] == xs[k - 1]) return ys[k - 1];
    return ys[k - 1] + (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1]) * (e - xs[k - 1]);
}

inline std::size_t first_not_below(const std::vector<double>& xs, double e) {
    return static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), e) - xs.begin());
}

inline double piecewise_linear(const std::vector<double>& xs, const std::vector<double>& ys,
                               double e) {
    return piecewise_linear_at(xs, ys, first_not_below(xs, e), e);
}

}  // namespace varnek::detail
