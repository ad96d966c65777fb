#pragma once

#include <stdexcept>
#include <string>

namespace support {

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

}  // namespace support
