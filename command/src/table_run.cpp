/*
 * Runs a TableJob and writes its rows, warnings and footer to a file or standard output as CSV or
 * JSON; HDF5 is handed to a writer of its own. write_table makes its checks first, then lets an
 * earlier output decide how many rows to keep, and job.compute delivers the remaining ones to a
 * sink that writes each as it comes. Warnings and Progress both use standard error, so the bar is
 * cleared before a message is printed. The result is an exit status: failed points do not stop the
 * table, but they change the status.
 */
#include "command/table_run.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "command/eedf_file.hpp"
#include "hdf5_table.hpp"
#include "metadata_file.hpp"
#include "point_name.hpp"
#include "command/exit_status.hpp"
#include "command/output.hpp"
#include "command/progress.hpp"
#include "command/resume.hpp"
#include "command/usage_error.hpp"
#include "command/warning_runs.hpp"
#include "number_form.hpp"
#include "support/bounded_read.hpp"
#include "support/errors.hpp"
#include "support/system_failure.hpp"
#include "support/text.hpp"

namespace command {

namespace {

// The largest record of what a CSV table was computed from that is read.
constexpr std::size_t MAX_RECORD_BYTES = std::size_t{1} << 20;

std::string quoted_path(const std::filesystem::path& path) { return support::text::quoted(path.string()); }

// An earlier output read in order, a regular file only: a device such as
// /dev/zero would never end.
class EarlierFile {
public:
    // The checks are made on the open descriptor, so the file examined is the file read.
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, which is
    // then refused. A constructor that throws runs no destructor, hence the close by hand.
    explicit EarlierFile(const std::filesystem::path& path) : path_(path.string()) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) throw support::Failure(support::system_failure("cannot open", path_, errno));
        struct stat status {};
        if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd_);
            throw UsageError(quoted_path(path) + " is not a regular file");
        }
    }
    EarlierFile(const EarlierFile&) = delete;
    EarlierFile& operator=(const EarlierFile&) = delete;
    ~EarlierFile() { ::close(fd_); }

    // May return fewer bytes than asked for; 0 means the end of the file. A read interrupted by a
    // signal is tried again.
    std::size_t read(char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw support::Failure(support::system_failure("cannot read", path_, errno));
        }
    }

private:
    std::string path_;
    int fd_ = -1;
};

// Reads at most 1 MiB, so a wrong file under the record's name cannot fill memory, then compares
// its text with the metadata of this run.
void require_record(const std::filesystem::path& record, const Metadata& metadata) {
    std::error_code error;
    if (!std::filesystem::exists(record, error))
        throw UsageError(quoted_path(record) + ", its record of what it was computed from, is missing");
    const support::BoundedRead text = support::read_at_most(record.string(), MAX_RECORD_BYTES);
    if (text.exceeded) throw UsageError(quoted_path(record) + ", its record of what it was computed from, is too large");
    require_same_metadata(text.bytes, metadata);
}

// Without an earlier output the plan keeps nothing, and write_table starts from the header.
struct Resumed {
    std::optional<TableFiles::Earlier> earlier;
    ResumePlan plan;
};

// What an earlier output of the same table keeps; nothing is written.
Resumed resumed(const TableJob& job, const TableFormat& format, const TableFiles& files) {
    try {
        Resumed resumed{files.earlier(), {}};
        if (!resumed.earlier) return resumed;
        EarlierFile file(resumed.earlier->table);
        // Expected rows are made when the plan asks for them, from checked points alone, so
        // comparing a long table solves nothing again.
        ResumeTable table{format, job.shape, job.count, job.metadata, [&](std::size_t k) {
                              const CheckedRow checked = job.checked(k);
                              return ExpectedRow{format.row_start(k, checked.point_values), checked.failure};
                          }};
        // CSV keeps its metadata in a record beside the table, so that is compared here; a format
        // that holds its metadata leaves this unset.
        if (!format.holds_metadata())
            table.header_matched = [&] { require_record(resumed.earlier->record, job.metadata); };
        resumed.plan = plan_resume([&](char* buffer, std::size_t size) { return file.read(buffer, size); }, table);
        return resumed;
    } catch (const support::Failure& e) {
        throw UsageError("cannot resume " + quoted_path(files.given()) + ": " + e.what());
    }
}

