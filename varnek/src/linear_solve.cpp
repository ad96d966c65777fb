/*
 * Stores a matrix as one run of columns per row, all rows end to end in a single array, and solves
 * linear systems with it. The solver hands matrix and right-hand side to a shared elimination
 * routine, with StoredRows telling it that the rows already exist.
 */
#include "varnek/linear_solve.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "detail/avx2.hpp"
#include "detail/hessenberg_elimination.hpp"
#include "support/errors.hpp"

namespace varnek {

RowSpanMatrix::RowSpanMatrix(std::vector<int> begin, std::vector<int> end) { reshape(begin, end); }

void RowSpanMatrix::reshape(const std::vector<int>& begin, const std::vector<int>& end) {
    begin_ = begin;
    end_ = end;
    base_.resize(begin_.size());
    std::ptrdiff_t offset = 0;
    for (std::size_t r = 0; r < begin_.size(); ++r) {
        // The row's offset less its first column, so that base_[r] + c is the place of column c.
        // After a row of 3 values, a row starting at column 1 gets 3 - 1 = 2, and its column 1
        // lies at 2 + 1 = 3.
        base_[r] = offset - begin_[r];
        // A row whose end is not above its begin takes no room.
        offset += std::max(end_[r] - begin_[r], 0);
    }
    values_.assign(static_cast<std::size_t>(offset), 0.0);
}

void RowSpanMatrix::clear() { std::fill(values_.begin(), values_.end(), 0.0); }

namespace detail {
void singular_step_system() { throw support::Failure("The linear system of the EEDF step is singular"); }
}  // namespace detail

namespace {

// The matrix as stored: every row is already made.
struct StoredRows {
    void form(int, double*) const {}
    double below_diagonal(int l, const double* row) const { return row[l - 1]; }
    [[gnu::always_inline]] void form_and_eliminate(int l, double* __restrict lower, const double* __restrict upper,
                                                   double factor, int end) const {
        // Starts at l, so the entry at l - 1 keeps its old value.
        for (int c = l; c < end; ++c) lower[c] -= factor * upper[c];
    }
};

// Straight loops over two rows, which vector instructions take (AVX2 ones
// where the processor has them).
[[gnu::always_inline]] inline void eliminate_stored(RowSpanMatrix& M, std::vector<double>& rhs) {
    detail::eliminate_and_substitute(M, rhs, StoredRows{});
}

}  // namespace

void solve_hessenberg(RowSpanMatrix& M, std::vector<double>& rhs) {
    detail::run_vectorised<eliminate_stored>(M, rhs);
}

}  // namespace varnek
