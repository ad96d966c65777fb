/*
 * Reads a CSV text of operating points, one per line under a header. The text is cut into numbered
 * lines, the header tells where each needed column stands, and each later line is read through
 * those positions into a point. Columns may come in any order, and extra ones are ignored. The
 * first error ends the reading with a UsageError, which names the line where one is at fault.
 */
#include "command/points_file.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "command/csv.hpp"
#include "command/usage_error.hpp"
#include "support/decimal.hpp"
#include "support/text.hpp"

namespace command {

namespace {

using support::text::quoted;
using support::text::trim;

using torvelan::POINT_COLUMNS;

// "EN_Td, Tgas_K, ... and x_H2O": the columns a point needs.
std::string needed_columns() {
    std::string list;
    // Three columns A, B and C would give "A, B and C": the last one is joined by "and", the
    // others by commas.
    for (std::size_t c = 0; c < POINT_COLUMNS.size(); ++c)
        list += (c == 0 ? "" : c + 1 == POINT_COLUMNS.size() ? " and " : ", ") + std::string(POINT_COLUMNS[c].name);
    return list;
}

std::string at_line(std::size_t number) { return "line " + std::to_string(number) + ": "; }

// The number counts blank lines as well, so it matches what an editor shows. The text is a view
// into the caller's text, which must outlive it.
struct Line {
    std::size_t number = 0;
    std::string_view text;
};

// The lines with text, ended by LF, CR LF or CR.
std::vector<Line> lines_of(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const std::string_view line = text.substr(start, end - start);
        if (!trim(line).empty()) lines.push_back({number, line});
        // CR LF is stepped over as one line end, or it would count as two lines: in "a\r\nb" end
        // is 1 and start becomes 3. At the end of the text start passes the size and the loop
        // stops.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> fields_of(const Line& line) {
    // Lines are cut before quotes are looked at, so a quoted field cannot run over a line end.
    auto fields = csv_fields(line.text);
    if (!fields) throw UsageError(at_line(line.number) + "a quoted field is not closed: " + quoted(line.text));
    for (auto& field : *fields) field = std::string(trim(field));
    return *fields;
}

// Where each needed column stands in the header.
std::array<std::size_t, POINT_COLUMNS.size()> positions_of(const Line& header) {
    const std::vector<std::string> names = fields_of(header);
    std::array<std::size_t, POINT_COLUMNS.size()> positions{};
    for (std::size_t c = 0; c < POINT_COLUMNS.size(); ++c) {
        const std::string_view name = POINT_COLUMNS[c].name;
        const auto first = std::find(names.begin(), names.end(), name);
        if (first == names.end())
            throw UsageError(at_line(header.number) + "the header has no column " + std::string(name) +
                             "; it needs " + needed_columns());
        // Only needed columns are checked for repeats, since two would leave it open which one to
        // read.
        if (std::find(first + 1, names.end(), name) != names.end())
            throw UsageError(at_line(header.number) + "the header names the column " + std::string(name) +
                             " twice");
        positions[c] = static_cast<std::size_t>(first - names.begin());
    }
    return positions;
}

}  // namespace

std::vector<torvelan::OperatingPoint> parse_points(std::string_view text) {
    // A byte order mark left in place would become part of the first column's name, which would
    // then not be found.
    text = support::text::without_bom(text);
    if (const auto bad = support::text::first_invalid_utf8(text))
        throw UsageError("not UTF-8 text at byte " + std::to_string(*bad + 1));
    const std::vector<Line> lines = lines_of(text);
    if (lines.empty()) throw UsageError("the file is empty; it needs a header and one line per point");
    const std::size_t header_size = fields_of(lines.front()).size();
    const auto positions = positions_of(lines.front());
    if (lines.size() == 1) throw UsageError("the file holds a header but no point");

    std::vector<torvelan::OperatingPoint> points;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> fields = fields_of(lines[k]);
        // An equal count also guarantees that every position taken from the header lies within
        // this line's fields.
        if (fields.size() != header_size)
            throw UsageError(at_line(lines[k].number) + std::to_string(fields.size()) + " fields where the header has " +
                             std::to_string(header_size) + ": " + quoted(lines[k].text));
        // Filled in the order of POINT_COLUMNS, whatever the order in the file, as operating_point
        // gets only a bare pointer.
        torvelan::PointValues values{};
        for (std::size_t c = 0; c < POINT_COLUMNS.size(); ++c) {
            const std::string& field = fields[positions[c]];
            const auto value = support::parse_decimal(field);
            if (!value)
                throw UsageError(at_line(lines[k].number) + "the " + std::string(POINT_COLUMNS[c].name) + " value " +
                                 quoted(field) + " is not a number");
            values[c] = *value;
        }
        points.push_back(torvelan::operating_point(values.data()));
    }
    return points;
}

}  // namespace command
