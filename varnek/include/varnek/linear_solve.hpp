#pragma once

#include <cstddef>
#include <vector>

namespace varnek {

// A square matrix stored row by row, each row only over the columns where it
// can hold entries: row r over [begin[r], end[r]). The iteration's matrices
// are far from full (an electron lands at most a threshold or so below where
// it started), and storing only the rows' spans keeps them small.
class RowSpanMatrix {
public:
    RowSpanMatrix() = default;
    RowSpanMatrix(std::vector<int> begin, std::vector<int> end);
    // Another pattern, every entry 0; the storage is kept when it is large enough.
    void reshape(const std::vector<int>& begin, const std::vector<int>& end);
    bool has_shape(const std::vector<int>& begin, const std::vector<int>& end) const {
        return begin_ == begin && end_ == end;
    }

    int size() const { return static_cast<int>(begin_.size()); }
    int begin(int r) const { return begin_[r]; }
    int end(int r) const { return end_[r]; }
    double& at(int r, int c) { return values_[base_[r] + c]; }
    double at(int r, int c) const { return values_[base_[r] + c]; }
    // Row r, indexed by column: valid for columns in [begin(r), end(r)).
    double* row(int r) { return values_.data() + base_[r]; }
    const double* row(int r) const { return values_.data() + base_[r]; }
    void clear();  // every stored entry to 0

private:
    std::vector<int> begin_, end_;
    std::vector<std::ptrdiff_t> base_;  // position of column 0 of each row in values_
    std::vector<double> values_;
};

// Solves M x = rhs in place of rhs for an upper Hessenberg M (no entry below
// the first subdiagonal): Gaussian elimination with partial pivoting between
// neighbouring rows, O(n²) at most. Row r must span [r-1 (or 0), end) with
// end at least the end of every row above it and reaching every entry of the
// row below it: the room that row exchanges and elimination fill. M is
// left with every entry 0.
void solve_hessenberg(RowSpanMatrix& M, std::vector<double>& rhs);


}  // namespace varnek
