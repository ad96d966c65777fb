/*
 * Reads mixtures against the species of a loaded cross-section file and builds the swarm
 * calculator over them. swarm_mixtures comes first, since swarm_calculator takes its species from
 * the MixtureSet that mixture_set makes of all the parsed texts.
 */
#include "swarm_setup.hpp"

#include <algorithm>
#include <exception>

#include "command/usage_error.hpp"
#include "job_parts.hpp"
#include "support/text.hpp"
#include "torvelan/errors.hpp"

namespace command {

MixtureSet swarm_mixtures(const std::vector<std::string>& texts, const torvelan::Calculator& calculator) {
    std::vector<Mixture> parsed;
    const std::vector<std::string> species = calculator.species();
    for (const std::string& text : texts) {
        // The first unreadable text or unknown species ends the loop, so mixture_set sees
        // complete, known mixtures.
        parsed.push_back(parse_option(parse_mixture, "--mixture", text));
        for (const Component& c : parsed.back())
            if (std::find(species.begin(), species.end(), c.species) == species.end())
                throw UsageError("--mixture " + support::text::quoted(text) + ": the cross-section file " +
                                 support::text::quoted(calculator.cross_section_file().string()) + " has no species " +
                                 support::text::quoted(c.species));
    }
    return mixture_set(parsed);
}

torvelan::SwarmCalculator swarm_calculator(const torvelan::Calculator& calculator, const MixtureSet& mixtures,
                                           const torvelan::PhysicsOptions& physics) {
    // Catches std::exception, not one error type, so a failure inside the constructor also reaches
    // the user as a usage message.
    try {
        return torvelan::SwarmCalculator(calculator, mixtures.species, physics);
    } catch (const std::exception& e) {
        throw UsageError("cannot use the cross sections: " + torvelan::describe(e));
    }
}

}  // namespace command
