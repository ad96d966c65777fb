#include "varnek/parser.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "support/decimal.hpp"
#include "support/errors.hpp"
#include "support/log.hpp"
#include "support/text.hpp"

// Reader of cross-section files in the LXCat block format. A block is a
// keyword line, a target line, an argument line (not for ATTACHMENT), comment
// lines, a separator of at least five hyphens, the table and a closing
// separator. Everything outside the blocks of the six keywords is skipped.
namespace varnek {

namespace {

using support::text::quoted;
using support::text::trim;

constexpr std::string_view SEPARATOR_START = "-----";

// A separator line starts, once trimmed, with at least five hyphens;
// anything may follow them.
bool is_separator(std::string_view trimmed) { return trimmed.starts_with(SEPARATOR_START); }

// The pieces of a target line between its arrows ("->" or "<->"), trimmed.
std::vector<std::string> split_at_arrows(std::string_view line) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t arrow = 0;
        if (line.substr(pos, 3) == "<->") {
            arrow = 3;
        } else if (line.substr(pos, 2) == "->") {
            arrow = 2;
        }
        if (arrow == 0) {
            ++pos;
            continue;
        }
        pieces.emplace_back(trim(line.substr(start, pos - start)));
        pos += arrow;
        start = pos;
    }
    pieces.emplace_back(trim(line.substr(start)));
    return pieces;
}

std::string at_line(int number) { return "line " + std::to_string(number) + ": "; }

// The lines of a text, ended by LF, CR LF or CR, each checked to be UTF-8.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line without its line end, or nullopt at the end of the text.
    std::optional<std::string_view> next() {
        if (rest_.empty()) return std::nullopt;
        // The line ends at the first LF or CR; LF is looked for first, with
        // the C library's fast search, and then a CR before it (rare).
        std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) end = rest_.size();
        end = std::min(end, rest_.substr(0, end).find('\r'));
        std::string_view line = rest_.substr(0, end);
        if (end == rest_.size()) {
            rest_ = {};
        } else {
            const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
            rest_.remove_prefix(end + (crlf ? 2 : 1));
        }
        ++number_;
        if (number_ == 1) line = support::text::without_bom(line);
        if (support::text::first_invalid_utf8(line)) {
            throw support::Failure(at_line(number_) + "not UTF-8 text: " + quoted(line));
        }
        return line;
    }

    // Number of the line last returned (1 for the first line).
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

struct NumberedLine {
    int number = 0;
    std::string_view text;  // trimmed
};

// Reads lines up to the next separator line, which is consumed, or to the end
// of the stream; returns them trimmed.
std::vector<NumberedLine> _read_until_sep(LineReader& fp) {
    std::vector<NumberedLine> lines;
    while (auto line = fp.next()) {
        const std::string_view trimmed = trim(*line);
        if (is_separator(trimmed)) break;
        lines.push_back({fp.number(), trimmed});
    }
    return lines;
}

struct Block {
    NumberedLine target_line;
    NumberedLine argument_line;  // empty when the block has none
    std::string comment;
    Table data;
};

Table read_table(const std::vector<NumberedLine>& lines) {
    Table table;
    table.reserve(lines.size());
    for (const auto& [number, line] : lines) {
        std::string_view rest = line.substr(0, line.find('#'));
        std::vector<double> row;
        row.reserve(table.empty() ? 2 : table.front().size());
        for (std::string_view field = support::text::next_piece(rest); !field.empty();
             field = support::text::next_piece(rest)) {
            const auto value = support::parse_decimal(field);
            if (!value) {
                throw support::Failure(at_line(number) + "table field " + quoted(field) +
                              " is not a number, in row " + quoted(line));
            }
            row.push_back(*value);
        }
        if (row.empty()) continue;  // blank or comment-only line
        if (!table.empty() && row.size() != table.front().size()) {
            throw support::Failure(at_line(number) + "table row has " + std::to_string(row.size()) +
                          " fields where the first row has " +
                          std::to_string(table.front().size()) + ": " + quoted(line));
        }
        table.push_back(std::move(row));
    }
    return table;
}

