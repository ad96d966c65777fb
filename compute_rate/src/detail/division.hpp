#pragma once

// The divisions of the energy-branching model. Dividing by the gas temperature
// or by the number density Np is a failure of the run when the divisor is zero
// (a temperature or pressure of 0 cannot give coefficients). Dividing by a
// loss Qd follows IEEE arithmetic, with one mend (see transfer).
namespace compute_rate::detail {

// numerator / Tgas (also used for kb*Tgas); Failure when the divisor is ±0.
double over_gas_temperature(double numerator, double Tgas);

// numerator / Np, Np in cm⁻³; Failure when Np is ±0 (pressure 0).
double over_number_density(double numerator, double Np);

// The amount of a production Qp_Y that leaves state Y through one loss
// channel L: numerator / Qd_Y, where the numerator is the term Qp_Y·L already
// evaluated left to right as written. A state that is never produced sends
// nothing anywhere, so a numerator of exactly 0 gives that zero even when
// Qd_Y is 0 too (pure H2O has neither production nor loss of N2D, N2plus and
// N4plus). For Qd_Y > 0 this is bit for bit the plain quotient.
inline double transfer(double numerator, double Qd) {
    if (numerator == 0.0) return numerator;
    return numerator / Qd;
}

}  // namespace compute_rate::detail
