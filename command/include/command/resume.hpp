#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "command/provenance.hpp"
#include "command/table_format.hpp"

namespace command {

// Fills `buffer` with up to `size` bytes of an earlier output, in order;
// 0 at its end. Throws support::Failure when it cannot read.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// What row `index` must be: how its line begins (its point's values, as
// TableFormat::row_start gives them) and, when the point fails its checks,
// the failure its status must tell.
struct ExpectedRow {
    std::string start;
    std::string failure;
};

// The table an earlier output is held against.
struct ResumeTable {
    const TableFormat& format;
    const TableShape& shape;
    std::size_t count = 0;
    const Metadata& metadata;
    std::function<ExpectedRow(std::size_t index)> expected;
    // Called once the header is found to be this table's, before any row is
    // read (a CSV table's record is checked here); may throw.
    std::function<void()> header_matched = [] {};
};

// What an earlier output of the same table keeps.
struct ResumePlan {
    std::size_t kept_rows = 0;    // rows 0 .. kept_rows-1 need no computing
    std::size_t kept_bytes = 0;   // the earlier output's first bytes that are kept; 0: written anew
    std::size_t kept_failed = 0;  // kept rows whose status is not ok
};

// The longest line a kept row may have; a longer one is not read.
inline constexpr std::size_t MAX_ROW_BYTES = std::size_t{1} << 20;

// The rows of an earlier output that are whole, belong to the same points in
// the same order and hold what this program writes: each line must begin
// with its point's values, read as a row that is written back the same, and
// an ok row must hold a number in every value column, finite except α/N and
// η/N, which may be infinite; a failed row no number, and the failure of its
// point's checks when there is one. The first line that fails, a trailing
// incomplete line and everything after them are dropped. The header is read
// first and compared before anything else is read; an output that holds
// only a beginning of the header is written anew. Throws UsageError when
// the header is another table's, naming the entry of the metadata in which
// they differ when it can.
ResumePlan plan_resume(const ByteSource& existing, const ResumeTable& table);
ResumePlan plan_resume(std::string_view existing, const ResumeTable& table);

// Holds the companion record of a CSV output (its metadata as written, on
// one line) against this run's; throws UsageError when they differ.
void require_same_metadata(std::string_view record, const Metadata& metadata);

}  // namespace command
