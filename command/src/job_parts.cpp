/*
 * Turns command-line texts and options into the parts of a table job: checked values, axes, table
 * shape and output options. Bad input is refused with a UsageError that names the option or the
 * limit. Axis sizes are checked as a product first, after which a single point index can be split
 * into its place on each axis.
 */
#include "job_parts.hpp"

#include <algorithm>

#include "command/table_run.hpp"
#include "command/value_list.hpp"
#include "torvelan/operating_point.hpp"

namespace command {

// An empty list is refused as well, so front() has a value to return.
double single_value(const char* option, const std::string& text, const char* takes_one) {
    const std::vector<double> values = parse_option(parse_value_list, option, text);
    if (values.size() != 1)
        throw UsageError(std::string(option) + ": " + support::text::quoted(text) + " gives several values; " +
                         takes_one);
    return values.front();
}

std::vector<double> parse_mean_energies(const std::string& text) {
    std::vector<double> values = parse_option(parse_value_list, "--mean-energy", text);
    for (const double v : values)
        if (v == 0)
            throw UsageError("--mean-energy: " + support::text::quoted(text) + " holds 0 eV; a mean energy is above 0");
    return values;
}

void require_warm_start_usable(bool warm_start, bool by_mean_energy, const torvelan::PhysicsOptions& physics) {
    if (!warm_start) return;
    if (by_mean_energy)
        throw UsageError("--warm-start starts each E/N of a sweep from the one before; a table by --mean-energy "
                         "searches its E/N and has no such sweep");
    if (!physics.is_model())
        throw UsageError("--warm-start needs the model's physics (--physics model and no other physics flag); "
                         "other physics reach the steady state in a few long steps and start each point cold");
}

// Dividing the limit avoids an overflow in the product. After an axis of 4000, one of 2500 is
// accepted (10000000 / 2500 = 4000), while one of 3000 is refused, as 4000 is above 3333. A size
// of 0 skips the division and gives 0 points; no axes give 1.
std::size_t require_table_size(const std::vector<std::size_t>& axis_sizes) {
    std::size_t points = 1;
    for (const std::size_t size : axis_sizes) {
        if (size != 0 && points > MAX_TABLE_POINTS / size)
            throw UsageError("the table would have more than " + std::to_string(MAX_TABLE_POINTS) + " points");
        points *= size;
    }
    return points;
}

// Peels off one axis at a time by remainder and quotient: index 17 with sizes {5, 4} gives 17 % 5
// = 2, then 17 / 5 = 3 and 3 % 4 = 3, so {2, 3}. No size may be 0.
std::vector<std::size_t> axis_positions(std::size_t index, const std::vector<std::size_t>& axis_sizes) {
    std::vector<std::size_t> positions;
    for (const std::size_t size : axis_sizes) {
        positions.push_back(index % size);
        index /= size;
    }
    return positions;
}

TableShape shape_of(std::vector<std::string> columns) {
    const auto status = std::find(columns.begin(), columns.end(), "status");
    // Kept as a number because the iterator is of no use once the columns are moved. Without a
    // status column it equals the number of columns.
    const auto position = static_cast<std::size_t>(status - columns.begin());
    return {std::move(columns), position};
}

OutputOptions output_options_of(const TableOutputOptions& o) {
    OutputOptions options;
    // An empty string means the option was not given. The file is set first because the format
    // choices below look at it.
    if (!o.output.empty()) options.file = o.output;
    options.json = wants_json(options.file, o.format);
    options.hdf5 = wants_hdf5(options.file, o.format);
    if (!o.eedf_dir.empty()) options.eedf_dir = o.eedf_dir;
    if (!o.metadata_file.empty()) options.metadata_file = o.metadata_file;
    options.resume = o.resume;
    options.quiet = o.quiet;
    return options;
}

TableAxis value_axis(const torvelan::PointColumn& column, const std::vector<double>& values) {
    const std::string name(column.name);
    return {name, std::string(column.unit), values, {}, {{name, values}}};
}

TableAxis first_axis(bool by_mean_energy, const std::vector<double>& values) {
    if (!by_mean_energy) return value_axis(torvelan::point_column("EN_Td"), values);
    // Lists no columns of its own: the targets are not E/N values, so EN_Td remains a column with
    // a value per point.
    return {"target_mean_energy_eV", "eV", values, {}, {}};
}

// Turns the fractions from one list per mixture into one per species: {{0.2, 0.8}, {0.5, 0.5}}
// gives the first species {0.2, 0.5}. Each mixture needs a fraction for every species, in the same
// order.
TableAxis mixture_axis(const std::vector<std::string>& texts, const std::vector<std::string>& species,
                       const std::vector<std::vector<double>>& fractions) {
    TableAxis axis{"mixture", "", {}, texts, {}};
    for (std::size_t s = 0; s < species.size(); ++s) {
        std::vector<double> along;
        for (const std::vector<double>& mixture : fractions) along.push_back(mixture[s]);
        axis.columns.emplace_back(torvelan::fraction_column(species[s]), std::move(along));
    }
    return axis;
}

}  // namespace command
