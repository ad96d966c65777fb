#include "detail/physical_checks.hpp"

#include <cmath>

#include "torvelan/errors.hpp"
#include "support/short_decimal.hpp"
#include "varnek/eedf.hpp"

namespace torvelan::detail {

namespace {

[[noreturn]] void unphysical(const std::string& what) { throw UnphysicalResult("unphysical result: " + what); }

std::string number(double value) { return support::short_decimal(value); }

}  // namespace

void require_physical(const varnek::Grid& grid, const SteadyState& s, const std::vector<double>& rates,
                      const std::vector<std::string>& rate_signatures) {
    for (std::size_t k = 0; k < s.f.size(); ++k)
        if (!(s.f[k] >= 0) || !std::isfinite(s.f[k]))
            unphysical("the EEDF is " + number(s.f[k]) + " at " + number(grid.centres()[k]) + " eV");
    const double integral = varnek::norm(grid, s.f);
    if (!(std::fabs(integral - 1) <= 1e-6)) unphysical("the EEDF is not normalised (its integral is " + number(integral) + ")");
    const double top = grid.boundaries().back();
    if (!(s.mean_energy > 0)) unphysical("mean_energy_eV is not positive (" + number(s.mean_energy) + ")");
    if (!(s.mean_energy <= 0.5 * top))
        unphysical("mean_energy_eV (" + number(s.mean_energy) + ") is not well below the top of the energy grid (" +
                   number(top) + " eV)");
    if (!(s.mobility_N > 0 && std::isfinite(s.mobility_N)))
        unphysical("mobility_N is not a positive number (" + number(s.mobility_N) + ")");
    if (!(s.diffusion_N > 0 && std::isfinite(s.diffusion_N)))
        unphysical("diffusion_N is not a positive number (" + number(s.diffusion_N) + ")");
    for (std::size_t k = 0; k < rates.size(); ++k)
        if (!(rates[k] >= 0) || !std::isfinite(rates[k]))
            unphysical("the rate coefficient k(" + rate_signatures[k] + ") is " + number(rates[k]));
}

}  // namespace torvelan::detail
