#pragma once

#include <vector>

#include "varnek/linear_solve.hpp"

namespace varnek {

// The workspace's matrix, reused from step to step, with what is known of its
// entries. A user takes it with `zeroed()`, which clears what an earlier user
// left unless that one handed it back all zero (`give_back_zeroed()`, after
// an elimination, which leaves every entry 0): the clearing is skipped where
// it can be, and never forgotten where it cannot.
class ScratchMatrix {
public:
    // Shaped for the pattern; a new shape starts all zero.
    void shape(const std::vector<int>& begin, const std::vector<int>& end) {
        if (matrix_.has_shape(begin, end)) return;
        matrix_.reshape(begin, end);
        zero_ = true;
    }

    RowSpanMatrix& zeroed() {
        if (!zero_) matrix_.clear();
        zero_ = false;
        return matrix_;
    }

    // The matrix taken by the last zeroed(), as its user left it.
    RowSpanMatrix& in_use() { return matrix_; }

    void give_back_zeroed() { zero_ = true; }

private:
    RowSpanMatrix matrix_;
    bool zero_ = false;
};

}  // namespace varnek
