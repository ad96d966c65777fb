#pragma once

namespace varnek {

// Integral over [a, b] of u(x) x exp(g (x0 - x)) dx with u linear, u(a) = u0,
// u(b) = u1: what one segment of a process scatters for an EEDF of
// log-slope g around x0. A result that is not a number (g = 0 among others)
// is 0: such a segment scatters nothing.
double int_linexp0(double a, double b, double u0, double u1, double g, double x0);

}  // namespace varnek
