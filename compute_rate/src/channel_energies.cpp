// Energies of the twelve net reaction channels: the rate at which each
// reaction happens (electron impact plus the shares of excited-state and ion
// productions that end in it), times its reaction enthalpy in kJ/mol.
// Each function evaluates its balances (loss first, then production), then
// adds its terms in row order.
#include <array>
#include <cmath>
#include <string>

#include "detail/balance_terms.hpp"

namespace compute_rate {

namespace {
// These texts are the keys passed to ElectronRates::k, so they must match the process signatures
// character for character.
const std::string O2_DISSOCIATION = "O2 -> O + O", O2_O1D = "O2 -> O + O(1D)", O2_O1S = "O2 -> O + O(1S)";
const std::string N2_SUM = "N2 -> N2(SUM)";
const std::string NH3_NH2_H = "NH3 -> NH2 + H", NH3_NH_H2 = "NH3 -> NH + H2";
const std::string H2O_H_OH = "H2O -> H + OH";
// Electronic states of H2 that dissociate it, in the order they are added.
const std::array<std::string, 10> H2_DISSOCIATING = {
    "H2 -> H2(B3SIG)", "H2 -> H2(B1SIG)", "H2 -> H2(C3PI)",        "H2 -> H2(A3SIG)", "H2 -> H2(C1PI)",
    "H2 -> H2(G1SIG)", "H2 -> H2(D3PI)",  "H2 -> H(n2)", "H2 -> H2(RYDBERG_SUM)", "H2 -> H(n3)"};
}  // namespace

namespace detail {

// O2 -> 2 O
double channel_1(Balances& b) {
    // Sums electron impact and quenching into one rate. For a quenching term, the state's
    // production times one of its loss terms goes to transfer together with the total loss Qd.
    // Loss term and Qd are both in cm³/s, so their ratio is a bare share and the sum stays in
    // m³/s.
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_N2 = c.x_N2;
    const double x_O2 = c.x_O2;
    const double x_H2O = c.x_H2O;
    const double Tgas = c.Tgas;
    // Taken before the balances, so a kb*Tgas of 0 already fails here.
    const double Np = gas_density(c.P, c.Tgas);
    // Seven states feed this channel. Their balances stay in b, so later channels that are given
    // the same b reuse them.
    const double Qd_O1S = b.Qd(State::O1S);
    const double Qp_O1S = b.Qp(State::O1S);
    const double Qd_O1D = b.Qd(State::O1D);
    const double Qp_O1D = b.Qp(State::O1D);
    const double Qd_N2D = b.Qd(State::N2D);
    const double Qp_N2D = b.Qp(State::N2D);
    const double Qd_N2C3 = b.Qd(State::N2C3);
    const double Qp_N2C3 = b.Qp(State::N2C3);
    const double Qd_N2a1 = b.Qd(State::N2a1);
    const double Qp_N2a1 = b.Qp(State::N2a1);
    const double Qd_N2B3 = b.Qd(State::N2B3);
    const double Qp_N2B3 = b.Qp(State::N2B3);
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);

