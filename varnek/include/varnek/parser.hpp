#pragma once

#include <istream>
#include <string_view>
#include <vector>

#include "varnek/process_record.hpp"

namespace varnek {

// Reads a cross-section file into its process records, in file order.
// Throws support::Failure (with the line number and offending text) on
// malformed input.
std::vector<ProcessRecord> parse(std::istream& fp);
// The same from the whole text of a file.
std::vector<ProcessRecord> parse(std::string_view text);

}  // namespace varnek
