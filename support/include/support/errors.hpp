#pragma once

#include "torvelan/errors.hpp"

namespace support {

// A failure of a run. The message is what the user reads after "Error: ".
using Failure = torvelan::Error;

// A look-up by name that found nothing. The message is the key, or a short
// text about it; the driver shows it enclosed in single quotes.
using MissingKey = torvelan::MissingKey;

}  // namespace support
