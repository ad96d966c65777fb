#include "command/command_line.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>

#include "command/exit_status.hpp"
#include "command/options.hpp"
#include "command/physics_flags.hpp"
#include "command/sha256.hpp"
#include "command/usage_error.hpp"
#include "support/bounded_read.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"
#include "torvelan/calculator.hpp"
#include "torvelan/operating_point.hpp"

namespace command {

namespace {

constexpr const char* EN_HELP =
    "reduced field E/N, Td: a number (100), a list (10,30,100) or a range FROM:TO:COUNT, log-spaced (1:1000:50, "
    "or 1:1000:50log) or linear with 'lin' (0:500:11lin)";
constexpr const char* TGAS_HELP = "gas temperature, K: a number, list or range as for --en";
constexpr const char* MEAN_ENERGY_HELP =
    "mean electron energies, eV, as for --en, in place of --en: each row at the E/N that gives that mean energy";

// "EN_Td,Tgas_K,...": the columns of a points file.
std::string point_columns_list() {
    std::string list;
    for (const torvelan::PointColumn& c : torvelan::POINT_COLUMNS) list += (list.empty() ? "" : ",") + std::string(c.name);
    return list;
}

constexpr const char* SUBCOMMANDS[] = {"table", "swarm", "point", "critical"};
constexpr unsigned MAX_THREADS = 4096;

// An empty name would otherwise read as "not given": the shipped set for
// --cs, standard output for -o, no EEDF files for --eedf.
CLI::Validator named(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? "the " + what + " name is empty" : std::string(); }, "");
}
const CLI::Validator FILE_NAMED = named("file");
const CLI::Validator DIR_NAMED = named("directory");

const CLI::Validator THREAD_COUNT(
    [](std::string& text) {
        unsigned count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 1 ||
            count > MAX_THREADS)
            return support::text::quoted(text) + " is not a whole number of threads from 1 to " +
                   std::to_string(MAX_THREADS);
        return std::string();
    },
    "");

// The first word that is not an option names the subcommand; CLI11 alone
// would only say that one is required.
void require_known_subcommand(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string word = argv[k];
        if (word.starts_with("-")) continue;
        for (const char* name : SUBCOMMANDS)
            if (word == name) return;
        throw UsageError("unknown subcommand " + support::text::quoted(word) +
                         "; the subcommands are table, swarm, point and critical");
    }
}

void add_table_output(CLI::App& app, TableOutputOptions& o) {
    app.add_option("-o,--output", o.output, "write the table to FILE instead of standard output")
        ->type_name("FILE")
        ->check(FILE_NAMED);
    app.add_option("--format", o.format,
                   "csv, json or hdf5 (default: json for a FILE ending in .json, hdf5 for .h5 or .hdf5, else csv)")
        ->check(CLI::IsMember({"csv", "json", "hdf5"}));
    app.add_option("--columns", o.columns,
                   "default; rates for one rate coefficient column per process, losses for one energy-loss "
                   "coefficient column per process, all for both (a comma list)")
        ->type_name("LIST");
    app.add_option("--metadata", o.metadata_file,
                   "write what the table was computed from (program, cross sections, options, points) as JSON to "
                   "FILE, once the table is whole")
        ->type_name("FILE")
        ->check(FILE_NAMED);
    app.add_option("--eedf", o.eedf_dir, "write the EEDF of each point to DIR/point_<row>.csv")
        ->type_name("DIR")
        ->check(DIR_NAMED);
    app.add_option("-j,--jobs", o.threads, "worker threads (default: one per core)")->type_name("N")->check(THREAD_COUNT);
    app.add_flag("--resume", o.resume, "keep the finished rows of an interrupted -o FILE and compute the rest");
    app.add_flag("-q,--quiet", o.quiet, "no progress bar and no warnings (JSON keeps them)");
}

void add_warm_start(CLI::App& app, bool& warm_start) {
    app.add_flag("--warm-start", warm_start,
                 "start each E/N from the EEDF of the E/N before it on the same sweep instead of a Maxwellian: "
                 "fewer iterations, the same numbers to the iteration's accuracy (not bit for bit); the model's "
                 "physics only");
}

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
    app.add_option("--three-body", f.three_body,
                   "an attachment to report as three-body, normalised to a gas density in cm^-3, beside those whose "
                   "comment says so (repeat for several)")
        ->type_name("SIGNATURE")
        ->allow_extra_args(false);
}

void add_table(CLI::App& app, TableOptions& o) {
    auto* table = app.add_subcommand("table", "energy-branching coefficients and swarm parameters over many points");
    auto* en = table->add_option("--en", o.en, EN_HELP)->type_name("VALUES");
    auto* mean_energy =
        table->add_option("--mean-energy", o.mean_energy, MEAN_ENERGY_HELP)->type_name("VALUES")->excludes(en);
    auto* tgas = table->add_option("--tgas", o.tgas, TGAS_HELP)->type_name("VALUES")->capture_default_str();
    auto* pressure = table->add_option("--pressure", o.pressure, "pressure, Pa: as for --en")
                         ->type_name("VALUES")
                         ->capture_default_str();
    auto* mixture = table->add_option("--mixture", o.mixtures,
                                      "N2=0.79,O2=0.21 (of N2, O2, NH3, H2, H2O; missing ones are 0) or air; "
                                      "repeat for several mixtures (default: air)")
                        ->type_name("MIX")
                        ->allow_extra_args(false);
    table->add_option("--points", o.points_file,
                      "CSV file of points with the columns " + point_columns_list())
        ->type_name("FILE")
        ->check(FILE_NAMED)
        ->excludes(en, mean_energy, tgas, pressure, mixture);
    table->add_option("--cs", o.cs_file, "cross-section file (default: the shipped CS.dat)")
        ->type_name("FILE")
        ->check(FILE_NAMED);
    add_physics_flags(*table, o.physics, "model");
    add_warm_start(*table, o.warm_start);
    add_table_output(*table, o.out);
}

