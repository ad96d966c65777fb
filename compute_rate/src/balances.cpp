/*
 * Computes the production Qp and the loss Qd of a state on first request and keeps them for later
 * ones. Qp and Qd look in their slot first and go to the production or loss switch only when it is
 * empty. A production is handed the Balances object itself, so it can draw on other balances,
 * while a loss sees the conditions alone.
 */
#include "detail/balances.hpp"

#include "compute_rate/compute_rate.hpp"

namespace compute_rate::detail {

namespace {

double production(State s, Balances& b) {
    switch (s) {
        case State::N2C3: return production_N2C3(b);
        case State::N2a1: return production_N2a1(b);
        case State::N2B3: return production_N2B3(b);
        case State::N2A3: return production_N2A3(b);
        case State::N2D: return production_N2D(b);
        case State::O1S: return production_O1S(b);
        case State::O1D: return production_O1D(b);
        case State::O2A3: return production_O2A3(b);
        case State::O2B1: return production_O2B1(b);
        case State::O2A1: return production_O2A1(b);
        case State::N2plus: return production_N2plus(b);
        case State::N4plus: return production_N4plus(b);
        case State::NH3plus: return production_NH3plus(b);
    }
    // There is no default label, so a compiler with switch warnings on can point out a State that
    // has no case.
    return 0.0;
}

double loss(State s, const Conditions& c) {
    switch (s) {
        case State::N2C3: return des_N2C3(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P);
        case State::N2a1: return des_N2a1(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P);
        case State::N2B3: return des_N2B3(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P);
        case State::N2A3: return des_N2A3(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
        case State::N2D: return des_N2D(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas);
        case State::O1S: return des_O1S(c.x_N2, c.x_O2, c.x_H2, c.x_H2O, c.Tgas, c.P);
        case State::O1D: return des_O1D(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
        case State::O2A3: return des_O2A3(c.x_N2, c.x_O2, c.x_H2, c.x_H2O, c.Tgas, c.P);
        case State::O2B1: return des_O2B1(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
        case State::O2A1: return des_O2A1(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
        case State::N2plus: return des_N2plus(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P);
        case State::N4plus: return des_N4plus(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas);
        case State::NH3plus: return des_NH3plus(c.x_NH3, c.x_H2, c.Tgas);
    }
    return 0.0;
}

}  // namespace

double Balances::Qp(State s) {
    // The slot is filled only after production returns, so a state whose production asked for
    // itself would recurse without end. The reference is held across that call, so Qp_ must not
    // move its elements meanwhile.
    auto& kept = Qp_[static_cast<std::size_t>(s)];
    if (!kept) kept = production(s, *this);
    return *kept;
}

double Balances::Qd(State s) {
    // The enumerator's number is the index, so the array needs a slot for each State.
    auto& kept = Qd_[static_cast<std::size_t>(s)];
    if (!kept) kept = loss(s, c_);
    return *kept;
}

}  // namespace compute_rate::detail
