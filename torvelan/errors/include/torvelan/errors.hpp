#pragma once

// The failures the calculator reports, thrown by every layer of it (the
// reader, the solver, the model): one vocabulary, so that a caller catches
// exactly what the library throws. This header needs nothing else.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace torvelan {

// Every failure of a file, an option or a point. Its message is never empty.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A look-up by name that found nothing: a species or a process the cross
// sections lack. The message is the key, or a short text about it.
class MissingKey : public Error {
public:
    explicit MissingKey(const std::string& key) : Error(key), key_(key) {}
    MissingKey(const std::string& message, std::string key) : Error(message), key_(std::move(key)) {}

    // The name that was looked up.
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// The EEDF iteration gave up on a point: it says how far it got.
class ConvergenceError : public Error {
public:
    ConvergenceError(const std::string& message, int iterations, double last_error)
        : Error(message), iterations_(iterations), last_error_(last_error) {}

    int iterations() const { return iterations_; }
    // The error of the last step, or 0 when no step was made.
    double last_error() const { return last_error_; }

private:
    int iterations_;
    double last_error_;
};

// A point was solved but its result is refused: an EEDF, a swarm parameter
// or a coefficient that is negative, not normalised or not finite.
class UnphysicalResult : public Error {
public:
    using Error::Error;
};

// What main_script prints after "Error: " for a failure: the message, a
// missing key in single quotes, nothing for a convergence failure.
std::string failure_line_text(const std::exception& failure);

// A text for the failure that is never empty: a missing key that carries no
// message of its own says what was missing.
std::string describe(const std::exception& failure);

}  // namespace torvelan
