#include "command/csv.hpp"
#include "command/table_format.hpp"
#include "number_form.hpp"
#include "support/decimal.hpp"

namespace command {

namespace {

class CsvFormat : public TableFormat {
public:
    std::string header(const TableShape& shape, const std::string&) const override {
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

    bool holds_warnings() const override { return false; }
    std::string footer_start() const override { return {}; }
    std::string footer_warning(std::size_t, const std::string&) const override { return {}; }
    std::string footer_end(std::size_t) const override { return {}; }
    bool holds_metadata() const override { return false; }
    bool infinity_as_none() const override { return false; }

    std::string row_start(std::size_t, const std::vector<double>& point_values) const override {
        std::string start;
        for (const double v : point_values) start += number_form(v) + ',';
        return start;
    }

    std::optional<RowValues> parse_row(const TableShape& shape, std::size_t, std::size_t,
                                       std::string_view line) const override {
        const auto fields = csv_fields(line);
        if (!fields || fields->size() != shape.columns.size()) return std::nullopt;
        RowValues row;
        for (std::size_t c = 0; c < fields->size(); ++c) {
            const std::string& field = (*fields)[c];
            if (c == shape.status_column) {
                row.status = field;
            } else if (field.empty()) {
                row.values.emplace_back();
            } else if (const auto value = support::parse_decimal(field)) {
                row.values.emplace_back(*value);
            } else {
                return std::nullopt;
            }
        }
        return row;
    }
};

}  // namespace

std::unique_ptr<TableFormat> csv_format() { return std::make_unique<CsvFormat>(); }

}  // namespace command
