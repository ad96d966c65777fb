// The inelastic collision operator Q: electrons scattered into each cell minus
// electrons scattered out of it, from the grid caches of the processes; and
// the rate coefficient of one process, from the same segment integrals.
#include "varnek/inelastic_operator.hpp"

#include <algorithm>
#include <utility>

#include "detail/collision_triples.hpp"
#include "varnek/end_exponentials.hpp"
#include "support/errors.hpp"
#include "varnek/constants.hpp"

namespace varnek {

void check_grid_cache(const Process& process, const Grid& grid) {
    if (process.cached_grid.get() != &grid) {
        throw support::Failure("The grid cache of process " + process.display() + " is not built for this grid");
    }
}

std::vector<double> Triplets::times(const std::vector<double>& f) const {
    // Equal positions are summed first, in triple order, as in the matrix;
    // each row is then taken in column order. A stable sort by position keeps
    // the triple order among equal positions.
    std::vector<std::size_t> order(value.size());
    for (std::size_t t = 0; t < order.size(); ++t) order[t] = t;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return std::pair(row[a], col[a]) < std::pair(row[b], col[b]);
    });
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < order.size();) {
        const int r = row[order[k]];
        const int c = col[order[k]];
        double entry = 0.0;
        for (; k < order.size() && row[order[k]] == r && col[order[k]] == c; ++k) entry += value[order[k]];
        out[r] += entry * f[c];
    }
    return out;
}

Triplets collision_triplets(const Grid& grid, const std::vector<double>& g, const std::vector<Reaction>& reactions) {
    if (reactions.empty()) {
        throw support::Failure("No inelastic process to assemble the collision operator from");
    }
    Triplets q;
    q.n = grid.n;
    std::vector<double> r;
    const auto integrals = [&](const Process& process, std::vector<double>& out) {
        out = process.scatterings(g, grid.c);
    };
    detail::for_each_triple(reactions, integrals, r, [&q](int row, int col, double value) {
        q.row.push_back(row);
        q.col.push_back(col);
        q.value.push_back(value);
    });
    return q;
}

namespace {

// Per cell the electrons that leave it through the process, then weighted by
// the EEDF of the cell. Segments without cross-section would add zeros.
double rate_from_integrals(const Eedf& F0, const GridCache& cache, const std::vector<double>& r,
                           std::vector<double>& P) {
    P.assign(F0.size(), 0.0);
    for (std::size_t p = 0; p < cache.size(); ++p) P[static_cast<std::size_t>(cache.cell[p])] += GAMMA * r[p];
    double k = 0.0;
    for (std::size_t l = 0; l < F0.size(); ++l) k += F0[l] * P[l];
    return k;
}

}  // namespace

double rate_coefficient(const Grid& grid, const Eedf& F0, const std::vector<double>& g, const Process& process) {
    check_grid_cache(process, grid);
    std::vector<double> P;
    return rate_from_integrals(F0, process.grid_cache, process.scatterings(g, grid.c), P);
}

std::vector<double> rate_coefficients(const Grid& grid, const Eedf& F0, const std::vector<double>& g,
                                      const std::vector<const Process*>& processes) {
    for (const Process* process : processes) check_grid_cache(*process, grid);
    EndExponentials ends;
    ends.prepare(grid, g);
    std::vector<double> rates, r, P;
    rates.reserve(processes.size());
    for (const Process* process : processes) {
        ends.integrals(process->grid_cache, r);
        rates.push_back(rate_from_integrals(F0, process->grid_cache, r, P));
    }
    return rates;
}

}  // namespace varnek
