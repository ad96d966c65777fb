#pragma once

namespace main_script::exit_status {

inline constexpr int success = 0;
// The run printed its failure line: scripts that run many operating points
// see the failed point from the status.
inline constexpr int run_failed = 1;
// CS.dat could not be read; nothing else was done.
inline constexpr int startup_failed = 2;

}  // namespace main_script::exit_status
