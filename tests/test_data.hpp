#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "torvelan/calculator.hpp"
#include "varnek/parser.hpp"

inline std::filesystem::path shipped_cs_path() { return std::filesystem::path(SOURCE_DIR) / "data" / "CS.dat"; }

// The shipped cross-section set, read once per test program.
inline const std::vector<varnek::ProcessRecord>& shipped_records() {
    static const std::vector<varnek::ProcessRecord> records = [] {
        std::ifstream in(shipped_cs_path());
        return varnek::parse(in);
    }();
    return records;
}

// The operating points of an independent implementation, in fixtures/reference.
inline const std::vector<const char*> REFERENCE_POINTS = {"air_120Td", "five_gases_60Td", "n2_300Td",
                                                          "nh3_air_180Td"};

// The fields of a process record that only some kinds have.
struct RecordExtras {
    std::optional<double> threshold = std::nullopt;   // eV
    std::optional<double> mass_ratio = std::nullopt;  // electron mass / target mass
    bool superelastic = false;                        // an inverse derived by detailed balance
};

// A process record as the reader makes one.
inline varnek::ProcessRecord record(std::string kind, std::string target, std::optional<std::string> product,
                                    varnek::Table data, RecordExtras extras = {}) {
    varnek::ProcessRecord r;
    r.kind = std::move(kind);
    r.target = std::move(target);
    r.product = std::move(product);
    r.data = std::move(data);
    r.threshold = extras.threshold;
    r.mass_ratio = extras.mass_ratio;
    r.superelastic = extras.superelastic;
    return r;
}

// A calculator on the shipped cross-section set, built once per test program.
inline const torvelan::Calculator& shipped_calculator() {
    static const torvelan::Calculator calculator(shipped_cs_path());
    return calculator;
}

// The reference files store every number as its shortest round-trip text.
inline double number(const nlohmann::json& text) { return std::strtod(text.get<std::string>().c_str(), nullptr); }

inline nlohmann::json load_reference_json(const std::string& name) {
    std::ifstream in(std::string(FIXTURES_DIR) + "/reference/" + name + ".json");
    if (!in) throw std::runtime_error("cannot open reference " + name);
    return nlohmann::json::parse(in);
}
