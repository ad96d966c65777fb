#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace command {

// One warning text told by consecutive points of a table, first to last
// (rows counted from 0); `first_point` names the first point, for a run of
// one.
struct WarningRun {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string text;
    std::string first_point;
    bool operator==(const WarningRun&) const = default;
};

// The repair warnings of a table gathered into runs, so that a repair made
// alike at every point (fractions that add up to 1.1 in every row) is told
// once for all of them rather than once per row. Points come in increasing
// order; a run ends at the first point that does not tell its text.
class WarningRuns {
public:
    // Point `index`, named `point`, and its warning texts; returns the runs
    // that end before it, in the order they began.
    std::vector<WarningRun> add(std::size_t index, const std::string& point, const std::vector<std::string>& texts);
    // The runs still open at the end of the table, in the order they began.
    std::vector<WarningRun> finish();

private:
    std::vector<WarningRun> open_;
};

// "points 1–200: TEXT" (rows counted from 1), or for a run of one point
// "NAME: TEXT".
std::string run_message(const WarningRun& run);

}  // namespace command
