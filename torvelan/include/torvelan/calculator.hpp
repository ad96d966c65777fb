#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvelan/operating_point.hpp"
#include "torvelan/physics_options.hpp"
#include "torvelan/point_result.hpp"
#include "torvelan/starting_eedf.hpp"

namespace torvelan {

namespace detail {
// The solver's objects behind a calculator, for the library's own code.
struct CalculatorParts;
}  // namespace detail

// One block of a cross-section file as a caller sees it.
struct ProcessDescription {
    std::string signature;    // "TARGET -> PRODUCT", or the target alone for a block without product
    std::string kind;         // the block's keyword: ELASTIC, EFFECTIVE, EXCITATION, IONIZATION, ATTACHMENT, ...
    double threshold_ev = 0;  // energy lost in the collision, eV (0 where the block gives none)

    bool operator==(const ProcessDescription&) const = default;
};

// The largest cross-section file that is read (the shipped one is about 110 kB).
inline constexpr std::size_t MAX_CROSS_SECTION_FILE_BYTES = 64 * 1024 * 1024;

// Energy-branching coefficients, swarm parameters, rate coefficients and the
// EEDF of operating points, from one cross-section set.
//
// Construction reads and checks the cross-section file and prepares
// everything that depends on it alone (the processes with their grid caches
// on the energy grid); after that a Calculator never changes. compute may be
// called from many threads at once: each call keeps its working state to
// itself, and a result does not depend on the thread, on the order of the
// calls or on what was computed before. Copies share the prepared data.
//
// By default the solver has the physics the energy-branching model was made
// with (PhysicsOptions::model()), and every result is bit for bit that of
// main_script. Other physics options (superelastic collisions, tails of the
// cross sections, the energy grid) give other numbers; rate coefficients are
// then still those of the file's processes.
class Calculator {
public:
    // The shipped cross-section set: the CS.dat that shipped_cross_sections()
    // finds, else the copy compiled into the library.
    Calculator();
    // Any cross-section file in the block format. Fails (torvelan::Error)
    // with the reader's message, naming the file and the line or block.
    explicit Calculator(const std::filesystem::path& cs_path);
    // The same cross sections with other physics options; fails (Error) for
    // options that cannot be used.
    Calculator with(const PhysicsOptions& physics) const;
    const PhysicsOptions& physics() const;
    // What deriving the cross sections for the physics options found
    // (inconsistent totals): one text each, empty for the model's physics.
    std::vector<std::string> physics_warnings() const;

    // The point repaired (see repaired()), then solved. Fails with an Error,
    // MissingKey or ConvergenceError carrying the message main_script prints.
    PointResult compute(const OperatingPoint& point) const;
    // The point exactly as given, without checks or repairs.
    PointResult solve(const OperatingPoint& point) const;
    // The same with the iteration started from `start` (a warm start, see
    // StartingEedf): within the tolerance of the iteration of solve(point),
    // not bit for bit.
    PointResult solve(const OperatingPoint& point, const StartingEedf& start) const;

    const std::filesystem::path& cross_section_file() const;
    // The bytes the cross sections were read from (the file as it was read,
    // or the compiled-in set), for a record of what results came from.
    std::string_view cross_section_text() const;
    // The signatures of PointResult::rates, in the same order.
    std::vector<std::string> rate_signatures() const;
    // The target species of the set, in the order of the file.
    std::vector<std::string> species() const;
    // Every block of the file, in its order.
    std::vector<ProcessDescription> processes() const;
    // The centres of the cells of the energy grid of the model's physics, eV
    // (PointResult::energy of every point computed with it).
    std::vector<double> energy_grid() const;

private:
    struct Prepared;
    struct Physics;
    std::shared_ptr<const Prepared> prepared_;
    std::shared_ptr<const Physics> physics_;
    // Not exported from the shared library: they are no interface.
    [[gnu::visibility("hidden")]] PointResult solve_from(const OperatingPoint& point, const StartingEedf* start) const;
    [[gnu::visibility("hidden")]] PointResult solve_with_physics(const OperatingPoint& point) const;
    friend struct detail::CalculatorParts;
};

// Refuses a cross-section set that lacks one of the species the
// energy-branching model looks up, so that a front end of the model fails
// at start-up rather than at every point ("the cross-section file 'x.dat'
// has no species NH3, which the energy-branching model needs").
void require_model_species(const Calculator& calculator);

// Where the default constructor finds CS.dat: beside the running executable,
// else in the data directory of the installation the executable lies in
// (BIN/../share/torvelan/CS.dat); nothing when neither holds one.
std::optional<std::filesystem::path> shipped_cross_sections();

// The fourteen coefficients of a point, in report order, through a
// calculator: the coefficient pipeline of one operating point. E/N in Td,
// mole fractions as given, Tgas in K, P in Pa.
std::array<double, 14> coeff_interface(const Calculator& calculator, double EN, double x_N2, double x_O2,
                                       double x_NH3, double x_H2, double x_H2O, double Tgas, double P);

}  // namespace torvelan
