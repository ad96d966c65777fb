#pragma once

#include <vector>

#include "varnek/drift_diffusion.hpp"
#include "varnek/end_exponentials.hpp"
#include "varnek/scratch_matrix.hpp"

namespace varnek {

class EedfProblem;

// The buffers of the iteration steps, reused from step to step so that a
// step allocates nothing, and from problem to problem so that a thread that
// solves many points allocates once. Each thread uses its own.
class Workspace {
public:
    Workspace() = default;
    explicit Workspace(const EedfProblem& problem) { prepare(problem); }
    // Shaped for the problem; what the buffers hold is left undefined.
    void prepare(const EedfProblem& problem);

private:
    friend class EedfProblem;

    ScratchMatrix matrix;        // first Q, then the step matrix, over the pattern's rows
    EndExponentials ends;        // exponentials at the segment ends, for the log-slopes of f_before
    std::vector<double> f_before;    // the EEDF a step starts from, on the centres
    std::vector<double> f_after;     // the EEDF it gives, first the right-hand side
    std::vector<double> log_slope;   // per cell, d ln F / d eps of f_before
    std::vector<double> scattered;   // per segment of one process, what it scatters
    std::vector<double> q_times_f;   // per row, Q f_before: the growth frequency sums them
    std::vector<double> integrand;   // the EEDF times sqrt(eps), for its norm
    std::vector<double> difference;  // |f_after - f_before| between two steps
    std::vector<double> sigma_tilde;  // on the boundaries, the momentum transfer with growth
    std::vector<double> growth_term;  // per cell, what the growth frequency adds to A's diagonal
    std::vector<double> no_growth;    // zeros, for A without the growth term
    // Per boundary k, the flux through it is flux_below F_{k-1} + flux_above F_k.
    std::vector<double> flux_below, flux_above;
    Tridiagonal drift_diffusion;      // A, the drift-diffusion operator of the step
};

}  // namespace varnek
