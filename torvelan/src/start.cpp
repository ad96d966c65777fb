/*
 * Turns a supplied EEDF into a start on the grid, or into nothing when its points are too few,
 * mismatched, not finite, out of order or nowhere positive.
 */
#include "detail/start.hpp"

#include <algorithm>
#include <cmath>

namespace torvelan::detail {

std::optional<varnek::Eedf> start_on(const varnek::Grid& grid, const StartingEedf& start) {
    const std::vector<double>& e = start.energy;
    const std::vector<double>& f = start.eedf;
    if (e.size() != f.size() || e.size() < 2) return std::nullopt;
    if (!varnek::all_finite(e) || !varnek::all_finite(f)) return std::nullopt;
    if (std::none_of(f.begin(), f.end(), [](double v) { return v > 0; })) return std::nullopt;
    // Energies exactly equal to the cell centres return f unchanged, without interpolation.
    if (e == grid.centres()) return f;
    if (!std::is_sorted(e.begin(), e.end(), std::less_equal<>())) return std::nullopt;  // not strictly increasing
    return varnek::carried_over(f, e, grid);
}

}  // namespace torvelan::detail
