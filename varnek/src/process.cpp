#include "varnek/process.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "detail/table_detail.hpp"
#include "support/errors.hpp"
#include "support/number_text.hpp"

namespace varnek {

namespace {

struct KindFactors {
    const char* kind;
    int in_factor;     // electrons a collision returns: 2 for ionization, 0 for attachment
    int shift_factor;  // an ionization's two electrons share the energy left equally
};

constexpr std::array<KindFactors, 6> KIND_FACTORS = {{
    {"EXCITATION", 1, 1},
    {"IONIZATION", 2, 2},
    {"ATTACHMENT", 0, 1},
    {"ELASTIC", 1, 1},
    {"MOMENTUM", 1, 1},
    {"EFFECTIVE", 1, 1},
}};

const KindFactors* factors_of(const std::string& kind) {
    for (const auto& entry : KIND_FACTORS) {
        if (kind == entry.kind) return &entry;
    }
    return nullptr;
}

std::string display_form(const std::string& kind, const std::string& target_name,
                         const std::optional<std::string>& product) {
    std::string text = "{" + kind + ": " + target_name + " ";
    if (product && !product->empty()) text += "-> " + *product;
    return text + "}";
}

void check_table_shape(const Table& data, const std::string& display) {
    if (data.size() < 2 || data.front().size() < 2) {
        throw support::Failure("The cross-section table of " + display +
                      " must have at least 2 rows and 2 columns");
    }
    for (const auto& row : data) {
        if (row.size() != data.front().size()) {
            throw support::Failure("The cross-section table of " + display +
                          " has rows of different lengths");
        }
    }
}

}  // namespace

std::optional<int> in_factor_of(const std::string& kind) {
    const KindFactors* entry = factors_of(kind);
    return entry ? std::optional<int>(entry->in_factor) : std::nullopt;
}

std::optional<int> shift_factor_of(const std::string& kind) {
    const KindFactors* entry = factors_of(kind);
    return entry ? std::optional<int>(entry->shift_factor) : std::nullopt;
}

Process::Process(ProcessRecord fields) : target_name(std::move(fields.target)), kind(std::move(fields.kind)) {
    check_table_shape(fields.data, display_form(kind, target_name, fields.product));
    data = std::move(fields.data);
    x = detail::column(data, 0);
    y = detail::column(data, 1);

    comment = std::move(fields.comment);
    mass_ratio = fields.mass_ratio;
    product = std::move(fields.product);
    threshold = fields.threshold.value_or(0.0);
    weight_ratio = fields.weight_ratio;
    reversible = fields.reversible;
    superelastic = fields.superelastic;

    interp = padinterp(data);

    isnull = false;
    in_factor = in_factor_of(kind);
    shift_factor = shift_factor_of(kind);

    if (detail::smallest(x) < 0) {
        throw support::Failure("Negative energy in the cross section " + Process::display());
    }
    if (detail::smallest(y) < 0) {
        throw support::Failure("Negative cross section for " + Process::display());
    }
    check_numbers(Process::display());
}

// A threshold or mass ratio that is not a number would put every node of the
// grid cache out of the grid, and a table value that is not finite would
// make every coefficient meaningless: such a process is refused here.
void Process::check_numbers(const std::string& shown) const {
    for (std::size_t row = 0; row < data.size(); ++row) {
        if (std::isfinite(x[row]) && std::isfinite(y[row])) continue;
        throw support::Failure("The cross-section table of " + shown + " holds a number that is not finite, in row " +
                               std::to_string(row + 1) + ": " + support::number_text(x[row]) + " " +
                               support::number_text(y[row]));
    }
    if (!std::isfinite(*threshold)) {
        throw support::Failure("The threshold of " + shown + " is not a finite number: " +
                               support::number_text(*threshold));
    }
    // Only a superelastic collision hands energy to the electron, and those
    // are derived by detailed balance from their forward excitation: a
    // process of a file with a negative threshold would create energy.
    if (*threshold < 0 && !(superelastic && kind == "EXCITATION")) {
        throw support::Failure("The threshold of " + shown + " is negative (" + support::number_text(*threshold) +
                               " eV); only a superelastic collision, which is derived from its excitation, gives the "
                               "electron energy");
    }
    if (mass_ratio && !(*mass_ratio > 0 && std::isfinite(*mass_ratio))) {
        throw support::Failure("The mass ratio of " + shown + " must be a positive finite number, not " +
                               support::number_text(*mass_ratio));
    }
}

Process::Process(NullTag, std::string target_name_, std::string kind_)
    : target_name(std::move(target_name_)), kind(std::move(kind_)), isnull(true) {}

std::string Process::display() const { return display_form(kind, target_name, product); }

NullProcess::NullProcess(std::string target_name, std::string kind)
    : Process(NullTag{}, std::move(target_name), std::move(kind)) {}

std::string NullProcess::display() const { return "{NULL}"; }

}  // namespace varnek
