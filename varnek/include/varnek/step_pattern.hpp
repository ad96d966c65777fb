#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "varnek/reaction.hpp"

namespace varnek {

// Where the matrix of an iteration step can hold entries: row l in the
// columns [row_begin[l], row_end[l]), and the wider room that elimination
// with row exchanges fills when the matrix is upper Hessenberg. It depends
// on the grid and on which processes take part, not on their densities or
// on the field.
struct StepPattern {
    std::vector<int> row_begin, row_end, room;
    bool hessenberg = true;
};

// The pattern of the inelastic reactions on a grid of n cells; their grid
// caches must be built for that grid.
StepPattern step_pattern(int n, const std::vector<Reaction>& inelastic);

// Patterns already made, known by the processes they were made for, so that
// the points of a table, which mostly share their processes, make one
// between them. Any number of threads may ask at once. Processes are told
// apart by address: the patterns must not outlive the processes they were
// made for, and all are for one grid.
class StepPatterns {
public:
    std::shared_ptr<const StepPattern> of(int n, const std::vector<Reaction>& inelastic);

private:
    static constexpr std::size_t MAX_KEPT = 64;  // distinct sets of processes; more are made each time
    struct Kept {
        std::vector<const Process*> processes;
        std::shared_ptr<const StepPattern> pattern;
    };
    std::mutex mutex_;
    std::vector<Kept> kept_;
};

}  // namespace varnek
