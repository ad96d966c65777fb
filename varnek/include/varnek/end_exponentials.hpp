#pragma once

#include <vector>

#include "varnek/grid.hpp"
#include "varnek/grid_cache.hpp"
#include "varnek/process.hpp"

namespace varnek {

// The segment integrals of many processes for one EEDF. Every segment needs
// expm1(g_j ((-x) + c_j)) at both of its ends x, with j its cell; at a grid
// boundary that value is the same for every process, so it is evaluated
// once here for all of them, and only a process's own inner nodes cost an
// exponential of their own; both are evaluated in batches (expm1_each).
// Same expression on the same operands: the integrals are those of
// evaluating every segment on its own, bit for bit.
// Buffers are kept from call to call; one object per thread.
class EndExponentials {
public:
    // For log-slopes g (one per cell) on grid; the grid must outlive the calls below.
    void prepare(const Grid& grid, const std::vector<double>& g);
    // What each segment with a cross-section of the process scatters, in the
    // cell shape of the process, into the first grid_cache.size() elements of
    // r (which may hold more); the cache must be built for the prepared grid.
    // With a scale, each integral is multiplied by it: the same bits as
    // multiplying afterwards, without another pass over r.
    void integrals(const Process& process, std::vector<double>& r, double scale = 1.0);

private:
    // The slopes of one cell shape and the exponentials at each end for them.
    struct Slopes {
        std::vector<double> slope;
        std::vector<double> expm1;  // by end index (see GridCache)
        bool ready = false;
    };
    const Grid* grid_ = nullptr;
    std::vector<double> x_;  // end energies by end index, eV
    Slopes mirrored_;        // the log-slopes as given
    Slopes own_;             // negated, for processes that take the EEDF's own shape; made when first asked for

    void fill_boundaries(Slopes& s);
};

}  // namespace varnek
