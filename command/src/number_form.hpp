#pragma once

#include <optional>
#include <string>

#include "support/number_text.hpp"

namespace command {

// A value as tables write it: the shortest text that reads back as the same
// double; nothing for a missing value.
inline std::string number_form(const std::optional<double>& value) {
    return value ? support::number_text(*value) : std::string();
}

}  // namespace command
