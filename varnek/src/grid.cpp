#include "varnek/grid.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "support/errors.hpp"
#include "detail/grid_detail.hpp"
#include "support/libm.hpp"
#include "support/number_text.hpp"
#include "detail/piecewise_linear.hpp"

namespace varnek {

namespace {

// The EEDF of a source grid as a piecewise-linear function: held flat from the
// first centre down to the lowest boundary and from the last centre up to the
// highest one, and 0 beyond them. It is rebuilt on every call: a grid is
// shared between threads and keeps no state of its own.
class EedfInterpolant {
public:
    EedfInterpolant(const Grid& other, const std::vector<double>& f) {
        xs_.reserve(f.size() + 2);
        ys_.reserve(f.size() + 2);
        xs_.push_back(other.x0);
        ys_.push_back(f.front());
        xs_.insert(xs_.end(), other.c.begin(), other.c.end());
        ys_.insert(ys_.end(), f.begin(), f.end());
        xs_.push_back(other.x1);
        ys_.push_back(f.back());
    }

    double operator()(double e) const {
        if (e < xs_.front() || e > xs_.back()) return 0.0;
        return detail::piecewise_linear(xs_, ys_, e);
    }

private:
    std::vector<double> xs_;  // x0', the centres, x1'
    std::vector<double> ys_;  // f_0, f, f_last
};

}  // namespace

void Grid::construct(double x0_, double x1_, int n_) {
    if (n_ < 1) {
        throw support::Failure("A grid needs at least one cell, got " + std::to_string(n_));
    }
    x0 = x0_;
    x1 = x1_;
    delta = x1 - x0;
    fx0 = f(x0);
    fx1 = f(x1);
    n = n_;

    const std::vector<double> w = detail::equally_spaced(fx0, fx1, n);
    b.resize(w.size());
    std::transform(w.begin(), w.end(), b.begin(), [this](double wk) { return finv(wk); });

    detail::set_centres_and_lengths(*this);
    df = w[1] - w[0];
    d32.resize(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < d32.size(); ++k) {
        d32[k] = support::lib_pow(b[k + 1], 1.5) - support::lib_pow(b[k], 1.5);
    }
}

long Grid::cell(double x) const {
    const double mapped = (f(x) - fx0) / df;
    // Outside this range (a non-number included) there is no integer to truncate to.
    constexpr double limit = 0x1p63;
    if (!(mapped >= -limit && mapped < limit)) {
        throw support::Failure("Energy " + support::number_text(x) + " eV has no cell on this grid");
    }
    return static_cast<long>(mapped);  // truncation toward zero
}

std::vector<double> Grid::interpolate(const std::vector<double>& f, const Grid& other) const {
    if (f.size() != other.c.size()) {
        throw support::Failure("Cannot interpolate an EEDF of " + std::to_string(f.size()) +
                      " values given on a grid of " + std::to_string(other.c.size()) + " cells");
    }
    const EedfInterpolant eedf(other, f);
    std::vector<double> values(c.size());
    std::transform(c.begin(), c.end(), values.begin(), [&eedf](double centre) { return eedf(centre); });
    return values;
}

}  // namespace varnek
