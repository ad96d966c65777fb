#include "torvelan/physics_options.hpp"

#include <cmath>
#include <string_view>

#include "support/decimal.hpp"
#include "support/errors.hpp"
#include "support/short_decimal.hpp"
#include "support/text.hpp"

namespace torvelan {

namespace {

template <class Choice>
struct Word {
    Choice choice;
    const char* text;
};

constexpr Word<Superelastic> SUPERELASTIC_WORDS[] = {
    {Superelastic::none, "none"}, {Superelastic::reversible, "reversible"}, {Superelastic::thermal, "thermal"}};
constexpr Word<TailExtrapolation> EXTRAPOLATION_WORDS[] = {{TailExtrapolation::constant, "constant"},
                                                           {TailExtrapolation::log, "log"}};
constexpr Word<ElasticFromTotal> ELASTIC_WORDS[] = {{ElasticFromTotal::sampled, "sampled"},
                                                    {ElasticFromTotal::exact, "exact"}};

template <class Choice, std::size_t N>
std::string word_of(const Word<Choice> (&words)[N], Choice choice) {
    for (const auto& w : words)
        if (w.choice == choice) return w.text;
    return "?";
}

template <class Choice, std::size_t N>
Choice choice_of(const Word<Choice> (&words)[N], const std::string& text, const char* what) {
    std::string listed;
    for (const auto& w : words) {
        if (text == w.text) return w.choice;
        listed += (listed.empty() ? "" : ", ") + std::string(w.text);
    }
    throw support::Failure(std::string("unknown ") + what + " " + support::text::quoted(text) + ": use one of " +
                           listed);
}

double number_in(std::string_view text, const std::string& whole) {
    const auto value = support::parse_decimal(text);
    if (!value) throw support::Failure("the grid " + support::text::quoted(whole) + " holds " +
                                       support::text::quoted(text) + ", which is not a number");
    return *value;
}

}  // namespace

PhysicsOptions PhysicsOptions::swarm() {
    PhysicsOptions o;
    o.superelastic = Superelastic::thermal;
    o.extrapolation = TailExtrapolation::log;
    o.grid.kind = GridChoice::Kind::automatic;
    o.elastic = ElasticFromTotal::exact;
    return o;
}

bool PhysicsOptions::is_model() const {
    return superelastic == Superelastic::none && extrapolation == TailExtrapolation::constant &&
           grid.kind == GridChoice::Kind::model && elastic == ElasticFromTotal::sampled;
}

void check(const PhysicsOptions& o) {
    if (o.excitation_temperature_k &&
        !(std::isfinite(*o.excitation_temperature_k) && *o.excitation_temperature_k >= 0))
        throw support::Failure("the excitation temperature must be a finite number of kelvin, 0 or more, not " +
                               support::short_decimal(*o.excitation_temperature_k));
    if (o.grid.kind == GridChoice::Kind::model) return;
    if (o.grid.cells < 10) throw support::Failure("an energy grid needs at least 10 cells, not " + std::to_string(o.grid.cells));
    if (o.grid.kind == GridChoice::Kind::automatic) {
        if (!(o.grid.precision > 0 && o.grid.precision < 0.01))
            throw support::Failure("the precision of the automatic grid must lie between 0 and 0.01, not " +
                                   support::short_decimal(o.grid.precision));
        return;
    }
    if (!(std::isfinite(o.grid.max_energy) && o.grid.max_energy > 1e-6))
        throw support::Failure("the maximum energy of the grid must be a finite number of eV above 1e-06, not " +
                               support::short_decimal(o.grid.max_energy));
}

std::string to_text(Superelastic choice) { return word_of(SUPERELASTIC_WORDS, choice); }
std::string to_text(TailExtrapolation choice) { return word_of(EXTRAPOLATION_WORDS, choice); }
std::string to_text(ElasticFromTotal choice) { return word_of(ELASTIC_WORDS, choice); }

std::string to_text(const GridChoice& grid) {
    switch (grid.kind) {
        case GridChoice::Kind::model: return "model";
        case GridChoice::Kind::automatic: return "auto";
        case GridChoice::Kind::quadratic:
            return "quadratic:" + support::short_decimal(grid.max_energy) + ":" + std::to_string(grid.cells);
        case GridChoice::Kind::linear:
            return "linear:" + support::short_decimal(grid.max_energy) + ":" + std::to_string(grid.cells);
    }
    return "?";
}

Superelastic superelastic_from_text(const std::string& text) {
    return choice_of(SUPERELASTIC_WORDS, text, "superelastic choice");
}
TailExtrapolation extrapolation_from_text(const std::string& text) {
    return choice_of(EXTRAPOLATION_WORDS, text, "extrapolation");
}
ElasticFromTotal elastic_from_text(const std::string& text) { return choice_of(ELASTIC_WORDS, text, "elastic choice"); }

GridChoice grid_from_text(const std::string& text, GridChoice base) {
    if (text == "model") {
        base.kind = GridChoice::Kind::model;
        return base;
    }
    if (text == "auto") {
        base.kind = GridChoice::Kind::automatic;
        return base;
    }
    const std::string_view whole(text);
    const auto first = whole.find(':');
    const auto second = first == std::string_view::npos ? first : whole.find(':', first + 1);
    const std::string_view kind = whole.substr(0, first);
    if (second == std::string_view::npos || whole.find(':', second + 1) != std::string_view::npos ||
        (kind != "quadratic" && kind != "linear"))
        throw support::Failure("unknown grid " + support::text::quoted(text) +
                               ": use auto, model, quadratic:EMAX:N or linear:EMAX:N");
    base.kind = kind == "quadratic" ? GridChoice::Kind::quadratic : GridChoice::Kind::linear;
    base.max_energy = number_in(whole.substr(first + 1, second - first - 1), text);
    const double cells = number_in(whole.substr(second + 1), text);
    if (!(cells >= 10 && cells <= 1e6 && cells == std::floor(cells)))
        throw support::Failure("the grid " + support::text::quoted(text) +
                               " needs a whole number of cells from 10 to 1000000");
    base.cells = static_cast<int>(cells);
    return base;
}

std::vector<std::pair<std::string, std::string>> describe(const PhysicsOptions& o) {
    std::vector<std::pair<std::string, std::string>> items = {
        {"superelastic", to_text(o.superelastic)},
        {"excitation_temperature_K",
         o.excitation_temperature_k ? support::short_decimal(*o.excitation_temperature_k) : "gas"},
        {"extrapolate", to_text(o.extrapolation)},
        {"grid", to_text(o.grid)},
    };
    if (o.grid.kind == GridChoice::Kind::automatic) {
        items.push_back({"cells", std::to_string(o.grid.cells)});
        items.push_back({"precision", support::short_decimal(o.grid.precision)});
    }
    items.push_back({"elastic", to_text(o.elastic)});
    if (!o.three_body.empty()) {
        std::string named;
        for (const std::string& signature : o.three_body) named += (named.empty() ? "" : "; ") + signature;
        items.push_back({"three_body", named});
    }
    return items;
}

}  // namespace torvelan