    // Floating-point sums depend on their order, so moving a term can change the last digits of
    // the result.
    double Qp = k.k(O2_DISSOCIATION) * x_O2;
    // One of the two atoms is in its ground state at once, hence 0.5; the O(1D) atom adds its half
    // through the quenching terms below. The O(1S) impact on the next line works the same way.
    Qp += 0.5 * k.k(O2_O1D) * x_O2;
    Qp += 0.5 * k.k(O2_O1S) * x_O2;
    Qp += transfer(0.5 * Qp_O1S * 1e-17 * x_N2, Qd_O1S);
    // This O2 quenching of O(1S) counts 1.5, not 0.5: it also splits the O2 molecule.
    Qp += transfer(1.5 * Qp_O1S * 3e-12 * std::exp(over_gas_temperature(-850.0, Tgas)) * x_O2, Qd_O1S);
    // Same temperature factor as the term above, but the O2 molecule stays whole, so just the
    // excited atom's half counts.
    Qp += transfer(0.5 * Qp_O1S * 1.6e-12 * std::exp(over_gas_temperature(-850.0, Tgas)) * x_O2, Qd_O1S);
    Qp += transfer(0.5 * Qp_O1S * 4.5e-11 * x_H2O, Qd_O1S);
    Qp += transfer(0.5 * Qp_O1D * 6.4e-12 * std::exp(over_gas_temperature(67.0, Tgas)) * x_O2, Qd_O1D);
    Qp += transfer(0.5 * Qp_O1D * 1e-12 * x_O2, Qd_O1D);
    Qp += transfer(0.5 * Qp_O1D * 2.6e-11 * std::exp(over_gas_temperature(67.0, Tgas)) * x_O2, Qd_O1D);
    // With x_N2 = 0.5 the loss term is 1.15e-11; if Qd_O1D is 4.6e-11 the share is 0.25, and a
    // quarter of the O(1D) production counts half, 0.125 of it.
    Qp += transfer(0.5 * Qp_O1D * 2.3e-11 * x_N2, Qd_O1D);
    // This loss has no collision partner, so it is put over the gas density to give it the unit of
    // the other loss terms.
    Qp += transfer(0.5 * over_number_density(0.005, Np) * Qp_O1D, Qd_O1D);
    // channel_12 has another H2O term of O(1D) with the same 36.0 in its temperature factor; keep
    // the two in step.
    Qp += transfer(8.5e-13 * std::exp(over_gas_temperature(36.0, Tgas)) * x_H2O * Qp_O1D, Qd_O1D);
    // The same 2.4e-12 loss also counts half in channel_3, since it both splits O2 and forms NO.
    Qp += transfer(0.5 * Qp_N2D * 2.4e-12 * std::exp(over_gas_temperature(-185.0, Tgas)) * x_O2, Qd_N2D);
    Qp += transfer(0.5 * Qp_N2C3 * 3e-10 * x_O2, Qd_N2C3);
    Qp += transfer(0.5 * Qp_N2a1 * 2.8e-11 * x_O2, Qd_N2a1);
    // Each quench counts as a whole dissociation, whereas the N2C3 and N2a1 terms above count
    // half.
    Qp += transfer(Qp_N2B3 * 3e-10 * x_O2, Qd_N2B3);
    // N2A3 meets O2 in two ways. This one counts half here and whole in channel_4; the next one is
    // counted in this channel alone. At 300 K both power factors are 1, which leaves 2e-14 against
    // 1.7e-12.
    Qp += transfer(0.5 * Qp_N2A3 * 2e-14 * lib_pow(Tgas / 300.0, 0.55) * x_O2, Qd_N2A3);
    Qp += transfer(Qp_N2A3 * 1.7e-12 * lib_pow(Tgas / 300.0, 0.5) * x_O2, Qd_N2A3);
    return Qp * 498.3;
}

// N2 -> 2 N
double channel_2(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_N2 = c.x_N2;
    const double Qd_N2D = b.Qd(State::N2D);
    const double Qp_N2D = b.Qp(State::N2D);
    // An impact counts half here; N(2D) atoms quenched by N2 add further halves below.
    double Qp = 0.5 * k.k(N2_SUM) * x_N2;
    Qp += transfer(0.5 * Qp_N2D * 1.7e-14 * x_N2, Qd_N2D);
    return Qp * 945.4;
}

// O2 + N2 -> 2 NO
double channel_3(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_O2 = c.x_O2;
    const double Tgas = c.Tgas;
    const double Qd_N2D = b.Qd(State::N2D);
    const double Qp_N2D = b.Qp(State::N2D);
    // There is no electron-impact term: the channel lives on N(2D) lost to O2. The reaction as
    // written makes two NO, and one N atom can give one, hence 0.5.
    double Qp = transfer(0.5 * Qp_N2D * x_O2 * 7.3e-12 * std::exp(over_gas_temperature(-185.0, Tgas)), Qd_N2D);
    Qp += transfer(0.5 * Qp_N2D * x_O2 * 2.4e-12 * std::exp(over_gas_temperature(-185.0, Tgas)), Qd_N2D);
    return Qp * 182.5;
}

// O2 + 2 N2 -> 2 N2O
double channel_4(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_O2 = c.x_O2;
    const double Tgas = c.Tgas;
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);
    // Uses the same constant and exponent as the half-weighted N2A3 term of channel_1, so a change
    // to either belongs in both.
    const double Qp = transfer(2e-14 * lib_pow(Tgas / 300.0, 0.55) * x_O2 * Qp_N2A3, Qd_N2A3);
    return Qp * 163.2;
}

// NH3 -> NH2 + H
double channel_5(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_NH3 = c.x_NH3;
    const double Qd_N2a1 = b.Qd(State::N2a1);
    const double Qp_N2a1 = b.Qp(State::N2a1);
    const double Qd_N2B3 = b.Qd(State::N2B3);
    const double Qp_N2B3 = b.Qp(State::N2B3);
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);
    double Qp = k.k(NH3_NH2_H) * x_NH3;
    Qp += transfer(Qp_N2A3 * 1.5e-10 * x_NH3, Qd_N2A3);
    Qp += transfer(Qp_N2B3 * 1.5e-10 * x_NH3, Qd_N2B3);
    // This takes 2.4e-10 and channel_6 takes 6e-11, together the full 3e-10. If one fraction
    // changes, the other must follow, or N2a1 lost to NH3 is counted too often or too rarely.
    Qp += transfer(Qp_N2a1 * 3e-10 * 0.8 * x_NH3, Qd_N2a1);  // 0.8 of the N2a1 + NH3 loss
    // Each NH3+ ion ends as NH2 + H (dissociative recombination): the whole production counts.
    Qp += b.Qp(State::NH3plus);
    return Qp * 455.9;
}

