#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace varnek {

// A cross-section table: rows in file order, column 0 the energy in eV,
// column 1 the cross-section in m²; further columns are carried along.
using Table = std::vector<std::vector<double>>;

// One block of a cross-section file, as named fields. Which fields are
// present depends on the kind of block.
struct ProcessRecord {
    std::string kind;
    std::string target;
    std::optional<std::string> product;
    std::optional<double> mass_ratio;
    std::optional<double> threshold;
    std::optional<double> weight_ratio;
    std::string comment;
    Table data;
};

// Reads a cross-section file into its process records, in file order.
// Throws Failure (with the line number and offending text) on malformed input.
std::vector<ProcessRecord> parse(std::istream& fp);

}  // namespace varnek
