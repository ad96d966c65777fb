#pragma once

#include <cstddef>
#include <string>

namespace support {

struct BoundedRead {
    std::string bytes;      // at most `limit` bytes
    bool exceeded = false;  // the file holds more than `limit` bytes
};

// Reads at most `limit` bytes of a file, so that a huge file or an endless
// device cannot exhaust memory; the caller decides what too large means.
// A FIFO without a writer reads as empty instead of blocking at open.
// Throws support::Failure "cannot open '<path>': <reason>" or
// "cannot read '<path>': <reason>" (the reason from the system, e.g.
// "Is a directory").
BoundedRead read_at_most(const std::string& path, std::size_t limit);

}  // namespace support
