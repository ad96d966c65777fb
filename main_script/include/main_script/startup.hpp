#pragma once

#include <optional>

#include "torvelan/calculator.hpp"

namespace main_script {

// Sends the log records at error level and above to standard error and
// builds the calculator from CS.dat in the program's own directory. On
// failure writes one line to standard error,
// "main_script: start-up failed: <reason>", and returns nothing.
std::optional<torvelan::Calculator> start_up();

}  // namespace main_script
