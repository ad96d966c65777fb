/*
 * Turns the bytes of a parameter file into its eight numbers or throws support::Failure. The size
 * limit is tested first, then a byte-order mark is dropped, the whole text, comments included, is
 * checked as UTF-8, and its tokens are converted in order. Lines and tokens are views into the
 * caller's bytes, which must outlive them.
 */
#include "main_script/params.hpp"

#include <optional>

#include "support/bounded_read.hpp"
#include "support/decimal.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"

namespace main_script {

namespace {

using support::text::quoted;

// Length of the line break at `pos`, or 0.
std::size_t line_break_length(std::string_view s, std::size_t pos) {
    switch (s[pos]) {
        // CR LF is one break; taken as two it would add an empty line and raise the later line
        // numbers in messages.
        case '\r': return (pos + 1 < s.size() && s[pos + 1] == '\n') ? 2 : 1;
        case '\n':
        case '\v':
        case '\f':
        case '\x1c':
        case '\x1d':
        case '\x1e': return 1;
        default: break;
    }
    const std::string_view rest = s.substr(pos);
    if (rest.starts_with("\xC2\x85")) return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
}

std::string line_of(const std::string& filepath, std::size_t number) {
    return "line " + std::to_string(number) + " of " + quoted(filepath);
}

struct Token {
    std::string_view text;
    std::size_t line = 0;
};

std::vector<Token> tokens_of(std::string_view text) {
    std::vector<Token> tokens;
    const auto lines = split_lines(text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        // Without a comment mark the search gives npos and the whole line stays. A mark cuts even
        // inside a token: "1/2" is read as 1.
        const std::string_view content = line.substr(0, line.find_first_of("!#/"));
        for (const auto piece : support::text::split_whitespace(content)) tokens.push_back({piece, k + 1});
    }
    return tokens;
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t n = line_break_length(text, pos);
        if (n == 0) {
            ++pos;
            continue;
        }
        lines.push_back(text.substr(start, pos - start));
        pos += n;
        start = pos;
    }
    // A last line without a break still counts, but a break at the very end adds no empty line:
    // "a\n" gives one line, "a\n\nb" three.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<double> read_input_values(const std::string& filepath) {
    const support::BoundedRead file = support::read_at_most(filepath, MAX_PARAMETER_FILE_BYTES);
    if (file.exceeded) {
        throw support::Failure(quoted(filepath) + " is larger than 1 MiB, too large for a parameter file");
    }
    return input_values_of(file.bytes, filepath);
}

std::vector<double> input_values_of(std::string_view bytes, const std::string& filepath) {
    const std::string_view text = support::text::without_bom(bytes);
    if (const auto bad = support::text::first_invalid_utf8(text)) {
        const std::size_t line = split_lines(text.substr(0, *bad + 1)).size();
        throw support::Failure(line_of(filepath, line) + " is not UTF-8 text: " +
                              quoted(split_lines(text)[line - 1]));
    }
    std::vector<double> values;
    for (const auto& token : tokens_of(text)) {
        const auto value = support::parse_decimal(token.text, support::Underscores::between_digits);
        if (!value) throw support::Failure(line_of(filepath, token.line) + ": " + quoted(token.text) + " is not a number");
        values.push_back(*value);
    }
    if (values.size() != 8) throw support::Failure(std::string(COUNT_MESSAGE));
    return values;
}

}  // namespace main_script
