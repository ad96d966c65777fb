#include "varnek/grid.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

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
        xs_.push_back(other.x0());
        ys_.push_back(f.front());
        xs_.insert(xs_.end(), other.centres().begin(), other.centres().end());
        ys_.insert(ys_.end(), f.begin(), f.end());
        xs_.push_back(other.x1());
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

void Grid::construct(double x0, double x1, int n) {
    if (n < 1) {
        throw support::Failure("A grid needs at least one cell, got " + std::to_string(n));
    }
    x0_ = x0;
    x1_ = x1;
    delta_ = x1_ - x0_;
    fx0_ = f(x0_);
    fx1_ = f(x1_);
    n_ = n;

    const std::vector<double> w = detail::equally_spaced(fx0_, fx1_, n_);
    b_.resize(w.size());
    std::transform(w.begin(), w.end(), b_.begin(), [this](double wk) { return finv(wk); });

    set_centres_and_lengths();
    df_ = w[1] - w[0];
    d32_.resize(static_cast<std::size_t>(n_));
    for (std::size_t k = 0; k < d32_.size(); ++k) {
        d32_[k] = support::lib_pow(b_[k + 1], 1.5) - support::lib_pow(b_[k], 1.5);
    }
}

void Grid::construct_from_boundaries(double x0, double x1, std::vector<double> b) {
    x0_ = x0;
    x1_ = x1;
    n_ = static_cast<int>(b.size()) - 1;
    b_ = std::move(b);
    set_centres_and_lengths();
}

void Grid::set_centres_and_lengths() {
    const std::size_t cells = b_.size() - 1;
    c_.resize(cells);
    d_.resize(cells);
    for (std::size_t k = 0; k < cells; ++k) {
        c_[k] = 0.5 * (b_[k + 1] + b_[k]);
        d_[k] = b_[k + 1] - b_[k];
    }
}

long Grid::cell(double x) const {
    const double mapped = (f(x) - fx0_) / df_;
    // Outside this range (a non-number included) there is no integer to truncate to.
    constexpr double limit = 0x1p63;
    if (!(mapped >= -limit && mapped < limit)) {
        throw support::Failure("Energy " + support::number_text(x) + " eV has no cell on this grid");
    }
    return static_cast<long>(mapped);  // truncation toward zero
}

std::vector<double> Grid::interpolate(const std::vector<double>& f, const Grid& other) const {
    if (f.size() != other.centres().size()) {
        throw support::Failure("Cannot interpolate an EEDF of " + std::to_string(f.size()) +
                      " values given on a grid of " + std::to_string(other.centres().size()) + " cells");
    }
    const EedfInterpolant eedf(other, f);
    std::vector<double> values(c_.size());
    std::transform(c_.begin(), c_.end(), values.begin(), [&eedf](double centre) { return eedf(centre); });
    return values;
}

}  // namespace varnek
