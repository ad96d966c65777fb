/*
 * Sorts process records under the target they name and answers lookups by target and product or by
 * a signature string. Adding a record creates its target on first use, and the target then takes
 * over the process. Bulk loading adds every record first and derives the elastic processes
 * afterwards; the lookups throw MissingKey when nothing matches.
 */
#include "varnek/collision_set.hpp"

#include "support/errors.hpp"
#include "support/text.hpp"

namespace varnek {

// Cuts at every arrow and then demands exactly two pieces: "A -> B" gives A and B, while "A" and
// "A -> B -> C" are refused.
std::pair<std::string, std::string> split_signature(const std::string& signature) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto arrow = signature.find("->", start);
        const auto piece = std::string_view(signature).substr(
            start, arrow == std::string::npos ? std::string::npos : arrow - start);
        parts.emplace_back(support::text::trim(piece));
        if (arrow == std::string::npos) break;
        // Steps over both characters of the arrow.
        start = arrow + 2;
    }
    if (parts.size() != 2) {
        throw support::Failure("Invalid process signature '" + signature + "': expected TARGET -> PRODUCT");
    }
    return {parts[0], parts[1]};
}

CollisionSet::CollisionSet(const std::vector<ProcessRecord>& records) { load_collisions(records); }

int CollisionSet::index_of(const std::string& name) const {
    for (std::size_t t = 0; t < targets_.size(); ++t)
        if (targets_[t]->name() == name) return static_cast<int>(t);
    return -1;
}

std::size_t CollisionSet::position_of(const std::string& name) const {
    const int index = index_of(name);
    if (index < 0) throw support::MissingKey(name);
    return static_cast<std::size_t>(index);
}

Target& CollisionSet::target(const std::string& name) { return *targets_[position_of(name)]; }

const Target& CollisionSet::target(const std::string& name) const { return *targets_[position_of(name)]; }

std::vector<const Process*> CollisionSet::load_collisions(const std::vector<ProcessRecord>& records) {
    std::vector<const Process*> created;
    created.reserve(records.size());
    for (const auto& record : records) created.push_back(&add_process(record));
    // Runs once all records are in, so that each target is looked at with its full list of
    // processes; add_process on its own does not do this.
    derive_elastic();
    return created;
}

void CollisionSet::derive_elastic() {
    for (const auto& t : targets_) t->ensure_elastic();
}

const Process& CollisionSet::add_process(const ProcessRecord& fields) {
    // Copies the record, so the caller's stays intact, and passes the copy to the overload that
    // consumes it.
    return add_process(ProcessRecord(fields));
}

const Process& CollisionSet::add_process(ProcessRecord&& fields) {
    auto process = std::make_unique<Process>(std::move(fields));
    int index = index_of(process->target_name());
    if (index < 0) {
        // Each target is allocated on its own, so the raw pointers in target_views_ stay valid
        // when targets_ grows.
        targets_.push_back(std::make_unique<Target>(process->target_name()));
        target_views_.push_back(targets_.back().get());
        index = static_cast<int>(targets_.size()) - 1;
    }
    // Ownership moves to the target here, so from now on the process is reached through the
    // returned reference and no longer through the local pointer.
    const Process& added = targets_[static_cast<std::size_t>(index)]->add_process(std::move(process));
    added_.push_back(&added);
    return added;
}

std::vector<const Process*> CollisionSet::search_all(const std::string& target_name,
                                                     const std::string& product) const {
    const ProcessList& found = target(target_name).by_product(product);
    // An unknown target has already thrown inside target(); this covers a known target that has no
    // process for the product.
    if (found.empty()) throw support::MissingKey("Process " + target_name + " not found", target_name);
    return found;
}

std::vector<const Process*> CollisionSet::search_all(const std::string& signature) const {
    const auto [target_name, product] = split_signature(signature);
    return search_all(target_name, product);
}

const Process& CollisionSet::search(const std::string& target_name, const std::string& product) const {
    // The list is never empty here, because search_all throws instead, so front() is valid; with
    // several matches the first one wins.
    return *search_all(target_name, product).front();
}

const Process& CollisionSet::search(const std::string& signature) const { return *search_all(signature).front(); }

void CollisionSet::build_grid_caches(const std::shared_ptr<const Grid>& grid) const {
    // One builder serves all processes of all targets in this pass.
    GridCacheBuilder builder;
    for (const auto& t : targets_)
        for (const auto& p : t->everything()) p->prepare_for(grid, builder);
}

}  // namespace varnek
