/*
 * Runs the job's computation on a second thread and writes its rows to an HDF5 file on the calling
 * one, with a bounded queue between them. The datasets are all created before the first row
 * arrives; rows must then come in index order, are gathered in blocks and written at a running
 * offset. The data go to a partial file that takes the final name only after both threads have
 * ended and the file has been closed. A failure on either side stops the other, removes the
 * partial file and reaches the caller as the original exception.
 */
#include "hdf5_table.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>

#include "command/eedf_file.hpp"
#include "command/exit_status.hpp"
#include "command/progress.hpp"
#include "command/usage_error.hpp"
#include "command/warning_runs.hpp"
#include "hdf5_file.hpp"
#include "metadata_file.hpp"
#include "point_name.hpp"
#include "row_queue.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"
#include "torvelan/columns.hpp"
#include "torvelan/operating_point.hpp"

namespace command {

namespace {

// Rows gathered per dataset before they are written, and rows that may wait
// between the computing threads and the writing one.
constexpr std::size_t BLOCK_ROWS = 4096;
constexpr std::size_t WAITING_ROWS = 256;

// The first match wins: point columns by exact name, then the process prefixes, then swarm
// columns. A name found nowhere counts as dimensionless.
std::string units_of(const std::string& column) {
    for (const torvelan::PointColumn& c : torvelan::POINT_COLUMNS)
        if (column == c.name) return std::string(c.unit);
    if (column.starts_with("k(")) return "m³/s";
    if (column.starts_with("loss(")) return "eV m³/s";
    for (const torvelan::SwarmColumn& c : torvelan::SWARM_COLUMNS)
        if (column == c.name) return std::string(c.unit);
    return "1";  // mole fractions, iterations, branching coefficients
}

// Where a column's dataset lies: the process columns in groups of their own,
// named by the process ('/' would read as a path).
struct Place {
    // The values 0 to 2 index Hdf5Table::names_, so a further group needs a larger array there.
    enum Group { root, rates, losses } group = root;
    std::string name;
};

// Takes off the prefix and the closing parenthesis: "loss(Ar/2)" has 10 characters, so 4 are kept
// from position 5, and "Ar/2" becomes "Ar%2F2" in losses. A name without the closing parenthesis
// stays in the root, unchanged.
Place place_of(const std::string& column) {
    const auto inner = [&](std::size_t prefix) {
        std::string name = column.substr(prefix, column.size() - prefix - 1);
        // The search restarts from the beginning after each replacement and ends because "%2F"
        // holds no '/'.
        for (std::size_t at; (at = name.find('/')) != std::string::npos;) name.replace(at, 1, "%2F");
        return name;
    };
    if (column.starts_with("k(") && column.ends_with(")")) return {Place::rates, inner(2)};
    if (column.starts_with("loss(") && column.ends_with(")")) return {Place::losses, inner(5)};
    return {Place::root, column};
}

std::string utc_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Spreads the top-level metadata over attributes of their own, with cross_sections split into two,
// and also stores the whole as one line of text, so that nested values can be read either way.
void write_provenance(const hdf5::Handle& file, const Metadata& metadata) {
    for (const auto& [key, value] : metadata.items()) {
        if (key == "cross_sections") {
            hdf5::set_text_attribute(file, "cross_section_file", value.value("file", ""));
            hdf5::set_text_attribute(file, "cross_section_sha256", value.value("sha256", ""));
        } else {
            // A string is stored bare, without the quotes that JSON text would put round it.
            hdf5::set_text_attribute(file, key, value.is_string() ? value.get<std::string>() : metadata_line(value));
        }
    }
    hdf5::set_text_attribute(file, "metadata", metadata_line(metadata));
    hdf5::set_text_attribute(file, "creation_time", utc_now());
}

// The open file and its datasets, filled block by block in row order.
class Hdf5Table {
public:
    // Axes come first: their lengths give the shape of the value datasets, and their scales must
    // exist before those datasets can be attached to them.
    Hdf5Table(const std::filesystem::path& path, const TableJob& job) : shape_(job.shape) {
        file_ = hdf5::create_file(path.string());
        write_provenance(file_, job.metadata);
        std::vector<hsize_t> dims;
        std::set<std::string> covered;
        for (const TableAxis& axis : job.axes) {
            // An axis with labels is measured and stored by its labels, and its `values` are not
            // used; otherwise its numbers count.
            dims.push_back(axis.labels.empty() ? axis.values.size() : axis.labels.size());
            hdf5::Handle scale = axis.labels.empty() ? hdf5::create_numbers(file_, axis.name, {dims.back()})
                                                     : hdf5::create_texts(file_, axis.name, {dims.back()});
            if (axis.labels.empty()) {
                hdf5::write_numbers(scale, 0, axis.values);
            } else {
                hdf5::write_texts(scale, 0, axis.labels);
            }
            hdf5::set_text_attribute(scale, "units", axis.units);
            hdf5::make_scale(scale, axis.name);
            for (const auto& [column, values] : axis.columns) {
                // A covered column depends on this axis alone, so it is written here once along
                // the axis and left out of the per-point datasets below.
                covered.insert(column);
                // The scale already is this column's dataset, and HDF5 refuses a second object of
                // the same name in one group.
                if (column == axis.name) continue;
                const hdf5::Handle along = hdf5::create_numbers(file_, column, {dims.back()});
                hdf5::write_numbers(along, 0, values);
                hdf5::set_text_attribute(along, "units", units_of(column));
                hdf5::attach_scale(along, scale, 0);
            }
            scales_.push_back(std::move(scale));
        }
        // Without axes the table is a plain list of points: one dimension of job.count rows, with
        // no scales to attach.
        if (dims.empty()) dims = {job.count};

        for (std::size_t c = 0; c < shape_.columns.size(); ++c) {
            const std::string& column = shape_.columns[c];
            if (c == shape_.status_column) {
                status_ = hdf5::create_texts(file_, "status", dims);
                attach_scales(status_);
                continue;
            }
            if (covered.contains(column)) continue;
            const Place place = place_of(column);
            // Groups are made on first use, so a table without process columns has neither.
            const hdf5::Handle& parent = place.group == Place::rates    ? group(rates_, "rates")
                                         : place.group == Place::losses ? group(losses_, "losses")
                                                                        : file_;
            std::string name = place.name;
            // Processes of the same name are numbered from 2: a second "O2" finds its name taken
            // and becomes "O2 (2)", a third "O2 (3)". The "column" attribute set below keeps the
            // full column name.
            for (int copy = 2; !names_[place.group].insert(name).second; ++copy)
                name = place.name + " (" + std::to_string(copy) + ")";
            // RowValues::values has no entry for the status, so columns after it move down by one:
            // with the status at 5, column 7 reads value 6.
            Column dataset{hdf5::create_numbers(parent, name, dims), c < shape_.status_column ? c : c - 1, {}};
            hdf5::set_text_attribute(dataset.handle, "units", units_of(column));
            if (place.group != Place::root) hdf5::set_text_attribute(dataset.handle, "column", column);
            attach_scales(dataset.handle);
            columns_.push_back(std::move(dataset));
        }
        warnings_ = hdf5::create_growing_texts(file_, "warnings");
    }

