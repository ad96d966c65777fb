/*
 * Numbers the processes that have a product and resolves a signature to that number, which picks
 * the rate coefficient. add fills two lookups, by exact text and by target and product; find tries
 * them in that order, and PointRates::k indexes its values with the result.
 */
#include "point_rates.hpp"

#include <algorithm>

#include "support/errors.hpp"
#include <utility>

namespace torvelan::detail {

SignatureIndex::SignatureIndex(const varnek::CollisionSet& collisions) : collisions_(&collisions) {
    for (const varnek::Process* process : collisions.added()) add(*process);
}

SignatureIndex::SignatureIndex(const varnek::CollisionSet& collisions, const std::vector<std::string>& targets)
    : collisions_(&collisions) {
    for (const varnek::Process* process : collisions.added())
        if (std::find(targets.begin(), targets.end(), process->target_name()) != targets.end()) add(*process);
}

void SignatureIndex::add(const varnek::Process& process) {
    if (!process.product()) return;
    auto parts = std::make_pair(process.target_name(), *process.product());
    if (by_parts_.contains(parts)) return;  // a search finds the first one
    // Taken before the pushes, k is the slot this process gets in both vectors.
    const std::size_t k = processes_.size();
    signatures_.push_back(process.target_name() + " -> " + *process.product());
    processes_.push_back(&process);
    by_text_.emplace(signatures_.back(), k);
    by_parts_.emplace(std::move(parts), k);
}

std::size_t SignatureIndex::find(const std::string& signature) const {
    if (const auto found = by_text_.find(signature); found != by_text_.end()) return found->second;
    const auto [target, product] = varnek::split_signature(signature);
    // Checked against the whole collision set, so a target that the constructor's filter left out
    // fails below as a missing process instead.
    if (collisions_->index_of(target) < 0) throw support::MissingKey(target);
    const auto found = by_parts_.find({target, product});
    if (found == by_parts_.end()) throw support::MissingKey("Process " + target + " not found", target);
    return found->second;
}

// Only the address of index is kept, so it must outlive this object; values needs an entry for
// each indexed process, since k() reads without a bounds check.
PointRates::PointRates(const SignatureIndex& index, std::vector<double> values)
    : index_(&index), values_(std::move(values)) {}

double PointRates::k(const std::string& signature) const { return values_[index_->find(signature)]; }

}  // namespace torvelan::detail
