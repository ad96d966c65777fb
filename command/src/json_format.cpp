#include <cmath>
#include <nlohmann/json.hpp>

#include "command/table_format.hpp"
#include "number_form.hpp"

namespace command {

namespace {

std::string json_string(const std::string& text) { return nlohmann::json(text).dump(); }

// JSON has no infinity and no not-a-number: they are written as null.
std::string json_number(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? number_form(value) : "null";
}

class JsonFormat : public TableFormat {
public:
    std::string header(const TableShape& shape) const override {
        std::string text = "{\"columns\":[";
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
            if (c == shape.status_column) line += json_string(row.status) + ',';
            line += json_number(row.values[c]);
            if (c + 1 < row.values.size()) line += ',';
        }
        return line + (index + 1 < count ? "],\n" : "]\n");
    }

    std::string footer(const std::vector<std::string>& warnings) const override {
        std::string text = "],\n\"warnings\":[";
        for (std::size_t k = 0; k < warnings.size(); ++k) text += (k ? ",\n" : "\n") + json_string(warnings[k]);
        return text + (warnings.empty() ? "]}\n" : "\n]}\n");
    }

    std::string row_start(std::size_t, const std::vector<double>& point_values) const override {
        std::string start = "[";
        for (const double v : point_values) start += json_number(v) + ',';
        return start;
    }

    std::optional<std::string> row_status(const TableShape& shape, std::size_t index, std::size_t count,
                                          std::string_view line) const override {
        const bool last = index + 1 == count;
        if (!last) {
            if (!line.ends_with("],")) return std::nullopt;
            line.remove_suffix(1);
        }
        if (!line.ends_with(']')) return std::nullopt;
        const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        if (!row.is_array() || row.size() != shape.columns.size() || !row[shape.status_column].is_string())
            return std::nullopt;
        return row[shape.status_column].get<std::string>();
    }
};

}  // namespace

std::unique_ptr<TableFormat> json_format() { return std::make_unique<JsonFormat>(); }

}  // namespace command
