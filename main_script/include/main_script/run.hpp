#pragma once

#include <functional>
#include <string>
#include <vector>

#include "torvelan/calculator.hpp"

namespace main_script {

// The calculation of one repaired point: Calculator::compute, or a stand-in.
using Compute = std::function<torvelan::PointResult(const torvelan::OperatingPoint&)>;

// One run after start-up: checks the command line, creates the report file
// in the current directory, reads and repairs the inputs, computes the point
// and writes the report. Every failure is caught here and printed on
// standard output as "Error: " and its message (a missing key in single
// quotes). Returns the exit status.
int run(const std::vector<std::string>& arguments, const Compute& compute);
int run(const std::vector<std::string>& arguments, const torvelan::Calculator& calculator);

}  // namespace main_script
