// A cross-section file from the fuzzer: read, every process built and
// checked, the elastic cross sections derived, every grid cache built on a
// small grid and one iteration step with every species present. A
// support::Failure is the expected answer to bad input; anything else (a
// crash, a sanitizer report, another exception, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "support/errors.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/constants.hpp"
#include "varnek/eedf_problem.hpp"
#include "varnek/grid.hpp"
#include "varnek/parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto grid = std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 60);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        varnek::CollisionSet collisions(varnek::parse(stream));
        collisions.build_grid_caches(grid);
        const std::size_t species = collisions.targets().size();
        if (species == 0) return 0;
        const std::vector<double> densities(species, 1.0 / static_cast<double>(species));
        const varnek::EedfProblem problem(grid, varnek::reactions_of(collisions.targets(), densities),
                                          300 * varnek::KB / varnek::ELECTRONVOLT, 100 * varnek::TOWNSEND);
        varnek::Workspace workspace(problem);
        const varnek::Eedf f = problem.iterate(varnek::maxwell(*grid, 1.0), 1e14, workspace);
        problem.mobility(f);
        problem.diffusion(f);
    } catch (const support::Failure&) {
        // bad input, told clearly
    }
    return 0;
}
