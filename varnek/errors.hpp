#pragma once

#include <stdexcept>
#include <string>

namespace varnek {

// A failure of a run. The message is what the user reads after "Error: ".
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A look-up by name that found nothing. The message is the key (or a short
// text about it); the driver shows it enclosed in single quotes.
class MissingKey : public Failure {
public:
    using Failure::Failure;
};

// The EEDF iteration gave up. It carries no message text.
class ConvergenceError : public Failure {
public:
    ConvergenceError() : Failure("") {}
};

}  // namespace varnek
