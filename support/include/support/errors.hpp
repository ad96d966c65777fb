#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace support {

// A failure of a run. The message is what the user reads after "Error: ".
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A look-up by name that found nothing. The message is the key, or a short
// text about it; the driver shows it enclosed in single quotes.
class MissingKey : public Failure {
public:
    explicit MissingKey(const std::string& key) : Failure(key), key_(key) {}
    MissingKey(const std::string& message, std::string key) : Failure(message), key_(std::move(key)) {}

    // The name that was looked up.
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

}  // namespace support
