#include "command/resume.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "command/usage_error.hpp"

namespace command {

namespace {

// An ok row may hold infinity only here: α/N and η/N at zero field, with
// ionisation or attachment left and no drift.
// Frequencies per unit drift: infinite at zero field.
constexpr std::array<std::string_view, 4> MAY_BE_INFINITE = {"townsend_alpha_N", "attachment_eta_N",
                                                             "effective_ionisation_N", "three_body_attachment_N"};

constexpr std::size_t CHUNK = 64 * 1024;

// Lines of a byte source, each read only as far as it is allowed to reach.
class Lines {
public:
    explicit Lines(const ByteSource& source) : source_(source) {}

    // Up to `size` bytes; fewer at the end.
    std::string take(std::size_t size) {
        while (buffer_.size() - start_ < size && fill(size - (buffer_.size() - start_))) {
        }
        const std::size_t got = std::min(size, buffer_.size() - start_);
        std::string bytes = buffer_.substr(start_, got);
        start_ += got;
        return bytes;
    }

    // The next line without its line end, when it is whole and at most
    // `longest` bytes; nothing otherwise.
    std::optional<std::string> line(std::size_t longest) {
        std::size_t searched = 0;  // bytes after start_ known to hold no line end
        for (;;) {
            const std::size_t end = buffer_.find('\n', start_ + searched);
            if (end != std::string::npos) {
                if (end - start_ > longest) return std::nullopt;
                std::string text = buffer_.substr(start_, end - start_);
                start_ = end + 1;
                return text;
            }
            searched = buffer_.size() - start_;
            if (searched > longest || !fill(CHUNK)) return std::nullopt;
        }
    }

private:
    bool fill(std::size_t wanted) {
        if (start_ > CHUNK) {  // drop what has been taken
            buffer_.erase(0, start_);
            start_ = 0;
        }
        const std::size_t old_size = buffer_.size();
        buffer_.resize(old_size + std::max(wanted, CHUNK));
        const std::size_t got = source_(buffer_.data() + old_size, buffer_.size() - old_size);
        buffer_.resize(old_size + got);
        return got > 0;
    }

    const ByteSource& source_;
    std::string buffer_;
    std::size_t start_ = 0;
};

// The metadata of a first line {"metadata":{...}, of a JSON table.
std::optional<Metadata> metadata_of_first_line(std::string_view line) {
    constexpr std::string_view START = "{\"metadata\":";
    if (!line.starts_with(START) || !line.ends_with(',')) return std::nullopt;
    line.remove_prefix(START.size());
    line.remove_suffix(1);
    Metadata metadata = Metadata::parse(line, nullptr, false);
    if (metadata.is_discarded() || !metadata.is_object()) return std::nullopt;
    return metadata;
}

[[noreturn]] void another_table(const std::optional<Metadata>& recorded, const Metadata& metadata) {
    if (recorded)
        if (const auto difference = metadata_difference(*recorded, metadata))
            throw UsageError("it holds another table: " + *difference);
    throw UsageError("it holds another table (its header differs from this one's)");
}

bool may_be_infinite(std::string_view column) {
    return std::find(MAY_BE_INFINITE.begin(), MAY_BE_INFINITE.end(), column) != MAY_BE_INFINITE.end();
}

// Whether the row `values` of an ok status holds what a computed row holds.
bool ok_values(const ResumeTable& table, const RowValues& row) {
    const TableShape& shape = table.shape;
    for (std::size_t v = shape.status_column; v < row.values.size(); ++v) {
        const std::string& column = shape.columns[v + 1];
        const std::optional<double>& value = row.values[v];
        if (!value) {
            if (!(table.format.infinity_as_none() && may_be_infinite(column))) return false;
        } else if (column == "iterations") {
            if (!(*value >= 0 && std::floor(*value) == *value && std::isfinite(*value))) return false;
        } else if (!std::isfinite(*value) &&
                   !(*value == std::numeric_limits<double>::infinity() && may_be_infinite(column))) {
            return false;
        }
    }
    return true;
}

// Whether `line` is row `index` as this table would write it; `failed` tells
// whether its status is a failure.
bool keeps(const ResumeTable& table, std::size_t index, std::string_view line, bool& failed) {
    const ExpectedRow expected = table.expected(index);
    if (!line.starts_with(expected.start)) return false;  // another point
    const std::optional<RowValues> row = table.format.parse_row(table.shape, index, table.count, line);
    if (!row || table.format.row(table.shape, index, table.count, *row) != std::string(line) + '\n') return false;
    failed = row->status != "ok";
    if (!failed) return expected.failure.empty() && ok_values(table, *row);
    if (row->status.empty() || (!expected.failure.empty() && row->status != expected.failure)) return false;
    const auto first_value = row->values.begin() + static_cast<std::ptrdiff_t>(table.shape.status_column);
    return std::none_of(first_value, row->values.end(), [](const auto& value) { return value.has_value(); });
}

}  // namespace

ResumePlan plan_resume(const ByteSource& existing, const ResumeTable& table) {
    const std::string header = table.format.header(table.shape, metadata_line(table.metadata));
    Lines lines(existing);
    const std::string head = lines.take(header.size());
    ResumePlan plan;
    if (head != header) {
        if (head.size() < header.size() && header.starts_with(head)) return plan;  // cut off within the header
        if (!table.format.holds_metadata()) another_table(std::nullopt, table.metadata);
        std::string first_line = head.substr(0, head.find('\n'));
        if (first_line.size() == head.size())
            if (const auto rest = lines.line(MAX_ROW_BYTES)) first_line += *rest;
        another_table(metadata_of_first_line(first_line), table.metadata);
    }
    table.header_matched();
    plan.kept_bytes = header.size();
    while (plan.kept_rows < table.count) {
        const std::optional<std::string> line = lines.line(MAX_ROW_BYTES);
        bool failed = false;
        if (!line || !keeps(table, plan.kept_rows, *line, failed)) break;
        ++plan.kept_rows;
        if (failed) ++plan.kept_failed;
        plan.kept_bytes += line->size() + 1;
    }
    return plan;
}

ResumePlan plan_resume(std::string_view existing, const ResumeTable& table) {
    std::size_t at = 0;
    return plan_resume(
        [&](char* buffer, std::size_t size) {
            const std::size_t got = std::min(size, existing.size() - at);
            std::copy_n(existing.data() + at, got, buffer);
            at += got;
            return got;
        },
        table);
}

void require_same_metadata(std::string_view record, const Metadata& metadata) {
    if (record == metadata_line(metadata) + '\n') return;
    if (record.ends_with('\n')) record.remove_suffix(1);
    const Metadata recorded = Metadata::parse(record, nullptr, false);
    if (recorded.is_discarded() || !recorded.is_object())
        throw UsageError("its record of what it was computed from is not one this program writes");
    another_table(recorded, metadata);
}

}  // namespace command
