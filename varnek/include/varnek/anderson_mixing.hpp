#pragma once

#include <vector>

namespace varnek {

// Anderson mixing of a fixed-point iteration x -> G(x): the next x combines
// the last few results G(x_i) so that the combination of their residuals
// G(x_i) - x_i is smallest, which turns a slowly contracting iteration into
// one that converges in a few steps. Where superelastic collisions couple
// the EEDF strongly to itself at low fields, the plain iteration contracts
// by a few per cent per step. Entries that mixing would make zero or negative
// (an EEDF never is) keep the plain G(x).
class AndersonMixing {
public:
    explicit AndersonMixing(int depth) : depth_(depth) {}
    // x: the last start, g: G(x). x becomes the next start.
    void next(std::vector<double>& x, const std::vector<double>& g);

private:
    int depth_;
    std::vector<double> last_x_, last_g_;                 // of the step before
    std::vector<std::vector<double>> dF_, dG_;  // differences of residuals and results, oldest first
};

}  // namespace varnek
