#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace command {

// Refuses, before anything is made, an EEDF directory that cannot be made
// or written: an existing file that is not a directory, or a new directory
// whose nearest existing parent is not a writable directory. Throws
// UsageError "cannot make the EEDF directory 'DIR': <reason>".
void require_eedf_directory(const std::filesystem::path& dir);
// Makes the directory and its parents; the same failure.
void make_eedf_directory(const std::filesystem::path& dir);

// The EEDF of point `number` (counted from 1) as DIR/point_<number>.csv:
// a header "energy_eV,eedf_eV^-3/2", then one line per cell centre, numbers
// in their shortest round-trip form. Throws support::Failure when it cannot
// be written.
void write_eedf_file(const std::filesystem::path& dir, std::size_t number, const std::vector<double>& energy,
                     const std::vector<double>& eedf);

}  // namespace command
