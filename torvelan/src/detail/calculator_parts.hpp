#pragma once

// The solver's objects behind a Calculator, which its public interface does
// not name: for the library's own code (the swarm calculator) and the
// benchmarks of the solver.
#include <memory>
#include <vector>

#include "torvelan/calculator.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/grid.hpp"
#include "varnek/process_record.hpp"

namespace torvelan::detail {

struct CalculatorParts {
    // The processes of the set, each with its grid cache on grid().
    static const varnek::CollisionSet& collisions(const Calculator& calculator);
    // The energy grid of the model's physics.
    static const std::shared_ptr<const varnek::Grid>& grid(const Calculator& calculator);
    // The blocks of the file, as read.
    static const std::vector<varnek::ProcessRecord>& records(const Calculator& calculator);
};

}  // namespace torvelan::detail
