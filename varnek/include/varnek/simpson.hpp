#pragma once

#include <vector>

namespace varnek {

// Simpson's rule for irregularly spaced samples, with Cartwright's parabolic
// correction of the last interval for an even number of samples.
double simpson(const std::vector<double>& y, const std::vector<double>& x);

}  // namespace varnek
