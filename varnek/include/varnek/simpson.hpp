#pragma once

#include <cstddef>
#include <vector>

namespace varnek {

// Simpson's rule for irregularly spaced samples, with Cartwright's parabolic
// correction of the last interval for an even number of samples.
double simpson(const std::vector<double>& y, const std::vector<double>& x);

// The same rule for fixed abscissae, with what depends on them alone (the
// weights of each pair of intervals and of the correction) computed once:
// the same bits as simpson(y, x) for every y.
class SimpsonRule {
public:
    explicit SimpsonRule(const std::vector<double>& x);
    double operator()(const double* y) const;
    double operator()(const std::vector<double>& y) const { return (*this)(y.data()); }
    std::size_t size() const { return size_; }

private:
    struct Pair {
        double scale;               // (h0 + h1) / 6
        double first, mid, second;  // weights of y_k, y_{k+1}, y_{k+2}
    };
    std::size_t size_ = 0;
    double trapezoid_ = 0.0;  // two samples: half the interval
    std::vector<Pair> pairs_;
    double alpha_ = 0.0, beta_ = 0.0, eta_ = 0.0;  // the end correction
};

}  // namespace varnek
