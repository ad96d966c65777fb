#include "varnek/simpson.hpp"

#include <cstddef>

#include "support/libm.hpp"

namespace varnek {

double simpson(const std::vector<double>& y, const std::vector<double>& x) {
    const std::size_t N = y.size();
    if (N < 2) return 0.0;
    if (N == 2) return ((x[1] - x[0]) / 2) * (y[0] + y[1]);
    // Pairs of intervals from the start; with an even count the last interval
    // is closed by Cartwright's parabola through the last three samples.
    const std::size_t last_pair = (N % 2 == 1) ? N - 3 : N - 4;
    double sum = 0.0;
    for (std::size_t k = 0; k <= last_pair; k += 2) {
        const double h0 = x[k + 1] - x[k];
        const double h1 = x[k + 2] - x[k + 1];
        const double hsum = h0 + h1;
        sum += hsum / 6 *
               (y[k] * (2 - h1 / h0) + y[k + 1] * (support::lib_pow(hsum, 2.0) / (h0 * h1)) +
                y[k + 2] * (2 - h0 / h1));
    }
    if (N % 2 == 0) {
        const double h0 = x[N - 2] - x[N - 3];
        const double h1 = x[N - 1] - x[N - 2];
        const double alpha = (2 * support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * (h1 + h0));
        const double beta = (support::lib_pow(h1, 2.0) + 3 * h0 * h1) / (6 * h0);
        const double eta = support::lib_pow(h1, 3.0) / (6 * h0 * (h0 + h1));
        sum += alpha * y[N - 1] + beta * y[N - 2] - eta * y[N - 3];
    }
    return sum;
}

}  // namespace varnek
