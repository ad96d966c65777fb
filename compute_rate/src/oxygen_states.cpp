// Balances of the oxygen states: the atoms O(1S) and O(1D) from dissociative
// excitation, and the molecular states O2* (A3), O2(b1) and O2(a1). O1D also
// gathers the O2 quenching of N2 states, O2B1 and O2A1 the cascades below them.
#include <cmath>
#include <string>

#include "detail/balance_terms.hpp"

namespace compute_rate {

namespace {
// Lookup keys again shared with the table of deposited energies; they must match it character for
// character.
const std::string O2_O1S = "O2 -> O + O(1S)", O2_O1D = "O2 -> O + O(1D)", O2_STAR = "O2 -> O2*";
const std::string O2_B1 = "O2 -> O2(B1)", O2_A1 = "O2 -> O2(A1)";
}  // namespace

namespace detail {

double production_O1S(Balances& b) { return b.rates().k(O2_O1S) * b.conditions().x_O2; }

// Collects direct excitation, the decay and quenching of O(1S), and the O2 quenching of a1, C3 and
// N2D. Each transfer repeats one row of the feeding state's des_ function, so a constant changed
// in one place must be changed in the other.
double production_O1D(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_O2 = c.x_O2;
    const double Tgas = c.Tgas;
    // The N2C3 loss comes first, so a zero temperature or pressure fails before the rates are
    // looked up.
    const double Qd_N2C3 = b.Qd(State::N2C3);
    const double Qp_N2C3 = b.Qp(State::N2C3);
    const double Qd_N2a1 = b.Qd(State::N2a1);
    const double Qp_N2a1 = b.Qp(State::N2a1);
    const double Qd_O1S = b.Qd(State::O1S);
    const double Qp_O1S = b.Qp(State::O1S);
    const double Qd_N2D = b.Qd(State::N2D);
    const double Qp_N2D = b.Qp(State::N2D);
    const double Np = gas_density(c.P, Tgas);
    double Qp = k.k(O2_O1D) * x_O2;
    // Only the 1.3e-12 channel of the three O2 rows in des_O1S ends in O(1D), which is 1.3/5.9 or
    // about 22 % of the O2 quenching.
    Qp += transfer(Qp_O1S * 1.3e-12 * std::exp(over_gas_temperature(-850.0, Tgas)) * x_O2, Qd_O1S);
    Qp += transfer(Qp_N2a1 * 2.8e-11 * x_O2, Qd_N2a1);
    Qp += transfer(Qp_N2C3 * 3e-10 * x_O2, Qd_N2C3);
    // Without O2, N2, NH3 and H2 the N2D production and loss are both 0, and a plain quotient
    // would be NaN; transfer returns 0 instead.
    Qp += transfer(Qp_N2D * 7.3e-12 * std::exp(over_gas_temperature(-185.0, Tgas)) * x_O2, Qd_N2D);
    Qp += transfer(over_number_density(1.34, Np) * Qp_O1S, Qd_O1S);
    // One of four H2O rows in des_O1S, 1.5e-10 out of 4.972e-10, so about 30 % of the H2O
    // quenching arrives here.
    Qp += transfer(1.5e-10 * c.x_H2O * Qp_O1S, Qd_O1S);
    return Qp;
}

double production_O2A3(Balances& b) { return b.rates().k(O2_STAR) * b.conditions().x_O2; }

// Fed from above by O2*, O(1D) and N2(A3). Reading N2(A3) starts the whole N2 cascade, and its
// loss contains H2O, which is why prod_O2B1 takes the full gas composition.
double production_O2B1(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_O2 = c.x_O2;
    const double Tgas = c.Tgas;
    const double Qd_O2A3 = b.Qd(State::O2A3);
    const double Qp_O2A3 = b.Qp(State::O2A3);
    const double Qd_O1D = b.Qd(State::O1D);
    const double Qp_O1D = b.Qp(State::O1D);
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);
    double Qp = k.k(O2_B1) * x_O2;
    // O2* + O2 -> 2 O2(b1): twice the 3e-13 that the channel removes from O2*.
    Qp += transfer(6e-13 * x_O2 * Qp_O2A3, Qd_O2A3);
    // This and the next term hand over one O2(b1) for each O2* removed, so their constants equal
    // those in des_O2A3, unlike the doubled one above.
    Qp += transfer(9e-15 * c.x_N2 * Qp_O2A3, Qd_O2A3);
    Qp += transfer(2.1e-14 * x_O2 * Qp_O2A3, Qd_O2A3);
    // The positive 67 K makes this rate fall with temperature: the factor is about 1.25 at 300 K
    // and tends to 1 in hot gas.
    Qp += transfer(2.6e-11 * std::exp(over_gas_temperature(67.0, Tgas)) * x_O2 * Qp_O1D, Qd_O1D);
    Qp += transfer(7.5e-13 * lib_pow(Tgas / 300.0, 0.5) * x_O2 * Qp_N2A3, Qd_N2A3);
    return Qp;
}

// The end of the cascade: it draws on O2(b1) as well as on the states that feed O2(b1), and no
// production divides by the loss of O2(a1). The shared values are kept in b, so each is worked out
// once.
double production_O2A1(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_O2 = c.x_O2;
    const double x_H2 = c.x_H2;
    const double Tgas = c.Tgas;
    const double Qd_O2A3 = b.Qd(State::O2A3);
    const double Qp_O2A3 = b.Qp(State::O2A3);
    const double Qd_O2B1 = b.Qd(State::O2B1);
    const double Qp_O2B1 = b.Qp(State::O2B1);
    const double Qd_O1D = b.Qd(State::O1D);
    const double Qp_O1D = b.Qp(State::O1D);
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);
    const double Np = gas_density(c.P, Tgas);
    double Qp = k.k(O2_A1) * x_O2;
    Qp += transfer(2e-13 * lib_pow(Tgas / 300.0, 0.55) * x_O2 * Qp_N2A3, Qd_N2A3);
    Qp += transfer(1e-12 * x_O2 * Qp_O1D, Qd_O1D);
    Qp += transfer(8.3e-13 * x_H2 * Qp_O2A3, Qd_O2A3);
    Qp += transfer(1.86e-13 * x_O2 * Qp_O2A3, Qd_O2A3);
    Qp += transfer(1e-12 * x_H2 * Qp_O2B1, Qd_O2B1);
    // The parentheses match the row in des_O2B1, so both sides round the coefficient alike.
    Qp += transfer(1.7e-15 * (Tgas / 300.0) * c.x_N2 * Qp_O2B1, Qd_O2B1);
    // Here the power is of Tgas in kelvin, not of Tgas / 300. At 300 K the coefficient comes to
    // about 1.5e-16.
    Qp += transfer(4.3e-22 * lib_pow(Tgas, 2.4) * std::exp(over_gas_temperature(-281.0, Tgas)) *
                       x_O2 * Qp_O2B1,
                   Qd_O2B1);
    // Only the 0.0015 decay leads to O2(a1). The 0.085 one in des_O2B1 does not, so about 1.7 % of
    // the radiative loss arrives here.
    Qp += transfer(over_number_density(0.0015, Np) * Qp_O2B1, Qd_O2B1);
    Qp += transfer(4.6e-12 * c.x_H2O * Qp_O2B1, Qd_O2B1);
    return Qp;
}

}  // namespace detail

