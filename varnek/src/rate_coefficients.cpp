// The rate coefficient of a process: the electrons its segments scatter,
// from the same segment integrals as the collision operator, weighted by the
// EEDF of their cells.
#include "varnek/rate_coefficients.hpp"

#include "varnek/constants.hpp"
#include "varnek/end_exponentials.hpp"
#include "varnek/inelastic_operator.hpp"

namespace varnek {

namespace {

// Not a number stays what it is: it marks a point that cannot be trusted.
double non_negative(double rate) { return rate < 0 ? 0.0 : rate; }

// Per cell the electrons that leave it through the process (GAMMA times the
// integrals of its segments, in segment order), weighted by the EEDF of the
// cell and summed over the cells in ascending order. Segments lie in
// ascending cells, so a cell's segments are neighbours and their sum is kept
// in a register. A cell without segments adds F0 times +0: with a finite
// EEDF that is a zero, which leaves the sum as it is (it starts at +0 and
// never becomes -0), so such cells are skipped; otherwise every cell counts.
// A rate coefficient is an integral of non-negative quantities: a sum that
// comes out below zero is round-off in the segment integrals (cancellation in
// their closed form) and is reported as 0.
double rate_from_integrals(const Eedf& F0, bool finite, const GridCache& cache, const std::vector<double>& r) {
    const std::size_t segments = cache.size();
    const int* const cell = cache.cell.data();
    const double* const scattered = r.data();
    double k = 0.0;
    std::size_t p = 0;
    if (finite) {
        while (p < segments) {
            const int l = cell[p];
            double P = 0.0;
            for (; p < segments && cell[p] == l; ++p) P += GAMMA * scattered[p];
            k += F0[static_cast<std::size_t>(l)] * P;
        }
        return non_negative(k);
    }
    for (std::size_t l = 0; l < F0.size(); ++l) {
        double P = 0.0;
        for (; p < segments && static_cast<std::size_t>(cell[p]) == l; ++p) P += GAMMA * scattered[p];
        k += F0[l] * P;
    }
    return non_negative(k);
}

}  // namespace

double rate_coefficient(const Grid& grid, const Eedf& F0, const std::vector<double>& g, const Process& process) {
    check_grid_cache(process, grid);
    return rate_from_integrals(F0, all_finite(F0), process.grid_cache(), process.scatterings(g, grid.centres()));
}

std::vector<double> rate_coefficients(const Grid& grid, const Eedf& F0, const std::vector<double>& g,
                                      const std::vector<const Process*>& processes) {
    for (const Process* process : processes) check_grid_cache(*process, grid);
    EndExponentials ends;
    ends.prepare(grid, g);
    std::vector<double> rates, r;
    rates.reserve(processes.size());
    const bool finite = all_finite(F0);
    for (const Process* process : processes) {
        ends.integrals(*process, r);
        rates.push_back(rate_from_integrals(F0, finite, process->grid_cache(), r));
    }
    return rates;
}

}  // namespace varnek
