/*
 * Turns the page's input texts into a planned sweep whose rows are computed one by one on request.
 * Both factories parse the texts, build the whole grid of points and pass the constructor a
 * closure that computes the point at a given index. That closure holds the points and reaches the
 * calculator, so a Sweep outlives the call that planned it. Bad input therefore throws while
 * planning, before any row is computed, and row() later runs the closure and formats its result as
 * CSV.
 */
#include "sweep.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "command/csv.hpp"
#include "command/mixture.hpp"
#include "command/usage_error.hpp"
#include "command/value_list.hpp"
#include "support/text.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/table.hpp"

namespace web {

namespace {

using command::UsageError;


// parse(text), its failure prefixed with the input's name: "E/N: '-5' is negative".
template <class Parse>
auto parse_input(Parse parse, const std::string& input, const std::string& text) {
    // Only a UsageError gets the prefix; other exceptions pass through unchanged.
    try {
        return parse(text);
    } catch (const UsageError& e) {
        throw UsageError(input + ": " + e.what());
    }
}

// With no mixture given the sweep runs on air alone, so the grid still has one mixture to combine.
std::vector<std::string> or_air(const std::vector<std::string>& mixtures) {
    return mixtures.empty() ? std::vector<std::string>{"air"} : mixtures;
}

// The shipped cross sections, read once for the life of the page.
const torvelan::Calculator& shipped() {
    // Built on the first call. The static lifetime is what lets a sweep's closure keep a plain
    // reference to it.
    static const torvelan::Calculator calculator;
    return calculator;
}

// Without a "status" column the result is columns.size(), one past the last index.
std::size_t status_of(const std::vector<std::string>& columns) {
    return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), "status") - columns.begin());
}

}  // namespace

Sweep::Sweep(std::vector<std::string> columns, std::size_t count,
             std::function<command::FinishedRow(std::size_t)> compute)
    : shape_{std::move(columns), 0}, count_(count), compute_(std::move(compute)) {
    // Looked up in shape_.columns because the parameter has already been moved from.
    shape_.status_column = status_of(shape_.columns);
}

Sweep Sweep::branching(const std::string& en, const std::string& tgas, const std::string& pressure,
                       const std::vector<std::string>& mixtures) {
    std::vector<torvelan::MoleFractions> fractions;
    for (const std::string& text : or_air(mixtures))
        fractions.push_back(parse_input(
            [](const std::string& t) { return command::model_fractions(command::parse_mixture(t), t); }, "mixture",
            text));
    // Shared so that copies of the closure, which std::function may make, refer to one grid.
    const auto points = std::make_shared<const std::vector<torvelan::OperatingPoint>>(torvelan::point_grid(
        parse_input(command::parse_value_list, "E/N", en), parse_input(command::parse_value_list, "Tgas", tgas),
        parse_input(command::parse_value_list, "pressure", pressure), fractions));
    const torvelan::Calculator& calculator = shipped();
    const std::size_t rate_count = calculator.rate_signatures().size();
    return Sweep(torvelan::table_columns(calculator, {}), points->size(), [points, &calculator, rate_count](std::size_t k) {
        torvelan::TableRow<torvelan::Calculator> row = torvelan::table_row(calculator, (*points)[k]);
        // The values are taken before row is moved into the finished row.
        auto values = torvelan::row_values(row, {}, rate_count);
        return command::finished_row(std::move(values), std::move(row));
    });
}

Sweep Sweep::swarm(const std::string& cs_file, const std::string& en, const std::string& tgas,
                   const std::vector<std::string>& mixtures, const SwarmInputs& inputs) {
    // Texts are parsed before the file is opened, so a bad mixture, E/N or Tgas is reported ahead
    // of an unusable file.
    std::vector<command::Mixture> parsed;
    for (const std::string& text : or_air(mixtures))
        parsed.push_back(parse_input(command::parse_mixture, "mixture", text));
    const command::MixtureSet set = command::mixture_set(parsed);
    const auto en_values = parse_input(command::parse_value_list, "E/N", en);
    const auto tgas_values = parse_input(command::parse_value_list, "Tgas", tgas);

    // Called on the spot, so that the calculator can be const and still have its failure reworded.
    const torvelan::Calculator cross_sections = [&cs_file] {
        try {
            return torvelan::Calculator(cs_file);
        } catch (const std::exception& e) {
            throw UsageError("cannot use the cross sections: " + torvelan::describe(e));
        }
    }();
    // Unlike the shipped calculator this one belongs to a single sweep; the closure's shared
    // pointer keeps it alive after the return.
    std::shared_ptr<const torvelan::SwarmCalculator> swarm;
    try {
        swarm = std::make_shared<const torvelan::SwarmCalculator>(
            cross_sections, set.species,
            command::physics_options(inputs.physics, torvelan::PhysicsOptions::swarm()));
    } catch (const torvelan::MissingKey& e) {
        throw UsageError("mixture: the cross-section file " + support::text::quoted(cs_file) + " has no species " + support::text::quoted(e.key()));
    } catch (const std::exception& e) {
        throw UsageError("cannot use the cross sections: " + torvelan::describe(e));
    }
    const auto points = std::make_shared<const std::vector<torvelan::SwarmPoint>>(
        torvelan::swarm_grid(en_values, tgas_values, set.fractions));
    const std::size_t rate_count = swarm->rate_signatures().size();
    return Sweep(torvelan::table_columns(*swarm, {}), points->size(), [points, swarm, rate_count](std::size_t k) {
        torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row(*swarm, (*points)[k]);
        auto values = torvelan::row_values(row, {}, rate_count);
        return command::finished_row(std::move(values), std::move(row));
    });
}

// A CSV table keeps its provenance beside it, not in it.
std::string Sweep::csv_header() const { return command::csv_format()->header(shape_, ""); }

// k must be below size(): the closures index the points without a check.
PageRow Sweep::row(std::size_t k) const {
    PageRow page;
    page.done = compute_(k);
    page.csv = command::csv_format()->row(shape_, k, count_, page.done.row);
    // The cells are the command's own fields of that line.
    std::string_view line = page.csv;
    // Shortens only the view, by the one character of the line end; page.csv keeps it.
    line.remove_suffix(1);
    // A line that yields no fields gives an empty list of cells, not an error.
    page.cells = command::csv_fields(line).value_or(std::vector<std::string>{});
    return page;
}

}  // namespace web
