/*
 * Solves the linear system of an EEDF step in place: the right-hand side goes in and the solution
 * comes back in the same vector. The Hessenberg route eliminates one subdiagonal entry per column
 * and then substitutes backwards, while the sparse route hands the nonzero entries to Eigen. Both
 * throw Failure when the system turns out singular.
 */
#include "varnek/linear_solve.hpp"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <utility>

#include "varnek/errors.hpp"

namespace varnek {

void solve_hessenberg(std::vector<double>& M, std::vector<double>& rhs, int n) {
    std::vector<int> row_end(static_cast<std::size_t>(n), n);
    solve_hessenberg(M, rhs, n, row_end);
}

void solve_hessenberg(std::vector<double>& M, std::vector<double>& rhs, int n, std::vector<int>& row_end) {
    const auto at = [&](int r, int c) -> double& { return M[static_cast<std::size_t>(r) * n + c]; };
    for (int k = 0; k + 1 < n; ++k) {
        // Only row k+1 has an entry below the diagonal in column k.
        const int end = std::max(row_end[k], row_end[k + 1]);
        // Either row may take on the other's columns by a swap or by fill-in, so both get the
        // wider end: ends 3 and 5 both become 5.
        row_end[k] = row_end[k + 1] = end;
        if (std::abs(at(k + 1, k)) > std::abs(at(k, k))) {
            // Columns left of k are already zero in both rows, so the swap can start at the
            // diagonal.
            std::swap_ranges(&at(k, k), &at(k, 0) + end, &at(k + 1, k));
            std::swap(rhs[k], rhs[k + 1]);
        }
        const double pivot = at(k, k);
        if (pivot == 0.0) throw Failure("The linear system of the EEDF step is singular");
        const double factor = at(k + 1, k) / pivot;
        at(k + 1, k) = 0.0;
        if (factor != 0.0) {
            double* target = &at(k + 1, 0);
            const double* source = &at(k, 0);
            for (int c = k + 1; c < end; ++c) target[c] -= factor * source[c];
            rhs[k + 1] -= factor * rhs[k];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        const double* row = &at(r, 0);
        double sum = rhs[r];
        for (int c = r + 1; c < row_end[r]; ++c) sum -= row[c] * rhs[c];
        // The elimination loop stops before the last row, so the last pivot is tested only here.
        if (row[r] == 0.0) throw Failure("The linear system of the EEDF step is singular");
        rhs[r] = sum / row[r];
    }
}

void solve_sparse_lu(const std::vector<double>& M, std::vector<double>& rhs, int n) {
    std::vector<Eigen::Triplet<double>> entries;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double v = M[static_cast<std::size_t>(r) * n + c];
            if (v != 0.0) entries.emplace_back(r, c, v);
        }
    Eigen::SparseMatrix<double> A(n, n);
    A.setFromTriplets(entries.begin(), entries.end());
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    lu.compute(A);
    if (lu.info() != Eigen::Success) throw Failure("The linear system of the EEDF step is singular");
    const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), n);
    const Eigen::VectorXd x = lu.solve(b);
    std::copy(x.data(), x.data() + n, rhs.begin());
}

}  // namespace varnek
