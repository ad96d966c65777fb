#pragma once

#include <memory>
#include <string>
#include <vector>

#include "varnek/grid.hpp"
#include "varnek/process.hpp"
#include "varnek/process_record.hpp"
#include "varnek/target.hpp"

namespace varnek {

// The collision processes of a cross-section set, grouped by target species.
// Targets come in the order in which their names first appeared among the
// added processes; that order, and the order of the processes within a
// target, fix the order of every floating-point sum of the solver.
class CollisionSet {
public:
    CollisionSet() = default;
    // Every record added, then every target's elastic cross-section derived.
    explicit CollisionSet(const std::vector<ProcessRecord>& records);
    CollisionSet(const CollisionSet&) = delete;  // processes point back to their targets
    CollisionSet& operator=(const CollisionSet&) = delete;
    CollisionSet(CollisionSet&&) = default;
    CollisionSet& operator=(CollisionSet&&) = default;

    // The targets, read only; the set owns them.
    const std::vector<const Target*>& targets() const { return target_views_; }
    // The target of that name; support::MissingKey carrying the name if absent.
    // Only a set's owner changes a target (its density).
    Target& target(const std::string& name);
    const Target& target(const std::string& name) const;
    // Its position in targets(), or -1.
    int index_of(const std::string& name) const;

    // Adds each record, then derives the elastic cross-section of every
    // target (also those of earlier calls). Returns the processes created.
    std::vector<const Process*> load_collisions(const std::vector<ProcessRecord>& records);
    // The process built from the record, owned by its target.
    const Process& add_process(const ProcessRecord& fields);
    const Process& add_process(ProcessRecord&& fields);  // the record's table taken over
    // Turns each target's EFFECTIVE or MOMENTUM cross-section into an ELASTIC one.
    void derive_elastic();
    // The processes built by add_process, in the order they were added.
    const std::vector<const Process*>& added() const { return added_; }

    // The first process filed under a target and a product; the signature
    // form is "TARGET -> PRODUCT". A missing target is a MissingKey carrying
    // its name, a missing product the MissingKey "Process TARGET not found".
    const Process& search(const std::string& signature) const;
    const Process& search(const std::string& target_name, const std::string& product) const;
    std::vector<const Process*> search_all(const std::string& signature) const;
    std::vector<const Process*> search_all(const std::string& target_name, const std::string& product) const;

    // Builds the grid cache of every elastic and inelastic process (see
    // Process::prepare_for): done before the set is shared between threads.
    void build_grid_caches(const std::shared_ptr<const Grid>& grid) const;

private:
    std::vector<std::unique_ptr<Target>> targets_;
    std::vector<const Target*> target_views_;  // targets_, as handed out
    std::vector<const Process*> added_;

    std::size_t position_of(const std::string& name) const;  // as index_of, but MissingKey if absent
};

// "TARGET -> PRODUCT" split at its arrow, both sides trimmed; a Failure
// unless there is exactly one arrow.
std::pair<std::string, std::string> split_signature(const std::string& signature);

}  // namespace varnek
