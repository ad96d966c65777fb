// Grid caches: where each process's segments lie on the energy grid and
// where the electrons they scatter land.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_data.hpp"
#include "toy_gas.hpp"
#include "support/errors.hpp"
#include "varnek/solver.hpp"
#include "varnek/step_pattern.hpp"

using namespace varnek;
using support::Failure;

namespace {

// The segments of a process that have a cross-section, with their ends in eV.
struct Segment {
    double lower, upper;
    int cell, land;
};

std::vector<Segment> segments_of(const Process& process) {
    const GridCache& cache = process.grid_cache();
    std::vector<Segment> segments;
    for (std::size_t p = 0; p < cache.size(); ++p)
        segments.push_back({cache.end_energy(*process.cached_grid(), cache.lower[p]),
                            cache.end_energy(*process.cached_grid(), cache.upper[p]), cache.cell[p], cache.land[p]});
    return segments;
}

}  // namespace

TEST(GridCache, ExcitationSegmentsLandThresholdBelow) {
    auto solver = toy_solver();
    const Process& exc = solver->search("X -> X*");
    const Grid& grid = *solver->grid();
    const std::vector<Segment> segments = segments_of(exc);
    ASSERT_GT(segments.size(), 0u);
    EXPECT_TRUE(exc.grid_cache().idle_cell.empty());  // a cross-section all the way up
    EXPECT_EQ(segments.front().lower, 10 + 1e-10);
    EXPECT_EQ(segments.back().upper, grid.boundaries().back() - 1e-9);
    for (std::size_t p = 0; p < segments.size(); ++p) {
        const double mid = 0.5 * (segments[p].lower + segments[p].upper);
        EXPECT_EQ(segments[p].cell, grid.cell(mid));
        EXPECT_EQ(segments[p].land, grid.cell(mid - 10)) << p;
        if (p + 1 < segments.size()) {
            EXPECT_EQ(segments[p].upper, segments[p + 1].lower) << p;
        }
    }
}

TEST(GridCache, IonisationSharesTheRemainingEnergy) {
    auto solver = toy_solver();
    const Process& ion = solver->search("X -> X^+");
    const Grid& grid = *solver->grid();
    const std::vector<Segment> segments = segments_of(ion);
    EXPECT_EQ(segments.front().lower, 2 * 1e-10 + 15);
    for (std::size_t p = 0; p < segments.size(); ++p) {
        const double mid = 0.5 * (segments[p].lower + segments[p].upper);
        EXPECT_EQ(segments[p].land, grid.cell((mid - 15) / 2)) << p;
    }
}

TEST(GridCache, AttachmentStaysInItsCellAndReturnsNothing) {
    auto solver = toy_solver();
    const Process& att = solver->search("X -> X^-");
    const GridCache& cache = att.grid_cache();
    for (std::size_t p = 0; p < cache.size(); ++p) EXPECT_EQ(cache.land[p], cache.cell[p]);
    // Above 8 eV its cross-section is 0: those segments are kept for their cells only.
    ASSERT_GT(cache.idle_cell.size(), 0u);
    EXPECT_EQ(cache.idle_land, cache.idle_cell);
    const Triplets q = solver->_PQ(solver->maxwell(1.0), {{&solver->target("X"), &att}});
    const std::size_t segments = cache.size();
    ASSERT_EQ(q.value.size(), 2 * segments);
    for (std::size_t t = 0; t < segments; ++t) EXPECT_EQ(q.value[t], 0.0);
    for (std::size_t t = segments; t < 2 * segments; ++t) EXPECT_LE(q.value[t], 0.0);
}

TEST(GridCache, BuiltOncePerGridObject) {
    auto solver = toy_solver();
    const Process& exc = solver->search("X -> X*");
    const double* before = exc.grid_cache().c0.data();
    exc.prepare_for(solver->grid());
    EXPECT_EQ(exc.grid_cache().c0.data(), before);  // same object: nothing recomputed
    const std::vector<Segment> old_segments = segments_of(exc);
    auto twin = pipeline_grid();
    exc.prepare_for(twin);  // equal values, another object: rebuilt
    EXPECT_EQ(exc.cached_grid().get(), twin.get());
    const std::vector<Segment> rebuilt = segments_of(exc);
    ASSERT_EQ(rebuilt.size(), old_segments.size());
    for (std::size_t p = 0; p < rebuilt.size(); ++p) {
        EXPECT_EQ(rebuilt[p].lower, old_segments[p].lower);
        EXPECT_EQ(rebuilt[p].upper, old_segments[p].upper);
    }
}

// A builder keeps its working arrays from process to process: every cache
// of the shipped set, built by one builder in set order, as each process's
// own built afresh in reverse order.
TEST(GridCache, ABuilderReusedGivesEachProcessItsOwnCache) {
    const auto grid = pipeline_grid();
    CollisionSet shared(shipped_records());
    CollisionSet fresh(shipped_records());
    shared.build_grid_caches(grid);
    std::vector<const Process*> alone;
    for (const auto& target : fresh.targets())
        for (const Process* process : target->everything()) alone.push_back(process);
    for (auto p = alone.rbegin(); p != alone.rend(); ++p) (*p)->prepare_for(grid);
    std::size_t k = 0;
    for (const auto& target : shared.targets())
        for (const Process* process : target->everything()) {
            const GridCache& a = process->grid_cache();
            const GridCache& b = alone[k++]->grid_cache();
            EXPECT_TRUE(a.cell == b.cell && a.land == b.land && a.lower == b.lower && a.upper == b.upper &&
                        a.c0 == b.c0 && a.c1 == b.c1 && a.inner == b.inner && a.inner_cell == b.inner_cell &&
                        a.idle_cell == b.idle_cell && a.idle_land == b.idle_land &&
                        a.lands_in_own_cell == b.lands_in_own_cell)
                << process->display();
        }
    EXPECT_EQ(k, alone.size());
}

TEST(GridCache, ThresholdAboveTheGridGivesNoSegments) {
    auto grid = pipeline_grid();
    const Process high(record("EXCITATION", "X", "X**", {{150, 0}, {200, 1e-20}}, {.threshold = 150.0}));
    high.prepare_for(grid);
    EXPECT_EQ(high.grid_cache().size(), 0u);
    EXPECT_TRUE(high.grid_cache().idle_cell.empty());
    EXPECT_TRUE(high.scatterings(std::vector<double>(500, -1.0), grid->centres()).empty());
    auto solver = toy_solver();
    EXPECT_EQ(solver->rate(solver->maxwell(1.0), high), 0.0);
}

// A process refuses a threshold that is not a number when it is built; the
// builder, which can be handed one directly, would put every segment in
// cell -1 with it and must refuse rather than index outside the matrix.
TEST(GridCache, RefusesAThresholdThatIsNotANumber) {
    auto grid = pipeline_grid();
    const Table table = {{1, 0}, {20, 1e-20}};
    EXPECT_THROW(Process(record("EXCITATION", "X", "X*", table, {.threshold = std::nan("")})), Failure);
    GridCacheBuilder builder;
    EXPECT_THROW(builder.build(*grid, 1.0, std::numeric_limits<double>::quiet_NaN(), {1.0, 20.0}, padinterp(table)),
                 Failure);
}
