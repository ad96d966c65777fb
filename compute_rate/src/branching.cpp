// From the channel, vibrational and deposited energies to the fourteen
// energy-branching coefficients.
#include "compute_rate/compute_rate.hpp"
#include "detail/balances.hpp"

namespace compute_rate {

std::array<double, 14> branching_coefficients(const ElectronRates& k, double x_N2, double x_O2, double x_NH3,
                                              double x_H2, double x_H2O, double Tgas, double P) {
    // One set of balances for all twelve channels, each balance computed once.
    detail::Balances b(k, {x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P});
    const double E_1 = detail::channel_1(b);
    const double E_2 = detail::channel_2(b);
    const double E_3 = detail::channel_3(b);
    const double E_4 = detail::channel_4(b);
    const double E_5 = detail::channel_5(b);
    const double E_6 = detail::channel_6(b);
    const double E_7 = detail::channel_7(b);
    const double E_8 = detail::channel_8(b);
    const double E_9 = detail::channel_9(b);
    const double E_10 = detail::channel_10(b);
    const double E_11 = detail::channel_11(b);
    const double E_12 = detail::channel_12(b);

    // The NH3 vibrational energy is deposited but not counted as vibration:
    // it ends up in the heating share.
    const double E_vib = E_vib_N2(k, x_N2) + E_vib_H2(k, x_H2) + E_vib_O2(k, x_O2);
    const double Ep = E_pulse(k, x_N2, x_O2, x_NH3, x_H2, x_H2O);
    // Heating takes what the channels and vibration leave; it is not clamped.
    const double E_fgh = Ep - E_1 - E_2 - E_3 - E_4 - E_5 - E_6 - E_7 - E_8 - E_9 - E_10 - E_11 - E_12 - E_vib;

    // Report order; the labels alpha_9, alpha_10, alpha_11 are channels 10, 11, 9.
    return {E_fgh / Ep, E_vib / Ep, E_1 / Ep,  E_2 / Ep,  E_3 / Ep,  E_4 / Ep,  E_5 / Ep,
            E_6 / Ep,   E_7 / Ep,   E_8 / Ep,  E_10 / Ep, E_11 / Ep, E_9 / Ep,  E_12 / Ep};
}

}  // namespace compute_rate
