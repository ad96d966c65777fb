#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "varnek/grid.hpp"
#include "varnek/interpolant.hpp"

namespace varnek {

class Process;

// A cross-section at the boundaries and at the centres of one grid. Every
// operating point needs them (momentum transfer, elastic energy loss,
// diffusion) and they depend on nothing else, so they are evaluated the
// first time a point asks and then only read, by any number of threads.
class GridSamples {
public:
    // sigma at grid.boundaries() and at grid.centres(); the same sigma and grid on every call.
    std::span<const double> at_boundaries(const Interpolant& sigma, const Grid& grid) const;
    std::span<const double> at_centres(const Interpolant& sigma, const Grid& grid) const;

private:
    // Once filled, readers see it without a lock. (std::call_once would do,
    // but the C library wakes waiters with a system call on every first
    // fill, even without any: tens of them in a short run.)
    mutable std::atomic<bool> filled_{false};
    mutable std::mutex filling_;
    // Written once, without being cleared first; as long as the grid's b and c.
    mutable std::unique_ptr<double[]> boundaries_, centres_;

    void fill(const Interpolant& sigma, const Grid& grid) const;
};

// The cross-section of `process` at the boundaries (centres) of `grid`: its
// shared samples when its grid cache is built for that grid, otherwise
// evaluated into `scratch`.
std::span<const double> sigma_at_boundaries(const Process& process, const Grid& grid, std::vector<double>& scratch);
std::span<const double> sigma_at_centres(const Process& process, const Grid& grid, std::vector<double>& scratch);

}  // namespace varnek
