// torvelan swarm: the electron Boltzmann solver alone, for any species of a
// cross-section file: swarm parameters and rate coefficients.
#include <algorithm>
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
#include "support/text.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/swarm_table.hpp"
#include "varnek/collision_set.hpp"

namespace command {

namespace {

using Mixtures = MixtureSet;

Mixtures mixtures_of(const std::vector<std::string>& texts, const torvelan::Calculator& calculator) {
    std::vector<Mixture> parsed;
    for (const std::string& text : texts) {
        parsed.push_back(parse_option(parse_mixture, "--mixture", text));
        for (const Component& c : parsed.back())
            if (calculator.collisions().index_of(c.species) < 0)
                throw UsageError("--mixture " + support::text::quoted(text) + ": the cross-section file " +
                                 support::text::quoted(calculator.cross_section_file().string()) + " has no species " +
                                 support::text::quoted(c.species));
    }
    return mixture_set(parsed);
}

torvelan::SwarmCalculator swarm_calculator(const torvelan::Calculator& calculator, const Mixtures& mixtures,
                                           const torvelan::PhysicsOptions& physics) {
    try {
        return torvelan::SwarmCalculator(calculator, mixtures.species, physics);
    } catch (const std::exception& e) {
        throw UsageError("cannot use the cross sections: " + torvelan::describe(e));
    }
}

std::vector<double> point_values(const torvelan::SwarmPoint& p) {
    std::vector<double> values = {p.en_td, p.tgas_k};
    values.insert(values.end(), p.fractions.begin(), p.fractions.end());
    return values;
}

}  // namespace

int run_swarm(const SwarmOptions& o) {
    const torvelan::ColumnSet columns = columns_of(o.out.columns);
    if (o.en.empty()) throw UsageError("--en is required");
    const auto en = parse_option(parse_value_list, "--en", o.en);
    const auto tgas = parse_option(parse_value_list, "--tgas", o.tgas);
    const torvelan::PhysicsOptions physics = physics_options(o.physics, torvelan::PhysicsOptions::swarm());
    const torvelan::Calculator calculator = load_cross_sections(o.cs_file);
    const Mixtures mixtures =
        mixtures_of(o.mixtures.empty() ? std::vector<std::string>{"air"} : o.mixtures, calculator);
    const std::vector<std::size_t> sizes = {en.size(), tgas.size(), mixtures.fractions.size()};
    const std::size_t count = require_table_size(sizes);
    // Point k made when it is due, in the order of torvelan::swarm_grid.
    const auto point = [&](std::size_t k) {
        const std::vector<std::size_t> at = axis_positions(k, sizes);
        return torvelan::SwarmPoint{en[at[0]], tgas[at[1]], mixtures.fractions[at[2]]};
    };
    const torvelan::SwarmCalculator swarm = swarm_calculator(calculator, mixtures, physics);
    const std::size_t rate_count = swarm.rate_signatures().size();

    TableJob job;
    job.shape = shape_of(torvelan::swarm_columns(swarm, columns));
    job.count = count;
    job.metadata = swarm_metadata(o, calculator, physics);
    job.inputs = {{"cross-section file", calculator.cross_section_file()}};
    job.checked = [&](std::size_t k) {
        torvelan::CheckedSwarmPoint checked = torvelan::checked_swarm_point(swarm, point(k));
        return CheckedRow{point_values(checked.point), std::move(checked.warnings), std::move(checked.failure)};
    };
    job.compute = [&](std::size_t first, const FinishedRowSink& sink) {
        torvelan::compute_swarm_table(
            swarm, count - first, [&](std::size_t k) { return point(first + k); }, o.out.threads,
            [&](std::size_t k, torvelan::SwarmRow row) {
                auto values = torvelan::swarm_row_values(row, columns, rate_count);
                sink(first + k, finished_row(std::move(values), std::move(row)));
            });
    };
    return write_table(job, output_options_of(o.out));
}

}  // namespace command
