#pragma once

#include <vector>

#include "varnek/parser.hpp"

namespace main_script {

// From operating conditions to the fourteen energy-branching coefficients, in
// report order: heating, vibration, then the twelve chemical channels. E/N in
// Td, mole fractions after repair, Tgas in K, P in Pa.
std::vector<double> coeff_interface(const std::vector<varnek::ProcessRecord>& processes, double EN,
                                    double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O,
                                    double Tgas, double P);

}  // namespace main_script
