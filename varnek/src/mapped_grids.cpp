#include <cmath>

#include "varnek/grid.hpp"
#include "support/libm.hpp"

namespace varnek {

// Cells of equal length.
LinearGrid::LinearGrid(double x0, double x1, int n) { construct(x0, x1, n); }
double LinearGrid::f(double x) const { return x; }
double LinearGrid::finv(double w) const { return w; }

// Cells growing linearly in length: fine where the EEDF varies fastest, at low energy.
QuadraticGrid::QuadraticGrid(double x0, double x1, int n) { construct(x0, x1, n); }
double QuadraticGrid::f(double x) const { return std::sqrt(x - x0()); }
// The library pow, not w * w: the top boundary of the standard grid depends on it.
double QuadraticGrid::finv(double w) const { return support::lib_pow(w, 2.0) + x0(); }

// Each cell r times as long as the one below; f(x0) = 0 and f(x1) = n.
GeometricGrid::GeometricGrid(double x0, double x1, int n, double r)
    : r_(r), logr_(std::log(r_)), rn_minus_1_(std::exp(n * logr_) - 1) {
    construct(x0, x1, n);
}
double GeometricGrid::f(double x) const {
    return std::log(1 + (x - x0()) * rn_minus_1_ / delta()) / logr_;
}
double GeometricGrid::finv(double w) const {
    return x0() + delta() * (std::exp(w * logr_) - 1) / rn_minus_1_;
}

// Geometric growth of (energy - x0 + s): close to logarithmic well above s.
LogGrid::LogGrid(double x0, double x1, int n, double s) : s_(s) { construct(x0, x1, n); }
double LogGrid::f(double x) const { return std::log(s_ + (x - x0())); }
double LogGrid::finv(double w) const { return (std::exp(w) - s_) + x0(); }

}  // namespace varnek
