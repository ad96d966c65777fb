// torvelan swarm: the electron Boltzmann solver alone, for any species of a
// cross-section file: swarm parameters and rate coefficients.
#include <algorithm>
#include <limits>
#include <string>

#include "command/cross_sections.hpp"
#include "command/mixture.hpp"
#include "command/options.hpp"
#include "command/physics_flags.hpp"
#include "command/provenance.hpp"
#include "command/value_list.hpp"
#include "command/table_run.hpp"
#include "command/usage_error.hpp"
#include "job_parts.hpp"
#include "swarm_setup.hpp"
#include "support/text.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/table.hpp"

namespace command {

namespace {

using Row = torvelan::TableRow<torvelan::SwarmCalculator>;

// The order matters: E/N sits at index 0, where run_swarm overwrites it for a table by mean
// energy, then the gas temperature and one value per fraction.
std::vector<double> point_values(const torvelan::SwarmPoint& p) {
    std::vector<double> values = {p.en_td, p.tgas_k};
    values.insert(values.end(), p.fractions.begin(), p.fractions.end());
    return values;
}

}  // namespace

// Checks the options before the cross-section file is loaded, then fills a TableJob whose closures
// work out one point at a time. They capture locals by reference, which holds because write_table
// runs the job before this function returns.
int run_swarm(const SwarmOptions& o) {
    const torvelan::ColumnSet columns = columns_of(o.out.columns);
    const bool by_mean_energy = !o.mean_energy.empty();
    if (o.en.empty() && !by_mean_energy) throw UsageError("--en or --mean-energy is required");
    if (by_mean_energy && o.out.resume)
        throw UsageError("--resume cannot continue a table by --mean-energy; compute it again");
    // E/N, or the mean energies whose E/N is searched for.
    const auto first = by_mean_energy ? parse_mean_energies(o.mean_energy) : parse_option(parse_value_list, "--en", o.en);
    const auto tgas = parse_option(parse_value_list, "--tgas", o.tgas);
    const auto pressure = parse_option(parse_value_list, "--pressure", o.pressure);
    if (pressure.size() != 1)
        throw UsageError("--pressure: " + support::text::quoted(o.pressure) +
                         " gives several values; swarm takes one (the swarm parameters per gas density do not "
                         "depend on it)");
    const torvelan::PhysicsOptions physics = physics_options(o.physics, torvelan::PhysicsOptions::swarm());
    require_warm_start_usable(o.warm_start, by_mean_energy, physics);
    const torvelan::Calculator calculator = load_cross_sections(o.cs_file);
    const MixtureSet mixtures =
        swarm_mixtures(o.mixtures.empty() ? std::vector<std::string>{"air"} : o.mixtures, calculator);
    // Fastest axis first, the reverse of job.axes. With 3 values of E/N, 2 temperatures and 1
    // mixture, k = 4 lands on positions 1, 1 and 0.
    const std::vector<std::size_t> sizes = {first.size(), tgas.size(), mixtures.fractions.size()};
    const std::size_t count = require_table_size(sizes);
    // Point k made when it is due, in the order of torvelan::swarm_grid.
    const auto point = [&](std::size_t k) {
        const std::vector<std::size_t> at = axis_positions(k, sizes);
        // A table by mean energy has no E/N yet at this stage, so the point carries 0 there.
        return torvelan::SwarmPoint{by_mean_energy ? 0.0 : first[at[0]], tgas[at[1]], mixtures.fractions[at[2]],
                                    pressure.front()};
    };
    const torvelan::SwarmCalculator swarm = swarm_calculator(calculator, mixtures, physics);
    const std::size_t rate_count = swarm.rate_signatures().size();

    TableJob job;
    job.shape = shape_of(torvelan::table_columns(swarm, columns));
    job.count = count;
    std::vector<std::vector<double>> used;  // the fractions as the points use them, after repairs
    // The E/N of 1 and the default temperature are placeholders: just the fractions are read back,
    // so that the axis shows the same repaired numbers as the rows.
    for (const std::vector<double>& fractions : mixtures.fractions)
        used.push_back(torvelan::checked_point(swarm, {1.0, torvelan::DEFAULT_TGAS_K, fractions, pressure.front()}).point.fractions);
    job.axes = {mixture_axis(o.mixtures.empty() ? std::vector<std::string>{"air"} : o.mixtures, swarm.species(), used),
                value_axis(torvelan::point_column("Tgas_K"), tgas), first_axis(by_mean_energy, first)};
    job.metadata = swarm_metadata(o, calculator, physics);
    job.inputs = {{"cross-section file", calculator.cross_section_file()}};
    job.checked = [&](std::size_t k) {
        torvelan::CheckedPoint<torvelan::SwarmCalculator> checked = torvelan::checked_point(swarm, point(k));
        CheckedRow row{point_values(checked.point), std::move(checked.warnings), std::move(checked.failure)};
        // Without this the placeholder 0 would be shown as if it were the point's E/N.
        if (by_mean_energy) row.point_values[0] = std::numeric_limits<double>::quiet_NaN();  // not yet known
        return row;
    };
    const torvelan::RowSource<torvelan::SwarmCalculator> row = [&](std::size_t k) {
        if (!by_mean_energy) return torvelan::table_row(swarm, point(k));
        return torvelan::table_row_at_mean_energy(swarm, point(k), first[axis_positions(k, sizes)[0]]);
    };
    // start is the number of rows kept from an earlier output, 0 for a new table.
    job.compute = [&](std::size_t start, const FinishedRowSink& sink) {
        const torvelan::RowSink<torvelan::SwarmCalculator> finished = [&](std::size_t k, Row done) {
            // The values are read from done before it is moved from; inside the call to
            // finished_row the order of the two arguments would not be fixed.
            auto values = torvelan::row_values(done, columns, rate_count);
            sink(k, finished_row(std::move(values), std::move(done)));
        };
        if (o.warm_start) {
            // This path counts k over the whole table, so nothing is shifted, and it takes point
            // directly, without the search by mean energy.
            torvelan::compute_warm_table(swarm, start, count, point, o.out.threads, finished);
            return;
        }
        // compute_rows counts from 0, so both closures add start: resuming a table of 100 points
        // at 40 asks for 60 rows, and its row 0 is point 40.
        torvelan::compute_rows<torvelan::SwarmCalculator>(
            count - start, [&](std::size_t k) { return row(start + k); }, o.out.threads,
            [&](std::size_t k, Row done) { finished(start + k, std::move(done)); });
    };
    return write_table(job, output_options_of(o.out));
}

}  // namespace command
