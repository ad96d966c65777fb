#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>

#include "compute_rate/electron_rates.hpp"

namespace compute_rate::detail {

// The mole fractions, gas temperature (K) and pressure (Pa) of one point.
struct Conditions {
    double x_N2, x_O2, x_NH3, x_H2, x_H2O;
    double Tgas, P;
};

// What a fixed-name function that does not take a quantity passes for it.
inline constexpr double UNUSED = std::numeric_limits<double>::quiet_NaN();

// The excited states and ions that have a balance.
enum class State { N2C3, N2a1, N2B3, N2A3, N2D, O1S, O1D, O2A3, O2B1, O2A1, N2plus, N4plus, NH3plus };
inline constexpr std::size_t STATE_COUNT = 13;

// The species balances of one point. The states feed one another and every
// channel reads several of them, so each production Qp and loss Qd is
// computed the first time it is asked for and then kept. Computing on first
// use keeps the order in which rates are looked up and divisors checked: a
// point that fails, fails as the functions called one by one would.
class Balances {
public:
    Balances(const ElectronRates& k, const Conditions& c) : k_(k), c_(c) {}

    double Qp(State s);
    double Qd(State s);
    const ElectronRates& rates() const { return k_; }
    const Conditions& conditions() const { return c_; }

private:
    const ElectronRates& k_;
    Conditions c_;
    std::array<std::optional<double>, STATE_COUNT> Qp_, Qd_;
};

// What each state gains, in m³/s; the losses are the public des_ functions.
double production_N2C3(Balances& b);
double production_N2a1(Balances& b);
double production_N2B3(Balances& b);
double production_N2A3(Balances& b);
double production_N2D(Balances& b);
double production_O1S(Balances& b);
double production_O1D(Balances& b);
double production_O2A3(Balances& b);
double production_O2B1(Balances& b);
double production_O2A1(Balances& b);
double production_N2plus(Balances& b);
double production_N4plus(Balances& b);
double production_NH3plus(Balances& b);

// The channel energies of the public Ep_ functions, from the balances.
double channel_1(Balances& b);
double channel_2(Balances& b);
double channel_3(Balances& b);
double channel_4(Balances& b);
double channel_5(Balances& b);
double channel_6(Balances& b);
double channel_7(Balances& b);
double channel_8(Balances& b);
double channel_9(Balances& b);
double channel_10(Balances& b);
double channel_11(Balances& b);
double channel_12(Balances& b);

}  // namespace compute_rate::detail
