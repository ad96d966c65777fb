#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "command/table_format.hpp"

namespace command {

// "point 3 (EN_Td=100, Tgas_K=300, P_Pa=101325)": the row's number, counted
// from 1, and its values that are not mole fractions, as warnings name it.
std::string point_name(const TableShape& shape, std::size_t index, const std::vector<double>& values);

}  // namespace command
