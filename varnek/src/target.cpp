/*
 * Owns the collision processes of one target and files pointers to them by kind and by product.
 * add_process takes a process over, checks it against the target's mass ratio and enters it in
 * both indexes. ensure_elastic then derives a missing elastic cross-section from the effective one
 * by subtracting the inelastic channels, so it belongs after the target's other processes have
 * been added. The combined lists are built afresh from the kind lists on each call, and their
 * pointers stay valid only as long as the target keeps its processes.
 */
#include "varnek/target.hpp"

#include <utility>

#include "support/errors.hpp"
#include "support/log.hpp"
#include "detail/table_detail.hpp"

namespace varnek {

Target::Target(std::string name) : name_(std::move(name)) {
    support::log::debug("Target %s created.", name_.c_str());
}

// Returns a pointer to member so that the const lookup in kind and the filing in add_process share
// one mapping. An unknown name throws MissingKey.
ProcessList Target::*Target::list_for(const std::string& kind_name) {
    if (kind_name == "ELASTIC") return &Target::elastic_;
    // A momentum-transfer cross-section plays the same part as an effective one.
    if (kind_name == "EFFECTIVE" || kind_name == "MOMENTUM") return &Target::effective_;
    if (kind_name == "ATTACHMENT") return &Target::attachment_;
    if (kind_name == "IONIZATION") return &Target::ionization_;
    if (kind_name == "EXCITATION") return &Target::excitation_;
    if (kind_name == "WEIGHTED_ELASTIC") return &Target::weighted_elastic_;
    throw support::MissingKey(kind_name);
}

const ProcessList& Target::kind(const std::string& kind_name) const { return this->*list_for(kind_name); }

// An unknown product gives a shared empty list and adds no entry to the map. An empty optional is
// a key of its own, under which processes without a product are filed.
const ProcessList& Target::by_product(const std::optional<std::string>& product) const {
    static const ProcessList nothing;
    const auto found = by_product_.find(product);
    return found == by_product_.end() ? nothing : found->second;
}

const Process& Target::add_process(std::unique_ptr<Process> owned) {
    // Kept because `owned` is moved from before the last uses of the process.
    Process* process = owned.get();
    ProcessList& same_kind = this->*list_for(process->kind());  // an unknown kind fails here

    if (process->mass_ratio()) {
        support::log::debug("Mass ratio (=%g) for %s", *process->mass_ratio(), name_.c_str());
        // The comparison is exact: a repeated equal ratio passes, any other is refused before
        // mass_ratio_ is touched.
        if (mass_ratio_ && *mass_ratio_ != *process->mass_ratio()) {
            throw support::Failure("More than one mass ratio for target '" + name_ + "'");
        }
        mass_ratio_ = process->mass_ratio();
    }

    // Filed only once nothing can fail, so that no list keeps a process
    // that was refused (and is destroyed with `owned`).
    process->adopted_by(*this);
    same_kind.push_back(process);
    by_product_[process->product()].push_back(process);
    owned_.push_back(std::move(owned));
    // The level is tested first so that the message is not built for nothing.
    if (support::log::enabled(support::log::Level::debug))
        support::log::debug("%s", ("Process " + process->display() + " added to target " + name_).c_str());
    return *process;
}

// Does nothing if elastic data are already there, so a second call after a successful conversion
// is harmless.
void Target::ensure_elastic() {
    // Tested before the early return below, which would otherwise let a mixture of both kinds
    // through.
    if (!elastic_.empty() && !effective_.empty()) {
        throw support::Failure("In target '" + name_ +
                      "': EFFECTIVE/MOMENTUM and ELASTICcross-sections are incompatible.");
    }
    if (!elastic_.empty()) return;
    if (effective_.size() > 1) {
        throw support::Failure("In target '" + name_ +
                      "': Can't handle more that 1 EFFECTIVE/MOMENTUM for a given target");
    }
    if (effective_.empty()) {
        support::log::warning("Target %s has no ELASTIC or EFFECTIVE cross sections", name_.c_str());
        return;
    }

    // Elastic = effective minus every inelastic channel, at the effective
    // table's own energies, one process after the other.
    const Process& total = *effective_.front();
    // Works on a copy, so the effective process keeps its own table. Where the effective value is
    // 10 and two excitations interpolate to 3 and 2, the elastic value becomes 5.
    Table elastic_table = total.data();
    for (const auto& process : inelastic()) {
        for (auto& row : elastic_table) row[1] = row[1] - process->interp()(row[0]);
    }

    // Inelastic data that overshoot the effective cross-section leave no room
    // for elastic scattering there.
    if (detail::smallest(detail::column(elastic_table, 1)) < 0) {
        support::log::warning(
            "After substracting INELASTIC from EFFECTIVE, target %s has negative cross-section.",
            name_.c_str());
        support::log::warning("Setting as max(0, ...)");
        // Written as a negated test, so a NaN also becomes 0; a row of -0.4 becomes 0 and positive
        // rows stay.
        for (auto& row : elastic_table) {
            if (!(row[1] > 0)) row[1] = 0;
        }
    }

    ProcessRecord fields;
    fields.kind = "ELASTIC";
    fields.target = name_;
    fields.data = std::move(elastic_table);
    fields.mass_ratio = total.mass_ratio();
    fields.comment = "Calculated from EFFECTIVE cross sections";
    support::log::debug("EFFECTIVE -> ELASTIC for target %s", name_.c_str());
    // The mass ratio copied from the effective process was accepted when that was added, so it
    // cannot clash here.
    add_process(std::make_unique<Process>(fields));
    // The effective process stays filed by product; only the kind list forgets it.
    effective_.clear();
}

// The order is fixed: attachment, ionisation, excitation. ensure_elastic subtracts in this order,
// so changing it can alter the rounding of the derived table.
ProcessList Target::inelastic() const {
    ProcessList all;
    all.reserve(attachment_.size() + ionization_.size() + excitation_.size());
    all.insert(all.end(), attachment_.begin(), attachment_.end());
    all.insert(all.end(), ionization_.begin(), ionization_.end());
    all.insert(all.end(), excitation_.begin(), excitation_.end());
    return all;
}

// Elastic processes first, then the inelastic ones; effective and weighted elastic processes are
// left out.
ProcessList Target::everything() const {
    ProcessList all = elastic_;
    const ProcessList rest = inelastic();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

}  // namespace varnek
