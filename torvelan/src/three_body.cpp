/*
 * Decides whether an attachment counts as three-body and with which density factor, first from a
 * list of named signatures, then from the wording of the process's comment. A separate check
 * rejects a list naming an attachment that the records lack.
 */
#include "detail/three_body.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "support/errors.hpp"
#include "support/text.hpp"
#include "varnek/collision_set.hpp"

namespace torvelan::detail {

namespace {

std::string lower(std::string text) {
    // Taking unsigned char matters: a negative char passed to tolower is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool holds_any(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

bool named_among(const varnek::Process& process, const std::vector<std::string>& named) {
    // Leaving here keeps the dereference of product() below valid.
    if (!process.product()) return false;
    for (const std::string& signature : named) {
        const auto [target, product] = varnek::split_signature(signature);
        if (target == process.target_name() && product == *process.product()) return true;
    }
    return false;
}

}  // namespace

// Returns 0 for anything not three-body. A named signature wins over the comment, giving 1e-6 even
// where that says m^-3.
double three_body_density_unit(const varnek::Process& process, const std::vector<std::string>& named) {
    if (process.kind() != "ATTACHMENT") return 0.0;
    if (named_among(process, named)) return 1e-6;
    const std::string comment = lower(process.comment().value_or(""));
    if (!holds_any(comment, {"3-body", "3 body", "three-body", "three body"})) return 0.0;
    // One cm³ is 1e-6 m³. A comment holding both units stops here.
    if (holds_any(comment, {"cm-3", "cm^-3", "cm^{-3}", "cm**-3"})) return 1e-6;
    if (holds_any(comment, {" m-3", " m^-3", " m^{-3}", " m**-3"})) return 1.0;
    // Three-body wording without a recognised unit counts as cm^-3.
    return 1e-6;
}

// Names match exactly, case included; an empty list passes, and the first unmatched signature
// throws.
void require_named_attachments(const std::vector<varnek::ProcessRecord>& records,
                               const std::vector<std::string>& named) {
    for (const std::string& signature : named) {
        const auto parts = varnek::split_signature(signature);
        const bool found = std::any_of(records.begin(), records.end(), [&](const varnek::ProcessRecord& r) {
            return r.kind == "ATTACHMENT" && r.target == parts.first && r.product == parts.second;
        });
        if (!found)
            throw support::Failure("the cross sections hold no attachment " + support::text::quoted(signature) +
                                   " to report as three-body");
    }
}

}  // namespace torvelan::detail
