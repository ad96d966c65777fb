// Ion balances: N2+ from ionisation, N4+ from its three-body conversion in N2,
// and NH3+ from ionisation and charge transfer of both nitrogen ions to NH3.
// No ion has a first-order loss; the three-body term of N2+ multiplies by Np.
#include <cmath>
#include <string>

#include "compute_rate/compute_rate.hpp"
#include "detail/balances.hpp"
#include "detail/division.hpp"
#include "support/libm.hpp"

namespace compute_rate {

using detail::Balances;
using detail::over_gas_temperature;
using detail::State;
using detail::transfer;
using detail::UNUSED;
using support::lib_pow;

namespace {
const std::string N2_ION = "N2 -> N2^+", NH3_ION = "NH3 -> NH3^+";
}  // namespace

namespace detail {

double production_N2plus(Balances& b) { return b.rates().k(N2_ION) * b.conditions().x_N2; }

// Repeats the three-body row of des_N2plus and multiplies it by Qp/Qd of N2+, so the two rows must
// change together. In pure N2 (x_N2 = 1) that row is the whole loss, and N4+ then gains what N2+
// gains, up to rounding.
double production_N4plus(Balances& b) {
    const Conditions& c = b.conditions();
    // Production is read before loss, so the N2+ rate is looked up before temperature and pressure
    // are checked.
    const double Qp_N2plus = b.Qp(State::N2plus);
    const double Qd_N2plus = b.Qd(State::N2plus);
    const double Np = gas_density(c.P, c.Tgas);
    return transfer(lib_pow(c.x_N2, 2.0) * 5.2e-29 * lib_pow(over_gas_temperature(300.0, c.Tgas), 2.2) * Np *
                        Qp_N2plus,
                    Qd_N2plus);
}

double production_NH3plus(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_NH3 = c.x_NH3;
    const double Qp_N2plus = b.Qp(State::N2plus);
    const double Qd_N2plus = b.Qd(State::N2plus);
    const double Qp_N4plus = b.Qp(State::N4plus);
    const double Qd_N4plus = b.Qd(State::N4plus);
    double Qp = b.rates().k(NH3_ION) * x_NH3;
    // The factors repeat the NH3 row of des_N2plus, and the next term that of des_N4plus, so each
    // ion hands over just the share NH3 removes.
    Qp += transfer(x_NH3 * 1.9e-09 * lib_pow(over_gas_temperature(300.0, c.Tgas), 0.5) * Qp_N2plus,
                   Qd_N2plus);
    Qp += transfer(1.8e-09 * x_NH3 * Qp_N4plus, Qd_N4plus);
    return Qp;
}

}  // namespace detail

double prod_N2plus(const ElectronRates& k, double x_N2) {
    // Only x_N2 is read on this path; the NaNs would spread into the result if production_N2plus
    // began to use another quantity.
    return Balances(k, {x_N2, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED}).Qp(State::N2plus);
}

double prod_N4plus(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                   double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, P}).Qp(State::N4plus);
}

double prod_NH3plus(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
                    double Tgas, double P) {
    return Balances(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, P}).Qp(State::NH3plus);
}

// Rows are written as evaluated: mole fraction first.
double des_N2plus(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P) {
    const double Np = gas_density(P, Tgas);
    // 300/Tgas is 1 at 300 K and 0.5 at 600 K, where the power factor falls to about 0.22.
    double Qd = lib_pow(x_N2, 2.0) * 5.2e-29 * lib_pow(over_gas_temperature(300.0, Tgas), 2.2) * Np;
    Qd += x_O2 * 6e-11 * lib_pow(over_gas_temperature(300.0, Tgas), 0.5);
    Qd += x_NH3 * 1.9e-09 * lib_pow(over_gas_temperature(300.0, Tgas), 0.5);
    Qd += x_H2 * 2e-09;
    return Qd;
}

double des_N4plus(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas) {
    // Each row carries a mole fraction, so pure H2O gives a loss of exactly 0; transfer then meets
    // a numerator that is 0 too.
    double Qd = 1.8e-09 * x_NH3;
    Qd += 2.5e-10 * x_O2;
    Qd += 2.1e-16 * std::exp(Tgas / 121.0) * x_N2;  // grows with temperature
    // At 300 K the exponential is e^-6, about 0.0025, which leaves 7.4e-13 against the 1.072e-09
    // of the next row.
    Qd += 3e-10 * std::exp(over_gas_temperature(-1800.0, Tgas)) * x_H2;
    Qd += 1.072e-09 * x_H2;
    return Qd;
}

double des_NH3plus(double x_NH3, double x_H2, double Tgas) {
    double Qd = 2.2e-09 * lib_pow(over_gas_temperature(300.0, Tgas), 0.5) * x_NH3;
    Qd += 3.09e-13 * lib_pow(Tgas / 300.0, 1.08) * std::exp(over_gas_temperature(50.9, Tgas)) * x_H2;
    return Qd;
}

}  // namespace compute_rate
