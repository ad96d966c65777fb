/*
 * Raises a base to a power with the C library's pow.
 */
#include "support/libm.hpp"

#include <math.h>

namespace support {

double lib_pow(double base, double exponent) { return ::pow(base, exponent); }

}  // namespace support
