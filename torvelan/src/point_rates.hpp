#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compute_rate/electron_rates.hpp"
#include "varnek/collision_set.hpp"

namespace torvelan::detail {

// The processes of a cross-section set that a signature can name: every
// process with a product, in file order, the first of each signature.
class SignatureIndex {
public:
    explicit SignatureIndex(const varnek::CollisionSet& collisions);
    // Only the processes of the targets named.
    SignatureIndex(const varnek::CollisionSet& collisions, const std::vector<std::string>& targets);

    std::size_t size() const { return processes_.size(); }
    const std::string& signature(std::size_t k) const { return signatures_[k]; }
    const varnek::Process& process(std::size_t k) const { return *processes_[k]; }

    // Where a signature of any spacing around its arrow is found. Fails as a
    // solver search does: a missing target is a MissingKey carrying its name,
    // a missing product the MissingKey "Process TARGET not found".
    std::size_t find(const std::string& signature) const;

private:
    void add(const varnek::Process& process);

    const varnek::CollisionSet* collisions_;
    std::vector<std::string> signatures_;
    std::vector<const varnek::Process*> processes_;
    std::unordered_map<std::string, std::size_t> by_text_;
    std::map<std::pair<std::string, std::string>, std::size_t> by_parts_;
};

// The rate coefficients of one converged EEDF, all computed once, as the
// energy-branching model asks for them.
class PointRates : public compute_rate::ElectronRates {
public:
    // values[k]: the rate coefficient of index.process(k).
    PointRates(const SignatureIndex& index, std::vector<double> values);
    double k(const std::string& signature) const override;
    double value(std::size_t k) const { return values_[k]; }

private:
    const SignatureIndex* index_;
    std::vector<double> values_;
};

}  // namespace torvelan::detail
