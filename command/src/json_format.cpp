/*
 * Formats a table as one JSON object, built from pieces that are written in turn: header, one line
 * per row, then the warnings and the closing brackets. Keeping each row on its own line lets
 * parse_row read it back without the rest of the document. The status is a separate field of
 * RowValues but a cell among the others in the text, so writing and reading both have to shift
 * around it.
 */
#include <cmath>
#include <nlohmann/json.hpp>

#include "command/table_format.hpp"
#include "number_form.hpp"

namespace command {

namespace {

// The library adds the quotes and escapes; it throws if the text is not valid UTF-8.
std::string json_string(const std::string& text) { return nlohmann::json(text).dump(); }

// JSON has no infinity and no not-a-number: they are written as null.
std::string json_number(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? number_form(value) : "null";
}

class JsonFormat : public TableFormat {
public:
    // `metadata` is inserted as it stands and must already be JSON text.
    std::string header(const TableShape& shape, const std::string& metadata) const override {
        std::string text = "{\"metadata\":" + metadata + ",\n\"columns\":[";
        for (std::size_t c = 0; c < shape.columns.size(); ++c) {
            if (c > 0) text += ',';
            text += json_string(shape.columns[c]);
        }
        return text + "],\n\"rows\":[\n";
    }

    std::string row(const TableShape& shape, std::size_t index, std::size_t count,
                    const RowValues& row) const override {
        std::string line = "[";
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            // Puts the status before the value that has its index: with status_column 2, the
            // values a, b, c become [a,b,"ok",c].
            if (c == shape.status_column) line += json_string(row.status) + ',';
            line += json_number(row.values[c]);
            if (c + 1 < row.values.size()) line += ',';
        }
        // JSON allows no comma after the last element, so the row count must be known while rows
        // are written.
        return line + (index + 1 < count ? "],\n" : "]\n");
    }

    bool holds_warnings() const override { return true; }
    std::string footer_start() const override { return "],\n\"warnings\":["; }
    std::string footer_warning(std::size_t index, const std::string& warning) const override {
        // The comma goes before each warning but the first, so the number of warnings need not be
        // known in advance.
        return (index > 0 ? ",\n" : "\n") + json_string(warning);
    }
    std::string footer_end(std::size_t warning_count) const override { return warning_count == 0 ? "]}\n" : "\n]}\n"; }
    bool holds_metadata() const override { return true; }
    bool infinity_as_none() const override { return true; }

    // Gives the same text as the beginning of row() for values that stand before the status, with
    // the comma that follows them.
    std::string row_start(std::size_t, const std::vector<double>& point_values) const override {
        std::string start = "[";
        for (const double v : point_values) start += json_number(v) + ',';
        return start;
    }

    // Undoes row(). A line that was cut short, has the wrong number of cells or holds an
    // unexpected type gives nullopt instead of an exception.
    std::optional<RowValues> parse_row(const TableShape& shape, std::size_t index, std::size_t count,
                                       std::string_view line) const override {
        const bool last = index + 1 == count;
        if (!last) {
            if (!line.ends_with("],")) return std::nullopt;
            // Takes off the separating comma only; the bracket belongs to the array.
            line.remove_suffix(1);
        }
        if (!line.ends_with(']')) return std::nullopt;
        // With exceptions turned off, bad JSON gives a discarded value, which fails the is_array()
        // test. The size is tested before the status cell is looked up.
        const nlohmann::json cells = nlohmann::json::parse(line, nullptr, false);
        if (!cells.is_array() || cells.size() != shape.columns.size() || !cells[shape.status_column].is_string())
            return std::nullopt;
        RowValues row;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const nlohmann::json& cell = cells[c];
            if (c == shape.status_column) {
                row.status = cell.get<std::string>();
            } else if (cell.is_null()) {
                // An infinity or NaN was written as null and so comes back as a missing value.
                row.values.emplace_back();
            } else if (cell.is_number()) {
                row.values.emplace_back(cell.get<double>());
            } else {
                return std::nullopt;
            }
        }
        return row;
    }
};

}  // namespace

std::unique_ptr<TableFormat> json_format() { return std::make_unique<JsonFormat>(); }

}  // namespace command
