#include "varnek/step_system.hpp"

#include "detail/avx2.hpp"
#include "detail/hessenberg_elimination.hpp"

namespace varnek {

namespace {

// Row l of I + delta A - delta Q from row l of Q: -delta Q off the three
// diagonals (as 0 - delta q), the drift-diffusion operator on them.
class StepRows {
public:
    StepRows(const RowSpanMatrix& M, const std::vector<int>& q_end, const Tridiagonal& A, double delta)
        : M_(M), q_end_(q_end.data()), lower_(A.lower.data()), diag_(A.diag.data()), upper_(A.upper.data()),
          delta_(delta), n_(M.size()) {}

    [[gnu::always_inline]] void form(int l, double* row) const {
        const double q_lower = l > 0 ? row[l - 1] : 0.0;
        const double q_diag = row[l];
        const double q_upper = l + 1 < n_ ? row[l + 1] : 0.0;
        for (int c = M_.begin(l); c < q_end_[l]; ++c) row[c] = off_tridiagonal(delta_, row[c]);
        if (l > 0) row[l - 1] = below(l, q_lower);
        row[l] = diagonal(l, q_diag);
        if (l + 1 < n_) row[l + 1] = above_diagonal(l, q_upper);
    }

    double below_diagonal(int l, const double* row) const { return below(l, row[l - 1]); }

    // Row l (l >= 1) lies in [l - 1, q_end[l]) and q_end[l] <= end: the
    // room of the row above reaches every entry of this one.
    [[gnu::always_inline]] void form_and_eliminate(int l, double* __restrict lower, const double* __restrict upper,
                                                   double factor, int end) const {
        lower[l] = diagonal(l, lower[l]) - factor * upper[l];
        int c = l + 1;
        if (l + 1 < n_) {
            lower[c] = above_diagonal(l, lower[c]) - factor * upper[c];
            ++c;
        }
        const int q_end = q_end_[l];
        const double delta = delta_;
        for (; c < q_end; ++c) lower[c] = off_tridiagonal(delta, lower[c]) - factor * upper[c];
        for (; c < end; ++c) lower[c] -= factor * upper[c];
    }

private:
    const RowSpanMatrix& M_;
    const int* q_end_;
    const double *lower_, *diag_, *upper_;
    double delta_;
    int n_;

    // An entry of row l off the three diagonals from Q's entry q there. As
    // 0 - delta q, not -(delta q): the entry of I + delta A there is 0, and
    // 0 - 0 is +0 where -(0) would be -0, a different bit pattern.
    static double off_tridiagonal(double delta, double q) { return 0 - delta * q; }
    // The entries of row l on the three diagonals from Q's entry q there.
    double below(int l, double q) const { return delta_ * lower_[l] - delta_ * q; }
    double diagonal(int l, double q) const { return (1 + delta_ * diag_[l]) - delta_ * q; }
    double above_diagonal(int l, double q) const { return delta_ * upper_[l] - delta_ * q; }
};

[[gnu::always_inline]] inline void eliminate_step_rows(RowSpanMatrix& M, std::vector<double>& rhs,
                                                      const StepRows& rows) {
    detail::eliminate_and_substitute(M, rhs, rows);
}

}  // namespace

void solve_step_system(RowSpanMatrix& M, const std::vector<int>& q_end, const Tridiagonal& A, double delta,
                       std::vector<double>& rhs) {
    const StepRows rows(M, q_end, A, delta);
    detail::run_vectorised<eliminate_step_rows>(M, rhs, rows);
}

}  // namespace varnek
