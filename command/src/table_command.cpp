// torvelan table: energy-branching coefficients and swarm parameters of a
// product of axes or of the points of a file.
#include <memory>
#include <string>

#include "command/cross_sections.hpp"
#include "command/mixture.hpp"
#include "command/options.hpp"
#include "command/physics_flags.hpp"
#include "command/points_file.hpp"
#include "command/provenance.hpp"
#include "command/sha256.hpp"
#include "command/table_run.hpp"
#include "command/usage_error.hpp"
#include "command/value_list.hpp"
#include "job_parts.hpp"
#include "support/bounded_read.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"
#include "torvelan/table.hpp"

namespace command {

namespace {

constexpr std::size_t MAX_POINTS_FILE_BYTES = 256 * 1024 * 1024;

// The points of a table, each made when it is asked for.
struct PointSet {
    std::size_t count = 0;
    torvelan::PointSource at;
    std::optional<std::string> file_sha256;  // of the points file, when they come from one
};

PointSet points_of_axes(const TableOptions& o) {
    if (o.en.empty()) throw UsageError("--en is required unless --points FILE gives the points");
    std::vector<torvelan::MoleFractions> mixtures;
    for (const std::string& text : o.mixtures.empty() ? std::vector<std::string>{"air"} : o.mixtures)
        mixtures.push_back(parse_option(
            [](const std::string& t) { return model_fractions(parse_mixture(t), t); }, "--mixture", text));
    auto en = parse_option(parse_value_list, "--en", o.en);
    auto tgas = parse_option(parse_value_list, "--tgas", o.tgas);
    auto pressure = parse_option(parse_value_list, "--pressure", o.pressure);
    const std::vector<std::size_t> sizes = {en.size(), tgas.size(), pressure.size(), mixtures.size()};
    const std::size_t count = require_table_size(sizes);
    return {count,
            [en = std::move(en), tgas = std::move(tgas), pressure = std::move(pressure),
             mixtures = std::move(mixtures), sizes](std::size_t k) {
                const std::vector<std::size_t> at = axis_positions(k, sizes);
                return torvelan::OperatingPoint{en[at[0]], tgas[at[1]], pressure[at[2]], mixtures[at[3]]};
            },
            std::nullopt};
}

PointSet points_of_file(const std::string& file) {
    const std::string name = support::text::quoted(file);
    support::BoundedRead read;
    try {
        read = support::read_at_most(file, MAX_POINTS_FILE_BYTES);
    } catch (const support::Failure& e) {
        throw UsageError(std::string("--points: ") + e.what());
    }
    if (read.exceeded) throw UsageError("--points " + name + ": the file is larger than 256 MiB");
    try {
        auto points = std::make_shared<const std::vector<torvelan::OperatingPoint>>(parse_points(read.bytes));
        return {points->size(), [points](std::size_t k) { return (*points)[k]; }, sha256_hex(read.bytes)};
    } catch (const UsageError& e) {
        throw UsageError("--points " + name + ": " + e.what());
    }
}

std::vector<double> point_values(const torvelan::OperatingPoint& p) {
    return {p.en_td, p.tgas_k, p.pressure_pa, p.x.N2, p.x.O2, p.x.NH3, p.x.H2, p.x.H2O};
}

}  // namespace

int run_table(const TableOptions& o) {
    const torvelan::ColumnSet columns = columns_of(o.out.columns);
    const PointSet points = o.points_file.empty() ? points_of_axes(o) : points_of_file(o.points_file);
    const torvelan::Calculator calculator =
        load_model_cross_sections(o.cs_file, physics_options(o.physics, torvelan::PhysicsOptions::model()));
    const std::size_t rate_count = calculator.rate_signatures().size();

    TableJob job;
    job.shape = shape_of(torvelan::table_columns(calculator, columns));
    job.count = points.count;
    job.metadata = table_metadata(o, calculator, points.file_sha256);
    job.inputs = {{"cross-section file", calculator.cross_section_file()}};
    if (!o.points_file.empty()) job.inputs.emplace_back("points file", o.points_file);
    job.checked = [&](std::size_t k) {
        torvelan::CheckedPoint checked = torvelan::checked_point(points.at(k));
        return CheckedRow{point_values(checked.point), std::move(checked.warnings), std::move(checked.failure)};
    };
    job.compute = [&](std::size_t first, const FinishedRowSink& sink) {
        torvelan::compute_table(
            calculator, points.count - first, [&](std::size_t k) { return points.at(first + k); }, o.out.threads,
            [&](std::size_t k, torvelan::TableRow row) {
                auto values = torvelan::row_values(row, columns, rate_count);
                sink(first + k, finished_row(std::move(values), std::move(row)));
            });
    };
    return write_table(job, output_options_of(o.out));
}

}  // namespace command
