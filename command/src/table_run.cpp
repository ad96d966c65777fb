#include "command/table_run.hpp"

#include <cstdio>
#include <memory>

#include "command/eedf_file.hpp"
#include "command/exit_status.hpp"
#include "command/output.hpp"
#include "command/progress.hpp"
#include "command/resume.hpp"
#include "command/usage_error.hpp"
#include "number_form.hpp"
#include "support/bounded_read.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"

namespace command {

namespace {

// The largest earlier output that --resume reads.
constexpr std::size_t MAX_RESUMED_BYTES = std::size_t{16} << 30;

std::string quoted_path(const std::filesystem::path& path) { return support::text::quoted(path.string()); }

// "point 3 (EN_Td=100, Tgas_K=300, P_Pa=101325)": the row's number, counted
// from 1, and its values that are not mole fractions.
std::string point_name(const TableShape& shape, std::size_t index, const std::vector<double>& values) {
    std::string name = "point " + std::to_string(index + 1) + " (";
    bool first = true;
    for (std::size_t c = 0; c < values.size() && c < shape.status_column; ++c) {
        if (shape.columns[c].starts_with("x_")) continue;
        name += (first ? "" : ", ") + shape.columns[c] + "=" + number_form(values[c]);
        first = false;
    }
    return name + ")";
}

ResumePlan resume_plan(const TableJob& job, const TableFormat& format, const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    try {
        const support::BoundedRead earlier = support::read_at_most(file.string(), MAX_RESUMED_BYTES);
        if (earlier.exceeded) throw UsageError("it is larger than 16 GiB");
        return plan_resume(earlier.bytes, format, job.shape, job.count,
                           [&](std::size_t k) { return format.row_start(k, job.checked(k).point_values); });
    } catch (const support::Failure& e) {
        throw UsageError("cannot resume " + quoted_path(file) + ": " + e.what());
    }
}

Output open_output(const OutputOptions& options, std::uintmax_t keep) {
    if (!options.file) return Output::standard_output();
    try {
        return Output::file(*options.file, keep);
    } catch (const support::Failure& e) {
        throw UsageError(e.what());
    }
}

// The warnings of the table: on standard error as they come, and collected
// for formats that hold them.
class Warnings {
public:
    Warnings(const TableShape& shape, Progress& progress) : shape_(shape), progress_(progress) {}

    void add(std::size_t index, const std::vector<double>& values, const std::vector<std::string>& texts) {
        if (texts.empty()) return;
        progress_.clear();
        for (const std::string& text : texts) {
            all_.push_back(point_name(shape_, index, values) + ": " + text);
            std::fprintf(stderr, "torvelan: warning: %s\n", all_.back().c_str());
        }
        std::fflush(stderr);
    }
    const std::vector<std::string>& all() const { return all_; }

private:
    const TableShape& shape_;
    Progress& progress_;
    std::vector<std::string> all_;
};

}  // namespace

bool wants_json(const std::optional<std::filesystem::path>& file, const std::string& format) {
    if (!format.empty()) return format == "json";
    return file && file->extension() == ".json";
}

int write_table(const TableJob& job, const OutputOptions& options) {
    const std::unique_ptr<TableFormat> format = options.json ? json_format() : csv_format();
    if (options.resume && !options.file) throw UsageError("--resume needs the table's file, -o FILE");
    const ResumePlan plan = options.resume ? resume_plan(job, *format, *options.file) : ResumePlan{};
    if (options.eedf_dir) {
        std::error_code error;
        std::filesystem::create_directories(*options.eedf_dir, error);
        if (error) throw UsageError("cannot make the EEDF directory " + quoted_path(*options.eedf_dir) + ": " +
                                    error.message());
    }
    Output output = open_output(options, plan.kept_bytes);
    if (plan.kept_bytes == 0) output.write(format->header(job.shape));

    Progress progress(job.count, plan.kept_rows, !options.quiet && standard_error_is_terminal());
    Warnings warnings(job.shape, progress);
    std::size_t failed = 0;
    for (std::size_t k = 0; k < plan.kept_rows; ++k) {
        const CheckedRow kept = job.checked(k);
        warnings.add(k, kept.point_values, kept.warnings);
        if (plan.kept_statuses[k] != "ok") ++failed;
    }
    job.compute(plan.kept_rows, [&](std::size_t k, FinishedRow done) {
        if (options.eedf_dir && !done.eedf.empty()) write_eedf_file(*options.eedf_dir, k + 1, done.energy, done.eedf);
        if (!options.file) progress.clear();  // the rows may share the terminal with the bar
        output.write(format->row(job.shape, k, job.count, done.row));
        if (done.row.status != "ok") ++failed;
        std::vector<double> point_values;
        for (std::size_t c = 0; c < job.shape.status_column; ++c) point_values.push_back(done.row.values[c].value_or(0.0));
        warnings.add(k, point_values, done.warnings);
        progress.point_done();
    });
    if (!options.file) progress.clear();
    output.write(format->footer(warnings.all()));
    progress.finish();

    if (failed == 0) return exit_status::success;
    std::fprintf(stderr, "torvelan: %zu of %zu points failed; the status column of each says why\n", failed, job.count);
    return exit_status::point_failed;
}

}  // namespace command
