#pragma once

#include <vector>

namespace varnek {

// Solves M x = rhs for a dense n x n row-major matrix that is upper
// Hessenberg (no entry below the first subdiagonal): Gaussian elimination with
// partial pivoting between neighbouring rows, O(n²). M and rhs are overwritten;
// the solution is returned in rhs. When row_end is given, row l holds no
// entry at or beyond column row_end[l]; elimination widens the rows and
// row_end is updated to match.
void solve_hessenberg(std::vector<double>& M, std::vector<double>& rhs, int n);
void solve_hessenberg(std::vector<double>& M, std::vector<double>& rhs, int n, std::vector<int>& row_end);

// The same system for any sparsity pattern, by a sparse LU factorisation.
void solve_sparse_lu(const std::vector<double>& M, std::vector<double>& rhs, int n);

}  // namespace varnek
