#include "varnek/tail_extrapolation.hpp"

#include <cmath>
#include <numbers>

namespace varnek {

Table with_log_tail(const Table& table) {
    if (table.empty()) return table;
    const std::vector<double>& last = table.back();
    const double eps_l = last[0];
    const double sigma_l = last[1];
    if (!(sigma_l > 0) || !(eps_l > 0)) return table;
    // Above e eV ln(eps)/eps itself; below it the shape moved so that eps_l
    // falls on its peak.
    const double scale = eps_l > std::numbers::e ? 1.0 : std::numbers::e / eps_l;
    const auto shape = [scale](double eps) { return std::log(scale * eps) / (scale * eps); };
    const double at_end = shape(eps_l);
    Table extended = table;
    for (double eps = eps_l * TAIL_ENERGY_RATIO;; eps *= TAIL_ENERGY_RATIO) {
        std::vector<double> row(last.size(), 0.0);
        row[0] = eps;
        row[1] = sigma_l * (shape(eps) / at_end);
        extended.push_back(std::move(row));
        if (eps > TAIL_END_ENERGY) break;
    }
    return extended;
}

}  // namespace varnek
