#pragma once

// What the files of the C interface share: the calculator behind the opaque
// handle, and the one place where exceptions become statuses and messages.
#include <cstddef>
#include <string>

#include "torvelan/calculator.hpp"
#include "torvelan/torvelan.h"

struct torvelan_calculator {
    explicit torvelan_calculator(torvelan::Calculator c) : calculator(std::move(c)) {}
    torvelan::Calculator calculator;
};

namespace torvelan::detail {

// The operating point of a C point, as given (not yet checked).
inline OperatingPoint operating_point_of(const torvelan_point& point) {
    return {point.en_td, point.tgas_k, point.pressure_pa, {point.x[0], point.x[1], point.x[2], point.x[3], point.x[4]}};
}

// Copies message into the caller's buffer, truncated and terminated.
void copy_message(const std::string& message, char* error, std::size_t error_size);

// The status of a failure of the current exception (call inside a catch
// block), with its message in the caller's buffer. `input_stage`: the
// exception came from the checks and repairs of the point or options, so
// any failure of ours is bad input.
torvelan_status failure_status(bool input_stage, char* error, std::size_t error_size);

}  // namespace torvelan::detail
