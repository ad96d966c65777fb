// Balances of the excited states of N2: C3 (with E3, a''1), a1 (with a'1, w1),
// B3 (with W3, B'3), A3 and the dissociative state "SUM" (N2D). Each sum runs
// in row order, each term left to right; the loss functions return cm³/s.
#include <cmath>
#include <string>

#include "detail/balance_terms.hpp"

namespace compute_rate {

namespace {
// These strings are the lookup keys for the rates, and the table of deposited energies spells the
// same ones. A change of spelling here asks for a different rate.
const std::string N2_C3 = "N2 -> N2(C3)", N2_E3 = "N2 -> N2(E3)", N2_a2 = "N2 -> N2(a''1)";
const std::string N2_a1p = "N2 -> N2(a'1)", N2_a1 = "N2 -> N2(a1)", N2_w1 = "N2 -> N2(w1)";
const std::string N2_B3 = "N2 -> N2(B3)", N2_W3 = "N2 -> N2(W3)", N2_B3p = "N2 -> N2(B'3)";
const std::string N2_A3_low = "N2 -> N2(A3,v0-4)", N2_A3_mid = "N2 -> N2(A3,v5-9)";
const std::string N2_A3_high = "N2 -> N2(A3,v10-)";
const std::string N2_SUM = "N2 -> N2(SUM)";
}  // namespace

namespace detail {

// Adds three excitations into one lumped state, which takes nothing from other states. The chain
// of requests from the lower N2 states therefore ends here.
double production_N2C3(Balances& b) {
    const ElectronRates& k = b.rates();
    const double x_N2 = b.conditions().x_N2;
    double Qp = k.k(N2_C3) * x_N2;
    Qp += k.k(N2_E3) * x_N2;
    Qp += k.k(N2_a2) * x_N2;
    return Qp;
}

double production_N2a1(Balances& b) {
    const ElectronRates& k = b.rates();
    const double x_N2 = b.conditions().x_N2;
    // Loss is read before production, so a zero temperature or pressure fails here before any rate
    // is looked up.
    const double Qd_N2C3 = b.Qd(State::N2C3);
    const double Qp_N2C3 = b.Qp(State::N2C3);
    double Qp = k.k(N2_a1p) * x_N2;
    Qp += k.k(N2_a1) * x_N2;
    Qp += k.k(N2_w1) * x_N2;
    // The share of C3 that N2 quenches into a1, with the 1e-11 row of des_N2C3 as numerator. For
    // example, in pure N2 at Np = 2.45e19 the loss is 1e-11 + 1e-12, so 10/11 of the C3 production
    // goes to a1 and 1/11 radiates to B3.
    Qp += transfer(Qp_N2C3 * 1e-11 * x_N2, Qd_N2C3);
    return Qp;
}

// B3 is fed by a1 and also directly by C3. Asking for a1 already works out both C3 values, so the
// later C3 reads return the kept ones.
double production_N2B3(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_N2 = c.x_N2;
    const double Qd_N2a1 = b.Qd(State::N2a1);
    const double Qp_N2a1 = b.Qp(State::N2a1);
    const double Qd_N2C3 = b.Qd(State::N2C3);
    const double Qp_N2C3 = b.Qp(State::N2C3);
    const double Np = gas_density(c.P, c.Tgas);
    double Qp = k.k(N2_B3) * x_N2;
    Qp += k.k(N2_W3) * x_N2;
    Qp += k.k(N2_B3p) * x_N2;
    Qp += transfer(Qp_N2a1 * 1.9e-13 * x_N2, Qd_N2a1);
    // A decay frequency in 1/s divided by Np in cm⁻³ gives cm³/s, the unit of the collision rows.
    // The constant must equal the radiative one in des_N2C3.
    Qp += transfer(over_number_density(24500000.0, Np) * Qp_N2C3, Qd_N2C3);
    return Qp;
}

double production_N2A3(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_N2 = c.x_N2;
    const double Qd_N2B3 = b.Qd(State::N2B3);
    const double Qp_N2B3 = b.Qp(State::N2B3);
    const double Np = gas_density(c.P, c.Tgas);
    double Qp = k.k(N2_A3_low) * x_N2;
    Qp += k.k(N2_A3_mid) * x_N2;
    Qp += k.k(N2_A3_high) * x_N2;
    // Of the two N2 rows in des_N2B3, only the 3e-11 one leads to A3; the 2e-12 one is a loss
    // without a gain here. In pure N2 at Np = 1.34e17 the loss is 3.3e-11 and A3 receives 3.1e-11
    // of it, about 94 %.
    Qp += transfer(Qp_N2B3 * 3e-11 * x_N2, Qd_N2B3);
    Qp += transfer(Qp_N2B3 * 2.5e-11 * c.x_H2, Qd_N2B3);
    Qp += transfer(over_number_density(134000.0, Np) * Qp_N2B3, Qd_N2B3);
    return Qp;
}

double production_N2D(Balances& b) { return b.rates().k(N2_SUM) * b.conditions().x_N2; }

}  // namespace detail

double prod_N2C3(const ElectronRates& k, double x_N2) {
    return Balances(k, {x_N2, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED}).Qp(State::N2C3);
}

double prod_N2a1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                 double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, P}).Qp(State::N2a1);
}