// The warnings of the table: on standard error unless quiet, a text that
// consecutive points repeat told once for the run of them (when the run
// ends), and each kept as it comes for a format that holds them, in a
// temporary file, so that a table of many repaired points does not hold
// them all in memory.
class Warnings {
public:
    // Shape, format and progress are held by reference and must outlive this object.
    Warnings(const TableShape& shape, const TableFormat& format, Progress& progress, bool shown)
        : shape_(shape), format_(format), progress_(progress), shown_(shown) {}

    // Called for each point in turn, also for one without warnings, because a point without the
    // text ends its run. The name is built just when there is something to say.
    void add(std::size_t index, const std::vector<double>& values, const std::vector<std::string>& texts) {
        const std::string point = texts.empty() ? std::string() : point_name(shape_, index, values);
        for (const std::string& text : texts) {
            // The number passed is how many warnings came before, so the format can tell the
            // first, 0, from later ones.
            if (format_.holds_warnings()) keep(format_.footer_warning(count_, point + ": " + text));
            ++count_;
        }
        tell(runs_.add(index, point, texts));
    }

    // The runs still open, once the last point is in.
    void finish() { tell(runs_.finish()); }

    // Call after the last add, because the total goes into footer_end. The total also counts
    // warnings that were neither kept nor shown.
    void write_footer(Output& output) {
        output.write(format_.footer_start());
        if (kept_) {
            // A stream has to be repositioned between writing and reading, and this also goes back
            // to the first warning.
            std::rewind(kept_.get());
            char buffer[64 * 1024];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, kept_.get())) > 0;)
                output.write(std::string_view(buffer, got));
            // fread returns 0 both at the end and on an error; this check keeps a footer that was
            // cut short from passing as whole.
            if (std::ferror(kept_.get())) throw support::Failure("cannot read back the warnings of the table");
        }
        output.write(format_.footer_end(count_));
    }

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // Quiet mode stops here, after the runs have been counted and any texts kept, so the table's
    // footer does not depend on it.
    void tell(const std::vector<WarningRun>& runs) {
        if (!shown_ || runs.empty()) return;
        progress_.clear();
        for (const WarningRun& run : runs) std::fprintf(stderr, "torvelan: warning: %s\n", run_message(run).c_str());
        std::fflush(stderr);
    }

    void keep(const std::string& text) {
        // Made at the first warning, so a table without any needs no temporary file. Closing the
        // stream deletes it.
        if (!kept_) kept_.reset(std::tmpfile());
        if (!kept_ || std::fwrite(text.data(), 1, text.size(), kept_.get()) != text.size())
            throw support::Failure("cannot keep the warnings of the table in a temporary file");
    }

    const TableShape& shape_;
    const TableFormat& format_;
    Progress& progress_;
    bool shown_;
    WarningRuns runs_;
    std::unique_ptr<std::FILE, Close> kept_;
    std::size_t count_ = 0;
};

// A failure to open is reported as a usage error, in contrast to failures while rows are being
// written.
Output open_output(const std::optional<TableFiles>& files, const Resumed& resumed, const std::string& record) {
    if (!files) return Output::standard_output();
    try {
        return files->open(resumed.earlier, resumed.plan.kept_bytes, record);
    } catch (const support::Failure& e) {
        throw UsageError(e.what());
    }
}

}  // namespace

// A named format wins over the extension: t.json with the format csv is not JSON. The extension is
// compared exactly, so t.JSON does not count.
bool wants_json(const std::optional<std::filesystem::path>& file, const std::string& format) {
    if (!format.empty()) return format == "json";
    return file && file->extension() == ".json";
}

bool wants_hdf5(const std::optional<std::filesystem::path>& file, const std::string& format) {
    if (!format.empty()) return format == "hdf5";
    return file && (file->extension() == ".h5" || file->extension() == ".hdf5");
}

