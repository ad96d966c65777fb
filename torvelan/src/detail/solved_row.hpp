#pragma once

#include <exception>
#include <utility>

#include "torvelan/errors.hpp"

namespace torvelan::detail {

// The row of one checked point: the point as used, its repair warnings, and
// either the result of `solve` with status "ok" or the failure text. A point
// refused by its checks is not solved. Every failure stays in its own row, so
// one bad point never stops a table.
template <class Row, class Checked, class Solve>
Row solved_row(Checked checked, const Solve& solve) {
    Row row;
    row.point = std::move(checked.point);
    row.warnings = std::move(checked.warnings);
    row.status = std::move(checked.failure);
    if (!row.status.empty()) return row;
    try {
        auto result = solve(row.point);
        result.warnings = row.warnings;
        row.result = std::move(result);
        row.status = "ok";
    } catch (const std::exception& e) {
        row.status = describe(e);
    }
    return row;
}

}  // namespace torvelan::detail
