// Speed of the solver on the pipeline's grid: one iteration step, a whole
// convergence from the 1 eV Maxwellian, and the grid caches of all processes.
#include <benchmark/benchmark.h>

#include "bench_fixtures.hpp"

namespace {

void IterationStep(benchmark::State& state) {
    const varnek::EedfProblem problem = bench::problem_for(bench::DRY_AIR, static_cast<double>(state.range(0)));
    varnek::Workspace workspace(problem);
    const varnek::Eedf f0 = varnek::maxwell(*problem.grid(), 1.0);
    for (auto _ : state) benchmark::DoNotOptimize(problem.iterate(f0, 1e14, workspace));
}
BENCHMARK(IterationStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void Converge(benchmark::State& state) {
    const varnek::EedfProblem problem = bench::problem_for(bench::DRY_AIR, static_cast<double>(state.range(0)));
    varnek::Workspace workspace(problem);
    const varnek::Eedf f0 = varnek::maxwell(*problem.grid(), 1.0);
    int iterations = 0;
    for (auto _ : state) {
        const auto result = problem.converge(f0, {1000, 1e-5}, workspace);
        iterations = result.iterations;
        benchmark::DoNotOptimize(result.f.data());
    }
    state.counters["iterations"] = iterations;
}
BENCHMARK(Converge)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Building every process's grid cache on a new grid, as a calculator does once.
void GridCaches(benchmark::State& state) {
    varnek::CollisionSet set(bench::read_cs());
    std::vector<std::shared_ptr<const varnek::Grid>> grids;
    for (auto _ : state) {
        state.PauseTiming();
        if (grids.empty())
            for (int k = 0; k < 64; ++k) grids.push_back(std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500));
        const auto grid = grids.back();
        grids.pop_back();
        state.ResumeTiming();
        set.build_grid_caches(grid);
    }
}
BENCHMARK(GridCaches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