int write_table(const TableJob& job, const OutputOptions& options) {
    if (options.hdf5) return write_hdf5_table(job, options);
    const std::unique_ptr<TableFormat> format = options.json ? json_format() : csv_format();
    // This also guarantees that files holds a value where resumed dereferences it below.
    if (options.resume && !options.file) throw UsageError("--resume needs the table's file, -o FILE");
    const std::string metadata = metadata_line(job.metadata);

    // Every check before anything is made.
    std::optional<TableFiles> files;
    if (options.file) {
        // A format without metadata of its own asks for a record file beside the table.
        files.emplace(*options.file, !format->holds_metadata());
        files->require_writable(job.inputs);
    }
    if (options.metadata_file) require_metadata_file(*options.metadata_file, options.file, job.inputs);
    if (options.eedf_dir) require_eedf_directory(*options.eedf_dir);
    // Comes after the writability checks and before anything is opened for writing, so a refused
    // resume leaves the earlier output unchanged.
    const Resumed earlier = options.resume ? resumed(job, *format, *files) : Resumed{};

    if (options.eedf_dir) make_eedf_directory(*options.eedf_dir);
    // The record is the metadata line with its newline.
    Output output = open_output(files, earlier, metadata + '\n');
    // Kept bytes already begin with the header, and a second one would land in the middle of the
    // table.
    if (earlier.plan.kept_bytes == 0) output.write(format->header(job.shape, metadata));

    Progress progress(job.count, earlier.plan.kept_rows, !options.quiet && standard_error_is_terminal());
    Warnings warnings(job.shape, *format, progress, !options.quiet);
    try {
        // Kept rows are checked again but not solved, so that the footer and the runs of warnings
        // cover them too. A run can then continue from the last kept row into the first new one.
        for (std::size_t k = 0; k < earlier.plan.kept_rows; ++k) {
            const CheckedRow kept = job.checked(k);
            warnings.add(k, kept.point_values, kept.warnings);
        }
        // Starts from the failures among the kept rows, so the exit status speaks for the whole
        // table and not just for this run.
        std::size_t failed = earlier.plan.kept_failed;
        // Rows are appended as they arrive, so compute has to deliver them in rising k, starting
        // at the number of kept rows.
        job.compute(earlier.plan.kept_rows, [&](std::size_t k, FinishedRow done) {
            // The file number counts from 1: point k = 0 gets 1. A row without a distribution gets
            // no file.
            if (options.eedf_dir && !done.eedf.empty())
                write_eedf_file(*options.eedf_dir, k + 1, done.energy, done.eedf);
            if (!options.file) progress.clear();  // the rows may share the terminal with the bar
            output.write(format->row(job.shape, k, job.count, done.row));
            if (done.row.status != "ok") ++failed;
            std::vector<double> point_values;
            // The columns before the status column are the point's own values; they are needed
            // here to name the point in a warning. A missing one counts as 0.
            for (std::size_t c = 0; c < job.shape.status_column; ++c)
                point_values.push_back(done.row.values[c].value_or(0.0));
            warnings.add(k, point_values, done.warnings);
            progress.point_done();
        });
        if (!options.file) progress.clear();
        // Closes the runs that reach the last point, whose messages would otherwise not be
        // printed.
        warnings.finish();
        warnings.write_footer(output);
        if (files) {
            // FILE is replaced here, after the footer; until then the rows are in its partial
            // file.
            files->finish(output);
        } else {
            output.close();
        }
        // Written after the table is finished, so a run that breaks off while computing leaves no
        // new metadata file.
        if (options.metadata_file) write_metadata_file(*options.metadata_file, job.metadata);
        progress.finish();

        if (failed == 0) return exit_status::success;
        std::fprintf(stderr, "torvelan: %zu of %zu points failed; the status column of each says why\n", failed,
                     job.count);
        // The table is complete even so: each failed point has its row, and the caller learns of
        // it from this status.
        return exit_status::point_failed;
    } catch (...) {
        progress.clear();  // the message that follows gets a line of its own
        warnings.finish();  // the repairs of the rows written so far are told all the same
        // When computing or writing rows throws, finish on the files has not run, so FILE is
        // untouched and the partial file stays for a later resume.
        throw;
    }
}

}  // namespace command
