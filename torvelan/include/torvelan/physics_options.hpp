#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvelan {

// Which excitations bring their superelastic inverse: electrons that take
// the energy of thermally excited molecules back.
enum class Superelastic {
    none,        // no inverses (the energy-branching model's physics)
    reversible,  // only the excitations a file marks "A <-> A*"
    thermal,     // every excitation with a positive threshold
};

// What a cross-section is beyond the last energy of its table.
enum class TailExtrapolation {
    constant,  // the last value, held (the block format's own rule)
    log,       // falling as ln(eps)/eps, the high-energy form, up to beyond 10 keV
};

// How the elastic cross-section follows from a total (EFFECTIVE or MOMENTUM) one.
enum class ElasticFromTotal {
    sampled,  // total minus inelastic at the total table's energies, negative parts set to 0
    exact,    // momentum transfer equal to the total at every energy; recoil from the non-negative part
};

// The energy grid of a point.
struct GridChoice {
    enum class Kind {
        model,      // the energy-branching model's grid: quadratic from 1e-10 to 100 eV, 500 cells
        automatic,  // quadratic, `cells` cells, ending where the EEDF has fallen to `precision` of its maximum
        quadratic,  // quadratic from 1e-10 eV to max_energy, `cells` cells
        linear,     // linear from 1e-10 eV to max_energy, `cells` cells
    };
    Kind kind = Kind::model;
    double max_energy = 100.0;  // eV, for quadratic and linear
    int cells = 500;            // for automatic, quadratic and linear
    double precision = 1e-10;   // for automatic

    bool operator==(const GridChoice&) const = default;
};

// The physics of the electron Boltzmann solver beyond the cross-section file.
// The default is the energy-branching model's physics, bit for bit what the
// model was made with; swarm() is what a comparison with measured swarm data
// or other two-term solvers needs.
struct PhysicsOptions {
    Superelastic superelastic = Superelastic::none;
    // Populations of the excited states at this temperature (K); none: the gas temperature.
    std::optional<double> excitation_temperature_k;
    TailExtrapolation extrapolation = TailExtrapolation::constant;
    GridChoice grid;
    ElasticFromTotal elastic = ElasticFromTotal::sampled;
    // Attachments to report as three-body beside those whose comment says so
    // (the three-body attachment coefficient); the EEDF takes them as every
    // attachment. Signatures "TARGET -> PRODUCT".
    std::vector<std::string> three_body;

    bool operator==(const PhysicsOptions&) const = default;

    // The energy-branching model's physics: the default.
    static PhysicsOptions model() { return {}; }
    // Thermal superelastics at the gas temperature, log tails, the automatic
    // grid of 500 cells with precision 1e-10, exact elastic.
    static PhysicsOptions swarm();
    // Whether these options give the model's physics (fields that the model's
    // physics does not read are not compared).
    bool is_model() const;
};

// Fails (torvelan::Error) naming the option when a value cannot be used: a
// negative or non-finite excitation temperature, a grid of fewer than 10
// cells or a maximum energy that is not a positive finite number, a
// precision outside (0, 0.01).
void check(const PhysicsOptions& options);

// The options as (name, value) texts, in the words of the command's flags:
// superelastic, excitation_temperature_K ("gas" when it follows the gas
// temperature), extrapolate, grid, cells, precision, elastic, and three_body
// when signatures are named.
std::vector<std::pair<std::string, std::string>> describe(const PhysicsOptions& options);

// The word of each choice, as the command line writes it ("thermal", "log",
// "exact"), and back; parsing fails with a message listing the words.
std::string to_text(Superelastic choice);
std::string to_text(TailExtrapolation choice);
std::string to_text(ElasticFromTotal choice);
// "model", "auto", "quadratic:EMAX:N", "linear:EMAX:N".
std::string to_text(const GridChoice& grid);
Superelastic superelastic_from_text(const std::string& text);
TailExtrapolation extrapolation_from_text(const std::string& text);
ElasticFromTotal elastic_from_text(const std::string& text);
// "model", "auto", "quadratic:EMAX:N" or "linear:EMAX:N"; cells and
// precision of automatic keep the values of `base`.
GridChoice grid_from_text(const std::string& text, GridChoice base = {});

}  // namespace torvelan
