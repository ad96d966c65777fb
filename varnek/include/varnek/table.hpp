#pragma once

#include <vector>

namespace varnek {

// A cross-section table: rows in file order, column 0 the energy in eV,
// column 1 the cross-section in m²; further columns are carried along.
using Table = std::vector<std::vector<double>>;

}  // namespace varnek
