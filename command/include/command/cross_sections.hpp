#pragma once

#include <string>

#include "torvelan/calculator.hpp"

namespace command {

// The calculator on a cross-section file, or on the shipped set when `file`
// is empty, with the physics options. Throws UsageError with the reader's
// message when the file cannot be used.
torvelan::Calculator load_cross_sections(const std::string& file,
                                         const torvelan::PhysicsOptions& physics = torvelan::PhysicsOptions::model());
// The same for the energy-branching model, which also needs its five
// species: a set without one fails here, not at every point.
torvelan::Calculator load_model_cross_sections(const std::string& file,
                                               const torvelan::PhysicsOptions& physics = torvelan::PhysicsOptions::model());

}  // namespace command
