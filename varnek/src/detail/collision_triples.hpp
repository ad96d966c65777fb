#pragma once

#include <cstddef>
#include <vector>

#include "varnek/constants.hpp"
#include "varnek/reaction.hpp"

namespace varnek::detail {

// Calls sink(row, column, value) for every triple of the scattering matrix Q
// in assembly order: per reaction, all scattering-in entries (row: the cell
// the electron lands in), then all scattering-out entries (row: the cell it
// leaves). r is a buffer for the segment integrals.
template <class Sink>
void for_each_triple(const std::vector<Reaction>& reactions, const std::vector<double>& g,
                     const std::vector<double>& cenergy, std::vector<double>& r, Sink&& sink) {
    for (const Reaction& reaction : reactions) {
        const Process& process = *reaction.process;
        process.scatterings_into(g, cenergy, r);
        const double scale = reaction.density * GAMMA;
        const double in_factor = process.in_factor.value_or(0);
        const std::size_t segments = r.size();
        for (std::size_t p = 0; p < segments; ++p) r[p] = scale * r[p];
        for (std::size_t p = 0; p < segments; ++p) sink(process.i[p], process.j[p], in_factor * r[p]);
        for (std::size_t p = 0; p < segments; ++p) sink(process.j[p], process.j[p], -r[p]);
    }
}

}  // namespace varnek::detail
