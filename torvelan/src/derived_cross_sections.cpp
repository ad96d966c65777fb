#include "detail/derived_cross_sections.hpp"

#include <algorithm>
#include <memory>

#include "varnek/elastic_from_total.hpp"
#include "varnek/process.hpp"
#include "varnek/superelastic.hpp"
#include "varnek/tail_extrapolation.hpp"

namespace torvelan::detail {

namespace {

bool is_total(const varnek::ProcessRecord& r) { return r.kind == "EFFECTIVE" || r.kind == "MOMENTUM"; }
bool is_inelastic(const varnek::ProcessRecord& r) {
    return r.kind == "EXCITATION" || r.kind == "IONIZATION" || r.kind == "ATTACHMENT";
}

bool wants_inverse(const varnek::Process& p, Superelastic choice) {
    if (choice == Superelastic::none || !varnek::has_inverse(p)) return false;
    return choice == Superelastic::thermal || p.reversible();
}

// The elastic part of the target's total, on the union of its tables'
// energies; a warning when its inelastic processes exceed the total.
varnek::ProcessRecord elastic_record(const varnek::ProcessRecord& total,
                                     const std::vector<varnek::ProcessRecord>& records,
                                     std::vector<std::string>& warnings) {
    const varnek::Process total_process(total);
    std::vector<std::unique_ptr<varnek::Process>> owned;
    std::vector<const varnek::Process*> inelastic;
    for (const auto& r : records)
        if (r.target == total.target && is_inelastic(r)) {
            owned.push_back(std::make_unique<varnek::Process>(r));
            inelastic.push_back(owned.back().get());
        }
    varnek::ElasticFromTotal derived = varnek::elastic_from_total(total_process, inelastic);
    if (!derived.inconsistent.empty())
        warnings.push_back(varnek::inconsistency_warning(total_process, derived.inconsistent));
    varnek::ProcessRecord elastic;
    elastic.kind = "ELASTIC";
    elastic.target = total.target;
    elastic.mass_ratio = total.mass_ratio;
    elastic.comment = "Elastic part of the " + total.kind + " cross section";
    elastic.data = varnek::without_negative_values(std::move(derived.elastic));
    elastic.line = total.line;
    return elastic;
}

}  // namespace

DerivedCrossSections derive_cross_sections(const std::vector<varnek::ProcessRecord>& file_records,
                                           const std::vector<std::string>& targets, const PhysicsOptions& options) {
    DerivedCrossSections d;
    for (const auto& r : file_records) {
        if (!targets.empty() && std::find(targets.begin(), targets.end(), r.target) == targets.end()) continue;
        d.records.push_back(r);
        if (options.extrapolation == TailExtrapolation::log)
            d.records.back().data = varnek::with_log_tail(d.records.back().data);
    }
    if (options.elastic == ElasticFromTotal::exact) {
        for (auto& r : d.records) {
            if (!is_total(r)) continue;
            d.totals.push_back(r);
            r = elastic_record(d.totals.back(), d.records, d.warnings);
        }
    }
    d.with_inverse.reserve(d.records.size());
    for (auto& r : d.records) {
        bool inverse = false;
        if (r.kind == "EXCITATION") {
            const varnek::Process forward(r);
            inverse = wants_inverse(forward, options.superelastic);
            if (inverse) varnek::superelastic_record(forward);  // fails here, not at a point, for a bad weight ratio
        }
        // A pair balances at the excitation temperature only if both take
        // the EEDF inside a cell in its own exponential shape; the inverse's
        // record says so too.
        if (inverse) r.cell_shape = varnek::CellShape::own_slope;
        d.with_inverse.push_back(inverse);
    }
    return d;
}

}  // namespace torvelan::detail
