#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/log.hpp"
#include "varnek/parser.hpp"

// The shipped cross-section set, read once per test program (quietly: the
// reader logs at debug and info level only, but be explicit).
inline const std::vector<varnek::ProcessRecord>& shipped_records() {
    static const std::vector<varnek::ProcessRecord> records = [] {
        std::ifstream in(std::filesystem::path(SOURCE_DIR) / "data" / "CS.dat");
        return varnek::parse(in);
    }();
    return records;
}

// The reference files store every number as its shortest round-trip text.
inline double number(const nlohmann::json& text) { return std::strtod(text.get<std::string>().c_str(), nullptr); }

inline nlohmann::json load_reference_json(const std::string& name) {
    std::ifstream in(std::string(FIXTURES_DIR) + "/reference/" + name + ".json");
    if (!in) throw std::runtime_error("cannot open reference " + name);
    return nlohmann::json::parse(in);
}

// Silences warnings of the derived elastic cross-sections while a data set loads.
class QuietLog {
public:
    QuietLog() { support::log::set_threshold(support::log::Level::error); }
    ~QuietLog() { support::log::set_threshold(support::log::Level::warning); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};
