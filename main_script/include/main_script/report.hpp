#pragma once

#include <array>
#include <string>
#include <string_view>

#include "torvelan/operating_point.hpp"

// The texts of the report file output_coefficients.txt. Every line ends in LF.
namespace main_script {

// The labels of the fourteen result lines, in the order of the coefficients.
inline constexpr std::array<std::string_view, 14> labels = {
    "! alpha_heat    ",
    "! alpha_vib     ",
    "! alpha_1       # O2 -> 2 O",
    "! alpha_2       # N2 -> 2 N",
    "! alpha_3       # O2 + N2 -> 2 NO",
    "! alpha_4       # O2 + 2 N2 -> 2 N2O",
    "! alpha_5       # NH3 -> NH2 + H",
    "! alpha_6       # NH3 -> NH + H2",
    "! alpha_7       # NH3 + 1/2 N2 -> NH + NH2",
    "! alpha_8       # NH3 + 1/2 O2 -> NH2 + OH",
    "! alpha_9       # H2 -> 2 H",
    "! alpha_10      # H2 + 1/2 O2 -> OH + H",
    "! alpha_11      # H2O -> OH + H",
    "! alpha_12      # H2O + 1/2 O2 -> 2 OH",
};

// The prefixes of the eight echo lines, in the order of the parameter file.
inline constexpr std::array<std::string_view, 8> echo_prefixes = {
    "! Reduced electric field (Td)   = ",
    "! Gas temperature (K)           = ",
    "! Pressure (Pa)                 = ",
    "! Mole fraction N2              = ",
    "! Mole fraction O2              = ",
    "! Mole fraction NH3             = ",
    "! Mole fraction H2              = ",
    "! Mole fraction H2O             = ",
};

// A repair warning as the report shows it: marked, and followed by an empty line.
std::string warning_lines(const std::string& warning);

// The result section (header, fourteen coefficients with their labels) and
// the echo of the inputs as used.
std::string result_section(const std::array<double, 14>& coefficients, const torvelan::OperatingPoint& echoed);

}  // namespace main_script
