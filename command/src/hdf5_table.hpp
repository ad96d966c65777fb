#pragma once

#include "command/table_run.hpp"

namespace command {

// write_table for an HDF5 file. A table over axes holds one dataset per
// value column shaped by the axes (slowest first), the axes as 1-D
// dimension scales with their units; a table of listed points holds 1-D
// datasets of every column. The rate and energy-loss columns lie in the
// groups rates/ and losses/, named by their process; status and the
// warnings are UTF-8 strings; the file's attributes say what it was
// computed from and when. The rows are written by the calling thread only,
// as they come from the computing ones. Throws UsageError for standard
// output, --resume, or a file that is not a regular one.
int write_hdf5_table(const TableJob& job, const OutputOptions& options);

}  // namespace command
