#pragma once

#include <charconv>
#include <string>
#include <vector>

#include "temp_dir.hpp"
#include "torvelan/calculator.hpp"
#include "varnek/process_record.hpp"

// A cross-section file written from records, in the block format, every
// number in its shortest round-trip form, so that reading it gives the same
// records again.
inline std::string cs_number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

inline std::string cs_text(const std::vector<varnek::ProcessRecord>& records) {
    std::string text;
    for (const auto& r : records) {
        text += r.kind;
        text += "\n";
        text += r.target;
        if (r.product) {
            text += r.reversible ? " <-> " : " -> ";
            text += *r.product;
        }
        text += "\n";
        if (r.mass_ratio) {
            text += cs_number(*r.mass_ratio);
            text += "\n";
        }
        if (r.kind == "EXCITATION" || r.kind == "IONIZATION") {
            text += cs_number(r.threshold.value_or(0.0));
            if (r.weight_ratio) {
                text += " ";
                text += cs_number(*r.weight_ratio);
            }
            text += "\n";
        }
        if (!r.comment.empty()) {
            text += r.comment;
            text += "\n";
        }
        text += "-----\n";
        for (const auto& row : r.data) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c) text += "\t";
                text += cs_number(row[c]);
            }
            text += "\n";
        }
        text += "-----\n\n";
    }
    return text;
}

// A calculator on records of one's own.
inline torvelan::Calculator calculator_for(const std::vector<varnek::ProcessRecord>& records) {
    const TempDir dir;
    return torvelan::Calculator(dir.write("CS.dat", cs_text(records)));
}
