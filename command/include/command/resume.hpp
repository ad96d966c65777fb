#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command/table_format.hpp"

namespace command {

// What an earlier, unfinished output of the same table keeps.
struct ResumePlan {
    std::size_t kept_rows = 0;   // rows 0 .. kept_rows-1 need no computing
    std::size_t kept_bytes = 0;  // the file is cut here; 0: it is written anew
    std::vector<std::string> kept_statuses;
};

// The rows of `existing` (an earlier output) that are whole and belong to
// the same points in the same order: the header must be this table's, each
// row must begin with its point's values (row_start(k)); the first line
// that does not, a trailing incomplete line and everything after them are
// dropped. A file that holds only a beginning of the header is written
// anew. Throws UsageError when the header is another table's.
ResumePlan plan_resume(std::string_view existing, const TableFormat& format, const TableShape& shape,
                       std::size_t count, const std::function<std::string(std::size_t)>& row_start);

}  // namespace command
