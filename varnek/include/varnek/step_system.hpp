#pragma once

#include <vector>

#include "varnek/drift_diffusion.hpp"
#include "varnek/linear_solve.hpp"

namespace varnek {

// Solves (I + delta A - delta Q) f1 = rhs in place of rhs: the linear system
// of one iteration step. M stores Q, upper Hessenberg, row r over the columns
// [M.begin(r), q_end[r]) and zero from there to M.end(r), the room the
// elimination fills; A is the drift-diffusion operator. Each row of the
// system matrix is made from Q and A only when the elimination reaches it,
// in the pass that eliminates it, with the same operations as making the
// whole matrix first. M is left with every entry 0.
void solve_step_system(RowSpanMatrix& M, const std::vector<int>& q_end, const Tridiagonal& A, double delta,
                       std::vector<double>& rhs);

}  // namespace varnek
