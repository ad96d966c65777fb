// The per-process half of the inelastic collision operator: where a process
// moves electrons on a given grid (the grid cache) and how many per segment
// for a given EEDF (the segment integrals).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "detail/linexp_detail.hpp"
#include "support/errors.hpp"
#include "varnek/process.hpp"

namespace varnek {

using detail::exp_factor;
using detail::linear_c0;
using detail::linear_c1;
using detail::linexp_from_ends;

void Process::set_grid_cache(const std::shared_ptr<const Grid>& grid) {
    if (cached_grid.get() == grid.get()) return;
    if (!shift_factor) throw support::Failure("Process " + display() + " of kind " + kind + " has no energy shift");
    cached_grid = grid;

    const std::vector<double>& b = grid->b;
    const double shift = *shift_factor;
    const double thr = threshold.value_or(0.0);
    // An electron found at u after the collision had shift*u + threshold before
    // it. Keeping the shifted boundaries strictly inside the grid keeps every
    // segment inside a cell.
    const double lowest = b.front() + 1e-9;
    const double highest = b.back() - 1e-9;
    std::vector<double> eps1(b.size());
    for (std::size_t k = 0; k < b.size(); ++k) {
        double e = shift * b[k] + thr;
        e = std::max(e, lowest);
        e = std::min(e, highest);
        eps1[k] = e;
    }
    const double first = eps1.front();
    const double last = eps1.back();

    // Nodes: the shifted boundaries, the boundaries and the tabulated energies
    // inside the covered range, so that the cross-section is linear and the
    // cells fixed on every segment.
    // The three lists are merged rather than sorted together: the shifted
    // boundaries and the boundaries are already in order.
    std::vector<double> inside_b, inside_x, merged;
    for (double e : b)
        if (first <= e && e <= last) inside_b.push_back(e);
    for (double e : x)
        if (first <= e && e <= last) inside_x.push_back(e);
    std::sort(inside_x.begin(), inside_x.end());  // a table need not be in order
    merged.reserve(eps1.size() + inside_b.size());
    std::merge(eps1.begin(), eps1.end(), inside_b.begin(), inside_b.end(), std::back_inserter(merged));
    std::vector<double> nodes;
    nodes.reserve(merged.size() + inside_x.size());
    std::merge(merged.begin(), merged.end(), inside_x.begin(), inside_x.end(), std::back_inserter(nodes));
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());

    const std::size_t m = nodes.size();
    sigma.resize(m);
    for (std::size_t p = 0; p < m; ++p) sigma[p] = interp(nodes[p]);
    j.resize(m > 0 ? m - 1 : 0);
    i.resize(j.size());
    c0.resize(j.size());
    c1.resize(j.size());
    // Leftmost insertion positions of the ascending nodes, found by sweeping.
    std::size_t below_b = 0;
    std::size_t below_eps1 = 0;
    for (std::size_t p = 0; p + 1 < m; ++p) {
        const double t = nodes[p + 1];
        while (below_b < b.size() && b[below_b] < t) ++below_b;
        while (below_eps1 < eps1.size() && eps1[below_eps1] < t) ++below_eps1;
        j[p] = static_cast<int>(below_b) - 1;
        i[p] = static_cast<int>(below_eps1) - 1;
        c0[p] = linear_c0(nodes[p], t, sigma[p], sigma[p + 1]);
        c1[p] = linear_c1(nodes[p], t, sigma[p], sigma[p + 1]);
    }
    eps = std::move(nodes);
}

std::vector<double> Process::scatterings(const std::vector<double>& g,
                                         const std::vector<double>& eps_cells) const {
    std::vector<double> r;
    scatterings_into(g, eps_cells, r);
    return r;
}

// Same arithmetic as int_linexp0 segment by segment, but neighbouring segments
// in one cell share an end: its exponential and products are computed once.
// A segment without cross-section (c0 = c1 = 0) scatters nothing whatever the
// EEDF; many processes have long stretches of them (attachment above its
// resonances, the zeros below a threshold), so they are not evaluated.
void Process::scatterings_into(const std::vector<double>& g, const std::vector<double>& eps_cells,
                               std::vector<double>& r) const {
    if (!cached_grid) throw support::Failure("The grid cache of process " + display() + " was never built");
    const std::size_t segments = j.size();
    r.resize(segments);
    int cell = -1;
    double gc = 0, x0 = 0, g2 = 0, g3 = 0;
    bool lower_end_known = false;
    double Ea = 0, ag = 0;  // values at the lower end of the current segment
    for (std::size_t p = 0; p < segments; ++p) {
        if (j[p] != cell) {
            cell = j[p];
            gc = cell_shape == CellShape::own_slope ? -g[cell] : g[cell];
            x0 = eps_cells[cell];
            g2 = gc * gc;
            g3 = g2 * gc;
            lower_end_known = false;
        }
        if (c0[p] == 0.0 && c1[p] == 0.0) {
            r[p] = 0.0;
            lower_end_known = false;
            continue;
        }
        if (!lower_end_known) {
            Ea = exp_factor(gc, eps[p], x0);
            ag = eps[p] * gc;
        }
        const double b = eps[p + 1];
        const double Eb = exp_factor(gc, b, x0);
        const double bg = b * gc;
        r[p] = linexp_from_ends(c0[p], c1[p], g2, g3, Ea, Eb, ag, bg);
        Ea = Eb;
        ag = bg;
        lower_end_known = true;
    }
}

}  // namespace varnek
