#include "detail/field_search.hpp"

#include <cmath>
#include <exception>

#include "support/number_text.hpp"
#include "torvelan/errors.hpp"

namespace torvelan::detail {

namespace {

constexpr int MOST_STEPS = 100;

// Illinois regula falsi for f(x) = 0 with f(a) < 0 < f(b) (or the other way):
// stops when done(x, f(x)) holds or the bracket has shrunk to nothing.
template <class F, class Done>
double illinois(const F& f, double a, double fa, double b, double fb, const Done& done, int& solves) {
    int side = 0;
    double x = a;
    for (int k = 0; k < MOST_STEPS; ++k) {
        x = (a * fb - b * fa) / (fb - fa);
        if (!(x > std::min(a, b) && x < std::max(a, b))) x = 0.5 * (a + b);
        const double fx = f(x);
        ++solves;
        if (done(x, fx)) return x;
        if ((fx < 0) == (fa < 0)) {
            a = x;
            fa = fx;
            if (side == -1) fb *= 0.5;
            side = -1;
        } else {
            b = x;
            fb = fx;
            if (side == 1) fa *= 0.5;
            side = 1;
        }
        if (a == b) break;
    }
    return x;
}

std::string td(double en) { return support::number_text(en) + " Td"; }
std::string ev(double e) { return support::number_text(e) + " eV"; }

}  // namespace

FieldSearch field_for_mean_energy(const std::function<double(double)>& mean_energy, double target, double highest_td,
                                  double rtol) {
    int solves = 1;
    const double thermal = mean_energy(0.0);
    const auto near = [&](double value) { return std::abs(value - target) <= rtol * target; };
    if (near(thermal)) return FieldFound{0.0, solves};
    if (target < thermal)
        return "no E/N reaches a mean energy of " + ev(target) + ": at 0 Td it is already " + ev(thermal);
    // Decade by decade up from 0.01 Td, the first field above the target.
    double lower = 0.0, below = thermal, upper = 0.0, above = thermal;
    for (double en = 0.01;; en *= 10) {
        en = std::min(en, highest_td);
        double value = 0.0;
        try {
            value = mean_energy(en);
        } catch (const std::exception& e) {
            // Beyond the fields the steady state can be computed at.
            return "no E/N up to " + td(lower) + " reaches a mean energy of " + ev(target) + " (" + ev(below) +
                   " there); at " + td(en) + ": " + describe(e);
        }
        ++solves;
        if (near(value)) return FieldFound{en, solves};
        if (value > target) {
            upper = en;
            above = value;
            break;
        }
        lower = en;
        below = value;
        if (en >= highest_td)
            return "no E/N up to " + td(highest_td) + " reaches a mean energy of " + ev(target) + " (" + ev(value) +
                   " there)";
    }
    // On ln(E/N) where the bracket allows (the mean energy grows about as a
    // power of the field), else on E/N itself.
    const bool logarithmic = lower > 0;
    const auto to_x = [&](double en) { return logarithmic ? std::log(en) : en; };
    const auto to_en = [&](double x) { return logarithmic ? std::exp(x) : x; };
    double found_value = 0.0;
    const double x = illinois([&](double x) { return (found_value = mean_energy(to_en(x))) - target; }, to_x(lower),
                              below - target, to_x(upper), above - target,
                              [&](double, double fx) { return std::abs(fx) <= rtol * target; }, solves);
    if (!near(found_value))
        return "the mean energy does not reach " + ev(target) + " between " + td(lower) + " and " + td(upper) +
               " to the tolerance";
    return FieldFound{to_en(x), solves};
}

FieldSearch field_where_ionisation_outweighs_attachment(const std::function<double(double)>& net, bool attaches,
                                                        double lowest_td, double highest_td, int scan_points,
                                                        double rtol) {
    if (!attaches) return std::string("none: no attachment");
    int solves = 0;
    const double step = std::log(highest_td / lowest_td) / (scan_points - 1);
    double previous_en = lowest_td;
    double previous = net(lowest_td);
    ++solves;
    if (previous > 0) return "none: ionisation outweighs attachment already at " + td(lowest_td);
    for (int k = 1; k < scan_points; ++k) {
        const double en = k + 1 == scan_points ? highest_td : lowest_td * std::exp(k * step);
        const double value = net(en);
        ++solves;
        if (value > 0) {
            // Refined on ln(E/N) until the bracket is rtol wide.
            double a = std::log(previous_en), b = std::log(en);
            const double x = illinois([&](double x) { return net(std::exp(x)); }, a, previous, b, value,
                                      [&](double x, double fx) {
                                          if (fx == 0) return true;
                                          (fx < 0 ? a : b) = x;
                                          return b - a <= rtol;
                                      },
                                      solves);
            return FieldFound{std::exp(x), solves};
        }
        previous_en = en;
        previous = value;
    }
    return "none below " + td(highest_td);
}

}  // namespace torvelan::detail
