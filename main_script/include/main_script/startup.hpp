#pragma once

#include <optional>
#include <vector>

#include "varnek/parser.hpp"

namespace main_script {

// Largest CS.dat that is read (the shipped one is about 110 kB).
inline constexpr std::size_t MAX_CROSS_SECTION_FILE_BYTES = 64 * 1024 * 1024;

// Sets the log threshold to error and reads CS.dat from the program's own
// directory. On failure writes one line to standard error,
// "main_script: start-up failed: <reason>", and returns nullopt.
std::optional<std::vector<varnek::ProcessRecord>> start_up();

}  // namespace main_script
