#pragma once

#include <optional>

#include "torvelan/starting_eedf.hpp"
#include "varnek/eedf.hpp"
#include "varnek/grid.hpp"

namespace torvelan::detail {

// The starting EEDF on `grid`: as given where its centres are the grid's,
// else carried over; nothing when it cannot be used (see StartingEedf).
std::optional<varnek::Eedf> start_on(const varnek::Grid& grid, const StartingEedf& start);

}  // namespace torvelan::detail
