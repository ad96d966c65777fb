#pragma once

// Gaussian elimination with partial pivoting between neighbouring rows for
// an upper Hessenberg matrix stored in row spans, then back substitution.
// `Rows` says how a row of the system matrix is made from what is stored:
// the plain solve stores the matrix itself; the iteration step stores Q and
// forms each row of I + delta A - delta Q only when the elimination reaches
// it, in the same pass that eliminates it. A Rows type provides
//   form(l, row)             row l made in place, whole;
//   below_diagonal(l, row)   the entry (l, l-1) row l will have, row unmade;
//   form_and_eliminate(l, lower, upper, factor, end)
//                            row l made and upper times factor taken from it
//                            over the columns [l, end).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "varnek/linear_solve.hpp"

namespace varnek::detail {

[[noreturn]] void singular_step_system();

template <class Rows>
[[gnu::always_inline]] inline void eliminate_and_substitute(RowSpanMatrix& M, std::vector<double>& rhs,
                                                            const Rows& rows) {
    const int n = M.size();
    if (n > 0) rows.form(0, M.row(0));
    for (int k = 0; k + 1 < n; ++k) {
        double* __restrict upper = M.row(k);
        double* __restrict lower = M.row(k + 1);
        const int end = M.end(k);
        // Only row k+1 has an entry below the diagonal in column k.
        const double below = rows.below_diagonal(k + 1, lower);
        if (std::abs(below) > std::abs(upper[k])) {
            rows.form(k + 1, lower);
            for (int c = k; c < end; ++c) {
                const double t = upper[c];
                upper[c] = lower[c];
                lower[c] = t;
            }
            std::swap(rhs[k], rhs[k + 1]);
            const double pivot = upper[k];
            if (pivot == 0.0) singular_step_system();
            const double factor = lower[k] / pivot;
            lower[k] = 0.0;
            if (factor != 0.0) {
                for (int c = k + 1; c < end; ++c) lower[c] -= factor * upper[c];
                rhs[k + 1] -= factor * rhs[k];
            }
            continue;
        }
        const double pivot = upper[k];
        if (pivot == 0.0) singular_step_system();
        const double factor = below / pivot;
        if (factor != 0.0) {
            rows.form_and_eliminate(k + 1, lower, upper, factor, end);
            rhs[k + 1] -= factor * rhs[k];
        } else {
            rows.form(k + 1, lower);
        }
        lower[k] = 0.0;
    }
    // Left of the diagonal the elimination has left zeros; each row is
    // cleared once it has given its unknown, so the matrix ends all zeros.
    for (int r = n - 1; r >= 0; --r) {
        double* row = M.row(r);
        double sum = rhs[r];
        for (int c = r + 1; c < M.end(r); ++c) sum -= row[c] * rhs[c];
        if (row[r] == 0.0) singular_step_system();
        rhs[r] = sum / row[r];
        std::fill(row + r, row + M.end(r), 0.0);
    }
}

}  // namespace varnek::detail
