// The coefficient pipeline: from operating conditions to the fourteen coefficients.
#include "main_script/pipeline.hpp"

#include "varnek/errors.hpp"

// The solver and the energy-branching model are not linked into this build
// yet; until they are, a run ends with this failure and writes no results.
std::vector<double> coeff_interface(const std::vector<varnek::ProcessRecord>&, double, double,
                                    double, double, double, double, double, double) {
    throw varnek::Failure("the coefficient pipeline is not available in this build");
}
