#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main_script/pipeline.hpp"
#include "varnek/parser.hpp"

namespace main_script {

// coeff_interface or a stand-in with the same arguments.
using Pipeline = std::function<std::vector<double>(const std::vector<varnek::ProcessRecord>&, double,
                                                   double, double, double, double, double, double,
                                                   double)>;

// One run after start-up: checks the command line, creates the report file
// in the current directory, reads and repairs the inputs, calls the pipeline
// and writes the report. Every failure is caught here and printed on standard
// output as "Error: " and its message (a missing key in single quotes).
// Returns the exit status.
int run(const std::vector<std::string>& arguments, const std::vector<varnek::ProcessRecord>& processes,
        const Pipeline& pipeline = main_script::coeff_interface);

}  // namespace main_script
