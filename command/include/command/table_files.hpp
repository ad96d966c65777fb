#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/output.hpp"

namespace command {

// A file a table is computed from, which its output must not overwrite:
// what it is ("cross-section file") and where it lies.
using InputFile = std::pair<std::string, std::filesystem::path>;

// The files of a table written with -o FILE. The rows go to FILE.partial,
// which replaces FILE only when the table is whole, so that an earlier FILE
// survives until then; a CSV table's metadata goes to FILE.partial.resume
// and then to FILE.resume. An existing FILE that is not a regular file (a
// device, a pipe) is written in place instead, with no record.
class TableFiles {
public:
    // `record`: whether the metadata goes to a companion file.
    TableFiles(const std::filesystem::path& given, bool record);

    const std::filesystem::path& given() const { return given_; }
    bool in_place() const { return in_place_; }
    std::filesystem::path partial() const;
    std::filesystem::path record() const;
    std::filesystem::path partial_record() const;

    // Refuses, before anything is written, an output that cannot be written
    // (its directory missing or not writable, FILE a directory) or that is
    // one of the inputs (by device and inode, so also through a link).
    // Throws UsageError.
    void require_writable(const std::vector<InputFile>& inputs) const;

    // The earlier output that --resume continues, with its record for a
    // CSV table: FILE.partial when there is one, else FILE; nothing when
    // neither exists. Throws UsageError for a file that is not a regular one.
    struct Earlier {
        std::filesystem::path table;
        std::filesystem::path record;
        bool partial = false;
    };
    std::optional<Earlier> earlier() const;

    // The output the rows go to, with the first `keep` bytes of `earlier`
    // before them (0: a new table), and `record_text` in the partial record
    // when there is one. Throws support::Failure when it cannot be written.
    Output open(const std::optional<Earlier>& earlier, std::uintmax_t keep, const std::string& record_text) const;
    // Closes the whole table and puts it (and its record) in place of FILE.
    // Throws support::Failure.
    void finish(Output& output) const;
    // Puts FILE.partial, written by other means and closed, in place of FILE
    // once it is on disk. Throws support::Failure.
    void put_in_place() const;

private:
    std::filesystem::path given_;  // as on the command line, for messages
    std::filesystem::path final_;  // FILE with its links followed
    bool record_ = false;
    bool in_place_ = false;
};

}  // namespace command
