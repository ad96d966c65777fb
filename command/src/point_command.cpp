// torvelan point: one operating point, summed up for a reader at a terminal.
#include <cstdio>
#include <string>

#include "command/cross_sections.hpp"
#include "command/eedf_file.hpp"
#include "command/exit_status.hpp"
#include "command/mixture.hpp"
#include "command/options.hpp"
#include "command/physics_flags.hpp"
#include "command/output.hpp"
#include "command/value_list.hpp"
#include "command/usage_error.hpp"
#include "job_parts.hpp"
#include "support/number_text.hpp"
#include "torvelan/table.hpp"

namespace command {

namespace {

// Passed to single_value with each of --en, --tgas and --pressure, the flags that must hold one
// value here.
constexpr const char* POINT_TAKES_ONE = "point takes one (a table: torvelan table)";

// Echoes the operating point through number_text, unlike the results below, which are rounded to
// seven significant digits.
void print_point(const torvelan::OperatingPoint& p) {
    std::printf("E/N %s Td, gas temperature %s K, pressure %s Pa\n", support::number_text(p.en_td).c_str(),
                support::number_text(p.tgas_k).c_str(), support::number_text(p.pressure_pa).c_str());
    std::printf("mole fractions:");
    // Species with a fraction of 0 are listed too. The comma goes before each entry but the first,
    // which gives "mole fractions: N2 0.8, O2 0.2" and so on.
    for (std::size_t k = 0; k < torvelan::SPECIES.size(); ++k)
        std::printf("%s %s %s", k ? "," : "", std::string(torvelan::SPECIES[k].name).c_str(),
                    support::number_text(p.x.*torvelan::SPECIES[k].fraction).c_str());
    std::printf("\n");
}

void print_result(const torvelan::PointResult& r, torvelan::ColumnSet columns) {
    std::printf("\nenergy-branching coefficients (shares of the energy the electrons deposit in inelastic collisions)\n");
    // Coefficient k belongs to channel k, so the two arrays must keep the same order and CHANNELS
    // must be at least as long.
    for (std::size_t k = 0; k < r.coefficients.size(); ++k) {
        const torvelan::Channel& c = torvelan::CHANNELS[k];
        std::string meaning(c.meaning);
        if (!c.reaction.empty()) meaning += ": " + std::string(c.reaction);
        // The name is copied into a std::string to get the terminating zero %s needs; the
        // temporary lives until printf returns.
        std::printf("  %-11s %13.6e  %s\n", std::string(c.name).c_str(), r.coefficients[k], meaning.c_str());
    }
    std::printf("\nswarm parameters\n");
    std::printf("  %-40s %13.6e eV\n", "mean energy", r.mean_energy_eV);
    std::printf("  %-40s %13.6e 1/(V m s)\n", "reduced mobility mu N", r.mobility_N);
    std::printf("  %-40s %13.6e 1/(m s)\n", "reduced diffusion coefficient D N", r.diffusion_N);
    std::printf("  %-40s %13.6e m2\n", "reduced Townsend coefficient alpha/N", r.townsend_alpha_N);
    std::printf("  %-40s %13.6e m2\n", "reduced attachment coefficient eta/N", r.attachment_eta_N);
    std::printf("  %-40s %13.6e m2\n", "effective ionisation (alpha - eta)/N", r.effective_ionisation_N);
    std::printf("  %-40s %13.6e m2\n", "three-body attachment, at this density", r.three_body_attachment_N);
    std::printf("  %-40s %13.6e m/s\n", "drift velocity", r.drift_velocity_m_s);
    std::printf("  %-40s %13.6e eV\n", "characteristic energy D/mu", r.characteristic_energy_eV);
    std::printf("\npower balance per electron and gas density (eV m3/s)\n");
    std::printf("  %-40s %13.6e\n", "gained from the field", r.power.field);
    std::printf("  %-40s %13.6e\n", "lost in elastic collisions", r.power.elastic);
    std::printf("  %-40s %13.6e\n", "lost in excitation and ionisation", r.power.inelastic);
    std::printf("  %-40s %13.6e\n", "taken away by attachment", r.power.attachment);
    std::printf("  %-40s %13.6e\n", "taken by the growth of the swarm", r.power.growth);
    std::printf("  %-40s %13.6e\n", "residual (share of the field's power)", r.power.balance_residual);
    // This block and the next walk the same r.rates: here each signature comes with its rate,
    // there with its energy loss. Either is printed only when the chosen columns ask for it.
    if (columns.rates) {
        std::printf("\nrate coefficients (m3/s)\n");
        for (const torvelan::Rate& rate : r.rates) std::printf("  %-40s %13.6e\n", rate.signature.c_str(), rate.value);
    }
    if (columns.losses) {
        std::printf("\nenergy-loss coefficients (eV m3/s)\n");
        for (const torvelan::Rate& rate : r.rates)
            std::printf("  %-40s %13.6e\n", rate.signature.c_str(), rate.energy_loss);
    }
    std::printf("\nEEDF converged in %d iterations (final error %s)\n", r.iterations,
                support::number_text(r.error).c_str());
}

}  // namespace

// Reads and checks the options before the costly work, then computes one table row and prints it.
// Standard output is closed before the EEDF is written, so a failed print throws before that file
// is touched. A point that cannot be computed gives an exit status, while bad options leave as
// exceptions.
int run_point(const PointOptions& o) {
    const torvelan::ColumnSet columns = columns_of(o.columns);
    if (o.en.empty()) throw UsageError("--en is required");
    // Braced initialisers run from left to right, so with several bad flags the first in this
    // order is the one reported.
    const torvelan::OperatingPoint point{
        single_value("--en", o.en, POINT_TAKES_ONE),
        single_value("--tgas", o.tgas, POINT_TAKES_ONE),
        single_value("--pressure", o.pressure, POINT_TAKES_ONE),
        parse_option([](const std::string& t) { return model_fractions(parse_mixture(t), t); }, "--mixture",
                     o.mixture)};
    // The model set is the base, so it holds wherever no physics flag says otherwise.
    const torvelan::Calculator calculator =
        load_model_cross_sections(o.cs_file, physics_options(o.physics, torvelan::PhysicsOptions::model()));
    // Called before the computation, so a refused directory costs no computing time; creating it
    // waits until there is a result to store.
    if (!o.eedf_dir.empty()) require_eedf_directory(o.eedf_dir);

    const torvelan::TableRow<torvelan::Calculator> row = torvelan::table_row(calculator, point);
    // Warnings go to standard error, which keeps a redirected result clean, and are shown even if
    // the point then fails.
    for (const std::string& warning : row.warnings) std::fprintf(stderr, "torvelan: warning: %s\n", warning.c_str());
    print_point(row.point);
    // A row without a result is a failed point, and its status holds the reason.
    if (!row.result) {
        // Standard output may be buffered; flushing it puts the point's description ahead of the
        // error message when both reach one terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "torvelan: the point failed: %s\n", row.status.c_str());
        return exit_status::point_failed;
    }
    print_result(*row.result, columns);
    // A full disk or a closed pipe shows only here.
    Output::standard_output().close();
    if (!o.eedf_dir.empty()) {
        make_eedf_directory(o.eedf_dir);
        // The 1 is the point's number, as there is only one.
        write_eedf_file(o.eedf_dir, 1, row.result->energy, row.result->eedf);
    }
    return exit_status::success;
}

}  // namespace command
