#include "command/csv.hpp"
#include "command/table_format.hpp"
#include "number_form.hpp"

namespace command {

namespace {

class CsvFormat : public TableFormat {
public:
    std::string header(const TableShape& shape) const override {
        std::string line;
        for (std::size_t c = 0; c < shape.columns.size(); ++c) {
            if (c > 0) line += ',';
            line += csv_field(shape.columns[c]);
        }
        return line + '\n';
    }

    std::string row(const TableShape& shape, std::size_t, std::size_t, const RowValues& row) const override {
        std::string line;
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            if (c == shape.status_column) line += csv_field(row.status) + ',';
            line += number_form(row.values[c]);
            if (c + 1 < row.values.size()) line += ',';
        }
        return line + '\n';
    }

    std::string footer(const std::vector<std::string>&) const override { return {}; }

    std::string row_start(std::size_t, const std::vector<double>& point_values) const override {
        std::string start;
        for (const double v : point_values) start += number_form(v) + ',';
        return start;
    }

    std::optional<std::string> row_status(const TableShape& shape, std::size_t, std::size_t,
                                          std::string_view line) const override {
        auto fields = csv_fields(line);
        if (!fields || fields->size() != shape.columns.size()) return std::nullopt;
        return (*fields)[shape.status_column];
    }
};

}  // namespace

std::unique_ptr<TableFormat> csv_format() { return std::make_unique<CsvFormat>(); }

}  // namespace command
