#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "torvelan/point_result.hpp"

// Bit-for-bit comparison of results: equal doubles with the same bits (a
// not-a-number equals itself, 0.0 differs from -0.0).
inline bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!same_bits(a[k], b[k])) return false;
    return true;
}

// Empty when the two results are the same bit for bit, else what differs.
inline std::string difference(const torvelan::PointResult& a, const torvelan::PointResult& b) {
    std::string out;
    const auto check = [&out](bool same, const std::string& what) {
        if (!same) out += what + " ";
    };
    for (std::size_t k = 0; k < a.coefficients.size(); ++k)
        check(same_bits(a.coefficients[k], b.coefficients[k]), std::string(torvelan::CHANNELS[k].name));
    check(a.iterations == b.iterations, "iterations");
    check(same_bits(a.error, b.error), "error");
    check(same_bits(a.mean_energy_eV, b.mean_energy_eV), "mean_energy_eV");
    check(same_bits(a.mobility_N, b.mobility_N), "mobility_N");
    check(same_bits(a.diffusion_N, b.diffusion_N), "diffusion_N");
    check(same_bits(a.townsend_alpha_N, b.townsend_alpha_N), "townsend_alpha_N");
    check(same_bits(a.attachment_eta_N, b.attachment_eta_N), "attachment_eta_N");
    check(same_bits(a.eedf, b.eedf), "eedf");
    check(same_bits(a.energy, b.energy), "energy");
    check(a.rates.size() == b.rates.size(), "number of rates");
    for (std::size_t k = 0; k < std::min(a.rates.size(), b.rates.size()); ++k)
        check(a.rates[k].signature == b.rates[k].signature && same_bits(a.rates[k].value, b.rates[k].value),
              "rate " + a.rates[k].signature);
    check(a.warnings == b.warnings, "warnings");
    return out;
}
