#include "varnek/step_pattern.hpp"

#include <algorithm>

namespace varnek {

StepPattern step_pattern(int n, const std::vector<Reaction>& inelastic) {
    StepPattern pattern;
    const auto N = static_cast<std::size_t>(n);
    pattern.row_begin.resize(N);
    pattern.row_end.resize(N);
    for (int l = 0; l < n; ++l) {  // the three diagonals of the drift-diffusion operator
        pattern.row_begin[l] = std::max(l - 1, 0);
        pattern.row_end[l] = std::min(l + 2, n);
    }
    // Every segment puts entries at (land, cell) and (cell, cell), also one
    // without cross-section, whose entries are zeros. (cell, cell) lies on
    // the diagonal, inside the three diagonals already there. Within a
    // process both cells grow with the energy: a run of one landing cell
    // spans the cells from its first segment's to its last one's.
    int* begin = pattern.row_begin.data();
    int* end = pattern.row_end.data();
    bool hessenberg = true;
    const auto add = [&](const std::vector<int>& land, const std::vector<int>& cell) {
        const std::size_t segments = land.size();
        for (std::size_t p = 0; p < segments;) {
            const int row = land[p];
            const int first = cell[p];
            for (++p; p < segments && land[p] == row;) ++p;
            const int last = cell[p - 1];
            begin[row] = std::min(begin[row], first);
            end[row] = std::max(end[row], last + 1);
            hessenberg = hessenberg && row <= first + 1;
        }
    };
    for (const Reaction& reaction : inelastic) {
        const GridCache& cache = reaction.process->grid_cache();
        add(cache.land, cache.cell);
        add(cache.idle_land, cache.idle_cell);
    }
    pattern.hessenberg = hessenberg;
    // Elimination with row exchanges widens each row to the end of the rows
    // above it and of the row below it.
    pattern.room = pattern.row_end;
    int widest = 0;
    for (int l = 0; l < n; ++l) {
        widest = std::max({widest, pattern.row_end[l], l + 1 < n ? pattern.row_end[l + 1] : 0});
        pattern.room[l] = widest;
    }
    return pattern;
}

std::shared_ptr<const StepPattern> StepPatterns::of(int n, const std::vector<Reaction>& inelastic) {
    std::vector<const Process*> processes;
    processes.reserve(inelastic.size());
    for (const Reaction& r : inelastic) processes.push_back(r.process);
    {
        const std::lock_guard lock(mutex_);
        for (const Kept& k : kept_)
            if (k.processes == processes) return k.pattern;
    }
    // Made outside the lock, so that other threads need not wait for it.
    auto pattern = std::make_shared<const StepPattern>(step_pattern(n, inelastic));
    const std::lock_guard lock(mutex_);
    if (kept_.size() < MAX_KEPT) kept_.push_back({std::move(processes), pattern});
    return pattern;
}

}  // namespace varnek
