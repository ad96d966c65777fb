#pragma once

#include <string_view>
#include <vector>

#include "torvelan/operating_point.hpp"

namespace command {

// The operating points of a points file: CSV text whose header names the
// columns EN_Td, Tgas_K, P_Pa, x_N2, x_O2, x_NH3, x_H2 and x_H2O in any
// order (other columns are ignored), then one point per line; blank lines
// are skipped. Values may be any number, also negative or not finite: such
// a point fails in its own row. Throws UsageError naming the line and the
// offending text.
std::vector<torvelan::OperatingPoint> parse_points(std::string_view text);

}  // namespace command