double prod_N2B3(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                 double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, P}).Qp(State::N2B3);
}

double prod_N2A3(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                 double Tgas, double P) {
    // H2O can stay unused because the losses of C3, a1 and B3 do not contain it. The loss of A3
    // itself does, so states fed by A3 need the real value.
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, P}).Qp(State::N2A3);
}

double prod_N2D(const ElectronRates& k, double x_N2) {
    return Balances(k, {x_N2, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED}).Qp(State::N2D);
}

double des_N2C3(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P) {
    const double Np = gas_density(P, Tgas);
    double Qd = 1e-11 * x_N2;
    Qd += 3e-10 * x_O2;
    Qd += 3e-10 * x_NH3;
    Qd += 3e-10 * x_H2;
    // The radiative row grows as the pressure falls: half the Np doubles it, while the collision
    // rows stay as they are.
    Qd += over_number_density(24500000.0, Np);  // radiative decay C3 -> B3
    return Qd;
}

double des_N2a1(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P) {
    const double Np = gas_density(P, Tgas);
    // NH3 quenching is two channels (0.8 and 0.2 of 3e-10), kept as two terms.
    double Qd = 2.4e-10 * x_NH3;
    Qd += 6e-11 * x_NH3;
    Qd += 2.8e-11 * x_O2;
    Qd += 1.9e-13 * x_N2;
    Qd += 2.6e-11 * x_H2;
    Qd += over_number_density(100.0, Np);
    return Qd;
}

double des_N2B3(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P) {
    const double Np = gas_density(P, Tgas);
    // The two N2 rows stay apart because production_N2A3 takes up only the first of them.
    double Qd = 3e-11 * x_N2;
    Qd += 2e-12 * x_N2;
    Qd += 3e-10 * x_O2;
    Qd += 1.5e-10 * x_NH3;
    Qd += 2.5e-11 * x_H2;
    Qd += over_number_density(134000.0, Np);  // radiative decay B3 -> A3
    return Qd;
}

double des_N2A3(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas,
                double P) {
    const double Np = gas_density(P, Tgas);
    double Qd = 3e-16 * x_N2;
    // Of the four O2 rows, this one feeds O2(a1) and the 7.5e-13 one feeds O2(b1), each with the
    // same power of Tgas / 300. A change to either must be made in the oxygen productions as well.
    Qd += 2e-13 * lib_pow(Tgas / 300.0, 0.55) * x_O2;
    Qd += 2e-14 * lib_pow(Tgas / 300.0, 0.55) * x_O2;
    Qd += 1.7e-12 * lib_pow(Tgas / 300.0, 0.5) * x_O2;
    Qd += 7.5e-13 * lib_pow(Tgas / 300.0, 0.5) * x_O2;
    Qd += 1.5e-10 * x_NH3;
    // Strongly activated: the row is about 1.7e-15 at 300 K and 1.3e-12 at 700 K.
    Qd += 2e-10 * std::exp(over_gas_temperature(-3500.0, Tgas)) * x_H2;
    Qd += over_number_density(0.5, Np);  // the first-order term comes before H2O
    Qd += 5e-14 * x_H2O;
    return Qd;
}

// No first-order loss: Qd_N2D is 0 in a gas without O2, N2, NH3 and H2.
double des_N2D(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas) {
    // This row leads to O(1D) in production_O1D; the next has the same exponential but feeds no
    // state. So 7.3/9.7, about 75 %, of the O2 quenching yields O(1D).
    double Qd = 7.3e-12 * std::exp(over_gas_temperature(-185.0, Tgas)) * x_O2;
    Qd += 2.4e-12 * std::exp(over_gas_temperature(-185.0, Tgas)) * x_O2;
    Qd += 1.7e-14 * x_N2;
    Qd += 1.1e-10 * x_NH3;
    Qd += 2.3e-12 * x_H2;
    return Qd;
}

}  // namespace compute_rate
