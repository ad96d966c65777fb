#pragma once

#include <array>

#include "compute_rate/electron_rates.hpp"

// The energy-branching model: species balances of excited states and ions,
// channel energies, vibrational and deposited energies. Productions Qp are in
// m³/s (the unit of the electron rates), losses Qd in cm³/s; only shares L/Qd
// multiply a Qp. Energies are in m³/s·kJ/mol.
namespace compute_rate {

inline constexpr double kb = 1.38064852e-23;  // J/K, the model's own Boltzmann constant
inline constexpr double EN_to_kJ = 96.485;    // kJ/mol per eV per particle

// Gas number density in cm⁻³; fails with a division-by-zero Failure when kb*Tgas is 0.
double gas_density(double P, double Tgas);

// Nitrogen excited states.
double prod_N2C3(const ElectronRates& k, double x_N2);
double des_N2C3(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double prod_N2a1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double des_N2a1(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double prod_N2B3(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double des_N2B3(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double prod_N2A3(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double des_N2A3(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double prod_N2D(const ElectronRates& k, double x_N2);
double des_N2D(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas);

// Oxygen excited states.
double prod_O1S(const ElectronRates& k, double x_O2);
double des_O1S(double x_N2, double x_O2, double x_H2, double x_H2O, double Tgas, double P);
double prod_O1D(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double des_O1D(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double prod_O2A3(const ElectronRates& k, double x_O2);
double des_O2A3(double x_N2, double x_O2, double x_H2, double x_H2O, double Tgas, double P);
double prod_O2B1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double des_O2B1(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double prod_O2A1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double des_O2A1(double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);

// Ions.
double prod_N2plus(const ElectronRates& k, double x_N2);
double des_N2plus(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double prod_N4plus(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double des_N4plus(double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas);
double prod_NH3plus(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double des_NH3plus(double x_NH3, double x_H2, double Tgas);

// Reaction-channel energies.
double Ep_1(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_2(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas);
double Ep_3(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas);
double Ep_4(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_5(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_6(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas, double P);
double Ep_7(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double Tgas);
double Ep_8(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_9(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_10(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_11(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);
double Ep_12(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas, double P);

// Vibrational and deposited energy.
double E_vib_N2(const ElectronRates& k, double x_N2);
double E_vib_O2(const ElectronRates& k, double x_O2);
double E_vib_NH3(const ElectronRates& k, double x_NH3);
double E_vib_H2(const ElectronRates& k, double x_H2);
double E_pulse(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O);

// The fourteen energy-branching coefficients of one converged EEDF, each a
// share of the deposited energy, in report order: heating, vibration (N2, H2
// and O2), then the channels alpha_1 .. alpha_12. Tgas in K, P in Pa.
std::array<double, 14> branching_coefficients(const ElectronRates& k, double x_N2, double x_O2, double x_NH3,
                                              double x_H2, double x_H2O, double Tgas, double P);

}  // namespace compute_rate
