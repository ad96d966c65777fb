#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "varnek/linear_solve.hpp"

namespace varnek::detail {

// What row_products does to the entries it reads: nothing.
struct KeepEntries {};

// out[l] = sum over c in [begin[l], end[l]) of M(l, c) f[c], c ascending, and
// in the same pass M(l, c) becomes what scale(M(l, c)) gives, unless Scale is
// KeepEntries. Each row is summed in its own order, four rows at a time, so
// that their additions overlap instead of each waiting for the one before.
template <class Scale>
inline void row_products(RowSpanMatrix& M, const std::vector<int>& begin, const std::vector<int>& end,
                  const std::vector<double>& f, std::vector<double>& out, const Scale& scale) {
    const int n = M.size();
    constexpr int ROWS = 4;
    const auto take = [&](double* row, int c, double& sum) {
        const double q = row[c];
        sum += q * f[c];
        if constexpr (!std::is_same_v<Scale, KeepEntries>) row[c] = scale(q);
    };
    int l = 0;
    for (; l + ROWS <= n; l += ROWS) {
        double* row[ROWS];
        double sum[ROWS];
        int lo = begin[l], hi = end[l];
        for (int k = 0; k < ROWS; ++k) {
            row[k] = M.row(l + k);
            sum[k] = 0.0;
            lo = std::max(lo, begin[l + k]);
            hi = std::min(hi, end[l + k]);
        }
        hi = std::max(hi, lo);
        for (int k = 0; k < ROWS; ++k)
            for (int c = begin[l + k]; c < std::min(lo, end[l + k]); ++c) take(row[k], c, sum[k]);
        for (int c = lo; c < hi; ++c) {
            take(row[0], c, sum[0]);
            take(row[1], c, sum[1]);
            take(row[2], c, sum[2]);
            take(row[3], c, sum[3]);
        }
        for (int k = 0; k < ROWS; ++k) {
            for (int c = std::max(hi, begin[l + k]); c < end[l + k]; ++c) take(row[k], c, sum[k]);
            out[l + k] = sum[k];
        }
    }
    for (; l < n; ++l) {
        double sum = 0.0;
        for (int c = begin[l]; c < end[l]; ++c) take(M.row(l), c, sum);
        out[l] = sum;
    }
}

// The elements of v added up in their order.
inline double sum_in_order(const std::vector<double>& v) {
    double sum = 0.0;
    for (const double x : v) sum += x;
    return sum;
}

}  // namespace varnek::detail
