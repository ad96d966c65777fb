#pragma once

namespace command {

// Reads the command line and runs the subcommand it names; returns the exit
// status. Throws UsageError for a command line that cannot be used.
int run_command_line(int argc, char** argv);

}  // namespace command
