#pragma once

// The closed form of the segment integral, in pieces that neighbouring
// segments can share (see Process::scatterings_into).
#include <cmath>

namespace varnek::detail {

// The cross-section u(x) = c0 + c1 x through (a, u0) and (b, u1).
inline double linear_c0(double a, double b, double u0, double u1) { return (a * u1 - b * u0) / (a - b); }
inline double linear_c1(double a, double b, double u0, double u1) { return (u0 - u1) / (a - b); }

// The closed form of int_linexp0 once the linear coefficients of u, the
// exponentials at both ends (Ea, Eb) and the products ag = a g, bg = b g are known.
inline double linexp_from_ends(double c0, double c1, double g2, double g3, double Ea, double Eb,
                               double ag, double bg) {
    const double ag1 = ag + 1;
    const double bg1 = bg + 1;
    const double A1 = (((Ea * ag1 + ag) - Eb * bg1) - bg) / g2;
    const double A2 = ((((Ea * (2 * ag1 + ag * ag)) + ag * (ag + 2)) - Eb * (2 * bg1 + bg * bg)) -
                       bg * (bg + 2)) /
                      g3;
    const double r = c0 * A1 + c1 * A2;
    // g = 0 (or a vanishing EEDF) gives 0/0: such a segment scatters nothing.
    return std::isnan(r) ? 0.0 : r;
}

// The exponent is g (x0 - x), formed as g ((-x) + x0).
inline double exp_exponent(double g, double x, double x0) { return g * ((-x) + x0); }
inline double exp_factor(double g, double x, double x0) { return std::expm1(exp_exponent(g, x, x0)); }

}  // namespace varnek::detail
