#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "varnek/table.hpp"

namespace varnek::detail {

// One column of a table, in row order.
inline std::vector<double> column(const Table& data, std::size_t index) {
    std::vector<double> values;
    values.reserve(data.size());
    for (const auto& row : data) values.push_back(row[index]);
    return values;
}

// The smallest value, as an array minimum takes it: a non-number anywhere
// makes the minimum a non-number, which then compares false against zero.
inline double smallest(const std::vector<double>& values) {
    double least = std::numeric_limits<double>::infinity();
    for (const double v : values) {
        if (std::isnan(v)) return v;
        if (v < least) least = v;
    }
    return least;
}

}  // namespace varnek::detail