// NH3 -> NH + H2
double channel_6(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_NH3 = c.x_NH3;
    const double Qd_N2C3 = b.Qd(State::N2C3);
    const double Qp_N2C3 = b.Qp(State::N2C3);
    const double Qd_N2a1 = b.Qd(State::N2a1);
    const double Qp_N2a1 = b.Qp(State::N2a1);
    double Qp = k.k(NH3_NH_H2) * x_NH3;
    // Unlike the N2a1 term below, this loss is not split with channel_5: the full 3e-10 counts
    // here.
    Qp += transfer(Qp_N2C3 * 3e-10 * x_NH3, Qd_N2C3);
    Qp += transfer(Qp_N2a1 * 3e-10 * 0.2 * x_NH3, Qd_N2a1);  // the other 0.2
    return Qp * 402.8;
}

// NH3 + 1/2 N2 -> NH + NH2
double channel_7(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_NH3 = c.x_NH3;
    const double Qd_N2D = b.Qd(State::N2D);
    const double Qp_N2D = b.Qp(State::N2D);
    // N(2D) lost to NH3 is the sole source of this channel, so without N(2D) production it is 0.
    const double Qp = transfer(Qp_N2D * 1.1e-10 * x_NH3, Qd_N2D);
    return Qp * 594.9;
}

// NH3 + 1/2 O2 -> NH2 + OH
double channel_8(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_NH3 = c.x_NH3;
    const double Qd_O1D = b.Qd(State::O1D);
    const double Qp_O1D = b.Qp(State::O1D);
    // The factor 0.8955 lets about 2.248e-10 of the 2.51e-10 count; the remainder of this loss
    // does not enter the channel.
    const double Qp = transfer(Qp_O1D * 2.51e-10 * 0.8955 * x_NH3, Qd_O1D);
    return Qp * 277.3;
}

// H2O -> OH + H (the data set names the process "H2O -> H + OH")
double channel_9(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_H2O = c.x_H2O;
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);
    // Impact is the direct part; N2A3 quenched by H2O adds to it. branching_coefficients reports
    // this channel after channels 10 and 11.
    double Qp = k.k(H2O_H_OH) * x_H2O;
    Qp += transfer(Qp_N2A3 * 5e-14 * x_H2O, Qd_N2A3);
    return Qp * 499.2;
}

// H2 -> 2 H
double channel_10(Balances& b) {
    const ElectronRates& k = b.rates();
    const Conditions& c = b.conditions();
    const double x_H2 = c.x_H2;
    const double Tgas = c.Tgas;
    const double Qd_N2D = b.Qd(State::N2D);
    const double Qp_N2D = b.Qp(State::N2D);
    const double Qd_N2C3 = b.Qd(State::N2C3);
    const double Qp_N2C3 = b.Qp(State::N2C3);
    const double Qd_N2a1 = b.Qd(State::N2a1);
    const double Qp_N2a1 = b.Qp(State::N2a1);
    const double Qd_N2A3 = b.Qd(State::N2A3);
    const double Qp_N2A3 = b.Qp(State::N2A3);
    const double Qd_O2A1 = b.Qd(State::O2A1);
    const double Qp_O2A1 = b.Qp(State::O2A1);
    const double Qd_O2B1 = b.Qd(State::O2B1);
    const double Qp_O2B1 = b.Qp(State::O2B1);
    // Electronic excitation of H2 to dissociating states.
    double Qp = k.k(H2_DISSOCIATING[0]) * x_H2;
    // The terms are written out by index, so a further state needs a larger array and a new line
    // here; extending the array alone would leave it out of the sum.
    Qp += k.k(H2_DISSOCIATING[1]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[2]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[3]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[4]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[5]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[6]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[7]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[8]) * x_H2;
    Qp += k.k(H2_DISSOCIATING[9]) * x_H2;
    // Quenching of excited states by H2. Where it frees a single H atom the
    // constant is half the loss constant: half a dissociation.
    Qp += transfer(9.2e-17 * lib_pow(Tgas, 1.88) * std::exp(over_gas_temperature(-17070.0, Tgas)) *
                       x_H2 * Qp_O2A1,
                   Qd_O2A1);
    // Steep in temperature: the factor exp(-20500/Tgas) is about 2e-30 at 300 K and about 1.25e-9
    // at 1000 K, so this term matters in hot gas only.
    Qp += transfer(1.745e-11 * std::exp(over_gas_temperature(-20500.0, Tgas)) * x_H2 * Qp_O2B1, Qd_O2B1);
    Qp += transfer(2e-10 * std::exp(over_gas_temperature(-3500.0, Tgas)) * x_H2 * Qp_N2A3, Qd_N2A3);
    Qp += transfer(2.6e-11 * x_H2 * Qp_N2a1, Qd_N2a1);
    // N2C3 has the constant 3e-10 with O2 in channel_1 and with NH3 in channel_6 too, so these
    // quenchers compete by x_O2, x_NH3 and x_H2 alone.
    Qp += transfer(3e-10 * x_H2 * Qp_N2C3, Qd_N2C3);
    Qp += transfer(1.15e-12 * x_H2 * Qp_N2D, Qd_N2D);
    return Qp * 436.0;
}

