/*
 * Forwards a power computation unchanged to the C library's pow.
 */
#include "varnek/libm.hpp"

#include <math.h>

namespace varnek {

double lib_pow(double base, double exponent) { return ::pow(base, exponent); }

}  // namespace varnek
