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
// the branching coefficients of a table of the model), with their units and
// what they are. The name of a column is the one spelling of its quantity:
// the C++ member (SwarmParameters, with power.field for power_field), the
// C getter torvelan_result_<name> and the Python attribute bear it too.
struct SwarmColumn {
    std::string_view name;
    std::string_view unit;
    std::string_view meaning;
};
inline constexpr std::array<SwarmColumn, 15> SWARM_COLUMNS = {{
    {"mean_energy_eV", "eV", "mean energy"},
    {"mobility_N", "1/(V m s)", "reduced mobility mu N"},
    {"diffusion_N", "1/(m s)", "reduced diffusion coefficient D N"},
    {"townsend_alpha_N", "m²", "reduced Townsend ionisation coefficient alpha/N"},
    {"attachment_eta_N", "m²", "reduced attachment coefficient eta/N"},
    {"drift_velocity_m_s", "m/s", "drift velocity w = mu N E/N"},
    {"characteristic_energy_eV", "eV", "characteristic energy D/mu"},
    {"effective_ionisation_N", "m²", "effective ionisation coefficient (alpha - eta)/N"},
    {"three_body_attachment_N", "m²", "three-body attachment coefficient at the point's gas density"},
    {"power_field", "eV m³/s", "power gained from the field, per electron and gas density"},
    {"power_elastic", "eV m³/s", "power lost in elastic collisions, net of what the gas gives back"},
    {"power_inelastic", "eV m³/s", "power lost in inelastic collisions, net of superelastic gains"},
    {"power_attachment", "eV m³/s", "power carried away by the attached electrons"},
    {"power_growth", "eV m³/s", "power into the new electrons of a growing swarm (negative when it decays)"},
    {"power_balance_residual", "1", "|field - the others| / field: how well the power balance closes"},
}};

// The values of SWARM_COLUMNS of a result (a PointResult or a SwarmResult),
// in their order.
template <class Result>
std::array<double, SWARM_COLUMNS.size()> swarm_values(const Result& r) {
    return {r.mean_energy_eV,          r.mobility_N,         r.diffusion_N,
            r.townsend_alpha_N,        r.attachment_eta_N,   r.drift_velocity_m_s,
            r.characteristic_energy_eV, r.effective_ionisation_N, r.three_body_attachment_N,
            r.power.field,             r.power.elastic,      r.power.inelastic,
            r.power.attachment,        r.power.growth,       r.power.balance_residual};
}

}  // namespace torvelan
