#include "varnek/solver.hpp"

#include <cmath>

#include "support/errors.hpp"
#include "support/libm.hpp"
#include "support/log.hpp"

namespace varnek {

// Elementary charge (exact SI) and electron mass (CODATA 2018).
const double GAMMA = std::sqrt(2 * 1.602176634e-19 / 9.1093837015e-31);

namespace {

std::string strip(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// "TARGET -> PRODUCT", split at every arrow; exactly two parts are required.
std::pair<std::string, std::string> split_signature(const std::string& signature) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto arrow = signature.find("->", start);
        parts.push_back(strip(signature.substr(start, arrow == std::string::npos ? std::string::npos
                                                                                  : arrow - start)));
        if (arrow == std::string::npos) break;
        start = arrow + 2;
    }
    if (parts.size() != 2)
        throw support::Failure("Invalid process signature '" + signature + "': expected TARGET -> PRODUCT");
    return {parts[0], parts[1]};
}

}  // namespace

BoltzmannSolver::BoltzmannSolver(std::shared_ptr<const Grid> grid) { set_grid(std::move(grid)); }

void BoltzmannSolver::set_grid(std::shared_ptr<const Grid> grid) {
    grid_ = std::move(grid);
    benergy = grid_->b;
    cenergy = grid_->c;
    denergy = grid_->d;
    n = grid_->n;
    denergy32.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        denergy32[k] = support::lib_pow(benergy[k + 1], 1.5) - support::lib_pow(benergy[k], 1.5);
}

Target& BoltzmannSolver::target(const std::string& name) const {
    for (const auto& t : targets)
        if (t->name == name) return *t;
    throw support::MissingKey(name);
}

std::vector<std::shared_ptr<Process>> BoltzmannSolver::load_collisions(
    const std::vector<ProcessRecord>& records) {
    std::vector<std::shared_ptr<Process>> created;
    created.reserve(records.size());
    for (const auto& record : records) created.push_back(add_process(record));
    for (const auto& t : targets) t->ensure_elastic();
    return created;
}

std::shared_ptr<Process> BoltzmannSolver::add_process(const ProcessRecord& fields) {
    auto process = std::make_shared<Process>(fields);
    Target* owner = nullptr;
    for (const auto& t : targets)
        if (t->name == process->target_name) owner = t.get();
    if (owner == nullptr) {
        targets.push_back(std::make_unique<Target>(process->target_name));
        owner = targets.back().get();
    }
    owner->add_process(process);
    return process;
}

void BoltzmannSolver::set_density(const std::string& species, double density) {
    target(species).density = density;
}

std::vector<Process*> BoltzmannSolver::search_all(const std::string& target_name,
                                                  const std::string& product) const {
    const ProcessList& found = target(target_name).by_product(product);
    if (found.empty()) throw support::MissingKey("Process " + target_name + " not found");
    std::vector<Process*> result;
    for (const auto& p : found) result.push_back(p.get());
    return result;
}

std::vector<Process*> BoltzmannSolver::search_all(const std::string& signature) const {
    const auto [target_name, product] = split_signature(signature);
    return search_all(target_name, product);
}

Process& BoltzmannSolver::search(const std::string& target_name, const std::string& product) const {
    return *search_all(target_name, product).front();
}

Process& BoltzmannSolver::search(const std::string& signature) const {
    return *search_all(signature).front();
}

namespace {
// Only species present in the gas take part: a density of zero, below zero or
// not a number leaves the target out.
bool present(const Target& t) { return t.density > 0; }

void append(std::vector<Pair>& out, Target& t, const ProcessList& list) {
    for (const auto& p : list) out.emplace_back(&t, p.get());
}
}  // namespace

std::vector<Pair> BoltzmannSolver::iter_elastic() const {
    std::vector<Pair> out;
    for (const auto& t : targets)
        if (present(*t)) append(out, *t, t->elastic);
    return out;
}

std::vector<Pair> BoltzmannSolver::iter_inelastic() const {
    std::vector<Pair> out;
    for (const auto& t : targets)
        if (present(*t)) append(out, *t, t->inelastic());
    return out;
}

std::vector<Pair> BoltzmannSolver::iter_growth() const {
    std::vector<Pair> out;
    for (const auto& t : targets)
        if (present(*t)) {
            append(out, *t, t->ionization);
            append(out, *t, t->attachment);
        }
    return out;
}

std::vector<Pair> BoltzmannSolver::iter_all() const {
    std::vector<Pair> out = iter_elastic();
    const std::vector<Pair> inelastic = iter_inelastic();
    out.insert(out.end(), inelastic.begin(), inelastic.end());
    return out;
}

std::vector<Pair> BoltzmannSolver::iter_momentum() const { return iter_all(); }

void BoltzmannSolver::init() {
    if (!kT) throw support::Failure("The gas temperature kT of the solver is not set");
    if (!EN) throw support::Failure("The reduced field EN of the solver is not set");
    const std::size_t nb = benergy.size();
    sigma_eps.assign(nb, 0.0);
    sigma_m.assign(nb, 0.0);

    for (const auto& [t, p] : iter_elastic()) {
        if (!t->mass_ratio)
            throw support::Failure("Target '" + t->name + "' has elastic processes but no mass ratio");
        const double twice_mass_ratio = 2 * *t->mass_ratio;
        for (std::size_t k = 0; k < nb; ++k) {
            const double s = t->density * p->interp(benergy[k]);
            sigma_eps[k] += twice_mass_ratio * s;
            sigma_m[k] += s;
        }
        p->set_grid_cache(grid_);
    }
    for (const auto& [t, p] : iter_inelastic()) {
        for (std::size_t k = 0; k < nb; ++k) sigma_m[k] += t->density * p->interp(benergy[k]);
        p->set_grid_cache(grid_);
    }

    const double w_factor = -GAMMA;
    const double da_factor = (GAMMA / 3.0) * support::lib_pow(*EN, 2.0);
    const double db_factor = GAMMA * *kT;
    W.resize(nb);
    DA.resize(nb);
    DB.resize(nb);
    for (std::size_t k = 0; k < nb; ++k) {
        const double b2 = support::lib_pow(benergy[k], 2.0);
        W[k] = (w_factor * b2) * sigma_eps[k];
        DA[k] = da_factor * benergy[k];
        DB[k] = (db_factor * b2) * sigma_eps[k];
    }
    support::log::info("Solver succesfully initialized/updated");
}

Eedf BoltzmannSolver::maxwell(double kT_electron) const {
    const double factor = (2 * std::sqrt(1 / M_PI)) * support::lib_pow(kT_electron, -1.5);
    Eedf f(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) f[k] = factor * std::exp(-cenergy[k] / kT_electron);
    return f;
}

}  // namespace varnek
