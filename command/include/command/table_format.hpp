#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// Where the status column stands, and how many columns precede it: the
// point's own values.
struct TableShape {
    std::vector<std::string> columns;
    std::size_t status_column = 0;
};

// One row as it is written: the values in column order without the status,
// empty where there is none.
struct RowValues {
    std::vector<std::optional<double>> values;
    std::string status;
};

// How a table is written: a header, one line per row (each line whole, so
// that a table cut off after any line keeps every row before), a footer.
// Numbers are written in the shortest form that reads back as the same double.
class TableFormat {
public:
    virtual ~TableFormat() = default;

    // `metadata`: one line of JSON saying what the table is computed from,
    // for the formats that hold it.
    virtual std::string header(const TableShape& shape, const std::string& metadata) const = 0;
    // The line of row `index` of `count`, with its line end.
    virtual std::string row(const TableShape& shape, std::size_t index, std::size_t count,
                            const RowValues& row) const = 0;
    // Whether the footer holds the warnings of the table; then it is
    // footer_start(), footer_warning() for each, footer_end().
    virtual bool holds_warnings() const = 0;
    virtual std::string footer_start() const = 0;
    virtual std::string footer_warning(std::size_t index, const std::string& warning) const = 0;
    virtual std::string footer_end(std::size_t warning_count) const = 0;
    // Whether the metadata lies in the table itself (else in a companion file).
    virtual bool holds_metadata() const = 0;
    // Whether an infinite value is written as no value (null).
    virtual bool infinity_as_none() const = 0;

    // How the line of row `index` begins: its point's values (the columns
    // before the status), which tell whose row a line is.
    virtual std::string row_start(std::size_t index, const std::vector<double>& point_values) const = 0;
    // The values of `line` (without its line end) when it reads as a row
    // `index` of `count` of this shape; row() need not give the line back.
    virtual std::optional<RowValues> parse_row(const TableShape& shape, std::size_t index, std::size_t count,
                                               std::string_view line) const = 0;
};

// CSV: a header line of column names, then the rows.
std::unique_ptr<TableFormat> csv_format();
// JSON: {"metadata": {...}, "columns": [...], "rows": [[...], ...],
// "warnings": [...]}, one row per line, null where a row has no value.
std::unique_ptr<TableFormat> json_format();

}  // namespace command
