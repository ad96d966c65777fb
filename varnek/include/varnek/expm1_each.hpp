#pragma once

#include <span>

namespace varnek {

// Replaces every element x by std::expm1(x), bit for bit, several at a time
// where the processor allows it (see expm1_each.cpp).
void expm1_each(std::span<double> x);

// Whether expm1_each evaluates small arguments four at a time on this
// machine, rather than calling std::expm1 for each.
bool expm1_each_is_vectorised();

}  // namespace varnek
