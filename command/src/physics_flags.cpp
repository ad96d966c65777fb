/*
 * Lays the physics flags of a command line over a base set of options. An empty flag text means
 * the flag was not given and leaves the option alone. The order matters: --physics replaces the
 * whole set, so it comes before the single options, and --grid comes before the flags that refine
 * the automatic grid. The combined result is checked last.
 */
#include "command/physics_flags.hpp"

#include <cmath>

#include "command/usage_error.hpp"
#include "support/decimal.hpp"
#include "support/text.hpp"

namespace command {

namespace {

// Runs a parser from the library and puts the flag's name before its message, so the user sees
// which flag was wrong.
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

torvelan::PhysicsOptions physics_options(const PhysicsFlags& f, const torvelan::PhysicsOptions& base) {
    torvelan::PhysicsOptions o = base;
    if (!f.physics.empty()) {
        if (f.physics == "model") o = torvelan::PhysicsOptions::model();
        else if (f.physics == "swarm") o = torvelan::PhysicsOptions::swarm();
        else throw UsageError("--physics: unknown set " + support::text::quoted(f.physics) + ": use model or swarm");
    }
    if (!f.superelastic.empty()) o.superelastic = flag_value("--superelastic", f.superelastic, torvelan::superelastic_from_text);
    if (f.no_superelastic) {
        // Giving both flags is accepted when they agree, that is with --superelastic none.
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
        // Written as a negated range so that NaN, which fails every comparison, is refused too;
        // 100.5 fails the floor test. The upper bound also keeps the cast to int in range.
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
    for (const std::string& signature : f.three_body) {
        const auto arrow = signature.find("->");
        // Exactly one arrow is allowed: in "A -> B -> C" the search from just past the first finds
        // the second.
        if (arrow == std::string::npos || signature.find("->", arrow + 2) != std::string::npos)
            throw UsageError("--three-body: " + support::text::quoted(signature) + " is not a signature TARGET -> PRODUCT");
        o.three_body.push_back(signature);
    }
    try {
        // Catches what no single flag shows, and reports it as a usage error like the rest.
        torvelan::check(o);
    } catch (const support::Failure& e) {
        throw UsageError(e.what());
    }
    return o;
}

}  // namespace command
