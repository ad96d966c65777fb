#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "detail/in_order.hpp"
#include "torvelan/starting_eedf.hpp"

namespace torvelan::detail {

// The rows of a warm-started table fall into runs of this many, counted from
// row 0; each run is computed in order on one thread, and its first row
// starts cold. So the rows do not depend on the number of threads, a run is
// short enough that several threads share a single long sweep, and the
// cold start it costs is spread over many warm ones.
inline constexpr std::size_t WARM_RUN_ROWS = 32;
// Runs a thread may be ahead of the run due: the rows waiting stay as few as
// a cold table's.
inline constexpr std::size_t WARM_RUNS_AHEAD_PER_THREAD = 2;

// Rows first ... count-1 on `threads` threads, handed to the sink in order
// with their own index: row k = solve(point_of(k), start), where start is
// the EEDF of row k-1 when that row lies in the same run, is of the same
// sweep (same_sweep(point_of(k-1), point_of(k))) and has a result, and
// nullptr otherwise.
template <class Row, class PointOf, class SameSweep, class Solve>
void compute_warm_in_order(std::size_t first, std::size_t count, unsigned threads, const PointOf& point_of,
                           const SameSweep& same_sweep, const Solve& solve,
                           const std::function<void(std::size_t index, Row row)>& sink) {
    if (first >= count) return;
    using Point = std::decay_t<decltype(point_of(first))>;
    using Run = std::vector<Row>;
    const std::size_t first_run = first / WARM_RUN_ROWS;
    const std::size_t runs = (count - 1) / WARM_RUN_ROWS + 1 - first_run;
    const auto begin_of = [&](std::size_t run) { return std::max(first, (first_run + run) * WARM_RUN_ROWS); };
    const auto compute_run = [&](std::size_t run) {
        const std::size_t end = std::min(count, (first_run + run + 1) * WARM_RUN_ROWS);
        Run rows;
        rows.reserve(end - begin_of(run));
        std::optional<Point> previous;
        std::optional<StartingEedf> start;
        for (std::size_t k = begin_of(run); k < end; ++k) {
            Point point = point_of(k);
            const bool warm = start && previous && same_sweep(*previous, point);
            Row row = solve(point, warm ? &*start : nullptr);
            if (row.result) {
                start = StartingEedf{row.result->energy, row.result->eedf};
            } else {
                start.reset();
            }
            previous = std::move(point);
            rows.push_back(std::move(row));
        }
        return rows;
    };
    const auto deliver = [&](std::size_t run, Run rows) {
        const std::size_t begin = begin_of(run);
        for (std::size_t i = 0; i < rows.size(); ++i) sink(begin + i, std::move(rows[i]));
    };
    compute_in_order<Run>(runs, threads, compute_run, deliver, WARM_RUNS_AHEAD_PER_THREAD);
}

}  // namespace torvelan::detail
