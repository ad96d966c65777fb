#pragma once

#include <vector>

#include "varnek/grid.hpp"
#include "varnek/grid_cache.hpp"

namespace varnek {

// The segment integrals of many processes for one EEDF. Every segment needs
// expm1(g_j ((-x) + c_j)) at both of its ends x, with j its cell; at a grid
// boundary that value is the same for every process, so it is evaluated
// once here for all of them, and only a process's own inner nodes cost an
// exponential of their own. Same expression on the same operands: the
// integrals are those of evaluating every segment on its own, bit for bit.
// Buffers are kept from call to call; one object per thread.
class EndExponentials {
public:
    // For log-slopes g (one per cell) on grid; both must outlive the calls below.
    void prepare(const Grid& grid, const std::vector<double>& g);
    // What each segment with a cross-section scatters, into the first
    // cache.size() elements of r (which may hold more); the cache must be
    // built for the prepared grid.
    void integrals(const GridCache& cache, std::vector<double>& r);

private:
    const Grid* grid_ = nullptr;
    const std::vector<double>* g_ = nullptr;
    std::vector<double> x_;      // end energies by end index (see GridCache), eV
    std::vector<double> expm1_;  // the exponential at each end
};

}  // namespace varnek