double prod_O1S(const ElectronRates& k, double x_O2) {
    // Production of O(1S) reads x_O2 and one rate only, so temperature and pressure are never
    // checked on this path.
    return Balances(k, {UNUSED, x_O2, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED}).Qp(State::O1S);
}

double prod_O1D(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                double x_H2O, double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P}).Qp(State::O1D);
}

double prod_O2A3(const ElectronRates& k, double x_O2) {
    return Balances(k, {UNUSED, x_O2, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED}).Qp(State::O2A3);
}

double prod_O2B1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                 double x_H2O, double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P}).Qp(State::O2B1);
}

double prod_O2A1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                 double x_H2O, double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P}).Qp(State::O2A1);
}

double des_O1S(double x_N2, double x_O2, double x_H2, double x_H2O, double Tgas, double P) {
    const double Np = gas_density(P, Tgas);
    // Three O2 channels with the same Arrhenius factor; the N2 term sits between them.
    double Qd = 1.3e-12 * std::exp(over_gas_temperature(-850.0, Tgas)) * x_O2;
    Qd += 1e-17 * x_N2;
    Qd += 3e-12 * std::exp(over_gas_temperature(-850.0, Tgas)) * x_O2;
    Qd += 1.6e-12 * std::exp(over_gas_temperature(-850.0, Tgas)) * x_O2;
    Qd += 2.6e-16 * x_H2;
    Qd += over_number_density(1.34, Np);
    // The H2O rows stay separate because only this first one feeds O(1D).
    Qd += 1.5e-10 * x_H2O;
    Qd += 4.5e-11 * x_H2O;
    Qd += 3e-10 * x_H2O;
    Qd += 2.2e-12 * x_H2O;
    return Qd;
}

