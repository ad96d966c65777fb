// An earlier output from the fuzzer, held against a small table by the
// resume reader: the first byte chooses CSV or JSON (and, for CSV, whether
// the rest is a table or its record), the rest is the file. A
// command::UsageError is the expected answer to another table; anything
// else, or a plan that keeps more than the file holds or a row that is not
// the table's, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command/resume.hpp"
#include "command/usage_error.hpp"

namespace {

// Three points of a table of one species: two that are solved and one that
// fails its checks.
const command::TableShape SHAPE = {
    {"EN_Td", "Tgas_K", "x_A", "status", "iterations", "mean_energy_eV", "townsend_alpha_N"}, 3};
const std::vector<double> POINTS[3] = {{0, 300, 1}, {20, 300, 1}, {-1, 300, 1}};
const char* const FAILURE = "Invalid input: Reduced electric field is negative (-1.0)";

const command::Metadata& metadata() {
    static const command::Metadata m = {{"program", "torvelan"}, {"points", {{"en", "0,20,-1"}}}};
    return m;
}

command::ResumePlan plan(const command::TableFormat& format, std::string_view text) {
    const command::ResumeTable table{format, SHAPE, 3, metadata(), [&](std::size_t k) {
                                         return command::ExpectedRow{format.row_start(k, POINTS[k]),
                                                                     k == 2 ? FAILURE : ""};
                                     }};
    return command::plan_resume(text, table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const auto csv = command::csv_format();
    static const auto json = command::json_format();
    const command::TableFormat& format = data[0] % 3 == 0 ? *json : *csv;
    try {
        if (data[0] % 3 == 2) {
            command::require_same_metadata(text, metadata());
            return 0;
        }
        const command::ResumePlan kept = plan(format, text);
        if (kept.kept_rows > 3 || kept.kept_bytes > text.size() || kept.kept_failed > kept.kept_rows) std::abort();
        if (kept.kept_bytes == 0) {
            if (kept.kept_rows != 0) std::abort();
            return 0;
        }
        // What is kept reads as itself again, and begins with the header.
        const std::string_view start = text.substr(0, kept.kept_bytes);
        if (!start.starts_with(format.header(SHAPE, command::metadata_line(metadata())))) std::abort();
        const command::ResumePlan again = plan(format, start);
        if (again.kept_rows != kept.kept_rows || again.kept_bytes != kept.kept_bytes) std::abort();
    } catch (const command::UsageError&) {
        // another table, told clearly
    }
    return 0;
}
