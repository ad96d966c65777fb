#pragma once

#include "test_data.hpp"

// Shared pieces of the energy-branching model tests: electron rates from a
// table, the operating points of the reference fixtures, and the fourteen
// branching fractions formed from the model's energies.
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "compute_rate/compute_rate.hpp"
#include "support/errors.hpp"

namespace compute_rate_test {

// Rate coefficients by signature. An unknown signature fails as a solver
// search does: a missing key naming the target. Every signature asked for is
// remembered, so a test can see that absent species are still looked up.
class TableRates : public compute_rate::ElectronRates {
public:
    explicit TableRates(std::map<std::string, double> table) : table_(std::move(table)) {}

    double k(const std::string& signature) const override {
        asked_.insert(signature);
        const auto found = table_.find(signature);
        if (found == table_.end()) {
            throw support::MissingKey("Process " + target_of(signature) + " not found", target_of(signature));
        }
        return found->second;
    }

    void erase(const std::string& signature) { table_.erase(signature); }
    const std::map<std::string, double>& table() const { return table_; }
    const std::set<std::string>& asked() const { return asked_; }

private:
    static std::string target_of(const std::string& signature) {
        const std::string target = signature.substr(0, signature.find("->"));
        const auto last = target.find_last_not_of(' ');
        return last == std::string::npos ? std::string() : target.substr(0, last + 1);
    }

    std::map<std::string, double> table_;
    mutable std::set<std::string> asked_;
};

struct Conditions {
    double x_N2 = 0.0, x_O2 = 0.0, x_NH3 = 0.0, x_H2 = 0.0, x_H2O = 0.0;
    double Tgas = 300.0;
    double P = 101325.0;
};

// What the pipeline takes from the model: E_1..E_12, E_vib and the deposited energy.
struct Energies {
    std::array<double, 12> E{};
    double E_vib = 0.0;
    double E_pulse = 0.0;
};

inline Energies evaluate(const compute_rate::ElectronRates& k, const Conditions& c) {
    using namespace compute_rate;
    Energies out;
    out.E[0] = Ep_1(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[1] = Ep_2(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas);
    out.E[2] = Ep_3(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas);
    out.E[3] = Ep_4(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[4] = Ep_5(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[5] = Ep_6(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P);
    out.E[6] = Ep_7(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas);
    out.E[7] = Ep_8(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[8] = Ep_9(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[9] = Ep_10(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[10] = Ep_11(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E[11] = Ep_12(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
    out.E_vib = E_vib_N2(k, c.x_N2) + E_vib_H2(k, c.x_H2) + E_vib_O2(k, c.x_O2);
    out.E_pulse = E_pulse(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O);
    return out;
}

// The fourteen coefficients of the product itself, for conditions.
inline std::array<double, 14> coefficients(const compute_rate::ElectronRates& k, const Conditions& c) {
    return compute_rate::branching_coefficients(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P);
}

// One operating point of the independent implementation.
struct Reference {
    std::string name;
    Conditions conditions;
    std::map<std::string, double> rates;
    Energies expected;
    std::array<double, 14> expected_fractions{};
};

inline Reference load_reference(const std::string& name) {
    const nlohmann::json j = load_reference_json(name);
    Reference ref;
    ref.name = name;
    const auto& inputs = j.at("inputs");
    ref.conditions = {number(inputs.at("x_N2")), number(inputs.at("x_O2")),
                      number(inputs.at("x_NH3")), number(inputs.at("x_H2")),
                      number(inputs.at("x_H2O")), number(inputs.at("Tgas")),
                      number(inputs.at("P"))};
    for (const auto& [signature, value] : j.at("rates").items()) ref.rates[signature] = number(value);
    for (int i = 0; i < 12; ++i) {
        ref.expected.E[i] = number(j.at("Ep").at("Ep_" + std::to_string(i + 1)));
    }
    ref.expected.E_vib = number(j.at("E_vib"));
    ref.expected.E_pulse = number(j.at("E_pulse"));
    const auto& ordered = j.at("results_ordered");
    for (int i = 0; i < 14; ++i) ref.expected_fractions[i] = number(ordered.at(i));
    return ref;
}

}  // namespace compute_rate_test