double des_O1D(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas,
               double P) {
    const double Np = gas_density(P, Tgas);
    // Four NH3 channels (2.51e-10 split 0.8955 / 0.061 / 0.0425 / 0.001), added one by one.
    double Qd = 2.247705e-10 * x_NH3;
    Qd += 1.5311e-11 * x_NH3;
    Qd += 1.0667500000000002e-11 * x_NH3;
    Qd += 2.5100000000000004e-13 * x_NH3;
    // Of the three O2 rows, this one feeds no state, the 1e-12 one feeds O2(a1) and the 2.6e-11
    // one feeds O2(b1).
    Qd += 6.4e-12 * std::exp(over_gas_temperature(67.0, Tgas)) * x_O2;
    Qd += 1e-12 * x_O2;
    Qd += 2.6e-11 * std::exp(over_gas_temperature(67.0, Tgas)) * x_O2;
    Qd += 2.3e-11 * x_N2;
    // The two H2 rows add up to 1.35e-10, split 0.993 / 0.007.
    Qd += 1.34055e-10 * x_H2;
    Qd += 9.450000000000001e-13 * x_H2;
    Qd += over_number_density(0.005, Np);
    // The two H2O rows share one exponential and add up to 1.7e-10, split 0.01 / 0.99.
    Qd += 1.7e-12 * std::exp(over_gas_temperature(36.0, Tgas)) * x_H2O;
    Qd += 1.683e-10 * std::exp(over_gas_temperature(36.0, Tgas)) * x_H2O;
    return Qd;
}

double des_O2A3(double x_N2, double x_O2, double x_H2, double x_H2O, double Tgas, double P) {
    const double Np = gas_density(P, Tgas);
    // Counts O2* removed, one per collision; production_O2B1 uses 6e-13 because the same collision
    // makes two O2(b1).
    double Qd = 3e-13 * x_O2;
    Qd += 9e-15 * x_N2;
    // This row feeds O2(a1) and the next one O2(b1), while the 2.3e-14 row feeds neither.
    Qd += 1.86e-13 * x_O2;
    Qd += 2.1e-14 * x_O2;
    Qd += 2.3e-14 * x_O2;
    Qd += 7.9e-13 * x_H2;
    // Of the two H2 rows only this one is taken up by production_O2A1.
    Qd += 8.3e-13 * x_H2;
    Qd += over_number_density(11.0, Np);
    Qd += 4e-12 * x_H2O;
    return Qd;
}

double des_O2B1(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas,
                double P) {
    const double Np = gas_density(P, Tgas);
    double Qd = 1.17e-12 * x_NH3;
    Qd += 4.3e-22 * lib_pow(Tgas, 2.4) * std::exp(over_gas_temperature(-281.0, Tgas)) * x_O2;
    Qd += 1.7e-15 * (Tgas / 300.0) * x_N2;
    Qd += 4.9e-15 * std::exp(over_gas_temperature(-253.0, Tgas)) * x_H2;
    Qd += 3.49e-11 * std::exp(over_gas_temperature(-20500.0, Tgas));  // no collider factor
    Qd += 1e-12 * x_H2;
    Qd += 4.1e-17 * x_O2;
    Qd += over_number_density(0.085, Np);
    // Kept apart from the 0.085 decay because production_O2A1 needs this part alone.
    Qd += over_number_density(0.0015, Np);
    Qd += 2.05e-12 * Tgas * 0.5 * std::exp(over_gas_temperature(-27480.0, Tgas)) * x_H2O;
    Qd += 4.6e-12 * x_H2O;
    Qd += 3.4e-09 * std::exp(over_gas_temperature(-27380.0, Tgas)) * x_H2O;
    Qd += 2.3e-12 * x_H2O;
    return Qd;
}

double des_O2A1(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas,
                double P) {
    const double Np = gas_density(P, Tgas);
    double Qd = 8.92e-18 * x_NH3;
    Qd += 3.8e-18 * std::exp(over_gas_temperature(-205.0, Tgas)) * x_O2;
    Qd += 3e-21 * x_N2;
    // The activated H2 rows matter only in hot gas. This one is far below the 4.5e-18 row at 300
    // K, but reaches about 7e-12 at 3000 K.
    Qd += 2.8e-09 * std::exp(over_gas_temperature(-17906.0, Tgas)) * x_H2;
    Qd += 4.5e-18 * lib_pow(Tgas / 300.0, 0.5) * x_H2;
    Qd += 1.84e-16 * lib_pow(Tgas, 1.88) * std::exp(over_gas_temperature(-17070.0, Tgas)) * x_H2;
    Qd += 5.81e-11 * std::exp(over_gas_temperature(-20000.0, Tgas)) * x_H2;
    Qd += 2.95e-21 * lib_pow(Tgas / 300.0, 0.5) * x_O2;
    Qd += 8.3e-13 * std::exp(over_gas_temperature(-7660.0, Tgas)) * x_H2;
    Qd += over_number_density(0.00026, Np);
    Qd += 2.05e-12 * lib_pow(Tgas, 0.5) * std::exp(over_gas_temperature(-35100.0, Tgas)) * x_H2O;
    Qd += 3.4e-09 * std::exp(over_gas_temperature(-24990.0, Tgas)) * x_H2O;
    Qd += 5e-18 * x_H2O;
    return Qd;
}

}  // namespace compute_rate
