#include "varnek/linear_solve.hpp"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <utility>

#include "detail/avx2.hpp"
#include "support/errors.hpp"

namespace varnek {

RowSpanMatrix::RowSpanMatrix(std::vector<int> begin, std::vector<int> end) { reshape(begin, end); }

void RowSpanMatrix::reshape(const std::vector<int>& begin, const std::vector<int>& end) {
    begin_ = begin;
    end_ = end;
    base_.resize(begin_.size());
    std::ptrdiff_t offset = 0;
    for (std::size_t r = 0; r < begin_.size(); ++r) {
        base_[r] = offset - begin_[r];
        offset += std::max(end_[r] - begin_[r], 0);
    }
    values_.assign(static_cast<std::size_t>(offset), 0.0);
}

void RowSpanMatrix::clear() { std::fill(values_.begin(), values_.end(), 0.0); }

namespace {
[[noreturn]] void singular() { throw support::Failure("The linear system of the EEDF step is singular"); }
}  // namespace

namespace {

// Straight loops over two rows, which vector instructions take (AVX2 ones
// where the processor has them).
[[gnu::always_inline]] inline void eliminate_and_substitute(RowSpanMatrix& M, std::vector<double>& rhs) {
    const int n = M.size();
    for (int k = 0; k + 1 < n; ++k) {
        double* __restrict upper = M.row(k);
        double* __restrict lower = M.row(k + 1);
        const int end = M.end(k);
        // Only row k+1 has an entry below the diagonal in column k.
        if (std::abs(lower[k]) > std::abs(upper[k])) {
            for (int c = k; c < end; ++c) {
                const double t = upper[c];
                upper[c] = lower[c];
                lower[c] = t;
            }
            std::swap(rhs[k], rhs[k + 1]);
        }
        const double pivot = upper[k];
        if (pivot == 0.0) singular();
        const double factor = lower[k] / pivot;
        lower[k] = 0.0;
        if (factor != 0.0) {
            for (int c = k + 1; c < end; ++c) lower[c] -= factor * upper[c];
            rhs[k + 1] -= factor * rhs[k];
        }
    }
    // Left of the diagonal the elimination has left zeros; each row is
    // cleared once it has given its unknown, so the matrix ends all zeros.
    for (int r = n - 1; r >= 0; --r) {
        double* row = M.row(r);
        double sum = rhs[r];
        for (int c = r + 1; c < M.end(r); ++c) sum -= row[c] * rhs[c];
        if (row[r] == 0.0) singular();
        rhs[r] = sum / row[r];
        std::fill(row + r, row + M.end(r), 0.0);
    }
}

VARNEK_AVX2 void eliminate_and_substitute_avx2(RowSpanMatrix& M, std::vector<double>& rhs) {
    eliminate_and_substitute(M, rhs);
}

}  // namespace

void solve_hessenberg(RowSpanMatrix& M, std::vector<double>& rhs) {
    if (detail::has_avx2()) return eliminate_and_substitute_avx2(M, rhs);
    eliminate_and_substitute(M, rhs);
}

void solve_sparse_lu(const RowSpanMatrix& M, std::vector<double>& rhs) {
    const int n = M.size();
    std::vector<Eigen::Triplet<double>> entries;
    for (int r = 0; r < n; ++r)
        for (int c = M.begin(r); c < M.end(r); ++c)
            if (M.at(r, c) != 0.0) entries.emplace_back(r, c, M.at(r, c));
    Eigen::SparseMatrix<double> A(n, n);
    A.setFromTriplets(entries.begin(), entries.end());
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    lu.compute(A);
    if (lu.info() != Eigen::Success) singular();
    const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), n);
    const Eigen::VectorXd x = lu.solve(b);
    std::copy(x.data(), x.data() + n, rhs.begin());
}

}  // namespace varnek
