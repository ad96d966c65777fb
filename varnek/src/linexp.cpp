/*
 * Puts a line through (a, u0) and (b, u1) and combines its coefficients with an exponential factor
 * at each end.
 */
#include "varnek/linexp.hpp"

#include "detail/linexp_detail.hpp"

namespace varnek {

double int_linexp0(double a, double b, double u0, double u1, double g, double x0) {
    using namespace detail;
    const double g2 = g * g;
    return linexp_from_ends(linear_c0(a, b, u0, u1), linear_c1(a, b, u0, u1), g2, g2 * g,
                            exp_factor(g, a, x0), exp_factor(g, b, x0), a * g, b * g);
}

}  // namespace varnek