// Reads the target line, the argument line (when has_arg), the comment and
// the table of one block that starts after the keyword line.
Block _read_block(LineReader& fp, std::string_view keyword, bool has_arg = true) {
    Block block;
    const int keyword_line = fp.number();
    const auto target = fp.next();
    if (!target) {
        throw support::Failure(at_line(keyword_line) + "the " + std::string(keyword) +
                      " block ends after its keyword, before its target line");
    }
    block.target_line = {fp.number(), trim(*target)};
    if (has_arg) {
        const auto argument = fp.next();
        if (!argument) {
            throw support::Failure(at_line(block.target_line.number) + "the " + std::string(keyword) + " block " +
                          quoted(block.target_line.text) +
                          " ends after its target line, before its argument line");
        }
        block.argument_line = {fp.number(), trim(*argument)};
    }
    const auto comment_lines = _read_until_sep(fp);
    for (std::size_t k = 0; k < comment_lines.size(); ++k) {
        if (k > 0) block.comment += '\n';
        block.comment += comment_lines[k].text;
    }
    if (support::log::enabled(support::log::Level::debug))
        support::log::debug("Read process '%s'", std::string(block.target_line.text).c_str());
    block.data = read_table(_read_until_sep(fp));
    return block;
}

// The numbers of an argument line; `names` gives what each position holds,
// and only that many fields are read (further fields are ignored).
std::vector<double> read_arguments(const NumberedLine& line,
                                   const std::vector<std::string>& names) {
    const auto fields = support::text::split_whitespace(line.text);
    if (fields.empty()) {
        throw support::Failure(at_line(line.number) + "the argument line is empty; expected the " +
                      names.front());
    }
    if (fields.size() < names.size()) {
        throw support::Failure(at_line(line.number) + "a reversible process needs the " + names[0] +
                      " and the " + names[1] + " on its argument line: " + quoted(line.text));
    }
    std::vector<double> values;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto value = support::parse_decimal(fields[k], support::Underscores::between_digits);
        if (!value) {
            throw support::Failure(at_line(line.number) + "the " + names[k] + " is not a number: " +
                          quoted(fields[k]));
        }
        values.push_back(*value);
    }
    return values;
}

// The fields every kind has: the target, the comment and the table.
ProcessRecord record_of(Block&& block, std::string target) {
    ProcessRecord record;
    record.target = std::move(target);
    record.comment = std::move(block.comment);
    record.data = std::move(block.data);
    return record;
}

// MOMENTUM, ELASTIC, EFFECTIVE: the target line is the target name, whole.
ProcessRecord _read_momentum(LineReader& fp, std::string_view keyword) {
    Block block = _read_block(fp, keyword);
    const double mass_ratio = read_arguments(block.argument_line, {"mass ratio"}).front();
    std::string target(block.target_line.text);
    ProcessRecord record = record_of(std::move(block), std::move(target));
    record.mass_ratio = mass_ratio;
    return record;
}

// The ratio of statistical weights g_upper/g_lower that may follow an
// excitation's threshold; nothing when the field is absent or not a number
// (files put free text there too).
std::optional<double> optional_weight_ratio(const NumberedLine& line) {
    const auto fields = support::text::split_whitespace(line.text);
    if (fields.size() < 2) return std::nullopt;
    return support::parse_decimal(fields[1], support::Underscores::between_digits);
}

