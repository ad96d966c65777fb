// The inelastic collision operator Q: electrons scattered into each cell minus
// electrons scattered out of it, from the grid caches of the processes.
#include "varnek/inelastic_operator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "detail/collision_triples.hpp"
#include "varnek/end_exponentials.hpp"
#include "support/errors.hpp"
#include "varnek/constants.hpp"

namespace varnek {

void check_grid_cache(const Process& process, const Grid& grid) {
    if (process.cached_grid().get() != &grid) {
        throw support::Failure("The grid cache of process " + process.display() + " is not built for this grid");
    }
}

std::vector<double> Triplets::times(const std::vector<double>& f) const {
    // Equal positions are summed first, in triple order, as in the matrix;
    // each row is then taken in column order. The triples are put in order of
    // position without moving equal positions apart: by row with a counting
    // sort, then within each row by a stable sort on the column.
    const auto rows = static_cast<std::size_t>(n);
    std::vector<std::size_t> start(rows + 1, 0);
    for (const int r : row) ++start[static_cast<std::size_t>(r) + 1];
    for (std::size_t r = 0; r < rows; ++r) start[r + 1] += start[r];
    std::vector<std::size_t> order(value.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t t = 0; t < value.size(); ++t) order[next[static_cast<std::size_t>(row[t])]++] = t;
    std::vector<double> out(rows, 0.0);
    for (std::size_t r = 0; r < rows; ++r) {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(start[r]);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(start[r + 1]);
        std::stable_sort(first, last, [this](std::size_t a, std::size_t b) { return col[a] < col[b]; });
        for (auto k = first; k != last;) {
            const int c = col[*k];
            double entry = 0.0;
            for (; k != last && col[*k] == c; ++k) entry += value[*k];
            out[r] += entry * f[static_cast<std::size_t>(c)];
        }
    }
    return out;
}

Triplets collision_triplets(const Grid& grid, const std::vector<double>& g, const std::vector<Reaction>& reactions) {
    if (reactions.empty()) {
        throw support::Failure("No inelastic process to assemble the collision operator from");
    }
    Triplets q;
    q.n = grid.cell_count();
    std::vector<double> r;
    // What the segments scatter, with the exponentials at the grid boundaries
    // shared, unless a process's cache was built for another grid.
    const bool all_on_grid = std::all_of(reactions.begin(), reactions.end(),
                                         [&grid](const Reaction& x) { return x.process->cached_grid().get() == &grid; });
    EndExponentials ends;
    if (all_on_grid) ends.prepare(grid, g);
    const auto integrals = [&](const Process& process, std::vector<double>& out) {
        if (all_on_grid) {
            ends.integrals(process, out);
            out.resize(process.grid_cache().size());
        } else {
            out = process.scatterings(g, grid.centres());
        }
    };
    detail::for_each_triple(reactions, integrals, r, [&q](int row, int col, double value) {
        q.row.push_back(row);
        q.col.push_back(col);
        q.value.push_back(value);
    });
    return q;
}

}  // namespace varnek
