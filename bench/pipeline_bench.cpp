// Where a point's time goes: reading the cross-section set and preparing a
// calculator (once per program), then per point the EEDF iteration, the rate
// coefficients and the energy-branching model.
#include <benchmark/benchmark.h>

#include <map>

#include "bench_fixtures.hpp"
#include "compute_rate/compute_rate.hpp"

namespace {

using bench::Mixture;
const Mixture& mixture(const benchmark::State& state) {
    return state.range(0) == 0 ? bench::DRY_AIR : bench::NH3_AIR;
}

void StartupReadCrossSections(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::read_cs());
}
BENCHMARK(StartupReadCrossSections)->Unit(benchmark::kMillisecond);

// Reading, building and checking every process with its grid cache.
void CalculatorConstruction(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(torvelan::Calculator(std::filesystem::path(CS_DAT)));
}
BENCHMARK(CalculatorConstruction)->Unit(benchmark::kMillisecond);

// One operating point on a reused calculator: what a table costs per point.
void Compute(benchmark::State& state) {
    const torvelan::OperatingPoint p = bench::point(mixture(state), 100);
    for (auto _ : state) benchmark::DoNotOptimize(bench::calculator().compute(p));
}
BENCHMARK(Compute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Rate coefficients by signature, looked up in a map.
class MapRates : public compute_rate::ElectronRates {
public:
    explicit MapRates(const torvelan::PointResult& r) {
        for (const auto& rate : r.rates) rates_.emplace(rate.signature, rate.value);
    }
    double k(const std::string& signature) const override { return rates_.at(signature); }

private:
    std::map<std::string, double> rates_;
};

// The energy-branching model alone, on the rates of a converged EEDF.
void Model(benchmark::State& state) {
    const torvelan::OperatingPoint p = bench::point(mixture(state), 100);
    const MapRates rates(bench::calculator().compute(p));
    const auto& x = p.x;
    for (auto _ : state)
        benchmark::DoNotOptimize(compute_rate::branching_coefficients(rates, x.N2, x.O2, x.NH3, x.H2, x.H2O,
                                                                      p.tgas_k, p.pressure_pa));
}
BENCHMARK(Model)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
