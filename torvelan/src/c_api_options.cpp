// Physics options through the C interface: set by the names and words of
// the command's flags, so that C and Fortran callers need no struct that
// would grow with every new option.
#include <cmath>
#include <memory>
#include <string>

#include "detail/c_api_support.hpp"
#include "support/decimal.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"
#include "torvelan/physics_options.hpp"
#include "torvelan/torvelan.h"

namespace {

// Fails with the name and the quoted text when parse_decimal gives no value; set_option's handler
// then puts the option's name in front of that message.
double number_of(const std::string& name, const std::string& text) {
    const auto value = support::parse_decimal(text);
    if (!value) throw support::Failure(name + ": " + support::text::quoted(text) + " is not a number");
    return *value;
}

// One option set on o; fails naming the option and the value.
void set_option(torvelan::PhysicsOptions& o, const std::string& name, const std::string& value) {
    using torvelan::GridChoice;
    // One handler serves all the branches, so a Failure from a parser such as grid_from_text also
    // comes out naming the option.
    try {
        if (name == "physics") {
            // Replaces the whole of o, so options set earlier in the same list are lost. A caller
            // who wants swarm physics plus a three_body signature must give physics first.
            if (value == "model") o = torvelan::PhysicsOptions::model();
            else if (value == "swarm") o = torvelan::PhysicsOptions::swarm();
            else throw support::Failure("unknown set " + support::text::quoted(value) + ": use model or swarm");
        } else if (name == "superelastic") {
            o.superelastic = torvelan::superelastic_from_text(value);
        } else if (name == "texc") {
            // The word gas empties the optional, which undoes a temperature set earlier; any other
            // text must be a number.
            if (value == "gas") o.excitation_temperature_k.reset();
            else o.excitation_temperature_k = number_of(name, value);
        } else if (name == "extrapolate") {
            o.extrapolation = torvelan::extrapolation_from_text(value);
        } else if (name == "elastic") {
            o.elastic = torvelan::elastic_from_text(value);
        } else if (name == "grid") {
            o.grid = torvelan::grid_from_text(value, o.grid);
        } else if (name == "cells" || name == "precision") {
            // The test sees the grid as it stands at this point of the list, so a grid auto that
            // replaces a fixed grid has to come before cells or precision.
            if (o.grid.kind != GridChoice::Kind::automatic)
                throw support::Failure("sets the automatic grid (grid auto); a fixed grid names its own");
            const double number = number_of(name, value);
            if (name == "precision") {
                o.grid.precision = number;
            } else {
                // Written as a negated conjunction so that NaN, which fails every comparison, is
                // refused too. The range test also keeps the later cast to int defined: 250
                // passes, 250.5 and 2e6 do not.
                if (!(number >= 10 && number <= 1e6 && number == std::floor(number)))
                    throw support::Failure(support::text::quoted(value) + " must be a whole number from 10 to 1000000");
                o.grid.cells = static_cast<int>(number);
            }
        } else if (name == "three_body") {
            // Exactly one arrow is wanted. In "O2 -> O2-" it is found at 3 and the search from 5
            // finds no other; "A -> B -> C" is refused.
            const auto arrow = value.find("->");
            if (arrow == std::string::npos || value.find("->", arrow + 2) != std::string::npos)
                throw support::Failure(support::text::quoted(value) + " is not a signature TARGET -> PRODUCT");
            // Appends where the other options overwrite, so repeating three_body adds signatures
            // to those the calculator already had.
            o.three_body.push_back(value);
        } else {
            throw support::Failure("unknown option: use physics, superelastic, texc, extrapolate, grid, cells, "
                                   "precision, elastic or three_body");
        }
    } catch (const support::Failure& e) {
        throw support::Failure("option " + support::text::quoted(name) + ": " + e.what());
    }
}

}  // namespace

extern "C" {

// Applies the options in list order on top of those calc already has, and returns a new handle, or
// null with the message in error. calc itself is not changed.
torvelan_calculator* torvelan_with_options(const torvelan_calculator* calc, size_t count, const char* const* names,
                                           const char* const* values, char* error, size_t error_size) {
    using torvelan::detail::copy_message;
    try {
        // With a count of 0 both arrays may be null, and the result then has the same options as
        // calc.
        if (calc == nullptr || (count > 0 && (names == nullptr || values == nullptr)))
            throw support::Failure("torvelan_with_options needs a calculator and count names and values");
        // A copy, so an option that fails halfway through the list leaves calc as it was.
        torvelan::PhysicsOptions options = calc->calculator.physics();
        for (size_t k = 0; k < count; ++k) {
            if (names[k] == nullptr || values[k] == nullptr)
                throw support::Failure("option " + std::to_string(k) + " has no name or no value");
            set_option(options, names[k], values[k]);
        }
        // The caller owns the new calculator until torvelan_close.
        auto made = std::make_unique<torvelan_calculator>(calc->calculator.with(options));
        // The success message is written while made still owns the calculator; release comes last,
        // when nothing more can throw and leak it.
        copy_message("", error, error_size);
        return made.release();
    } catch (...) {
        // The returned status is dropped here: the caller learns of the failure from the null
        // pointer and the message.
        torvelan::detail::failure_status(true, error, error_size);
        return nullptr;
    }
}

}  // extern "C"
