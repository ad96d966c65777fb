/*
 * Evaluates a process's cross-section at a grid's boundaries or centres, keeping the values where
 * they can be reused. Both sigma_at functions go through sampled, which hands out the kept values
 * if the process is cached on this very grid and otherwise evaluates into the caller's scratch
 * vector. The kept arrays are filled together on first use, under a lock.
 */
#include "varnek/grid_samples.hpp"

#include <memory>
#include <utility>

#include "varnek/process.hpp"

namespace varnek {

namespace {

// Storage whose every element is written before it is read: not zeroed first.
std::unique_ptr<double[]> storage_for(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<double[]>(n);
#else
    return std::unique_ptr<double[]>(new double[n]);  // the same, for a C++ library without it (emscripten's)
#endif
}

}  // namespace

void GridSamples::fill(const Interpolant& sigma, const Grid& grid) const {
    // Once filled, sigma and grid no longer affect the values, so later calls must pass the same
    // pair.
    if (filled_.load(std::memory_order_acquire)) return;
    const std::lock_guard lock(filling_);
    // Another thread may have filled the arrays while this one waited; the mutex already gives the
    // ordering, so relaxed is enough.
    if (filled_.load(std::memory_order_relaxed)) return;
    // A failed evaluation throws and leaves the flag unset: the next call tries again.
    auto boundaries = storage_for(grid.boundaries().size());
    auto centres = storage_for(grid.centres().size());
    sigma.at_ascending(grid.boundaries().data(), grid.boundaries().size(), boundaries.get());
    sigma.at_ascending(grid.centres().data(), grid.centres().size(), centres.get());
    boundaries_ = std::move(boundaries);
    centres_ = std::move(centres);
    // Must stay last: a thread that reads true without the lock then also sees both pointers and
    // their values.
    filled_.store(true, std::memory_order_release);
}

std::span<const double> GridSamples::at_boundaries(const Interpolant& sigma, const Grid& grid) const {
    fill(sigma, grid);
    return {boundaries_.get(), grid.boundaries().size()};
}

std::span<const double> GridSamples::at_centres(const Interpolant& sigma, const Grid& grid) const {
    fill(sigma, grid);
    return {centres_.get(), grid.centres().size()};
}

namespace {

std::span<const double> sampled(const Process& process, const Grid& grid, const std::vector<double>& at,
                                std::vector<double>& scratch, bool boundaries) {
    // Compared by address: an equal grid built separately takes the scratch path.
    if (process.cached_grid().get() == &grid && process.grid_samples()) {
        return boundaries ? process.grid_samples()->at_boundaries(process.interp(), grid)
                          : process.grid_samples()->at_centres(process.interp(), grid);
    }
    // The span returned here views scratch, so it ends when the caller resizes or destroys that
    // vector.
    scratch.resize(at.size());
    process.interp().at_ascending(at.data(), at.size(), scratch.data());
    return scratch;
}

}  // namespace

std::span<const double> sigma_at_boundaries(const Process& process, const Grid& grid, std::vector<double>& scratch) {
    return sampled(process, grid, grid.boundaries(), scratch, true);
}

std::span<const double> sigma_at_centres(const Process& process, const Grid& grid, std::vector<double>& scratch) {
    return sampled(process, grid, grid.centres(), scratch, false);
}

}  // namespace varnek
