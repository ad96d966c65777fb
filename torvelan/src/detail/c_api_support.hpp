#pragma once

// What the files of the C interface share: the calculator behind the opaque
// handle, and the one place where exceptions become statuses and messages.
#include <array>
#include <cstddef>
#include <string>

#include "torvelan/calculator.hpp"
#include "torvelan/torvelan.h"

struct torvelan_calculator {
    explicit torvelan_calculator(torvelan::Calculator c) : calculator(std::move(c)) {}
    torvelan::Calculator calculator;
};

namespace torvelan::detail {

// The members of a C point (const or not) in the order of POINT_COLUMNS,
// which is the order of the struct.
template <class CPoint>
auto c_point_members(CPoint& p) {
    return std::array{&p.en_td, &p.tgas_k, &p.pressure_pa, &p.x[0], &p.x[1], &p.x[2], &p.x[3], &p.x[4]};
}
static_assert(sizeof(torvelan_point) == POINT_COLUMNS.size() * sizeof(double));

// The operating point of a C point, as given (not yet checked).
inline OperatingPoint operating_point_of(const torvelan_point& point) {
    PointValues values{};
    const auto members = c_point_members(point);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = *members[k];
    return operating_point(values.data());
}

// Writes an operating point into a C point.
inline void set_c_point(torvelan_point& point, const OperatingPoint& p) {
    const PointValues values = point_values(p);
    const auto members = c_point_members(point);
    for (std::size_t k = 0; k < values.size(); ++k) *members[k] = values[k];
}

// Copies message into the caller's buffer, truncated and terminated.
void copy_message(const std::string& message, char* error, std::size_t error_size);

// The status of a failure of the current exception (call inside a catch
// block), with its message in the caller's buffer. `input_stage`: the
// exception came from the checks and repairs of the point or options, so
// any failure of ours is bad input.
torvelan_status failure_status(bool input_stage, char* error, std::size_t error_size);

}  // namespace torvelan::detail
