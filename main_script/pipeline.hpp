#pragma once

#include <vector>

#include "varnek/parser.hpp"

// The one path from operating conditions to the fourteen energy-branching
// coefficients: EN in Td, the five mole fractions, Tgas in K, P in Pa. Returns
// alpha_heat, alpha_vib, alpha_1 .. alpha_12 in the order of the report.
std::vector<double> coeff_interface(const std::vector<varnek::ProcessRecord>& processes, double EN,
                                    double x_N2, double x_O2, double x_NH3, double x_H2,
                                    double x_H2O, double Tgas, double P);
