#pragma once

// What the table and swarm commands share in building their jobs.
#include <string>
#include <string_view>
#include <vector>

#include "command/options.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/physics_options.hpp"
#include "command/table_run.hpp"
#include "command/usage_error.hpp"
#include "support/text.hpp"

namespace command {

// The most points one table may hold.
inline constexpr std::size_t MAX_TABLE_POINTS = 10000000;

// parse(text), its failure prefixed with the option: "--en '1:10:0' is an empty range".
template <class Parse>
auto parse_option(Parse parse, std::string_view option, const std::string& text) {
    try {
        return parse(text);
    } catch (const UsageError& e) {
        throw UsageError(std::string(option) + ": " + e.what());
    }
}

// The one value of an option of a command that takes one; several are a
// UsageError ending in `takes_one`.
double single_value(const char* option, const std::string& text, const char* takes_one);

// The values of --mean-energy: a value list (as for --en) of mean energies
// above 0 eV.
std::vector<double> parse_mean_energies(const std::string& text);

// Refuses --warm-start for a table by --mean-energy, whose rows are not a
// sweep of E/N, and with physics other than the model's, which start every
// point cold (see torvelan::StartingEedf).
void require_warm_start_usable(bool warm_start, bool by_mean_energy, const torvelan::PhysicsOptions& physics);

// Refuses a product of axes larger than MAX_TABLE_POINTS; returns its size.
std::size_t require_table_size(const std::vector<std::size_t>& axis_sizes);

// Where point `index` of a product of axes of these sizes lies on each
// axis, the first axis varying fastest: the points made one at a time, in
// the order of torvelan::point_grid, so that a table need not hold them.
std::vector<std::size_t> axis_positions(std::size_t index, const std::vector<std::size_t>& axis_sizes);

// The columns, with the status column found.
TableShape shape_of(std::vector<std::string> columns);

OutputOptions output_options_of(const TableOutputOptions& o);

// An axis of numbers that is also the table's column `column`, in its unit.
TableAxis value_axis(const torvelan::PointColumn& column, const std::vector<double>& values);

// The first axis of a table over E/N ("EN_Td", its column) or over target
// mean energies ("target_mean_energy_eV", whose E/N each row finds).
TableAxis first_axis(bool by_mean_energy, const std::vector<double>& values);

// The mixture axis: the mixtures as given on the command line, with the
// mole-fraction columns ("x_" + species) as the points use them.
TableAxis mixture_axis(const std::vector<std::string>& texts, const std::vector<std::string>& species,
                       const std::vector<std::vector<double>>& fractions);

}  // namespace command
