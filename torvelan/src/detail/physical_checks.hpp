#pragma once

#include <string>
#include <vector>

#include "detail/steady_state.hpp"
#include "varnek/grid.hpp"

namespace torvelan::detail {

// Fails (Error, "unphysical result: ...") unless the steady state is one an
// electron swarm can have at gas temperature tgas_k: the EEDF finite,
// non-negative and normalised, not collapsed onto electrons of almost no
// energy, the mean energy positive and at most half the top of the grid
// (else the grid cut the distribution, or it is a population of hot
// electrons that attachment spares), mobility and diffusion positive, every
// rate coefficient finite.
void require_physical(const varnek::Grid& grid, const SteadyState& steady, double tgas_k,
                      const std::vector<double>& rates, const std::vector<std::string>& rate_signatures);

}  // namespace torvelan::detail
