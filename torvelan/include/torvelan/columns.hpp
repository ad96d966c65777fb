#pragma once

#include <array>
#include <string_view>

namespace torvelan {

// The optional column groups of a table: one rate coefficient per process,
// k(TARGET -> PRODUCT) in m³/s, and one energy-loss coefficient per process,
// loss(TARGET -> PRODUCT) in eV m³/s.
struct ColumnSet {
    bool rates = false;
    bool losses = false;
    bool operator==(const ColumnSet&) const = default;
};

// The swarm parameters of every table, in this order after iterations (and
// the branching coefficients of a table of the model), with their units.
struct SwarmColumn {
    std::string_view name;
    std::string_view unit;
};
inline constexpr std::array<SwarmColumn, 15> SWARM_COLUMNS = {{
    {"mean_energy_eV", "eV"},
    {"mobility_N", "1/(V m s)"},
    {"diffusion_N", "1/(m s)"},
    {"townsend_alpha_N", "m²"},
    {"attachment_eta_N", "m²"},
    {"drift_velocity_m_s", "m/s"},
    {"characteristic_energy_eV", "eV"},
    {"effective_ionisation_N", "m²"},
    {"three_body_attachment_N", "m²"},
    {"power_field", "eV m³/s"},
    {"power_elastic", "eV m³/s"},
    {"power_inelastic", "eV m³/s"},
    {"power_attachment", "eV m³/s"},
    {"power_growth", "eV m³/s"},
    {"power_balance_residual", "1"},
}};

// The values of SWARM_COLUMNS of a result (a PointResult or a SwarmResult),
// in their order.
template <class Result>
std::array<double, SWARM_COLUMNS.size()> swarm_values(const Result& r) {
    return {r.mean_energy,      r.mobility_N,          r.diffusion_N,       r.townsend_alpha_N,
            r.attachment_eta_N, r.drift_velocity,      r.characteristic_energy, r.effective_ionisation_N,
            r.three_body_attachment_N, r.power.field,  r.power.elastic,     r.power.inelastic,
            r.power.attachment, r.power.growth,        r.power.residual};
}

}  // namespace torvelan
