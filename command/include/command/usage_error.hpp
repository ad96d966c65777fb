#pragma once

#include "support/errors.hpp"

namespace command {

// A command line or input file that cannot be used: the run stops before
// anything is written, with exit status 2 and this one message.
class UsageError : public support::Failure {
public:
    using support::Failure::Failure;
};

}  // namespace command
