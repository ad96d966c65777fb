#include "varnek/target.hpp"

#include <utility>

#include "support/errors.hpp"
#include "support/log.hpp"
#include "detail/table_detail.hpp"

namespace varnek {

Target::Target(std::string name_) : name(std::move(name_)) {
    support::log::debug("Target %s created.", name.c_str());
}

ProcessList& Target::kind(const std::string& kind_name) {
    if (kind_name == "ELASTIC") return elastic;
    // A momentum-transfer cross-section plays the same part as an effective one.
    if (kind_name == "EFFECTIVE" || kind_name == "MOMENTUM") return effective;
    if (kind_name == "ATTACHMENT") return attachment;
    if (kind_name == "IONIZATION") return ionization;
    if (kind_name == "EXCITATION") return excitation;
    if (kind_name == "WEIGHTED_ELASTIC") return weighted_elastic;
    throw support::MissingKey(kind_name);
}

const ProcessList& Target::by_product(const std::optional<std::string>& product) const {
    static const ProcessList nothing;
    const auto found = by_product_.find(product);
    return found == by_product_.end() ? nothing : found->second;
}

Process& Target::add_process(std::unique_ptr<Process> owned) {
    Process* process = owned.get();
    ProcessList& same_kind = kind(process->kind);  // an unknown kind fails here

    if (process->mass_ratio) {
        support::log::debug("Mass ratio (=%g) for %s", *process->mass_ratio, name.c_str());
        if (mass_ratio && *mass_ratio != *process->mass_ratio) {
            throw support::Failure("More than one mass ratio for target '" + name + "'");
        }
        mass_ratio = process->mass_ratio;
    }

    // Filed only once nothing can fail, so that no list keeps a process
    // that was refused (and is destroyed with `owned`).
    process->target = this;
    same_kind.push_back(process);
    by_product_[process->product].push_back(process);
    owned_.push_back(std::move(owned));
    if (support::log::enabled(support::log::Level::debug))
        support::log::debug("%s", ("Process " + process->display() + " added to target " + name).c_str());
    return *process;
}

void Target::ensure_elastic() {
    if (!elastic.empty() && !effective.empty()) {
        throw support::Failure("In target '" + name +
                      "': EFFECTIVE/MOMENTUM and ELASTICcross-sections are incompatible.");
    }
    if (!elastic.empty()) return;
    if (effective.size() > 1) {
        throw support::Failure("In target '" + name +
                      "': Can't handle more that 1 EFFECTIVE/MOMENTUM for a given target");
    }
    if (effective.empty()) {
        support::log::warning("Target %s has no ELASTIC or EFFECTIVE cross sections", name.c_str());
        return;
    }

    // Elastic = effective minus every inelastic channel, at the effective
    // table's own energies, one process after the other.
    const Process& total = *effective.front();
    Table elastic_table = total.data;
    for (const auto& process : inelastic()) {
        for (auto& row : elastic_table) row[1] = row[1] - process->interp(row[0]);
    }

    // Inelastic data that overshoot the effective cross-section leave no room
    // for elastic scattering there.
    if (detail::smallest(detail::column(elastic_table, 1)) < 0) {
        support::log::warning(
            "After substracting INELASTIC from EFFECTIVE, target %s has negative cross-section.",
            name.c_str());
        support::log::warning("Setting as max(0, ...)");
        for (auto& row : elastic_table) {
            if (!(row[1] > 0)) row[1] = 0;
        }
    }

    ProcessRecord fields;
    fields.kind = "ELASTIC";
    fields.target = name;
    fields.data = std::move(elastic_table);
    fields.mass_ratio = total.mass_ratio;
    fields.comment = "Calculated from EFFECTIVE cross sections";
    support::log::debug("EFFECTIVE -> ELASTIC for target %s", name.c_str());
    add_process(std::make_unique<Process>(fields));
    // The effective process stays filed by product; only the kind list forgets it.
    effective.clear();
}

ProcessList Target::inelastic() const {
    ProcessList all;
    all.reserve(attachment.size() + ionization.size() + excitation.size());
    all.insert(all.end(), attachment.begin(), attachment.end());
    all.insert(all.end(), ionization.begin(), ionization.end());
    all.insert(all.end(), excitation.begin(), excitation.end());
    return all;
}

ProcessList Target::everything() const {
    ProcessList all = elastic;
    const ProcessList rest = inelastic();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

}  // namespace varnek
