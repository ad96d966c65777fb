// Where a run's time goes: reading the cross-section set, building the solver
// with its grid caches, the EEDF iteration and the energy-branching model.
#include <benchmark/benchmark.h>

#include "bench_fixtures.hpp"
#include "compute_rate/compute_rate.hpp"
#include "compute_rate/solver_rates.hpp"
#include "main_script/pipeline.hpp"

namespace {

using bench::Mixture;
const Mixture& mixture(const benchmark::State& state) {
    return state.range(0) == 0 ? bench::DRY_AIR : bench::NH3_AIR;
}
std::unique_ptr<varnek::BoltzmannSolver> solver_for(const Mixture& m) { return bench::solver_for(m, 100); }
using bench::records;

void StartupReadCrossSections(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::read_cs());
}
BENCHMARK(StartupReadCrossSections)->Unit(benchmark::kMillisecond);

// Solver, processes, targets, elastic cross-sections and grid caches.
void SolverSetup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(solver_for(mixture(state)));
}
BENCHMARK(SolverSetup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Iteration(benchmark::State& state) {
    const auto solver = solver_for(mixture(state));
    for (auto _ : state) benchmark::DoNotOptimize(solver->converge(solver->maxwell(1.0), 1000, 1e-5));
}
BENCHMARK(Iteration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The twelve channels, vibration and deposited energy on a converged EEDF,
// the 62 rate coefficients included.
void Model(benchmark::State& state) {
    const Mixture& m = mixture(state);
    const auto solver = solver_for(m);
    const varnek::Eedf f = solver->converge(solver->maxwell(1.0), 1000, 1e-5);
    for (auto _ : state) {
        const compute_rate::SolverRates k(*solver, f);
        double sum = compute_rate::E_pulse(k, m.x_N2, m.x_O2, m.x_NH3, 0, 0);
        sum += compute_rate::Ep_1(k, m.x_N2, m.x_O2, m.x_NH3, 0, 0, 300, 101325);
        sum += compute_rate::Ep_5(k, m.x_N2, m.x_O2, m.x_NH3, 0, 0, 300, 101325);
        sum += compute_rate::Ep_10(k, m.x_N2, m.x_O2, m.x_NH3, 0, 0, 300, 101325);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Model)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void WholePipeline(benchmark::State& state) {
    const Mixture& m = mixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            main_script::coeff_interface(records(), 100, m.x_N2, m.x_O2, m.x_NH3, 0, 0, 300, 101325));
}
BENCHMARK(WholePipeline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