    void add(std::size_t index, const RowValues& row) {
        // Only the offset of the first buffered row is kept, so a gap or a repeat would shift all
        // later rows. With 4096 rows written and 10 waiting, the next index must be 4106.
        if (index != first_ + status_rows_.size()) throw support::Failure("rows reached the HDF5 table out of order");
        for (Column& c : columns_)
            c.rows.push_back(row.values[c.value].value_or(std::numeric_limits<double>::quiet_NaN()));
        status_rows_.push_back(row.status);
        if (status_rows_.size() >= BLOCK_ROWS) flush();
    }

    // A full block of warnings flushes the rows too. That is harmless at any fill, since flush
    // moves first_ on by the number of rows actually written.
    void add_warning(std::string text) {
        warning_rows_.push_back(std::move(text));
        if (warning_rows_.size() >= BLOCK_ROWS) flush();
    }

    // Everything written and the file closed.
    void finish() {
        flush();
        // HDF5 by default keeps a file open while objects in it are open, so the datasets and
        // groups are released before the file; otherwise its close would not yet complete the file
        // on disk.
        columns_.clear();
        scales_.clear();
        status_ = {};
        warnings_ = {};
        rates_ = {};
        losses_ = {};
        file_.close("close the HDF5 file");
    }

private:
    struct Column {
        hdf5::Handle handle;
        std::size_t value = 0;  // its place in RowValues::values
        std::vector<double> rows;
    };

    // An id below 0 means the group has not been made yet. The reference returned is to the member
    // passed in.
    const hdf5::Handle& group(hdf5::Handle& handle, const char* name) {
        if (handle.id() < 0) handle = hdf5::create_group(file_, name);
        return handle;
    }

    // scales_ follows job.axes just as the dimensions do, so scale d belongs to dimension d.
    void attach_scales(const hdf5::Handle& dataset) {
        for (std::size_t d = 0; d < scales_.size(); ++d)
            hdf5::attach_scale(dataset, scales_[d], static_cast<unsigned>(d));
    }

    // Each column buffer holds as many rows as status_rows_, because add fills them together; that
    // is why one offset serves them all.
    void flush() {
        for (Column& c : columns_) {
            hdf5::write_numbers(c.handle, first_, c.rows);
            c.rows.clear();
        }
        hdf5::write_texts(status_, first_, status_rows_);
        // Moves on only after the columns and the status have been written at the old offset.
        first_ += status_rows_.size();
        status_rows_.clear();
        hdf5::append_texts(warnings_, warning_rows_);
        warning_rows_.clear();
    }

