// Prints where the shipped cross sections came from and the coefficients of
// dry air at 100 Td.
#include <cstdio>

#include "torvelan/torvelan.hpp"

int main() {
    const torvelan::Calculator calculator;
    std::printf("%s\n", calculator.cross_section_file().c_str());
    const torvelan::PointResult r = calculator.compute({100, 300, 101325, {0.79, 0.21, 0, 0, 0}});
    for (std::size_t k = 0; k < r.coefficients.size(); ++k)
        std::printf("%s %.6e\n", std::string(torvelan::CHANNELS[k].name).c_str(), r.coefficients[k]);
}
