// A table of 200 dry-air points from 1 to 1000 Td, log-spaced, on 1 and 2
// threads: the C++ figure that the Python package's table is measured against.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_fixtures.hpp"
#include "torvelan/table.hpp"

namespace {

std::vector<torvelan::OperatingPoint> dry_air_sweep() {
    constexpr int COUNT = 200;
    std::vector<torvelan::OperatingPoint> points;
    for (int k = 0; k < COUNT; ++k)
        points.push_back(bench::point(bench::DRY_AIR, std::pow(10.0, 3.0 * k / (COUNT - 1))));
    return points;
}

void TableDryAir200(benchmark::State& state) {
    const auto points = dry_air_sweep();
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        std::size_t ok = 0;
        torvelan::compute_table(bench::calculator(), points, threads,
                                [&ok](std::size_t, torvelan::TableRow<torvelan::Calculator> row) { ok += row.result.has_value(); });
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(TableDryAir200)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
