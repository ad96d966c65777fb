#pragma once

#include <vector>

namespace torvelan {

// An EEDF for a point's iteration to start from in place of the 1 eV
// Maxwellian: the converged EEDF of a neighbouring point of a sweep (the
// energy and eedf of its PointResult or SwarmResult). Near the steady state
// of the point, the iteration then needs fewer steps; it stops at the same
// tolerance, so the result agrees with the cold one to about that tolerance
// but not bit for bit. Where the point's energy grid has other centres, the
// EEDF is carried over to it (ln f linear between the centres). A start
// that cannot be used (sizes that differ, fewer than two values, values not
// all finite, none positive) is ignored: the iteration starts cold.
//
// Only the model's physics (PhysicsOptions::model()) takes a start. Other
// physics ignore it: their long pseudo-time steps reach the steady state
// from the Maxwellian in a few already, and a grid fitted to each point
// may settle elsewhere from another start, which changes the numbers by
// the grid's discretisation, far more than the tolerance.
struct StartingEedf {
    std::vector<double> energy;  // cell centres, eV, increasing
    std::vector<double> eedf;    // eV^-3/2, at the centres
};

}  // namespace torvelan