void add_swarm(CLI::App& app, SwarmOptions& o) {
    auto* swarm = app.add_subcommand("swarm", "swarm parameters and rate coefficients of any gases of a "
                                              "cross-section file, without the energy-branching model");
    auto* en = swarm->add_option("--en", o.en, EN_HELP)->type_name("VALUES");
    swarm->add_option("--mean-energy", o.mean_energy, MEAN_ENERGY_HELP)->type_name("VALUES")->excludes(en);
    swarm->add_option("--tgas", o.tgas, TGAS_HELP)->type_name("VALUES")->capture_default_str();
    swarm->add_option("--pressure", o.pressure,
                      "gas pressure, Pa, one value: only the three-body attachment column depends on it")
        ->capture_default_str();
    swarm->add_option("--mixture", o.mixtures,
                      "SPECIES=FRACTION,... of the file's species (Ar=1), or air; repeat for several mixtures "
                      "(default: air)")
        ->type_name("MIX")
        ->allow_extra_args(false);
    swarm->add_option("--cs", o.cs_file, "cross-section file (default: the shipped CS.dat)")
        ->type_name("FILE")
        ->check(FILE_NAMED);
    add_physics_flags(*swarm, o.physics, "swarm");
    add_warm_start(*swarm, o.warm_start);
    add_table_output(*swarm, o.out);
}

void add_point(CLI::App& app, PointOptions& o) {
    auto* point = app.add_subcommand("point", "one operating point, summed up for reading");
    point->add_option("--en", o.en, "reduced field E/N, Td");
    point->add_option("--tgas", o.tgas, "gas temperature, K")->capture_default_str();
    point->add_option("--pressure", o.pressure, "pressure, Pa")->capture_default_str();
    point->add_option("--mixture", o.mixture, "N2=0.79,O2=0.21 (of N2, O2, NH3, H2, H2O) or air")
        ->capture_default_str();
    point->add_option("--cs", o.cs_file, "cross-section file (default: the shipped CS.dat)")
        ->type_name("FILE")
        ->check(FILE_NAMED);
    add_physics_flags(*point, o.physics, "model");
    point->add_option("--columns", o.columns, "rates (or all) to list the rate coefficients too");
    point->add_option("--eedf", o.eedf_dir, "write the EEDF to DIR/point_1.csv")->type_name("DIR")->check(DIR_NAMED);
}

void add_critical(CLI::App& app, CriticalOptions& o) {
    auto* critical = app.add_subcommand("critical", "the critical field, where ionisation starts to outweigh "
                                                    "attachment, of a gas mixture of a cross-section file");
    critical->add_option("--mixture", o.mixture, "SPECIES=FRACTION,... of the file's species, or air")
        ->capture_default_str();
    critical->add_option("--tgas", o.tgas, "gas temperature, K")->capture_default_str();
    critical->add_option("--pressure", o.pressure, "gas pressure, Pa: scales the three-body attachment")
        ->capture_default_str();
    critical->add_option("--cs", o.cs_file, "cross-section file (default: the shipped CS.dat)")
        ->type_name("FILE")
        ->check(FILE_NAMED);
    add_physics_flags(*critical, o.physics, "swarm");
}

// The version, and the cross sections a run without --cs would use: the
// program's numbers are those of this pair.
std::string shipped_set_version() {
    std::string text = std::string("torvelan ") + TORVELAN_VERSION;
    const std::optional<std::filesystem::path> shipped = torvelan::shipped_cross_sections();
    if (!shipped) return text + "\nshipped cross sections: none found beside the program";
    text += "\nshipped cross sections: " + shipped->string();
    try {
        const support::BoundedRead read =
            support::read_at_most(shipped->string(), torvelan::MAX_CROSS_SECTION_FILE_BYTES);
        return text + "\n  sha256 " + sha256_hex(read.bytes);
    } catch (const support::Failure& e) {
        return text + "\n  " + e.what();
    }
}

}  // namespace

int run_command_line(int argc, char** argv) {
    CLI::App app("Energy-branching coefficients, swarm parameters and rate coefficients of electrons in gas "
                 "discharges.",
                 "torvelan");
    app.require_subcommand(1);
    app.set_version_flag("--version", shipped_set_version);
    TableOptions table;
    SwarmOptions swarm;
    PointOptions point;
    CriticalOptions critical;
    add_table(app, table);
    add_swarm(app, swarm);
    add_point(app, point);
    add_critical(app, critical);
    try {
        require_known_subcommand(argc, argv);
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        throw UsageError(std::string(e.what()) + " (torvelan --help lists the options)");
    }
    if (app.got_subcommand("table")) return run_table(table);
    if (app.got_subcommand("swarm")) return run_swarm(swarm);
    if (app.got_subcommand("critical")) return run_critical(critical);
    return run_point(point);
}

}  // namespace command
