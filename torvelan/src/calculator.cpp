/*
 * Reads a cross-section set once into a Prepared and solves operating points against it: mole
 * fractions become target densities, a steady state is found, and the rates, branching
 * coefficients and swarm parameters are taken from that. Prepared and Physics sit behind shared
 * pointers, so copies of a Calculator, and those made by with(), share the parsed file and can
 * differ in their options alone. compute() repairs a point before solving it, while solve() takes
 * it as given. Options other than the model's send the point to a PhysicsSolver built from the
 * same records.
 */
#include "torvelan/calculator.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <string>
#include <utility>

#include "compute_rate/compute_rate.hpp"
#include "detail/calculator_parts.hpp"
#include "detail/physical_checks.hpp"
#include "detail/physics_solver.hpp"
#include "detail/start.hpp"
#include "detail/steady_state.hpp"
#include "detail/three_body.hpp"
#include "point_rates.hpp"
#include "support/bounded_read.hpp"
#include "support/errors.hpp"
#include "support/self_dir.hpp"
#include "support/text.hpp"
#include "torvelan/repair.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/grid.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/parser.hpp"
#include "varnek/rate_coefficients.hpp"

namespace torvelan {

namespace detail {
// Without extern a const at namespace scope would be local to this translation unit and need an
// initialiser here.
extern const std::string_view SHIPPED_CS_DAT;  // data/CS.dat, compiled in
}  // namespace detail

namespace {

// Stands in for a path when the compiled-in text is used. cross_section_file() returns it and
// messages quote it, but it is not a file to open.
constexpr const char* BUILT_IN_NAME = "CS.dat (built in)";

// The energy grid of every calculation: fine at low energy, where the EEDF
// varies fastest. The lowest boundary is 1e-10 eV, not 0.
std::shared_ptr<const varnek::Grid> model_grid() {
    return std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500);
}

std::string in_file(const std::filesystem::path& path) { return support::text::quoted(path.string()); }

// Reads the whole file as bytes and fails when the name holds a NUL or the size exceeds the limit.
std::string read_text(const std::filesystem::path& path) {
    // The system sees a name only up to its first NUL: "CS.dat\0junk" would open CS.dat.
    if (const std::string& name = path.native(); name.find('\0') != std::string::npos) {
        // Each NUL is spelt as a backslash and a 0, because a raw one would cut the message short
        // for a reader of C strings.
        std::string shown;
        for (const char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw support::Failure("the name of the cross-section file holds a NUL character: " +
                               support::text::quoted(shown));
    }
    support::BoundedRead file = support::read_at_most(path.string(), MAX_CROSS_SECTION_FILE_BYTES);
    // The message states the limit in words, so it has to change together with
    // MAX_CROSS_SECTION_FILE_BYTES.
    if (file.exceeded) throw support::Failure(in_file(path) + " is larger than 64 MiB");
    // A member of a local is not moved implicitly on return; without std::move the whole text
    // would be copied.
    return std::move(file.bytes);
}

// Parses the text and puts the file's name in front of the parser's own message. The path serves
// only for that, so it may be the built-in name.
std::vector<varnek::ProcessRecord> read_records(const std::filesystem::path& path, std::string_view text) {
    try {
        return varnek::parse(text);
    } catch (const support::Failure& e) {
        throw support::Failure(in_file(path) + ", " + e.what());
    }
}

// Every process built and checked, every elastic cross-section derived and
// every grid cache built; a failure names the file and the block's line.
varnek::CollisionSet build_collisions(const std::filesystem::path& path, std::vector<varnek::ProcessRecord> records,
                                      const std::shared_ptr<const varnek::Grid>& grid) {
    // A copy taken over record by record: the caller keeps the records.
    varnek::CollisionSet collisions;
    for (auto& record : records) {
        // Taken before the record is moved away, since the handler still needs it.
        const int line = record.line;
        try {
            collisions.add_process(std::move(record));
        } catch (const support::Failure& e) {
            throw support::Failure(in_file(path) + ", line " + std::to_string(line) + ": " + e.what());
        }
    }
    // These steps work on the whole set, so they follow the loop, and their failures name the file
    // without a line. The derivation precedes the caches so that the derived elastic
    // cross-sections exist when those are built.
    try {
        collisions.derive_elastic();
        collisions.build_grid_caches(grid);
    } catch (const support::Failure& e) {
        throw support::Failure(in_file(path) + ": " + e.what());
    }
    return collisions;
}

// The species of the model, in the order in which their targets are looked up.
constexpr std::array<std::pair<const char*, double MoleFractions::*>, 5> LOOKUP_ORDER = {{
    {"NH3", &MoleFractions::NH3},
    {"N2", &MoleFractions::N2},
    {"O2", &MoleFractions::O2},
    {"H2", &MoleFractions::H2},
    {"H2O", &MoleFractions::H2O},
}};

}  // namespace

// What is read and built from one cross-section text, shared by the calculators that use it. The
// order of the members matters: they are initialised as declared, and records needs path and text,
// collisions needs records and grid, and signatures needs collisions. Moving one up would let it
// read a member that is not yet built.
struct [[gnu::visibility("hidden")]] Calculator::Prepared {
    std::filesystem::path path;
    std::string text;  // the bytes read, for a record of what a result was computed from
    // build_collisions() consumes its own copy, so these stay whole for with(), processes() and
    // CalculatorParts.
    std::vector<varnek::ProcessRecord> records;  // as read, for other physics options
    std::shared_ptr<const varnek::Grid> grid;
    varnek::CollisionSet collisions;
    detail::SignatureIndex signatures;
    // Mutable because solve_from() reaches it through a pointer to const and hands it to
    // steady_state(). It belongs to the shared Prepared, so copies of a calculator use the same
    // one.
    mutable varnek::StepPatterns patterns;  // of the step matrix, by the processes of a point

