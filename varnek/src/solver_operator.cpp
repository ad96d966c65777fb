// The inelastic collision operator Q: electrons scattered into each cell minus
// electrons scattered out of it, from the grid caches of the processes.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "support/errors.hpp"
#include "varnek/solver.hpp"

namespace varnek {

std::vector<double> Triplets::times(const std::vector<double>& f) const {
    // Equal positions are summed first, in triple order, as in the matrix;
    // each row is then taken in column order.
    std::map<std::pair<int, int>, double> entries;
    for (std::size_t t = 0; t < value.size(); ++t) entries[{row[t], col[t]}] += value[t];
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (const auto& [position, v] : entries) out[position.first] += v * f[position.second];
    return out;
}

std::vector<double> BoltzmannSolver::_g(const Eedf& F0) const {
    std::vector<double> g(static_cast<std::size_t>(n));
    // The ends repeat their neighbour: one-sided slopes there.
    auto F = [&](int k) { return F0[std::clamp(k, 0, n - 1)]; };
    auto c = [&](int k) { return cenergy[std::clamp(k, 0, n - 1)]; };
    for (int k = 0; k < n; ++k) g[k] = std::log(F(k + 1) / F(k - 1)) / (c(k + 1) - c(k - 1));
    return g;
}

namespace {

// Calls sink(row, column, value) for every triple of Q in assembly order: per
// reaction, all scattering-in entries, then all scattering-out entries.
template <class Sink>
void for_each_triple(const std::vector<Pair>& reactions, const std::vector<double>& g,
                     const std::vector<double>& cenergy, std::vector<double>& r, Sink&& sink) {
    for (const auto& [target, process] : reactions) {
        process->scatterings_into(g, cenergy, r);
        const double scale = target->density * GAMMA;
        const double in_factor = process->in_factor.value_or(0);
        const std::size_t segments = r.size();
        for (std::size_t p = 0; p < segments; ++p) r[p] = scale * r[p];
        for (std::size_t p = 0; p < segments; ++p) sink(process->i[p], process->j[p], in_factor * r[p]);
        for (std::size_t p = 0; p < segments; ++p) sink(process->j[p], process->j[p], -r[p]);
    }
}

}  // namespace

Triplets BoltzmannSolver::_PQ(const Eedf& F0) const { return _PQ(F0, iter_inelastic()); }

Triplets BoltzmannSolver::_PQ(const Eedf& F0, const std::vector<Pair>& reactions) const {
    if (reactions.empty()) throw support::Failure("No inelastic process to assemble the collision operator from");
    const std::vector<double> g = _g(F0);
    Triplets q;
    q.n = n;
    std::vector<double> r;
    for_each_triple(reactions, g, cenergy, r, [&](int row, int col, double value) {
        q.row.push_back(row);
        q.col.push_back(col);
        q.value.push_back(value);
    });
    return q;
}

void BoltzmannSolver::find_pattern(const std::vector<Pair>& reactions) const {
    const std::size_t N = static_cast<std::size_t>(n);
    pattern_.reactions = reactions;
    pattern_.grid = grid_.get();
    pattern_.row_begin.resize(N);
    pattern_.row_end.resize(N);
    for (int l = 0; l < n; ++l) {  // the three diagonals of the drift-diffusion operator
        pattern_.row_begin[l] = std::max(l - 1, 0);
        pattern_.row_end[l] = std::min(l + 2, n);
    }
    pattern_.hessenberg = true;
    for (const auto& [target, process] : reactions)
        for (std::size_t p = 0; p < process->j.size(); ++p)
            for (const int row : {process->i[p], process->j[p]}) {
                const int col = process->j[p];
                pattern_.row_begin[row] = std::min(pattern_.row_begin[row], col);
                pattern_.row_end[row] = std::max(pattern_.row_end[row], col + 1);
                pattern_.hessenberg = pattern_.hessenberg && row <= col + 1;
            }
    // Elimination with row exchanges widens each row to the end of the rows
    // above it and of the row below it.
    std::vector<int> room = pattern_.row_end;
    if (pattern_.hessenberg) {
        int widest = 0;
        for (int l = 0; l < n; ++l) {
            widest = std::max({widest, pattern_.row_end[l], l + 1 < n ? pattern_.row_end[l + 1] : 0});
            room[l] = widest;
        }
    }
    ws_.matrix = RowSpanMatrix(pattern_.row_begin, room);
}

void BoltzmannSolver::assemble_Q(const Eedf& F0) const {
    ws_.reactions = iter_inelastic();
    if (ws_.reactions.empty())
        throw support::Failure("No inelastic process to assemble the collision operator from");
    if (ws_.reactions != pattern_.reactions || grid_.get() != pattern_.grid) find_pattern(ws_.reactions);
    ws_.g = _g(F0);
    ws_.matrix.clear();  // what the previous step left
    RowSpanMatrix& m = ws_.matrix;
    for_each_triple(ws_.reactions, ws_.g, cenergy, ws_.r,
                    [&m](int row, int col, double value) { m.at(row, col) += value; });
}

}  // namespace varnek
