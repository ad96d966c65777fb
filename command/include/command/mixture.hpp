#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "torvelan/operating_point.hpp"

namespace command {

struct Component {
    std::string species;
    double fraction = 0.0;

    bool operator==(const Component&) const = default;
};

// The components of a mixture in the order written.
using Mixture = std::vector<Component>;

// A MIX: comma-separated SPECIES=FRACTION items ("N2=0.79,O2=0.21"; a
// species name runs to the last '=' of its item), or the name "air" (N2
// 0.79, O2 0.21). Fractions are finite numbers; a negative one is left for
// the per-point repair. Throws UsageError naming the offending text.
Mixture parse_mixture(std::string_view text);

// Several mixtures over the species they name between them.
struct MixtureSet {
    std::vector<std::string> species;             // every species named, in order of appearance
    std::vector<std::vector<double>> fractions;  // per mixture, over `species`; 0 where not named
};
MixtureSet mixture_set(const std::vector<Mixture>& mixtures);

// The mole fractions of the model's five species; a species missing from
// the mixture is 0. Throws UsageError for any other species.
torvelan::MoleFractions model_fractions(const Mixture& mixture, std::string_view text);

}  // namespace command
