#include <cmath>
#include <string>
#include <utility>

#include "support/errors.hpp"
#include "varnek/grid.hpp"
#include "detail/grid_detail.hpp"
#include "support/number_text.hpp"
#include "detail/piecewise_linear.hpp"

namespace varnek {

namespace {

[[noreturn]] void fail_no_mapping() {
    throw support::Failure("An automatic grid has no energy mapping");
}

}  // namespace

// Boundaries that split the electron population d32_k * f0_k of the source
// grid into n equal shares. Every cell must hold a positive, finite share:
// with an empty or negative cell the cumulative population stops rising and
// a boundary would have no defined position, so such an EEDF is refused.
AutomaticGrid::AutomaticGrid(const Grid& grid, const std::vector<double>& f0, double /*delta*/) {
    if (grid.d32().size() != grid.boundaries().size() - 1) {
        throw support::Failure("An automatic grid must be built from a grid with an energy mapping");
    }
    if (f0.size() != grid.d32().size()) {
        throw support::Failure("An automatic grid needs one EEDF value per cell of the source grid: " +
                      std::to_string(grid.d32().size()) + " cells, " + std::to_string(f0.size()) +
                      " values");
    }

    std::vector<double> cumulative(grid.boundaries().size());
    cumulative[0] = 0.0;
    for (std::size_t k = 0; k < f0.size(); ++k) {
        const double weight = grid.d32()[k] * f0[k];
        if (!(weight > 0.0 && std::isfinite(weight))) {
            throw support::Failure("Cannot build an automatic grid: cell " + std::to_string(k) +
                          " of the source grid holds a population of " +
                          support::number_text(weight) + "; every cell needs a positive one");
        }
        cumulative[k + 1] = cumulative[k] + weight;
    }
    const double total = cumulative.back();
    if (!std::isfinite(total)) {
        throw support::Failure("Cannot build an automatic grid: the total population is not finite");
    }
    for (double& share : cumulative) share /= total;

    const std::vector<double> targets = detail::equally_spaced(0.0, 1.0, grid.cell_count());
    std::vector<double> boundaries(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        boundaries[k] = detail::piecewise_linear(cumulative, grid.boundaries(), targets[k]);
    }
    construct_from_boundaries(grid.x0(), grid.x1(), std::move(boundaries));
}

double AutomaticGrid::f(double) const { fail_no_mapping(); }
double AutomaticGrid::finv(double) const { fail_no_mapping(); }

}  // namespace varnek
