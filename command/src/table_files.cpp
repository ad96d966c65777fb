/*
 * Puts a table on disk so that a run cut short leaves the earlier FILE as it was: rows go to
 * FILE.partial, which is renamed to FILE at the end. A caller checks with require_writable, may
 * ask earlier for something to continue, then calls open and finish in that order. A record file,
 * when one is kept, goes through the same partial name and rename. Devices and pipes are written
 * directly and have neither a partial file nor a record.
 */
#include "command/table_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "command/usage_error.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"

namespace fs = std::filesystem;

namespace command {

namespace {



std::string shown(const fs::path& path) { return support::text::quoted(path.string()); }

// A rename within one directory replaces the target in one step, so a reader finds the old file or
// the new one. The error_code form lets a failure name both paths.
void move_file(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) throw support::Failure("cannot rename " + shown(from) + " to " + shown(to) + ": " + error.message());
}

[[noreturn]] void unwritable(const fs::path& name, int error) {
    throw UsageError("cannot write " + shown(name) + ": " + std::strerror(error));
}

// The file a name leads to through symbolic links, also a link to a file
// that does not exist yet: the table replaces that file, not the link.
fs::path followed(fs::path path) {
    // The limit ends a circle of links such as a to b to a; the path reached by then is returned
    // as it is.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return path;
        // A relative target counts from the link's own directory: /data/t.csv linked to
        // runs/t1.csv becomes /data/runs/t1.csv.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Appends and does not replace the extension: t.csv becomes t.csv.partial.
fs::path with_suffix(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

// The first `bytes` bytes of `from` appended to `to`.
void copy_start(const fs::path& from, std::uintmax_t bytes, Output& to) {
    const int file = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) throw support::Failure("cannot open " + shown(from) + ": " + std::strerror(errno));
    std::array<char, 64 * 1024> buffer{};
    std::uintmax_t left = bytes;
    while (left > 0) {
        // Never asks for more than is left, so bytes after the kept part stay out: 150000 bytes
        // are read as at most 65536, 65536 and 18928.
        const ssize_t got = ::read(file, buffer.data(), std::min<std::uintmax_t>(left, buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Saved first, because close may change errno. A read of 0 sets no errno and means
            // that the file ended early.
            const int error = got < 0 ? errno : 0;
            ::close(file);
            throw support::Failure("cannot read " + shown(from) + ": " +
                                   (error ? std::strerror(error) : "it got shorter while being read"));
        }
        try {
            to.write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        } catch (...) {
            ::close(file);
            // The descriptor has no owning object, so it is closed by hand on each way out.
            throw;
        }
        left -= static_cast<std::uintmax_t>(got);
    }
    ::close(file);
}

}  // namespace

TableFiles::TableFiles(const fs::path& given, bool record) : given_(given), final_(followed(given)), record_(record) {
    std::error_code error;
    const fs::file_status status = fs::status(given, error);
    // fs::status follows links, so a link to a device counts as the device. A missing file and a
    // directory both give false; require_writable refuses the directory.
    in_place_ = fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
    if (in_place_) record_ = false;
}

// The working names are built on the followed path, which keeps them in the real file's directory
// and so within reach of a plain rename.
fs::path TableFiles::partial() const { return with_suffix(final_, ".partial"); }
fs::path TableFiles::record() const { return with_suffix(final_, ".resume"); }
fs::path TableFiles::partial_record() const { return with_suffix(final_, ".partial.resume"); }

// Makes nothing. A FILE that does not exist yet skips the first block and needs just a usable
// directory.
void TableFiles::require_writable(const std::vector<InputFile>& inputs) const {
    struct stat output {};
    if (::stat(given_.c_str(), &output) == 0) {
        if (S_ISDIR(output.st_mode)) unwritable(given_, EISDIR);
        for (const auto& [what, path] : inputs) {
            struct stat input {};
            // Device and inode together identify a file, so a hard link or another spelling of the
            // path is caught as well. An input that cannot be looked up is passed over here.
            if (::stat(path.c_str(), &input) == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino)
                throw UsageError("-o " + shown(given_) + " is the " + what + " " + shown(path) +
                                 " itself; it is left untouched");
        }
        if (in_place_) {
            if (::access(given_.c_str(), W_OK) != 0) unwritable(given_, errno);
            return;
        }
    }
    // FILE.partial is made beside FILE, then renamed to it.
    const fs::path directory = final_.has_parent_path() ? final_.parent_path() : fs::path(".");
    struct stat place {};
    if (::stat(directory.c_str(), &place) != 0) unwritable(given_, errno);
    if (!S_ISDIR(place.st_mode)) unwritable(given_, ENOTDIR);
    // Making and renaming entries takes both write and search permission on the directory.
    if (::access(directory.c_str(), W_OK | X_OK) != 0) unwritable(given_, errno);
}

// A partial file wins over a finished FILE, since it holds the rows of the latest unfinished run;
// nullopt means there is nothing to continue.
std::optional<TableFiles::Earlier> TableFiles::earlier() const {
    if (in_place_) throw UsageError("it is not a regular file");
    std::error_code error;
    const fs::file_status partial_status = fs::status(partial(), error);
    if (fs::exists(partial_status)) {
        if (!fs::is_regular_file(partial_status))
            throw UsageError(shown(partial()) + ", where its rows are written, is not a regular file");
        return Earlier{partial(), partial_record(), true};
    }
    if (fs::is_regular_file(fs::status(final_, error))) return Earlier{final_, record(), false};
    return std::nullopt;
}

Output TableFiles::open(const std::optional<Earlier>& earlier, std::uintmax_t keep,
                        const std::string& record_text) const {
    if (in_place_) return Output::file(given_, 0);
    if (record_) {
        // The record is complete and closed before the partial table is opened, so rows written
        // there have their record beside them.
        Output record_file = Output::file(partial_record(), 0);
        record_file.write(record_text);
        record_file.close(true);
    }
    // An earlier partial file is continued where it stands. A finished FILE is copied instead, and
    // stays whole until finish replaces it.
    if (keep > 0 && earlier && earlier->partial) return Output::file(partial(), keep);
    Output output = Output::file(partial(), 0);
    if (keep > 0 && earlier) copy_start(earlier->table, keep, output);
    return output;
}

void TableFiles::finish(Output& output) const {
    // A table that replaces an earlier one must be on disk before it does.
    output.close(true);
    if (in_place_) return;
    // Without a record FILE cannot be resumed, which is safer than a record
    // that belongs to another table.
    std::error_code error;
    // remove also returns false when there was no record, which is fine; error tells that case
    // from a real failure.
    if (record_ && !fs::remove(record(), error) && error)
        throw support::Failure("cannot remove " + shown(record()) + ": " + error.message());
    move_file(partial(), final_);
    // Last, so that a stop between the two renames leaves the new FILE without a record, not with
    // a wrong one.
    if (record_) move_file(partial_record(), record());
}

// For a partial file that is already written and closed: it is opened again just to sync it, then
// renamed.
void TableFiles::put_in_place() const {
    const int descriptor = ::open(partial().c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw support::Failure("cannot open " + shown(partial()) + ": " + std::strerror(errno));
    // EINVAL means that this kind of file does not support syncing, which is accepted.
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const int sync_error = errno;
    ::close(descriptor);
    if (!synced) throw support::Failure("cannot write " + shown(partial()) + ": " + std::strerror(sync_error));
    move_file(partial(), final_);
}

}  // namespace command
