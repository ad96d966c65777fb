#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "support/errors.hpp"
#include "support/number_text.hpp"
#include "detail/piecewise_linear.hpp"
#include "varnek/interpolant.hpp"

namespace varnek {

Interpolant::Interpolant(std::vector<double> xs, std::vector<double> ys)
    : xs_(std::move(xs)), ys_(std::move(ys)) {
    if (xs_.size() != ys_.size() || xs_.size() < 2) {
        throw support::Failure("An interpolant needs at least two points, each with one value");
    }
    // The slope of each piece, as the piecewise-linear formula forms it.
    slopes_.resize(xs_.size());
    for (std::size_t k = 1; k < xs_.size(); ++k) slopes_[k] = (ys_[k] - ys_[k - 1]) / (xs_[k] - xs_[k - 1]);
}

namespace {

// The value at e on the piece that starts at (x0, y0) with that slope.
inline double on_piece(double x0, double y0, double slope, double e) { return y0 + slope * (e - x0); }

}  // namespace

// ys[k-1] + (ys[k] - ys[k-1]) / (xs[k] - xs[k-1]) * (e - xs[k-1]) on the piece
// that ends at the first point not below e (kept within 1 .. n-1).
// Two points at one energy make a piece of zero width, without a slope: the
// first of them wins (see detail::piecewise_linear_at).
inline double Interpolant::at(std::size_t first_not_below, double e) const {
    const std::size_t k = std::clamp<std::size_t>(first_not_below, 1, xs_.size() - 1);
    if (xs_[k] == xs_[k - 1]) return ys_[k - 1];
    return on_piece(xs_[k - 1], ys_[k - 1], slopes_[k], e);
}

namespace {

[[noreturn]] void outside(double e, const std::vector<double>& xs) {
    throw support::Failure("Cross section queried at " + support::number_text(e) + " eV, outside its range from " +
                           support::number_text(xs.front()) + " to " + support::number_text(xs.back()) + " eV");
}

}  // namespace

double Interpolant::operator()(double e) const {
    if (xs_.empty()) return 0.0;  // the zero cross-section
    if (e < xs_.front() || e > xs_.back()) outside(e, xs_);
    return at(detail::first_not_below(xs_, e), e);
}

void Interpolant::at_ascending(const double* e, std::size_t count, double* values) const {
    if (xs_.empty()) {
        std::fill(values, values + count, 0.0);
        return;
    }
    if (count == 0) return;
    // Energies in order and inside the points (the usual case) are taken a
    // piece at a time: the run of energies on one piece needs neither the
    // range check nor the search of each energy on its own. (Every
    // comparison with a non-number is false, so one sends all to at_each.)
    bool in_order = xs_.front() <= e[0] && e[count - 1] <= xs_.back();
    for (std::size_t q = 1; q < count; ++q) in_order &= e[q - 1] <= e[q];
    if (!in_order) return at_each(e, count, values);
    std::size_t k = 1;
    for (std::size_t q = 0; q < count;) {
        // The piece of e[q]: that of its first point not below e[q], held at 1
        // or more; no search passes the last point, which is not below e[q].
        while (xs_[k] < e[q]) ++k;
        const double end = xs_[k];
        std::size_t r = q + 1;
        while (r < count && e[r] <= end) ++r;
        if (xs_[k] == xs_[k - 1]) {
            std::fill(values + q, values + r, ys_[k - 1]);  // a piece of zero width (see at)
        } else {
            const double x0 = xs_[k - 1], y0 = ys_[k - 1], slope = slopes_[k];
            for (std::size_t p = q; p < r; ++p) values[p] = on_piece(x0, y0, slope, e[p]);
        }
        q = r;
    }
}

void Interpolant::at_each(const double* e, std::size_t count, double* values) const {
    std::size_t k = 0;  // first point not below the last energy
    double previous = xs_.front();
    for (std::size_t q = 0; q < count; ++q) {
        const double eq = e[q];
        if (eq < xs_.front() || eq > xs_.back()) outside(eq, xs_);
        if (eq >= previous) {
            while (k < xs_.size() && xs_[k] < eq) ++k;
        } else {
            k = detail::first_not_below(xs_, eq);  // out of order, or not a number
        }
        previous = eq;
        values[q] = at(k, eq);
    }
}

std::vector<double> Interpolant::operator()(const std::vector<double>& e) const {
    std::vector<double> values(e.size());
    std::transform(e.begin(), e.end(), values.begin(), [this](double ek) { return (*this)(ek); });
    return values;
}

Interpolant padinterp(const Table& data) {
    if (data.empty()) throw support::Failure("Cannot interpolate an empty cross-section table");
    for (const auto& row : data) {
        if (row.size() < 2) {
            throw support::Failure("Every row of a cross-section table needs an energy and a cross section");
        }
    }

    // The first row's value is held down to 0 eV and the last row's up to
    // 1e8 eV, so that any energy a solver grid can reach has a cross section.
    std::vector<double> xs;
    std::vector<double> ys;
    if (data.front()[0] > 0) {
        xs.push_back(0.0);
        ys.push_back(data.front()[1]);
    }
    for (const auto& row : data) {
        xs.push_back(row[0]);
        ys.push_back(row[1]);
    }
    xs.push_back(100000000.0);
    ys.push_back(data.back()[1]);

    // Stable: rows of equal energy keep their table order. Non-numbers go last,
    // which keeps the ordering strict.
    std::vector<std::size_t> order(xs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&xs](std::size_t a, std::size_t b) {
        if (std::isnan(xs[a])) return false;
        if (std::isnan(xs[b])) return true;
        return xs[a] < xs[b];
    });
    std::vector<double> sorted_x(order.size());
    std::vector<double> sorted_y(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        sorted_x[k] = xs[order[k]];
        sorted_y[k] = ys[order[k]];
    }
    return Interpolant(std::move(sorted_x), std::move(sorted_y));
}

}  // namespace varnek
