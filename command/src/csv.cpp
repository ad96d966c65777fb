#include "command/csv.hpp"

namespace command {

std::optional<std::vector<std::string>> csv_fields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    std::size_t k = 0;
    for (;;) {
        if (k < line.size() && line[k] == '"') {
            ++k;
            for (;;) {
                if (k >= line.size()) return std::nullopt;  // quote left open
                if (line[k] == '"') {
                    if (k + 1 < line.size() && line[k + 1] == '"') {
                        field += '"';
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                field += line[k++];
            }
            if (k < line.size() && line[k] != ',') return std::nullopt;
        } else {
            while (k < line.size() && line[k] != ',') field += line[k++];
        }
        fields.push_back(std::move(field));
        field.clear();
        if (k >= line.size()) return fields;
        ++k;  // the comma
    }
}

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace command
