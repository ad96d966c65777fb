// Prints where the shipped cross sections came from and the coefficients of
// dry air at 100 Td, then the failure of a bad point as caught: the
// library's error types must match across the shared library's boundary.
#include <cstdio>

#include "torvelan/errors.hpp"
#include "torvelan/torvelan.hpp"

int main() {
    const torvelan::Calculator calculator;
    std::printf("%s\n", calculator.cross_section_file().c_str());
    const torvelan::PointResult r = calculator.compute({100, 300, 101325, {0.79, 0.21, 0, 0, 0}});
    for (std::size_t k = 0; k < r.coefficients.size(); ++k)
        std::printf("%s %.6e\n", std::string(torvelan::CHANNELS[k].name).c_str(), r.coefficients[k]);
    try {
        calculator.compute({-1, 300, 101325, {1, 0, 0, 0, 0}});
    } catch (const torvelan::Error& e) {
        std::printf("caught torvelan::Error: %s\n", e.what());
    }
}
