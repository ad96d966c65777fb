#pragma once

#include <string>
#include <utility>
#include <vector>

#include "varnek/process.hpp"
#include "varnek/table.hpp"

namespace varnek {

// The elastic cross-section of a target that a file gives as a total
// (EFFECTIVE or MOMENTUM) cross-section: the total minus every inelastic
// process of the target, on the union of the energies of all their tables,
// so that elastic plus inelastic equals the total at every energy the
// interpolation can tell apart.
struct ElasticFromTotal {
    // The difference itself: negative where the inelastic cross-sections add
    // up to more than the total, which a consistent set never does.
    Table elastic;
    // The ranges of tabulated energies (eV) where it is negative, in order.
    std::vector<std::pair<double, double>> inconsistent;
};
ElasticFromTotal elastic_from_total(const Process& total, const std::vector<const Process*>& inelastic);

// The same table with its negative values set to 0: what elastic recoil
// takes from the electrons, which cannot be negative.
Table without_negative_values(Table table);

// "The EFFECTIVE cross section of N2 is smaller than the sum of its inelastic
// cross sections from 1.5 to 3 eV and from 25 to 100 eV; ..." for the
// ranges of elastic_from_total, saying what is done about it.
std::string inconsistency_warning(const Process& total, const std::vector<std::pair<double, double>>& ranges);

}  // namespace varnek
