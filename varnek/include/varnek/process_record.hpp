#pragma once

#include <optional>
#include <string>

#include "varnek/table.hpp"

namespace varnek {

// One block of a cross-section file, as named fields. Which fields are
// present depends on the kind of block.
struct ProcessRecord {
    std::string kind;
    std::string target;
    std::optional<std::string> product;
    std::optional<double> mass_ratio;
    std::optional<double> threshold;  // eV
    std::optional<double> weight_ratio;  // g_upper/g_lower of an excitation, when its argument line gives it
    std::string comment;
    Table data;
    int line = 0;  // line of the block's keyword in its file; 0 when not read from a file
    bool reversible = false;    // "A <-> A*": the file asks for the superelastic inverse
    bool superelastic = false;  // an inverse derived by detailed balance, not read from a file
};

}  // namespace varnek
