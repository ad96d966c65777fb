/*
 * Reads a mixture given as text, such as "N2=0.8, O2=0.2", into named fractions and turns those
 * into the forms used for computing. parse_mixture checks the syntax but not whether a species is
 * known; model_fractions does that when it fills the model's own structure. mixture_set instead
 * lines several mixtures up under one common list of species. Bad input leaves as a UsageError.
 */
#include "command/mixture.hpp"

#include <algorithm>
#include <cmath>

#include "command/usage_error.hpp"
#include "command/value_list.hpp"
#include "support/decimal.hpp"
#include "support/text.hpp"

namespace command {

namespace {

using support::text::quoted;
using support::text::trim;

// The library's default mixture: its species present, in species order.
Mixture air() {
    Mixture mixture;
    for (const torvelan::Species& s : torvelan::SPECIES)
        if (torvelan::AIR.*s.fraction != 0.0) mixture.push_back({std::string(s.name), torvelan::AIR.*s.fraction});
    return mixture;
}

const Mixture AIR = air();

Component component_of(std::string_view item, std::string_view text) {
    // The last '=' splits the item, so a species name may hold one itself: "a=b=0.5" is species
    // "a=b" with the fraction 0.5.
    const std::size_t equals = item.rfind('=');
    if (equals == std::string_view::npos)
        throw UsageError(quoted(text) + ": " + quoted(item) + " is not SPECIES=FRACTION");
    const std::string species(trim(item.substr(0, equals)));
    const std::string_view number = trim(item.substr(equals + 1));
    if (species.empty()) throw UsageError(quoted(text) + ": " + quoted(item) + " names no species");
    const auto fraction = support::parse_decimal(number);
    if (!fraction)
        throw UsageError(quoted(text) + ": the fraction " + quoted(number) + " of " + species + " is not a number");
    if (!std::isfinite(*fraction))
        throw UsageError(quoted(text) + ": the fraction " + quoted(number) + " of " + species +
                         " is not a finite number");
    // Without this check a text like 1e-400 would pass as 0 and the species would silently vanish
    // from the mixture.
    if (underflows_to_zero(number, *fraction))
        throw UsageError(quoted(text) + ": the fraction " + quoted(number) + " of " + species +
                         " is too small for a double (it would read as 0)");
    return {species, *fraction};
}

}  // namespace

Mixture parse_mixture(std::string_view text) {
    if (trim(text) == "air") return AIR;
    if (trim(text).empty()) throw UsageError("the mixture is empty");
    Mixture mixture;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // In "N2=0.8,O2=0.2" the comma at 6 gives "N2=0.8" and start 7; the next search finds
        // none, and a length of npos takes the rest.
        const std::string_view item = trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // A trailing comma ends here too: start then equals the size of the text, for which substr
        // gives an empty view.
        if (item.empty()) throw UsageError(quoted(text) + " has an empty item");
        Component c = component_of(item, text);
        const auto same = [&c](const Component& other) { return other.species == c.species; };
        if (std::any_of(mixture.begin(), mixture.end(), same))
            throw UsageError(quoted(text) + " names " + c.species + " twice");
        mixture.push_back(std::move(c));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return mixture;
}

MixtureSet mixture_set(const std::vector<Mixture>& mixtures) {
    MixtureSet set;
    // The species are gathered from all mixtures first, in order of first appearance, because each
    // row below needs the final count.
    for (const Mixture& mixture : mixtures)
        for (const Component& c : mixture)
            if (std::find(set.species.begin(), set.species.end(), c.species) == set.species.end())
                set.species.push_back(c.species);
    for (const Mixture& mixture : mixtures) {
        // Species a mixture lacks stay 0: {N2=0.8, O2=0.2} and {N2=1} give the rows 0.8, 0.2 and
        // 1, 0.
        std::vector<double> x(set.species.size(), 0.0);
        for (const Component& c : mixture)
            x[static_cast<std::size_t>(std::find(set.species.begin(), set.species.end(), c.species) -
                                       set.species.begin())] = c.fraction;
        set.fractions.push_back(std::move(x));
    }
    return set;
}

torvelan::MoleFractions model_fractions(const Mixture& mixture, std::string_view text) {
    torvelan::MoleFractions x;
    for (const Component& c : mixture) {
        const auto known = std::find_if(torvelan::SPECIES.begin(), torvelan::SPECIES.end(),
                                        [&c](const torvelan::Species& s) { return s.name == c.species; });
        if (known == torvelan::SPECIES.end())
            throw UsageError(quoted(text) + ": unknown species " + quoted(c.species) +
                             "; the model's species are N2, O2, NH3, H2 and H2O");
        // The table entry holds a pointer to member, which selects the field of x; species not
        // named keep their default.
        x.*known->fraction = c.fraction;
    }
    return x;
}

}  // namespace command
