// Speed of the solver on the pipeline's grid: one iteration step, a whole
// convergence from the 1 eV Maxwellian, and the grid caches of all processes.
#include <benchmark/benchmark.h>

#include "bench_fixtures.hpp"

namespace {

// Dry air at 300 K, initialised for the given field.
std::unique_ptr<varnek::BoltzmannSolver> dry_air(double en_td) { return bench::solver_for(bench::DRY_AIR, en_td); }

void IterationStep(benchmark::State& state) {
    const auto solver = dry_air(static_cast<double>(state.range(0)));
    const varnek::Eedf f0 = solver->maxwell(1.0);
    for (auto _ : state) benchmark::DoNotOptimize(solver->iterate(f0, 1e14));
}
BENCHMARK(IterationStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void Converge(benchmark::State& state) {
    const auto solver = dry_air(static_cast<double>(state.range(0)));
    const varnek::Eedf f0 = solver->maxwell(1.0);
    int iterations = 0;
    for (auto _ : state) {
        const auto result = solver->converge_full(f0, 1000, 1e-5);
        iterations = result.iterations;
        benchmark::DoNotOptimize(result.f.data());
    }
    state.counters["iterations"] = iterations;
}
BENCHMARK(Converge)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Building every process's grid cache, as the first init on a new grid does.
void GridCaches(benchmark::State& state) {
    auto solver = dry_air(100);
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500);
        state.ResumeTiming();
        for (const auto& target : solver->targets)
            for (const auto& process : target->everything()) process->set_grid_cache(grid);
    }
}
BENCHMARK(GridCaches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
