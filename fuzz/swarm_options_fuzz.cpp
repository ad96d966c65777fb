// The swarm calculation over a small cross-section file made from the
// fuzzer's bytes: one gas with an elastic process, an excitation that may be
// reversible, and perhaps an ionisation and an attachment, each with
// thresholds, weight ratios and cross sections that may be odd (negative,
// zero, tiny, huge, not finite); then one point at a field and a
// temperature of the fuzzer's, with or without the superelastic inverses.
// A support::Failure when the file or point is refused is the expected
// answer; a crash, a sanitizer report, another exception, or an ok row with
// a negative or not-a-number rate or Townsend coefficient is a finding.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "support/errors.hpp"
#include "torvelan/table.hpp"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double ODD[] = {0.0,   -0.0,   1.0,     -1.0, 0.5, 3.0, -11.5, -0.29, 1e-300, -1e-300, 1e300,
                          5e-324, 1e-6, 100.0, 1e6, INF, -INF, std::numeric_limits<double>::quiet_NaN()};

// Cross sections odd in size but within what gases have: absurd sizes (a
// million m²) upset the EEDF iteration in ways of their own.
constexpr double SMALL[] = {0.0, 5e-324, 1e-300, 1e-25, 1e-20, 1e-18, 1e-16};

double number(FuzzedDataProvider& in, double low, double high) {
    if (in.ConsumeBool()) return in.PickValueInArray(ODD);
    return in.ConsumeFloatingPointInRange(low, high);
}

double cross_section(FuzzedDataProvider& in, double high) {
    if (in.ConsumeBool()) return in.PickValueInArray(SMALL);
    return in.ConsumeFloatingPointInRange(0.0, high);
}

std::string text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string block(const std::string& kind, const std::string& line, const std::string& arguments, double from,
                  double sigma) {
    std::string b = kind + "\n" + line + "\n" + arguments + "\n-----\n";
    b += text(from) + " 0\n" + text(from + 1) + " " + text(sigma) + "\n" + text(std::max(from + 2, 200.0)) + " " +
         text(sigma) + "\n-----\n";
    return b;
}

std::string cross_sections(FuzzedDataProvider& in) {
    std::string file = "ELASTIC\nG\n1e-5\n-----\n0 " + text(cross_section(in, 1e-18)) + "\n100 " +
                       text(cross_section(in, 1e-18)) + "\n-----\n";
    const double threshold = number(in, -20, 20);
    if (in.ConsumeBool()) {
        file += block("EXCITATION", "G <-> G*", text(threshold) + " " + text(number(in, -5, 10)), threshold,
                      cross_section(in, 1e-19));
    } else {
        file += block("EXCITATION", "G -> G*", text(threshold), threshold, cross_section(in, 1e-19));
    }
    if (in.ConsumeBool()) {
        const double ionisation = number(in, -20, 30);
        file += block("IONIZATION", "G -> G^+", text(ionisation), ionisation, cross_section(in, 1e-19));
    }
    if (in.ConsumeBool()) file += block("ATTACHMENT", "G", "", number(in, -5, 10), cross_section(in, 1e-21));
    return file;
}

// A rate coefficient or Townsend coefficient is a non-negative number; a
// finding tells the file and the point, to be made a regression case.
void require_not_negative(const char* what, double value, const std::string& file, const torvelan::SwarmPoint& p,
                          const torvelan::PhysicsOptions& physics) {
    if (value >= 0) return;
    std::string options;
    for (const auto& [name, value_text] : torvelan::describe(physics)) options += " " + name + "=" + value_text;
    std::fprintf(stderr, "%s is %.17g at E/N %.17g Td, Tgas %.17g K, with%s and\n%s", what, value, p.en_td, p.tgas_k,
                 options.c_str(), file.c_str());
    std::abort();
}

// The physics options: superelastic collisions or none first (as the
// earliest inputs had them), the other choices from the bytes left.
torvelan::PhysicsOptions physics_of(bool superelastic, FuzzedDataProvider& in) {
    torvelan::PhysicsOptions o = torvelan::PhysicsOptions::model();
    o.superelastic = !superelastic ? torvelan::Superelastic::none
                     : in.ConsumeBool() ? torvelan::Superelastic::thermal
                                        : torvelan::Superelastic::reversible;
    if (in.ConsumeBool()) o.grid.kind = torvelan::GridChoice::Kind::automatic;
    if (in.ConsumeBool()) o.extrapolation = torvelan::TailExtrapolation::log;
    if (in.ConsumeBool()) o.elastic = torvelan::ElasticFromTotal::exact;
    if (in.ConsumeBool()) o.excitation_temperature_k = number(in, 0, 5000);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = [] {
        std::string name = (std::filesystem::temp_directory_path() / "swarm_options_fuzz-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) ::close(fd);
        return std::filesystem::path(name);
    }();
    FuzzedDataProvider in(data, size);
    const std::string text = cross_sections(in);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const bool superelastic = in.ConsumeBool();
    const torvelan::SwarmPoint point{number(in, 0, 1000), number(in, 0, 3000), {1.0}};
    const torvelan::PhysicsOptions physics = physics_of(superelastic, in);
    try {
        const torvelan::Calculator cross_sections(file);
        const torvelan::SwarmCalculator swarm(cross_sections, {"G"}, physics);
        const torvelan::TableRow<torvelan::SwarmCalculator> row = torvelan::table_row(swarm, point);
        if (!row.result) return 0;
        for (const torvelan::Rate& rate : row.result->rates)
            require_not_negative(("k(" + rate.signature + ")").c_str(), rate.value, text, point, physics);
        require_not_negative("alpha/N", row.result->townsend_alpha_N, text, point, physics);
        require_not_negative("eta/N", row.result->attachment_eta_N, text, point, physics);
    } catch (const support::Failure&) {
        // a file or point refused, told clearly
    }
    return 0;
}
