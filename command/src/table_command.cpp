// torvelan table: energy-branching coefficients and swarm parameters of a
// product of axes or of the points of a file.
#include <functional>
#include <limits>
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

using Row = torvelan::TableRow<torvelan::Calculator>;

// 268435456 bytes. The message in points_of_file spells the limit as 256 MiB, so the two have to
// change together.
constexpr std::size_t MAX_POINTS_FILE_BYTES = 256 * 1024 * 1024;

// The points of a table, each made when it is asked for.
struct PointSet {
    // Valid indices for `at` and `mean_energy` run from 0 to count - 1.
    std::size_t count = 0;
    // The function owns the data it reads, by value or through a shared pointer, so a PointSet can
    // be returned and copied freely.
    torvelan::PointSource<torvelan::Calculator> at;
    std::optional<std::string> file_sha256;  // of the points file, when they come from one
    // With --mean-energy, the mean energy (eV) point k is at; its E/N is
    // then searched for and `at` leaves it 0.
    std::function<double(std::size_t)> mean_energy;
    std::vector<TableAxis> axes;  // slowest first; none for a points file
};

// The mole fractions of each mixture as the points use them, after repairs.
std::vector<std::vector<double>> fractions_as_used(const std::vector<torvelan::MoleFractions>& mixtures) {
    // One inner vector per mixture, in the order given, which has to match the texts passed to
    // mixture_axis.
    std::vector<std::vector<double>> used;
    for (const torvelan::MoleFractions& x : mixtures) {
        // checked_point needs a whole operating point, so E/N 1 and the default temperature and
        // pressure fill the places that are not read back.
        const torvelan::MoleFractions repaired = torvelan::checked_point({1.0, torvelan::DEFAULT_TGAS_K,
                                                                          torvelan::DEFAULT_PRESSURE_PA, x})
                                                     .point.x;
        std::vector<double> fractions;
        // The fractions follow the order of SPECIES, the same order in which points_of_axes lists
        // the species names for the axis.
        for (const torvelan::Species& s : torvelan::SPECIES) fractions.push_back(repaired.*s.fraction);
        used.push_back(std::move(fractions));
    }
    return used;
}

// Parses each axis once and keeps the lists inside the closures, so that a large product of axes
// costs memory for its values and not for its points. Mean energies take the place of E/N when
// both are given.
PointSet points_of_axes(const TableOptions& o) {
    const bool by_mean_energy = !o.mean_energy.empty();
    if (o.en.empty() && !by_mean_energy)
        throw UsageError("--en or --mean-energy is required unless --points FILE gives the points");
    std::vector<torvelan::MoleFractions> mixtures;
    const std::vector<std::string> texts = o.mixtures.empty() ? std::vector<std::string>{"air"} : o.mixtures;
    // The text goes in twice: once to be parsed, once as it was written, for model_fractions.
    for (const std::string& text : texts)
        mixtures.push_back(parse_option(
            [](const std::string& t) { return model_fractions(parse_mixture(t), t); }, "--mixture", text));
    auto first = by_mean_energy ? parse_mean_energies(o.mean_energy) : parse_option(parse_value_list, "--en", o.en);
    auto tgas = parse_option(parse_value_list, "--tgas", o.tgas);
    auto pressure = parse_option(parse_value_list, "--pressure", o.pressure);
    // Fastest axis first, while the axes below are slowest first; the indices at[0] to at[3]
    // depend on this order.
    const std::vector<std::size_t> sizes = {first.size(), tgas.size(), pressure.size(), mixtures.size()};
    const std::size_t count = require_table_size(sizes);
    std::vector<std::string> species;
    for (const torvelan::Species& s : torvelan::SPECIES) species.emplace_back(s.name);
    // Built before the set, because the lambda there moves tgas, pressure and mixtures away.
    std::vector<TableAxis> axes = {mixture_axis(texts, species, fractions_as_used(mixtures)),
                                   value_axis(torvelan::point_column("P_Pa"), pressure),
                                   value_axis(torvelan::point_column("Tgas_K"), tgas),
                                   first_axis(by_mean_energy, first)};
    // first is copied and not moved, since the mean_energy function below needs it again.
    PointSet set{count,
                 [first, by_mean_energy, tgas = std::move(tgas), pressure = std::move(pressure),
                  mixtures = std::move(mixtures), sizes](std::size_t k) {
                     // With sizes 3, 2, 2 and 1, k = 7 gives positions 1, 0, 1 and 0: the second
                     // E/N, first temperature, second pressure and only mixture.
                     const std::vector<std::size_t> at = axis_positions(k, sizes);
                     return torvelan::OperatingPoint{by_mean_energy ? 0.0 : first[at[0]], tgas[at[1]],
                                                     pressure[at[2]], mixtures[at[3]]};
                 },
                 std::nullopt,
                 {},
                 std::move(axes)};
    // Left empty for a table by E/N; run_table tests the function itself to tell the two kinds
    // apart.
    if (by_mean_energy)
        set.mean_energy = [first, sizes](std::size_t k) { return first[axis_positions(k, sizes)[0]]; };
    return set;
}

