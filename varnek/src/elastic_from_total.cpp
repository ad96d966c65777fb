/*
 * Derives an elastic cross section by subtracting the inelastic ones from a total, and records the
 * energies where the difference is negative. The table keeps those negative values;
 * without_negative_values sets them to zero as a separate step, and inconsistency_warning puts the
 * recorded ranges into words.
 */
#include "varnek/elastic_from_total.hpp"

#include <algorithm>

#include "support/number_text.hpp"

namespace varnek {

ElasticFromTotal elastic_from_total(const Process& total, const std::vector<const Process*>& inelastic) {
    std::vector<double> energies = total.x();
    for (const Process* p : inelastic) energies.insert(energies.end(), p->x().begin(), p->x().end());
    std::sort(energies.begin(), energies.end());
    // unique drops only adjacent equals, hence the sort; an energy tabulated by several processes
    // then gives one row.
    energies.erase(std::unique(energies.begin(), energies.end()), energies.end());

    ElasticFromTotal result;
    result.elastic.reserve(energies.size());
    bool in_range = false;
    for (const double e : energies) {
        double sigma = total.interp()(e);
        for (const Process* p : inelastic) sigma = sigma - p->interp()(e);
        result.elastic.push_back({e, sigma});
        if (sigma < 0) {
            // Consecutive negative energies share one range: negative at 2 and 3 eV but not at 1
            // or 4 gives {2, 3}. A lone one gives equal ends.
            if (!in_range) result.inconsistent.push_back({e, e});
            result.inconsistent.back().second = e;
        }
        in_range = sigma < 0;
    }
    return result;
}

Table without_negative_values(Table table) {
    for (auto& row : table)
        if (row[1] < 0) row[1] = 0.0;
    return table;
}

std::string inconsistency_warning(const Process& total, const std::vector<std::pair<double, double>>& ranges) {
    std::string text = "The " + total.kind() + " cross section of " + total.target_name() +
                       " is smaller than the sum of its inelastic cross sections";
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        // Three ranges read as "at 1 eV, from 2 to 3 eV and at 5 eV".
        text += k == 0 ? " " : (k + 1 == ranges.size() ? " and " : ", ");
        const auto& [low, high] = ranges[k];
        text += low == high ? "at " + support::number_text(low) + " eV"
                            : "from " + support::number_text(low) + " to " + support::number_text(high) + " eV";
    }
    return text + ": the total momentum transfer is kept equal to the " + total.kind() +
           " cross section there, and elastic recoil is taken as 0";
}

}  // namespace varnek