    // A reference into the job, which must outlive this object.
    const TableShape& shape_;
    // Declared before the other handles and so destroyed after them when an exception skips
    // finish().
    hdf5::Handle file_;
    hdf5::Handle rates_;
    hdf5::Handle losses_;
    std::vector<hdf5::Handle> scales_;
    std::vector<Column> columns_;
    std::set<std::string> names_[3];  // taken, per group
    hdf5::Handle status_;
    hdf5::Handle warnings_;
    std::size_t first_ = 0;  // the first row not yet written
    std::vector<std::string> status_rows_;
    std::vector<std::string> warning_rows_;
};

struct Done {
    std::size_t index = 0;
    FinishedRow row;
};

}  // namespace

// Usage errors are thrown before the partial file is created or anything is computed. A failed
// point is not an exception: the table is still completed, and the return value tells of it.
int write_hdf5_table(const TableJob& job, const OutputOptions& options) {
    if (!options.file) throw UsageError("an HDF5 table needs a file: -o FILE.h5");
    if (options.resume) throw UsageError("--resume cannot continue an HDF5 table; compute it again");
    const TableFiles files(*options.file, false);
    if (files.in_place())
        throw UsageError("-o " + support::text::quoted(options.file->string()) +
                         ": an HDF5 table is written to a regular file");
    files.require_writable(job.inputs);
    if (options.metadata_file) require_metadata_file(*options.metadata_file, options.file, job.inputs);
    if (options.eedf_dir) require_eedf_directory(*options.eedf_dir);
    if (options.eedf_dir) make_eedf_directory(*options.eedf_dir);

    Progress progress(job.count, 0, !options.quiet && standard_error_is_terminal());
    // The repairs go to the file point by point and to standard error in
    // runs of points that tell the same, unless quiet.
    WarningRuns runs;
    const auto tell = [&](const std::vector<WarningRun>& ended) {
        if (options.quiet || ended.empty()) return;
        // Takes the progress display off the terminal so that the warnings do not run into it.
        progress.clear();
        for (const WarningRun& run : ended) std::fprintf(stderr, "torvelan: warning: %s\n", run_message(run).c_str());
        std::fflush(stderr);
    };
    // Declared before the thread that refers to it, so that it outlives that thread.
    RowQueue<Done> queue(WAITING_ROWS);
    std::size_t failed = 0;
    try {
        Hdf5Table table(files.partial(), job);
        // An exception leaving a thread's function would end the program, so a failure is handed
        // to the queue and thrown again by rethrow() on the calling thread. Closing the queue in
        // every branch lets the writing loop end.
        std::jthread computing([&] {
            try {
                job.compute(0, [&](std::size_t k, FinishedRow row) { queue.push({k, std::move(row)}); });
                queue.close();
            } catch (const RowQueue<Done>::Stopped&) {
                queue.close();
            } catch (...) {
                queue.close(std::current_exception());
            }
        });
        try {
            while (std::optional<Done> done = queue.pop()) {
                const FinishedRow& row = done->row;
                // EEDF files are numbered from 1: row 0 gives number 1.
                if (options.eedf_dir && !row.eedf.empty())
                    write_eedf_file(*options.eedf_dir, done->index + 1, row.energy, row.eedf);
                table.add(done->index, row.row);
                if (row.row.status != "ok") ++failed;
                std::string name;
                if (!row.warnings.empty()) {
                    std::vector<double> point_values;
                    // The columns before the status describe the point in its warnings; a missing
                    // value is passed as 0.
                    for (std::size_t c = 0; c < job.shape.status_column; ++c)
                        point_values.push_back(row.row.values[c].value_or(0.0));
                    name = point_name(job.shape, done->index, point_values);
                    for (const std::string& text : row.warnings) table.add_warning(name + ": " + text);
                }
                tell(runs.add(done->index, name, row.warnings));
                progress.point_done();
            }
        } catch (...) {
            // Must come before unwinding: the jthread's destructor joins, and a computing thread
            // held up by a full queue would not end by itself.
            queue.stop();
            throw;
        }
        computing.join();
        // Comes before finish() and put_in_place(), so that a computation that broke off does not
        // leave a shortened table under the final name.
        queue.rethrow();
        tell(runs.finish());
        table.finish();
        // The file must be closed by now, for its last data are written on closing.
        files.put_in_place();
        if (options.metadata_file) write_metadata_file(*options.metadata_file, job.metadata);
        progress.finish();
    } catch (...) {
        // Unwinding has already joined the thread and closed the HDF5 handles, so the partial file
        // is no longer in use when it is removed. The error code keeps a failed removal from
        // replacing the exception being passed on.
        tell(runs.finish());  // the repairs of the rows computed before the failure
        progress.clear();
        std::error_code ignored;
        std::filesystem::remove(files.partial(), ignored);
        throw;
    }
    if (failed == 0) return exit_status::success;
    std::fprintf(stderr, "torvelan: %zu of %zu points failed; the status column of each says why\n", failed,
                 job.count);
    return exit_status::point_failed;
}

}  // namespace command