// H2 + 1/2 O2 -> OH + H
double channel_11(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_H2 = c.x_H2;
    const double Qd_O1S = b.Qd(State::O1S);
    const double Qp_O1S = b.Qp(State::O1S);
    const double Qd_O1D = b.Qd(State::O1D);
    const double Qp_O1D = b.Qp(State::O1D);
    // Both terms are quenching of excited O atoms by H2, so the channel is 0 when x_H2 is 0,
    // provided the losses are not.
    double Qp = transfer(1.34055e-10 * x_H2 * Qp_O1D, Qd_O1D);
    Qp += transfer(2.6e-16 * x_H2 * Qp_O1S, Qd_O1S);
    return Qp * 255.5;
}

// H2O + 1/2 O2 -> 2 OH
double channel_12(Balances& b) {
    const Conditions& c = b.conditions();
    const double x_H2O = c.x_H2O;
    const double Tgas = c.Tgas;
    const double Qd_O1S = b.Qd(State::O1S);
    const double Qp_O1S = b.Qp(State::O1S);
    const double Qd_O1D = b.Qd(State::O1D);
    const double Qp_O1D = b.Qp(State::O1D);
    double Qp = transfer(1.683e-10 * std::exp(over_gas_temperature(36.0, Tgas)) * x_H2O * Qp_O1D, Qd_O1D);
    // O(1S) lost to H2O appears in two channels: 3e-10 here, and 4.5e-11 at half weight in
    // channel_1.
    Qp += transfer(3e-10 * x_H2O * Qp_O1S, Qd_O1S);
    return Qp * 360.8;
}

}  // namespace detail

// Evaluates one channel on its own. The Balances object lives for this call, so nothing is kept
// between calls; for all twelve channels branching_coefficients shares one set instead.
double Ep_1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
            double x_H2O, double Tgas, double P) {
    // All seven values are doubles, so the compiler cannot notice two of them swapped; the order
    // must stay that of the fields of Conditions.
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_1(b);
}

double Ep_2(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas) {
    // UNUSED stands in for x_H2O and P. This holds because channel_2 asks for the N2D balance
    // alone, whose production and loss take neither. If the channel came to need another state,
    // the signature would have to grow.
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, UNUSED});
    return detail::channel_2(b);
}

double Ep_3(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, UNUSED});
    return detail::channel_3(b);
}

// x_H2O and P do not appear in the channel's own term; they are needed because the loss of N2A3
// depends on both.
double Ep_4(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
            double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_4(b);
}

double Ep_5(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
            double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_5(b);
}

double Ep_6(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
            double Tgas, double P) {
    // P is real here because the N2C3 and N2a1 losses take it, while x_H2O enters neither their
    // losses nor their productions.
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, P});
    return detail::channel_6(b);
}

double Ep_7(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas) {
    // As in Ep_2, the N2D balance is the only one asked for, so x_H2O and P stay out.
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, UNUSED, Tgas, UNUSED});
    return detail::channel_7(b);
}

// x_H2O and P come in through the O(1D) balance, not through the channel's own term.
double Ep_8(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
            double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_8(b);
}

double Ep_9(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
            double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_9(b);
}

double Ep_10(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
             double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_10(b);
}

double Ep_11(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
             double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_11(b);
}

// P is not read by channel_12 itself but by the O(1S) and O(1D) losses it divides by.
double Ep_12(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
             double x_H2O, double Tgas, double P) {
    Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    return detail::channel_12(b);
}

}  // namespace compute_rate
