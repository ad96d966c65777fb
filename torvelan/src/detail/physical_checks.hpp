#pragma once

#include <string>
#include <vector>

#include "detail/steady_state.hpp"
#include "varnek/grid.hpp"

namespace torvelan::detail {

// Fails (Error, "unphysical result: ...") unless the steady state is one an
// electron swarm can have: the EEDF finite, non-negative and normalised, the
// mean energy positive and at most half the top of the grid (else the grid
// cut the distribution, or it is a population of hot electrons that
// attachment spares), mobility and diffusion positive, every rate
// coefficient finite.
void require_physical(const varnek::Grid& grid, const SteadyState& steady, const std::vector<double>& rates,
                      const std::vector<std::string>& rate_signatures);

}  // namespace torvelan::detail
