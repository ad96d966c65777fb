#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "varnek/process.hpp"

namespace varnek {

// Views of processes; their owner is the target they belong to.
using ProcessList = std::vector<const Process*>;

// What the solver knows about one molecule of the gas: its mole fraction, its
// mass ratio and its collision processes grouped by kind and by product. The
// processes are filed by add_process and read through the lists; the
// density is what a point sets.
class Target {
public:
    explicit Target(std::string name);
    Target(const Target&) = delete;  // processes point back to their target
    Target& operator=(const Target&) = delete;

    const std::string& name() const { return name_; }
    const std::optional<double>& mass_ratio() const { return mass_ratio_; }  // from its processes
    double density() const { return density_; }  // mole fraction of the species in the gas
    void set_density(double density) { density_ = density; }

    const ProcessList& elastic() const { return elastic_; }
    const ProcessList& effective() const { return effective_; }  // EFFECTIVE and MOMENTUM share this list
    const ProcessList& attachment() const { return attachment_; }
    const ProcessList& ionization() const { return ionization_; }
    const ProcessList& excitation() const { return excitation_; }
    const ProcessList& weighted_elastic() const { return weighted_elastic_; }

    // The list for a kind keyword; MissingKey for an unknown kind.
    const ProcessList& kind(const std::string& kind) const;
    // Processes filed under a product (nullopt: those without one), in adoption
    // order; empty when nothing was filed there.
    const ProcessList& by_product(const std::optional<std::string>& product) const;

    // Takes the process over, files it by kind and product and points it
    // back to this target. Fails, keeping nothing, for an unknown kind or a
    // mass ratio other than the one already given.
    const Process& add_process(std::unique_ptr<Process> process);
    // Makes the ELASTIC process from the EFFECTIVE (or MOMENTUM) one when
    // there is no ELASTIC one: the total minus every inelastic process.
    void ensure_elastic();

    ProcessList inelastic() const;   // attachment, ionization, excitation
    ProcessList everything() const;  // elastic, then the inelastic ones

    std::string display() const { return name_; }
    std::string debug_form() const { return "Target('" + name_ + "')"; }

private:
    std::string name_;
    std::optional<double> mass_ratio_;
    double density_ = 0.0;

    ProcessList elastic_;
    ProcessList effective_;
    ProcessList attachment_;
    ProcessList ionization_;
    ProcessList excitation_;
    ProcessList weighted_elastic_;

    std::vector<std::unique_ptr<Process>> owned_;  // every process filed here, also one a kind list forgets
    std::map<std::optional<std::string>, ProcessList> by_product_;

    // The list a kind keyword is filed in; MissingKey for an unknown kind.
    static ProcessList Target::*list_for(const std::string& kind);
};

}  // namespace varnek
