#pragma once

#include <string>

#include "support/number_forms.hpp"

namespace support {

// The shortest text that reads back as the same double, for messages.
inline std::string number_text(double value) { return shortest_form(value, DoubleLayout::plain); }

}  // namespace support