// EXCITATION, IONIZATION: a reaction with one arrow. A free-standing "<->"
// marks a reversible process, whose argument line must also hold the ratio of
// statistical weights; any excitation may give it. A target line of one word
// without an arrow names the target alone (published files have such lines):
// the product is left for the caller to name.
ProcessRecord _read_excitation(LineReader& fp, std::string_view keyword) {
    Block block = _read_block(fp, keyword);
    const auto pieces = split_at_arrows(block.target_line.text);
    const bool target_alone =
        pieces.size() == 1 && support::text::split_whitespace(block.target_line.text).size() == 1;
    if (pieces.size() != 2 && !target_alone) {
        throw support::Failure(at_line(block.target_line.number) + "the target line of an " + std::string(keyword) +
                      " block must hold exactly one arrow (-> or <->), it holds " +
                      std::to_string(pieces.size() - 1) + ": " + quoted(block.target_line.text));
    }
    bool reversible = false;
    for (const auto field : support::text::split_whitespace(block.target_line.text)) {
        if (field == "<->") reversible = true;
    }
    const auto arguments =
        reversible ? read_arguments(block.argument_line, {"threshold (eV)", "weight ratio"})
                   : read_arguments(block.argument_line, {"threshold (eV)"});
    const std::optional<double> weight_ratio =
        reversible ? std::optional<double>(arguments[1])
                   : (keyword == "EXCITATION" ? optional_weight_ratio(block.argument_line) : std::nullopt);
    ProcessRecord record = record_of(std::move(block), pieces[0]);
    if (pieces.size() == 2) record.product = pieces[1];
    record.threshold = arguments[0];
    record.weight_ratio = weight_ratio;
    record.reversible = reversible;
    return record;
}

// ATTACHMENT: no argument line, threshold 0. Without exactly one arrow the
// whole target line is the target and there is no product.
ProcessRecord _read_attachment(LineReader& fp, std::string_view keyword) {
    Block block = _read_block(fp, keyword, false);
    const auto pieces = split_at_arrows(block.target_line.text);
    const bool one_arrow = pieces.size() == 2;
    std::string target = one_arrow ? pieces[0] : std::string(block.target_line.text);
    ProcessRecord record = record_of(std::move(block), std::move(target));
    if (one_arrow) record.product = pieces[1];
    record.threshold = 0.0;
    return record;
}

using BlockReader = ProcessRecord (*)(LineReader&, std::string_view);

const std::vector<std::pair<std::string_view, BlockReader>> KEYWORDS = {
    {"MOMENTUM", _read_momentum},     {"ELASTIC", _read_momentum},
    {"EFFECTIVE", _read_momentum},    {"EXCITATION", _read_excitation},
    {"IONIZATION", _read_excitation}, {"ATTACHMENT", _read_attachment},
};

BlockReader reader_for(std::string_view line) {
    for (const auto& [keyword, reader] : KEYWORDS) {
        if (line == keyword) return reader;
    }
    return nullptr;
}

}  // namespace

namespace {

// An excitation or ionisation written without an arrow gets the product
// "TARGET(excN)" or "TARGET(ionN)", N counting such blocks of the target and
// kind in file order, so that every one has a signature of its own.
void name_unnamed_product(ProcessRecord& record, std::map<std::pair<std::string, std::string>, int>& counts) {
    if (record.product || (record.kind != "EXCITATION" && record.kind != "IONIZATION")) return;
    const int number = ++counts[{record.target, record.kind}];
    record.product = record.target + (record.kind == "EXCITATION" ? "(exc" : "(ion") + std::to_string(number) + ")";
}

}  // namespace

std::vector<ProcessRecord> parse(std::string_view text) {
    LineReader lines(text);
    std::vector<ProcessRecord> records;
    std::map<std::pair<std::string, std::string>, int> unnamed;
    while (const auto line = lines.next()) {
        const std::string_view keyword = trim(*line);
        const BlockReader reader = reader_for(keyword);
        if (reader == nullptr) continue;
        if (support::log::enabled(support::log::Level::debug))
            support::log::debug("New process of type '%s'", std::string(keyword).c_str());
        const int keyword_line = lines.number();
        ProcessRecord record = reader(lines, keyword);
        record.kind = keyword;
        record.line = keyword_line;
        name_unnamed_product(record, unnamed);
        records.push_back(std::move(record));
    }
    support::log::info("Parsing complete. %d processes read.", static_cast<int>(records.size()));
    return records;
}

std::vector<ProcessRecord> parse(std::istream& fp) {
    std::string text;
    if (std::streambuf* buffer = fp.rdbuf()) text.assign(std::istreambuf_iterator<char>(buffer), {});
    fp.setstate(std::ios::eofbit);
    return parse(text);
}

}  // namespace varnek