// Reads the file once and takes both the points and the digest from those bytes, so the digest
// describes exactly what was computed even if the file changes meanwhile.
PointSet points_of_file(const std::string& file) {
    const std::string name = support::text::quoted(file);
    support::BoundedRead read;
    try {
        read = support::read_at_most(file, MAX_POINTS_FILE_BYTES);
    } catch (const support::Failure& e) {
        throw UsageError(std::string("--points: ") + e.what());
    }
    // A file over the limit is refused outright; parsing the part that was read would give a
    // shorter table without a word.
    if (read.exceeded) throw UsageError("--points " + name + ": the file is larger than 256 MiB");
    try {
        // The copies of the closure share one constant vector, so passing the source around does
        // not copy the points.
        auto points = std::make_shared<const std::vector<torvelan::OperatingPoint>>(parse_points(read.bytes));
        return {points->size(), [points](std::size_t k) { return (*points)[k]; }, sha256_hex(read.bytes), {}, {}};
    } catch (const UsageError& e) {
        // parse_points is given bytes and no name, so the name is put in front of its message
        // here.
        throw UsageError("--points " + name + ": " + e.what());
    }
}

// The first value is E/N, which run_table replaces by index for a table by mean energy.
std::vector<double> shown_values(const torvelan::OperatingPoint& p) {
    const torvelan::PointValues values = torvelan::point_values(p);
    return {values.begin(), values.end()};
}

}  // namespace

// Settles the points before it loads the cross sections, so a mistake in an axis or a points file
// shows up first. The closures refer to points, calculator and the other locals, all of which
// outlive the call to write_table.
int run_table(const TableOptions& o) {
    const torvelan::ColumnSet columns = columns_of(o.out.columns);
    const PointSet points = o.points_file.empty() ? points_of_axes(o) : points_of_file(o.points_file);
    const torvelan::Calculator calculator =
        load_model_cross_sections(o.cs_file, physics_options(o.physics, torvelan::PhysicsOptions::model()));
    const std::size_t rate_count = calculator.rate_signatures().size();

    TableJob job;
    job.shape = shape_of(torvelan::table_columns(calculator, columns));
    job.count = points.count;
    job.axes = points.axes;
    // A resumed table has to match this metadata, which is given the points file's digest along
    // with the options.
    job.metadata = table_metadata(o, calculator, points.file_sha256);
    job.inputs = {{"cross-section file", calculator.cross_section_file()}};
    // Listed so that write_table can refuse an output that is the points file itself.
    if (!o.points_file.empty()) job.inputs.emplace_back("points file", o.points_file);
    // Checks and repairs a point without solving it. write_table uses this for the rows it keeps
    // from an earlier output.
    job.checked = [&](std::size_t k) {
        torvelan::CheckedPoint<torvelan::Calculator> checked = torvelan::checked_point(points.at(k));
        CheckedRow row{shown_values(checked.point), std::move(checked.warnings), std::move(checked.failure)};
        // The point holds 0 as a placeholder, which must not pass for a real E/N.
        if (points.mean_energy) row.point_values[0] = std::numeric_limits<double>::quiet_NaN();  // not yet known
        return row;
    };
    // Placed after loading because it asks for the physics the calculator holds.
    require_warm_start_usable(o.warm_start, static_cast<bool>(points.mean_energy), calculator.physics());
    const torvelan::RowSource<torvelan::Calculator> row = [&](std::size_t k) {
        if (!points.mean_energy) return torvelan::table_row(calculator, points.at(k));
        return torvelan::table_row_at_mean_energy(calculator, points.at(k), points.mean_energy(k));
    };
    job.compute = [&](std::size_t first, const FinishedRowSink& sink) {
        const torvelan::RowSink<torvelan::Calculator> finished = [&](std::size_t k, Row done) {
            // A statement of its own, so that done is read before the next line moves from it.
            auto values = torvelan::row_values(done, columns, rate_count);
            sink(k, finished_row(std::move(values), std::move(done)));
        };
        if (o.warm_start) {
            // Takes first and the full count, and hands finished an index that needs no shift.
            torvelan::compute_warm_table(calculator, first, points.count, points.at, o.out.threads, finished);
            return;
        }
        // Indices here start at 0 for the first missing row. With 500 points and 200 kept, 300
        // rows are asked for and row 0 is point 200.
        torvelan::compute_rows<torvelan::Calculator>(
            points.count - first, [&](std::size_t k) { return row(first + k); }, o.out.threads,
            [&](std::size_t k, Row done) { finished(first + k, std::move(done)); });
    };
    // Comes before write_table, so the earlier output is neither opened nor changed. Its rows
    // could not be matched anyway, as their E/N is unknown until the search has run.
    if (points.mean_energy && o.out.resume)
        throw UsageError("--resume cannot continue a table by --mean-energy; compute it again");
    return write_table(job, output_options_of(o.out));
}

}  // namespace command
