#pragma once

#include "support/errors.hpp"

namespace varnek {

// The EEDF iteration gave up. Its message is empty (the run's failure line
// shows nothing after "Error: "); it carries how far the iteration got.
class ConvergenceError : public support::Failure {
public:
    ConvergenceError(int iterations, double last_error)
        : Failure(""), iterations_(iterations), last_error_(last_error) {}

    int iterations() const { return iterations_; }
    // The error of the last step, or 0 when no step was made.
    double last_error() const { return last_error_; }

private:
    int iterations_;
    double last_error_;
};

}  // namespace varnek
