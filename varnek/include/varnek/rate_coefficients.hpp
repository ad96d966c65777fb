#pragma once

#include <vector>

#include "varnek/eedf.hpp"
#include "varnek/grid.hpp"
#include "varnek/process.hpp"

namespace varnek {

// The rate coefficient of one process for the EEDF F0 (log-slopes g), in m³/s,
// unweighted by any density: GAMMA times the sum over the process's segments
// of F0 in the segment's cell times the segment integral. A process without
// segments has rate 0.
double rate_coefficient(const Grid& grid, const Eedf& F0, const std::vector<double>& g,
                        const Process& process);
// The same for many processes at once, in their order, bit for bit as one by
// one; what all of them share is computed once.
std::vector<double> rate_coefficients(const Grid& grid, const Eedf& F0, const std::vector<double>& g,
                                      const std::vector<const Process*>& processes);

}  // namespace varnek
