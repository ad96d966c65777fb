#pragma once

#include <string>

#include "support/short_decimal.hpp"
#include "torvelan/errors.hpp"

namespace varnek {

// The EEDF iteration gave up; the failure carries how far it got.
using ConvergenceError = torvelan::ConvergenceError;

// The failure of an iteration that made `iterations` steps and ended at
// the error `last_error`.
inline ConvergenceError did_not_converge(int iterations, double last_error) {
    return ConvergenceError("the EEDF did not converge in " + std::to_string(iterations) + " iterations (last error " +
                                support::short_decimal(last_error) + ")",
                            iterations, last_error);
}

}  // namespace varnek
