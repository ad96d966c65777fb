#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "varnek/process.hpp"

namespace varnek {

// Views of processes; their owner is the target they belong to.
using ProcessList = std::vector<Process*>;

// What the solver knows about one molecule of the gas: its mole fraction, its
// mass ratio and its collision processes grouped by kind and by product.
class Target {
public:
    explicit Target(std::string name);
    Target(const Target&) = delete;  // processes point back to their target
    Target& operator=(const Target&) = delete;

    std::string name;
    std::optional<double> mass_ratio;
    double density = 0.0;

    ProcessList elastic;
    ProcessList effective;  // EFFECTIVE and MOMENTUM share this list
    ProcessList attachment;
    ProcessList ionization;
    ProcessList excitation;
    ProcessList weighted_elastic;

    // The list for a kind keyword; MissingKey for an unknown kind.
    ProcessList& kind(const std::string& kind);
    // Processes filed under a product (nullopt: those without one), in adoption
    // order; empty when nothing was filed there.
    const ProcessList& by_product(const std::optional<std::string>& product) const;

    // Takes the process over, files it by kind and product and points it
    // back to this target.
    Process& add_process(std::unique_ptr<Process> process);
    void ensure_elastic();

    ProcessList inelastic() const;   // attachment, ionization, excitation
    ProcessList everything() const;  // elastic, then the inelastic ones

    std::string display() const { return name; }
    std::string debug_form() const { return "Target('" + name + "')"; }

private:
    std::vector<std::unique_ptr<Process>> owned_;  // every process filed here, also one a kind list forgets
    std::map<std::optional<std::string>, ProcessList> by_product_;
};

}  // namespace varnek