    // `path` names the text in messages.
    Prepared(std::filesystem::path cs_path, std::string cs_text)
        : path(std::move(cs_path)),
          text(std::move(cs_text)),
          records(read_records(path, text)),
          grid(model_grid()),
          collisions(build_collisions(path, records, grid)),
          signatures(collisions) {}
};

// Physics options other than the model's, and the solver that has them.
struct [[gnu::visibility("hidden")]] Calculator::Physics {
    PhysicsOptions options;
    // solve_from() chooses its path by this pointer alone.
    std::unique_ptr<detail::PhysicsSolver> solver;  // null for the model's physics
};

// A CS.dat found on disk takes precedence over the compiled-in text. If it is found but cannot be
// read or parsed, the constructor throws; it does not fall back to the built-in set.
Calculator::Calculator() : physics_(std::make_shared<const Physics>()) {
    if (const auto file = shipped_cross_sections()) {
        prepared_ = std::make_shared<const Prepared>(*file, read_text(*file));
    } else {
        prepared_ = std::make_shared<const Prepared>(BUILT_IN_NAME, std::string(detail::SHIPPED_CS_DAT));
    }
}

// Does not ask for the five species of the model: a set without one is accepted here and fails in
// solve() unless require_model_species() is called first.
Calculator::Calculator(const std::filesystem::path& cs_path)
    : prepared_(std::make_shared<const Prepared>(cs_path, read_text(cs_path))),
      physics_(std::make_shared<const Physics>()) {}

// Makes a calculator with other options over the same cross-sections, without reading the file
// again. Everything that can fail is done on made, and this calculator is left untouched.
Calculator Calculator::with(const PhysicsOptions& physics) const {
    Calculator other = *this;
    auto made = std::make_shared<Physics>();
    made->options = physics;
    check(physics);
    // Looks at the records as read, so a three-body signature is held against the processes of
    // this file before any solver is built from it.
    detail::require_named_attachments(prepared_->records, physics.three_body);
    // For the model's physics the solver stays null, but the options are kept all the same, as
    // solve_from() reads three_body from them.
    if (!physics.is_model()) {
        try {
            // Every target of the file, for the rates of every process;
            // the model gives densities to its five species.
            made->solver = std::make_unique<detail::PhysicsSolver>(prepared_->records, std::vector<std::string>{},
                                                                   std::vector<std::string>{}, physics);
        } catch (const support::Failure& e) {
            throw support::Failure(in_file(prepared_->path) + ": " + e.what());
        }
    }
    other.physics_ = std::move(made);
    return other;
}

// The reference stays valid as long as some calculator shares this Physics.
const PhysicsOptions& Calculator::physics() const { return physics_->options; }

// Only a PhysicsSolver has warnings of this kind; those about repaired points travel in
// PointResult instead.
std::vector<std::string> Calculator::physics_warnings() const {
    return physics_->solver ? physics_->solver->warnings() : std::vector<std::string>{};
}

namespace detail {
// These accessors return references into the shared Prepared without copying, so a calculator that
// shares it must outlive their use.
const varnek::CollisionSet& CalculatorParts::collisions(const Calculator& calculator) {
    return calculator.prepared_->collisions;
}
const std::shared_ptr<const varnek::Grid>& CalculatorParts::grid(const Calculator& calculator) {
    return calculator.prepared_->grid;
}
const std::vector<varnek::ProcessRecord>& CalculatorParts::records(const Calculator& calculator) {
    return calculator.prepared_->records;
}
}  // namespace detail

const std::filesystem::path& Calculator::cross_section_file() const { return prepared_->path; }
std::string_view Calculator::cross_section_text() const { return prepared_->text; }
// With the model's physics entry k names rates[k] of a result, because solve_from() walks the same
// index.
std::vector<std::string> Calculator::rate_signatures() const {
    std::vector<std::string> signatures;
    for (std::size_t k = 0; k < prepared_->signatures.size(); ++k) signatures.push_back(prepared_->signatures.signature(k));
    return signatures;
}

// Lists every target of the set, including those beyond the five to which a point gives a density.
std::vector<std::string> Calculator::species() const {
    std::vector<std::string> names;
    for (const auto& target : prepared_->collisions.targets()) names.push_back(target->name());
    return names;
}

std::vector<ProcessDescription> Calculator::processes() const {
    std::vector<ProcessDescription> described;
    // One entry per record: target O2 with product O2- reads "O2 -> O2-", and a record without a
    // product shows the target alone. A missing threshold is given as 0.
    for (const varnek::ProcessRecord& r : prepared_->records)
        described.push_back({r.product ? r.target + " -> " + *r.product : r.target, r.kind, r.threshold.value_or(0.0)});
    return described;
}

std::vector<double> Calculator::energy_grid() const { return prepared_->grid->centres(); }

// The result's point is the repaired one, and the warnings tell what was changed.
PointResult Calculator::compute(const OperatingPoint& point) const {
    std::vector<std::string> warnings;
    const OperatingPoint used = repaired(point, [&warnings](const std::string& w) { warnings.push_back(w); });
    PointResult result = solve(used);
    result.warnings = std::move(warnings);
    return result;
}

// Takes the point as it is, without repairs, so the warnings of the result are empty.
PointResult Calculator::solve(const OperatingPoint& point) const { return solve_from(point, nullptr); }

// The start is used by the model's physics alone; with other options solve_from() ignores it.
PointResult Calculator::solve(const OperatingPoint& point, const StartingEedf& start) const {
    return solve_from(point, &start);
}

// Solves one point with the model's physics, or passes it on when a solver for other physics is
// present. A null start means that steady_state() gets no initial EEDF.
PointResult Calculator::solve_from(const OperatingPoint& point, const StartingEedf* start) const {
    // Other physics take long pseudo-time steps that reach the steady state
    // from the Maxwellian in a few, and fit a grid to each point: they start cold.
    if (physics_->solver) return solve_with_physics(point);
    const Prepared& d = *prepared_;
    const varnek::Grid& grid = *d.grid;

    // The solver works with mole fractions as densities; any other target of
    // the set keeps density 0 and takes no part.
    std::vector<double> densities(d.collisions.targets().size(), 0.0);
    // Each entry pairs a species name with a pointer to its member of MoleFractions, so the
    // densities land in the order of the targets, whatever order the file has.
    for (const auto& [name, fraction] : LOOKUP_ORDER) {
        const int index = d.collisions.index_of(name);
        // Tested before the cast, which would turn a negative index into a huge one.
        if (index < 0) throw support::MissingKey(name);
        densities[static_cast<std::size_t>(index)] = point.x.*fraction;
    }
    // Kept in a local because steady_state() receives only a pointer to it.
    const std::optional<varnek::Eedf> initial = start ? detail::start_on(grid, *start) : std::nullopt;
    detail::SteadyState steady =
        detail::steady_state(d.grid, varnek::reactions_of(d.collisions.targets(), densities), point.tgas_k, point.en_td,
                             d.patterns, physics_->options.three_body, initial ? &*initial : nullptr);

    PointResult result;
    result.point = point;
    // Every rate of the point in one pass, sharing what the processes have in common.
    std::vector<const varnek::Process*> processes;
    // Filled in the order of the signature index, since PointRates and the loop over the rates
    // below match values to signatures by position alone.
    processes.reserve(d.signatures.size());
    for (std::size_t k = 0; k < d.signatures.size(); ++k) processes.push_back(&d.signatures.process(k));
    const detail::PointRates rates(d.signatures, varnek::rate_coefficients(grid, steady.f, steady.g, processes));
    const MoleFractions& x = point.x;
    // The mole fractions are passed by position in an order other than that of LOOKUP_ORDER. All
    // are doubles, so a swap would compile and give wrong coefficients.
    result.coefficients =
        compute_rate::branching_coefficients(rates, x.N2, x.O2, x.NH3, x.H2, x.H2O, point.tgas_k, point.pressure_pa);

    // Has to run before steady.f is moved into the result.
    detail::take_swarm_parameters(steady, result, point.tgas_k, point.pressure_pa);

    // The energy loss is the threshold times the rate: a threshold of 10 and a rate of 2e-15 give
    // 2e-14, and a process without a threshold gives 0.
    result.rates.reserve(d.signatures.size());
    for (std::size_t k = 0; k < d.signatures.size(); ++k)
        result.rates.push_back({d.signatures.signature(k), rates.value(k),
                                d.signatures.process(k).threshold().value_or(0.0) * rates.value(k)});
    result.energy = grid.centres();
    // Moved only now, after the rates and the swarm parameters have read it.
    result.eedf = std::move(steady.f);
    return result;
}

// The counterpart of solve_from() for other physics options. It fills the same fields of the
// result, but takes the grid, the rates and the energy losses from the solver.
PointResult Calculator::solve_with_physics(const OperatingPoint& point) const {
    const detail::PhysicsSolver& solver = *physics_->solver;
    const std::vector<std::string>& targets = solver.target_names();
    // In the order of the solver's own targets, which need not be that of the collision set in
    // Prepared; targets outside the model keep density 0.
    std::vector<double> densities(targets.size(), 0.0);
    for (const auto& [name, fraction] : LOOKUP_ORDER) {
        const auto at = std::find(targets.begin(), targets.end(), name);
        if (at == targets.end()) throw support::MissingKey(name);
        densities[static_cast<std::size_t>(at - targets.begin())] = point.x.*fraction;
    }
    detail::PhysicsSolution solution = solver.solve(densities, point.tgas_k, point.en_td);
    // Checks all the rates of the solution, before the list is cut down below and before anything
    // is put into a result.
    detail::require_physical(*solution.on_grid->grid(), solution.steady, solution.rates,
                             solution.on_grid->rate_signatures());

    PointResult result;
    result.point = point;
    const detail::SignatureIndex& index = solver.signature_index();
    // The solution may hold more rates than the file has signatures, with those of the file first.
    // With 40 signatures and 42 rates the first 40 are kept. There must be at least as many rates
    // as signatures, or the range would run past the end.
    std::vector<double> file_rates(solution.rates.begin(),
                                   solution.rates.begin() + static_cast<std::ptrdiff_t>(index.size()));
    const detail::PointRates rates(index, std::move(file_rates));
    const MoleFractions& x = point.x;
    result.coefficients =
        compute_rate::branching_coefficients(rates, x.N2, x.O2, x.NH3, x.H2, x.H2O, point.tgas_k, point.pressure_pa);
    detail::take_swarm_parameters(solution.steady, result, point.tgas_k, point.pressure_pa);
    result.rates.reserve(index.size());
    // The loss comes from the solver and is not recomputed as threshold times rate; losses[k]
    // belongs to the same signature as rates.value(k).
    for (std::size_t k = 0; k < index.size(); ++k)
        result.rates.push_back({index.signature(k), rates.value(k), solution.losses[k]});
    // This is the grid of the solution, not the one in Prepared, so energies from different points
    // need not match and energy_grid() does not describe them.
    result.energy = solution.on_grid->grid()->centres();
    result.eedf = std::move(solution.steady.f);
    return result;
}

// Collects every missing species before failing, so that one message names them all.
void require_model_species(const Calculator& calculator) {
    std::vector<std::string> missing;
    for (const auto& [name, fraction] : LOOKUP_ORDER)
        if (detail::CalculatorParts::collisions(calculator).index_of(name) < 0) missing.emplace_back(name);
    if (missing.empty()) return;
    std::string names;
    // The test for the first name precedes the one for the last, so a single name gets no
    // separator. Three of them read "N2, O2 and H2": nothing at k = 0, a comma at 1, and "and" at
    // 2.
    for (std::size_t k = 0; k < missing.size(); ++k)
        names += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + missing[k];
    throw support::Failure("the cross-section file " + in_file(calculator.cross_section_file()) + " has no species " +
                           names + ", which the energy-branching model needs");
}

std::optional<std::filesystem::path> shipped_cross_sections() {
    // Selects the form of is_regular_file that reports through the code and does not throw, so a
    // place that cannot be examined counts as absent.
    std::error_code error;
    std::filesystem::path executable_dir;
    try {
        executable_dir = support::self_dir();
    } catch (const support::Failure&) {
        return std::nullopt;  // no way to tell where the program lies
    }
    // The program's own directory comes first, then the data directory next to it.
    // lexically_normal() takes the ".." out of the path by text alone.
    for (const auto& place : {executable_dir / "CS.dat", executable_dir / ".." / TORVELAN_DATA_SUBDIR / "CS.dat"})
        if (std::filesystem::is_regular_file(place, error)) return place.lexically_normal();
    return std::nullopt;
}

// A positional call for plain numbers. The arguments are regrouped, as OperatingPoint wants the
// temperature and the pressure before the fractions. It uses solve(), so the point is not repaired
// and no warning is given.
std::array<double, 14> coeff_interface(const Calculator& calculator, double EN, double x_N2, double x_O2,
                                       double x_NH3, double x_H2, double x_H2O, double Tgas, double P) {
    return calculator.solve({EN, Tgas, P, {x_N2, x_O2, x_NH3, x_H2, x_H2O}}).coefficients;
}

}  // namespace torvelan
