#include "command/physics_flags.hpp"

#include <CLI/CLI.hpp>
#include <cmath>

#include "command/usage_error.hpp"
#include "support/decimal.hpp"
#include "support/text.hpp"

namespace command {

namespace {

template <class Parse>
auto flag_value(const char* flag, const std::string& text, const Parse& parse) {
    try {
        return parse(text);
    } catch (const support::Failure& e) {
        throw UsageError(std::string(flag) + ": " + e.what());
    }
}

double number_of(const char* flag, const std::string& text) {
    const auto value = support::parse_decimal(text);
    if (!value) throw UsageError(std::string(flag) + ": " + support::text::quoted(text) + " is not a number");
    return *value;
}

}  // namespace

void add_physics_flags(CLI::App& app, PhysicsFlags& f, const std::string& base) {
    app.add_option("--physics", f.physics,
                   "model (the energy-branching model's physics) or swarm (thermal superelastics, log tails, "
                   "automatic grid, exact elastic); the flags below change single options (default: " +
                       base + ")")
        ->type_name("SET");
    app.add_option("--superelastic", f.superelastic,
                   "none, reversible (only A <-> A* blocks) or thermal (every excitation, excited states "
                   "populated at the excitation temperature)")
        ->type_name("WHICH");
    app.add_option("--texc", f.texc, "excitation temperature of the superelastic populations, K (default: Tgas)")
        ->type_name("K");
    app.add_option("--extrapolate", f.extrapolate,
                   "cross sections beyond their last energy: constant (held) or log (falling as ln(eps)/eps)")
        ->type_name("HOW");
    app.add_option("--grid", f.grid,
                   "energy grid: auto (fitted to each point's EEDF), model (quadratic to 100 eV, 500 cells), "
                   "quadratic:EMAX:N or linear:EMAX:N")
        ->type_name("GRID");
    app.add_option("--cells", f.cells, "cells of the automatic grid (default 500)")->type_name("N");
    app.add_option("--precision", f.precision,
                   "the automatic grid ends where the EEDF has fallen to this share of its maximum (default 1e-10)")
        ->type_name("X");
    app.add_option("--elastic", f.elastic,
                   "elastic from an EFFECTIVE cross section: exact (momentum transfer equal to it at every energy) "
                   "or sampled (at its own energies, negative parts set to 0)")
        ->type_name("HOW");
    app.add_flag("--no-superelastic", f.no_superelastic, "the same as --superelastic none");
}

torvelan::PhysicsOptions physics_options(const PhysicsFlags& f, const torvelan::PhysicsOptions& base) {
    torvelan::PhysicsOptions o = base;
    if (!f.physics.empty()) {
        if (f.physics == "model") o = torvelan::PhysicsOptions::model();
        else if (f.physics == "swarm") o = torvelan::PhysicsOptions::swarm();
        else throw UsageError("--physics: unknown set " + support::text::quoted(f.physics) + ": use model or swarm");
    }
    if (!f.superelastic.empty()) o.superelastic = flag_value("--superelastic", f.superelastic, torvelan::superelastic_from_text);
    if (f.no_superelastic) {
        if (!f.superelastic.empty() && o.superelastic != torvelan::Superelastic::none)
            throw UsageError("--no-superelastic contradicts --superelastic " + f.superelastic);
        o.superelastic = torvelan::Superelastic::none;
    }
    if (!f.texc.empty()) o.excitation_temperature_k = number_of("--texc", f.texc);
    if (!f.extrapolate.empty())
        o.extrapolation = flag_value("--extrapolate", f.extrapolate, torvelan::extrapolation_from_text);
    if (!f.elastic.empty()) o.elastic = flag_value("--elastic", f.elastic, torvelan::elastic_from_text);
    if (!f.grid.empty())
        o.grid = flag_value("--grid", f.grid, [&](const std::string& t) { return torvelan::grid_from_text(t, o.grid); });
    if (!f.cells.empty()) {
        const double cells = number_of("--cells", f.cells);
        if (!(cells >= 10 && cells <= 1e6 && cells == std::floor(cells)))
            throw UsageError("--cells: " + support::text::quoted(f.cells) + " must be a whole number from 10 to 1000000");
        if (o.grid.kind != torvelan::GridChoice::Kind::automatic)
            throw UsageError("--cells sets the cells of the automatic grid (--grid auto); a fixed grid names its own");
        o.grid.cells = static_cast<int>(cells);
    }
    if (!f.precision.empty()) {
        if (o.grid.kind != torvelan::GridChoice::Kind::automatic)
            throw UsageError("--precision sets the automatic grid (--grid auto)");
        o.grid.precision = number_of("--precision", f.precision);
    }
    try {
        torvelan::check(o);
    } catch (const support::Failure& e) {
        throw UsageError(e.what());
    }
    return o;
}

}  // namespace command
