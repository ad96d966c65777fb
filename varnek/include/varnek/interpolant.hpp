#pragma once

#include <cstddef>
#include <vector>

#include "varnek/table.hpp"

namespace varnek {

// Piecewise-linear interpolation through points sorted by energy. A query
// outside the points fails. A default-constructed interpolant is the zero
// cross-section: 0 at every energy, without range limit.
class Interpolant {
public:
    Interpolant() = default;
    Interpolant(std::vector<double> xs, std::vector<double> ys);
    double operator()(double e) const;
    std::vector<double> operator()(const std::vector<double>& e) const;
    // The values at energies in ascending order, the same as one call per
    // energy, found in one sweep through the points instead of a search each.
    void at_ascending(const double* e, std::size_t count, double* values) const;

    const std::vector<double>& xs() const { return xs_; }
    const std::vector<double>& ys() const { return ys_; }

private:
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<double> slopes_;  // slopes_[k]: (ys[k] - ys[k-1]) / (xs[k] - xs[k-1]); slopes_[0] unused

    double at(std::size_t first_not_below, double e) const;
    // at_ascending for energies in any order, each checked and searched on its own.
    void at_each(const double* e, std::size_t count, double* values) const;
};

// The cross-section table extended to all energies from 0 to 1e8 eV: the first
// row's value held down to 0 eV and the last row's up to 1e8 eV.
Interpolant padinterp(const Table& data);

}  // namespace varnek
