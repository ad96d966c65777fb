#include "varnek/top_energy.hpp"

#include <algorithm>
#include <cmath>

namespace varnek {

double rung_energy(int rung) { return std::pow(10.0, static_cast<double>(rung) / RUNGS_PER_DECADE); }

int rung_at_or_above(double energy) {
    if (!(energy > rung_energy(LOWEST_RUNG))) return LOWEST_RUNG;
    if (!(energy <= rung_energy(HIGHEST_RUNG))) return HIGHEST_RUNG;
    int rung = static_cast<int>(std::floor(std::log10(energy) * RUNGS_PER_DECADE));
    while (rung_energy(rung) < energy) ++rung;
    while (rung > LOWEST_RUNG && rung_energy(rung - 1) >= energy) --rung;
    return rung;
}

TailReach tail_reach(const Grid& grid, const Eedf& f, double precision) {
    const std::vector<double>& c = grid.centres();
    const std::size_t n = f.size();
    const double largest = *std::max_element(f.begin(), f.end());
    const double level = precision * largest;
    if (!(largest > 0) || n < 4) return {c.back(), false};
    std::size_t k = n - 1;
    while (k > 0 && !(f[k] >= level)) --k;
    if (k + 1 < n) {
        // f[k] >= level > f[k + 1]: the crossing, exponential in between.
        if (!(f[k + 1] > 0)) return {c[k + 1], false};
        const double share = std::log(level / f[k]) / std::log(f[k + 1] / f[k]);
        return {c[k] + share * (c[k + 1] - c[k]), false};
    }
    // The top cell is still above the level. The last few cells feel the
    // closed boundary (no flux leaves the grid) and flatten, so the slope is
    // taken from 85 % to 95 % of the cells.
    const std::size_t low = (n - 1) * 85 / 100;
    const std::size_t high = (n - 1) * 95 / 100;
    const double top = c[n - 1];
    if (!(f[low] > 0 && f[high] > 0)) return {2 * top, true};
    const double slope = std::log(f[high] / f[low]) / (c[high] - c[low]);
    if (!(slope < 0)) return {2 * top, true};
    const double reach = c[high] + std::log(level / f[high]) / slope;
    return {std::clamp(reach, top, 10 * top), true};
}

}  // namespace varnek
