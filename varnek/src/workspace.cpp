/*
 * Sizes the scratch matrix and vectors to one problem's grid and step pattern before its integrals
 * write into them.
 */
#include "varnek/workspace.hpp"

#include "varnek/eedf_problem.hpp"

namespace varnek {

void Workspace::prepare(const EedfProblem& problem) {
    const auto n = static_cast<std::size_t>(problem.grid()->cell_count());
    const StepPattern& pattern = problem.pattern();
    matrix.shape(pattern.row_begin, pattern.room);
    for (auto* v : {&log_slope, &q_times_f, &f_before, &f_after, &integrand, &difference, &growth_term}) v->resize(n);
    // One entry per cell boundary.
    sigma_tilde.resize(n + 1);
}

}  // namespace varnek
