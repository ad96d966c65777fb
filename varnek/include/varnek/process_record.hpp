#pragma once

#include <optional>
#include <string>

#include "varnek/table.hpp"

namespace varnek {

// How the segment integrals take the EEDF inside cell j from its value F_j
// at the centre c_j and its log-slope g_j: `mirrored`, as
// F_j exp(g_j (c_j - eps)), is the form of every process of a
// cross-section file; `own_slope`, as F_j exp(g_j (eps - c_j)), is the
// EEDF's own exponential. A superelastic process and its forward
// excitation take the latter, so that their rates balance at the gas
// temperature (the mirrored form makes them differ by up to
// exp(2 |g_j| h_j) on a cell of width h_j).
enum class CellShape { mirrored, own_slope };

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
    CellShape cell_shape = CellShape::mirrored;  // own_slope for both processes of a balanced pair
};

}  // namespace varnek
