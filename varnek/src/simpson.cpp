/*
 * Integrates samples over unevenly spaced points by Simpson's rule. The free function does it in
 * one go, while SimpsonRule computes the weights from x once and then applies them to many sets of
 * samples. Both use the same formulas, so a change to one must be made in the other to keep their
 * results alike.
 */
#include "varnek/simpson.hpp"

#include "support/libm.hpp"

namespace varnek {

// The size of y sets the count, so x needs at least as many points. Neighbouring points must
// differ, because their distances are divisors.
double simpson(const std::vector<double>& y, const std::vector<double>& x) {
    const std::size_t N = y.size();
    if (N < 2) return 0.0;
    if (N == 2) return ((x[1] - x[0]) / 2) * (y[0] + y[1]);
    // Pairs of intervals from the start; with an even count the last interval
    // is closed by Cartwright's parabola through the last three samples.
    const std::size_t last_pair = (N % 2 == 1) ? N - 3 : N - 4;
    double sum = 0.0;
    // N = 5 gives last_pair 2, so pairs start at 0 and 2 and cover everything; N = 6 also gives 2
    // and leaves the interval from 4 to 5. N = 2 has to return earlier, since N - 4 would wrap
    // around in unsigned arithmetic.
    for (std::size_t k = 0; k <= last_pair; k += 2) {
        const double h0 = x[k + 1] - x[k];
        const double h1 = x[k + 2] - x[k + 1];
        const double hsum = h0 + h1;
        // With equal spacing h this becomes h/3 times the familiar weights 1, 4, 1.
        sum += hsum / 6 *
               (y[k] * (2 - h1 / h0) + y[k + 1] * (support::lib_pow(hsum, 2.0) / (h0 * h1)) +
                y[k + 2] * (2 - h0 / h1));
    }
    if (N % 2 == 0) {
        const double h0 = x[N - 2] - x[N - 3];
        const double h1 = x[N - 1] - x[N - 2];
        // With equal spacing h the weights are 5h/12, 2h/3 and -h/12, which add up to h, the
        // length of the interval.
        const double alpha = (2 * support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * (h1 + h0));
        const double beta = (support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * h0);
        const double eta = support::lib_pow(h1, 3.0) / (6 * h0 * (h0 + h1));
        sum += alpha * y[N - 1] + beta * y[N - 2] - eta * y[N - 3];
    }
    return sum;
}

SimpsonRule::SimpsonRule(const std::vector<double>& x) : size_(x.size()) {
    const std::size_t N = size_;
    if (N < 2) return;
    if (N == 2) {
        trapezoid_ = (x[1] - x[0]) / 2;
        return;
    }
    const std::size_t last_pair = (N % 2 == 1) ? N - 3 : N - 4;
    for (std::size_t k = 0; k <= last_pair; k += 2) {
        const double h0 = x[k + 1] - x[k];
        const double h1 = x[k + 2] - x[k + 1];
        const double hsum = h0 + h1;
        pairs_.push_back({hsum / 6, 2 - h1 / h0, support::lib_pow(hsum, 2.0) / (h0 * h1), 2 - h0 / h1});
    }
    if (N % 2 == 0) {
        const double h0 = x[N - 2] - x[N - 3];
        const double h1 = x[N - 1] - x[N - 2];
        alpha_ = (2 * support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * (h1 + h0));
        beta_ = (support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * h0);
        eta_ = support::lib_pow(h1, 3.0) / (6 * h0 * (h0 + h1));
    }
}

// y must point to as many values as x had in the constructor; the length is not checked here.
double SimpsonRule::operator()(const double* y) const {
    const std::size_t N = size_;
    if (N < 2) return 0.0;
    if (N == 2) return trapezoid_ * (y[0] + y[1]);
    double sum = 0.0;
    // k moves in step with pairs_: pair number i starts at sample 2i.
    std::size_t k = 0;
    for (const Pair& p : pairs_) {
        sum += p.scale * (y[k] * p.first + y[k + 1] * p.mid + y[k + 2] * p.second);
        k += 2;
    }
    if (N % 2 == 0) sum += alpha_ * y[N - 1] + beta_ * y[N - 2] - eta_ * y[N - 3];
    return sum;
}

}  // namespace varnek
