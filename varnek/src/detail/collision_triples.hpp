#pragma once

#include <cstddef>
#include <vector>

#include "varnek/constants.hpp"
#include "varnek/reaction.hpp"

namespace varnek::detail {

// Calls sink(row, column, value) for every triple of the scattering matrix Q
// in assembly order: per reaction, all scattering-in entries (row: the cell
// the electron lands in), then all scattering-out entries (row: the cell it
// leaves), over the segments with a cross-section. integrals(process, r)
// fills r with what each of them scatters. Segments without cross-section
// would add zeros, which change no sum: they are left out.
template <class Integrals, class Sink>
void for_each_triple(const std::vector<Reaction>& reactions, Integrals&& integrals, std::vector<double>& r,
                     Sink&& sink) {
    for (const Reaction& reaction : reactions) {
        const Process& process = *reaction.process;
        integrals(process, r);
        const GridCache& cache = process.grid_cache();
        const double scale = reaction.density * GAMMA;
        const double in_factor = process.in_factor().value_or(0);
        const std::size_t segments = r.size();
        for (std::size_t p = 0; p < segments; ++p) r[p] = scale * r[p];
        for (std::size_t p = 0; p < segments; ++p) sink(cache.land[p], cache.cell[p], in_factor * r[p]);
        for (std::size_t p = 0; p < segments; ++p) sink(cache.cell[p], cache.cell[p], -r[p]);
    }
}

}  // namespace varnek::detail
