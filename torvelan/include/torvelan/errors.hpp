#pragma once

#include <exception>
#include <string>

#include "support/errors.hpp"
#include "varnek/convergence_error.hpp"

namespace torvelan {

// Every failure of a file or a point is an Error; a look-up by name that
// found nothing (a species or process the cross sections lack) is a
// MissingKey; an EEDF iteration that gave up is a ConvergenceError.
using Error = support::Failure;
using MissingKey = support::MissingKey;
using ConvergenceError = varnek::ConvergenceError;

// What main_script prints after "Error: " for a failure: the message, a
// missing key in single quotes, nothing for a convergence failure.
std::string failure_line_text(const std::exception& failure);

// A text for the failure that is never empty: a convergence failure says
// how many steps it took and what error it had reached, and a missing key
// that carries no message of its own says what was missing.
std::string describe(const std::exception& failure);

}  // namespace torvelan
