#pragma once

#include <string>
#include <vector>

#include "torvelan/physics_options.hpp"
#include "varnek/process_record.hpp"

namespace torvelan::detail {

// The blocks of a cross-section file as the physics options make them, for
// the targets a calculation uses; what does not depend on the energy grid.
struct DerivedCrossSections {
    // In file order: every table continued beyond its end as the options say;
    // with exact elastic, a total (EFFECTIVE or MOMENTUM) block replaced by the
    // non-negative part of the elastic cross-section derived from it.
    std::vector<varnek::ProcessRecord> records;
    // With exact elastic: the total blocks that were replaced, which make up
    // the momentum transfer of their targets.
    std::vector<varnek::ProcessRecord> totals;
    // Whether records[k] brings its superelastic inverse (such a record takes
    // the EEDF inside a cell in its own shape, CellShape::own_slope).
    std::vector<bool> with_inverse;
    // One text per target whose inelastic cross-sections exceed its total.
    std::vector<std::string> warnings;
};

// `targets`: the target names to keep; empty keeps them all. Fails with the
// message of a process that cannot be built, or of an excitation whose
// weight ratio cannot give an inverse.
DerivedCrossSections derive_cross_sections(const std::vector<varnek::ProcessRecord>& file_records,
                                           const std::vector<std::string>& targets, const PhysicsOptions& options);

}  // namespace torvelan::detail
