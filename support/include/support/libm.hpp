#pragma once

namespace support {

// The C library's pow, always called. With a literal exponent of 2.0 the
// compiler would otherwise rewrite pow(w, 2.0) as w * w, which rounds
// differently (the top boundary of the quadratic grid moves from
// 99.99999999999999 to 100.0). Defined out of line so that no call site sees
// a constant exponent.
double lib_pow(double base, double exponent);

}  // namespace support
