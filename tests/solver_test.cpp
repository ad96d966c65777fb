// Set-up, grid caches, operator and coefficients of the solver on a small
// hand-made gas and on the shipped cross-section set.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "test_data.hpp"
#include "support/errors.hpp"
#include "log_capture.hpp"
#include "support/log.hpp"
#include "varnek/parser.hpp"
#include "varnek/solver.hpp"
#include "varnek/step_pattern.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

namespace {

// A two-species toy gas: X with elastic, an excitation at 10 eV, an ionisation
// at 15 eV and an attachment; Y only elastic and an excitation.
std::vector<ProcessRecord> toy_gas() {
    return {
        record("EFFECTIVE", "X", std::nullopt, {{0, 6e-20}, {10, 1e-19}, {100, 5e-20}}, {.mass_ratio = 2e-5}),
        record("EXCITATION", "X", "X*", {{10, 0}, {20, 2e-20}, {100, 1e-20}}, {.threshold = 10.0}),
        record("IONIZATION", "X", "X^+", {{15, 0}, {50, 3e-20}, {100, 2e-20}}, {.threshold = 15.0}),
        record("ATTACHMENT", "X", "X^-", {{0, 0}, {5, 1e-22}, {8, 0}}, {.threshold = 0.0}),
        record("ELASTIC", "Y", std::nullopt, {{0, 1e-19}, {100, 1e-19}}, {.mass_ratio = 1e-5}),
        record("EXCITATION", "Y", "Y*", {{3, 0}, {6, 1e-20}, {100, 1e-20}}, {.threshold = 3.0}),
        record("EXCITATION", "X", "X*", {{11, 0}, {100, 1e-20}}, {.threshold = 11.0}),
    };
}

std::shared_ptr<const Grid> pipeline_grid() { return std::make_shared<const QuadraticGrid>(1e-10, 100, 500); }

std::unique_ptr<BoltzmannSolver> toy_solver(double x_density = 0.6, double y_density = 0.4,
                                            double en_td = 100) {
    auto solver = std::make_unique<BoltzmannSolver>(pipeline_grid());
    solver->load_collisions(toy_gas());
    solver->target("X").density = x_density;
    solver->target("Y").density = y_density;
    solver->kT = 300 * KB / ELECTRONVOLT;
    solver->EN = en_td * TOWNSEND;
    solver->init();
    return solver;
}

}  // namespace

TEST(SolverSetup, ConstantsAndMaxwellian) {
    EXPECT_EQ(GAMMA, 593096.9584768013);
    auto solver = toy_solver();
    const Eedf f = solver->maxwell(1.0);
    ASSERT_EQ(f.size(), 500u);
    EXPECT_DOUBLE_EQ(f[0], 2 * std::sqrt(1 / M_PI) * std::exp(-solver->cenergy[0]));
    EXPECT_LT(f[0], 2 * std::sqrt(1 / M_PI));
    // log-slope of a Maxwellian is -1/kT everywhere, the one-sided ends included.
    for (double g : solver->_g(f)) EXPECT_NEAR(g, -1.0, 1e-9);
    // Normalised, its mean energy is 3/2 kT.
    EXPECT_NEAR(solver->mean_energy(solver->_normalized(f)), 1.5, 2e-3);
    EXPECT_NEAR(solver->_norm(f), 1.0, 1e-6);
}

TEST(SolverSetup, SearchFormsAndFailures) {
    auto solver = toy_solver();
    Process& first = solver->search("X -> X*");
    EXPECT_EQ(&solver->search("X->X*"), &first);
    EXPECT_EQ(&solver->search("  X ->   X*  "), &first);
    EXPECT_EQ(&solver->search("X", "X*"), &first);
    EXPECT_EQ(first.threshold, 10.0);  // the first of two blocks with that signature
    EXPECT_EQ(solver->search_all("X -> X*").size(), 2u);
    EXPECT_EQ(solver->search_all("Y -> Y*").size(), 1u);

    try {
        solver->search("X -> X(absent)");
        FAIL();
    } catch (const MissingKey& e) {
        EXPECT_STREQ(e.what(), "Process X not found");  // names the target, not the product
        EXPECT_EQ(e.key(), "X");
    }
    try {
        solver->search("Z -> Z*");
        FAIL();
    } catch (const MissingKey& e) {
        EXPECT_STREQ(e.what(), "Z");
    }
    EXPECT_THROW(solver->search("X X*"), Failure);
    EXPECT_THROW(solver->search("X -> Y -> Z"), Failure);
    EXPECT_THROW(solver->set_density("Z", 1.0), MissingKey);
}

TEST(SolverSetup, VisitingOrdersSkipAbsentTargets) {
    auto solver = toy_solver(0.0, 1.0);
    // X has density 0: it is visited nowhere and its processes get no grid cache.
    for (const auto& [t, p] : solver->iter_all()) EXPECT_EQ(t->name, "Y");
    EXPECT_FALSE(solver->search("X -> X*").cached_grid);

    auto both = toy_solver();
    const auto all = both->iter_all();
    ASSERT_EQ(all.size(), 2u + 5u);
    EXPECT_EQ(all[0].second->kind, "ELASTIC");
    EXPECT_EQ(all[1].second->kind, "ELASTIC");
    EXPECT_EQ(all[0].first->name, "X");
    // Inelastic: per target attachment, ionisation, excitation.
    EXPECT_EQ(all[2].second->kind, "ATTACHMENT");
    EXPECT_EQ(all[3].second->kind, "IONIZATION");
    EXPECT_EQ(all[4].second->kind, "EXCITATION");
    EXPECT_EQ(all[6].first->name, "Y");
    const auto growth = both->iter_growth();
    ASSERT_EQ(growth.size(), 2u);
    EXPECT_EQ(growth[0].second->kind, "IONIZATION");
    EXPECT_EQ(growth[1].second->kind, "ATTACHMENT");
}

TEST(SolverSetup, InitNeedsTemperatureAndField) {
    BoltzmannSolver solver(pipeline_grid());
    solver.load_collisions(toy_gas());
    solver.target("X").density = 1.0;
    EXPECT_THROW(solver.init(), Failure);
    solver.kT = 0.025;
    EXPECT_THROW(solver.init(), Failure);
    solver.EN = 1e-19;
    EXPECT_NO_THROW(solver.init());
}

// The segments of a process that have a cross-section, with their ends in eV.
struct Segment {
    double lower, upper;
    int cell, land;
};

std::vector<Segment> segments_of(const Process& process) {
    const GridCache& cache = process.grid_cache;
    std::vector<Segment> segments;
    for (std::size_t p = 0; p < cache.size(); ++p)
        segments.push_back({cache.end_energy(*process.cached_grid, cache.lower[p]),
                            cache.end_energy(*process.cached_grid, cache.upper[p]), cache.cell[p], cache.land[p]});
    return segments;
}

TEST(GridCache, ExcitationSegmentsLandThresholdBelow) {
    auto solver = toy_solver();
    Process& exc = solver->search("X -> X*");
    const Grid& grid = *solver->grid();
    const std::vector<Segment> segments = segments_of(exc);
    ASSERT_GT(segments.size(), 0u);
    EXPECT_TRUE(exc.grid_cache.idle_cell.empty());  // a cross-section all the way up
    EXPECT_EQ(segments.front().lower, 10 + 1e-10);
    EXPECT_EQ(segments.back().upper, grid.b.back() - 1e-9);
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
    Process& ion = solver->search("X -> X^+");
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
    Process& att = solver->search("X -> X^-");
    const GridCache& cache = att.grid_cache;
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
    Process& exc = solver->search("X -> X*");
    const double* before = exc.grid_cache.c0.data();
    exc.set_grid_cache(solver->grid());
    EXPECT_EQ(exc.grid_cache.c0.data(), before);  // same object: nothing recomputed
    const std::vector<Segment> old_segments = segments_of(exc);
    auto twin = pipeline_grid();
    exc.set_grid_cache(twin);  // equal values, another object: rebuilt
    EXPECT_EQ(exc.cached_grid.get(), twin.get());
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
    std::vector<Process*> alone;
    for (const auto& target : fresh.targets())
        for (Process* process : target->everything()) alone.push_back(process);
    for (auto p = alone.rbegin(); p != alone.rend(); ++p) (*p)->set_grid_cache(grid);
    std::size_t k = 0;
    for (const auto& target : shared.targets())
        for (const Process* process : target->everything()) {
            const GridCache& a = process->grid_cache;
            const GridCache& b = alone[k++]->grid_cache;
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
    Process high(record("EXCITATION", "X", "X**", {{150, 0}, {200, 1e-20}}, {.threshold = 150.0}));
    high.set_grid_cache(grid);
    EXPECT_EQ(high.grid_cache.size(), 0u);
    EXPECT_TRUE(high.grid_cache.idle_cell.empty());
    EXPECT_TRUE(high.scatterings(std::vector<double>(500, -1.0), grid->c).empty());
    auto solver = toy_solver();
    EXPECT_EQ(solver->rate(solver->maxwell(1.0), high), 0.0);
}

// A threshold changed to not-a-number after the process was checked would
// put every segment in cell -1; the cache must refuse rather than index
// outside the matrix.
TEST(GridCache, RefusesAThresholdThatIsNotANumber) {
    auto grid = pipeline_grid();
    Process exc(record("EXCITATION", "X", "X*", {{1, 0}, {20, 1e-20}}, {.threshold = 1.0}));
    exc.threshold = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(exc.set_grid_cache(grid), Failure);
    EXPECT_EQ(exc.cached_grid, nullptr);
}

TEST(StepPattern, MadeOncePerSetOfProcesses) {
    CollisionSet set(toy_gas());
    const auto grid = pipeline_grid();
    set.build_grid_caches(grid);
    StepPatterns patterns;
    const Reactions both = reactions_of(set.targets(), {0.6, 0.4});
    const Reactions only_x = reactions_of(set.targets(), {1.0, 0.0});
    const auto kept = patterns.of(grid->n, both.inelastic);
    // Other densities, the same processes: the same pattern.
    EXPECT_EQ(patterns.of(grid->n, reactions_of(set.targets(), {0.1, 0.9}).inelastic), kept);
    const auto without_y = patterns.of(grid->n, only_x.inelastic);
    EXPECT_NE(without_y, kept);
    EXPECT_NE(without_y->row_end, kept->row_end);  // Y's excitation lands electrons 3 eV lower
    for (const auto& [reactions, made] : {std::pair{&both, kept}, std::pair{&only_x, without_y}}) {
        const StepPattern plain = step_pattern(grid->n, reactions->inelastic);
        EXPECT_EQ(made->row_begin, plain.row_begin);
        EXPECT_EQ(made->row_end, plain.row_end);
        EXPECT_EQ(made->room, plain.room);
        EXPECT_EQ(made->hessenberg, plain.hessenberg);
    }
}

TEST(InelasticOperator, ColumnSumsGiveTheGrowthFrequency) {
    auto solver = toy_solver();
    const Eedf f = solver->_normalized(solver->maxwell(2.0));
    const Triplets q = solver->_PQ(f);
    double net = 0;
    for (double v : q.times(f)) net += v;
    // Excitations cancel; ionisation adds and attachment removes one electron per event.
    const double ionisation = solver->rate(f, "X -> X^+", true);
    const double attachment = solver->rate(f, "X -> X^-", true);
    EXPECT_NEAR(net, ionisation - attachment, 1e-9 * ionisation);
    EXPECT_THROW(solver->_PQ(f, {}), Failure);
}

TEST(ScharfGummel, ColumnsSumToGAndZeroDriftIsCentralDiffusion) {
    auto solver = toy_solver();
    std::vector<double> sigma_tilde = solver->sigma_m;
    std::vector<double> G(500);
    for (int k = 0; k < 500; ++k) G[k] = 1e-3 * k;
    const Tridiagonal A = solver->_scharf_gummel(sigma_tilde, G);
    for (int c = 0; c < 500; ++c) {
        double sum = A.diag[c];
        if (c > 0) sum += A.upper[c - 1];
        if (c + 1 < 500) sum += A.lower[c + 1];
        EXPECT_NEAR(sum, G[c], 1e-9 * (std::abs(A.diag[c]) + 1)) << c;
    }
    // Without elastic energy loss W = 0 and the flux is (D/h)(F_{k-1} - F_k).
    std::fill(solver->W.begin(), solver->W.end(), 0.0);
    const Tridiagonal B = solver->_scharf_gummel(sigma_tilde, std::vector<double>(500, 0.0));
    for (int k = 1; k < 500; ++k) {
        const double D = solver->DA[k] / sigma_tilde[k] + solver->DB[k];
        const double h = solver->cenergy[k] - solver->cenergy[k - 1];
        EXPECT_TRUE(std::isfinite(B.upper[k - 1]));
        EXPECT_DOUBLE_EQ(B.upper[k - 1], -D / h);
        EXPECT_DOUBLE_EQ(B.lower[k], -D / h);
    }
}

TEST(EedfIteration, StepIsNormalisedWhateverTheScaleOfTheStart) {
    auto solver = toy_solver();
    for (double scale : {1e-5, 1.0, 1e5}) {
        Eedf f0 = solver->maxwell(1.0);
        for (double& v : f0) v *= scale;
        EXPECT_NEAR(solver->_norm(solver->iterate(f0)), 1.0, 1e-12) << scale;
    }
}

TEST(EedfIteration, WithoutGrowthOrScatteringAStepKeepsTheElectronCount) {
    // Columns of the drift-diffusion operator sum to zero when G = 0: a step
    // only moves electrons between cells.
    auto solver = toy_solver();
    const Tridiagonal A = solver->_scharf_gummel(solver->sigma_m, std::vector<double>(500, 0.0));
    const Eedf f = solver->maxwell(1.0);
    double before = 0, after = 0;
    for (int l = 0; l < 500; ++l) {
        double af = A.diag[l] * f[l];
        if (l > 0) af += A.lower[l] * f[l - 1];
        if (l + 1 < 500) af += A.upper[l] * f[l + 1];
        before += f[l];
        after += f[l] + 1e10 * af;
    }
    EXPECT_NEAR(after / before, 1.0, 1e-9);
}

TEST(EedfIteration, ConvergesAndReportsIterations) {
    auto solver = toy_solver();
    const ConvergeResult result = solver->converge_full(solver->maxwell(1.0), 1000, 1e-5);
    EXPECT_GT(result.iterations, 2);
    EXPECT_LT(result.error, 1e-5);
    EXPECT_NEAR(solver->_norm(result.f), 1.0, 1e-12);
    // The same start gives the same answer.
    EXPECT_EQ(solver->converge(solver->maxwell(1.0), 1000, 1e-5), result.f);
}

TEST(EedfIteration, GivingUpLogsAndThrows) {
    auto solver = toy_solver();
    const auto give_up = [&solver](int maxn) {
        return log_lines(support::log::Level::error, [&] {
            EXPECT_THROW(solver->converge(solver->maxwell(1.0), maxn, 1e-30), ConvergenceError);
        });
    };
    EXPECT_EQ(give_up(0), "ERROR:root:Convergence failed\n");
    EXPECT_EQ(give_up(2), "ERROR:root:Convergence failed\n");
    // The failure has no message of its own but carries how far it got.
    try {
        solver->converge(solver->maxwell(1.0), 2, 1e-30);
    } catch (const ConvergenceError& e) {
        EXPECT_STREQ(e.what(), "");
        EXPECT_EQ(e.iterations(), 2);
        EXPECT_GT(e.last_error(), 0.0);
    }
}

TEST(Rates, SignatureProcessAndWeighting) {
    auto solver = toy_solver();
    const Eedf f = solver->converge(solver->maxwell(1.0), 1000, 1e-5);
    Process& exc = solver->search("X -> X*");
    const double by_name = solver->rate(f, "X -> X*");
    EXPECT_GT(by_name, 0.0);
    // A second call finds the grid cache built and gives the same value.
    const double* cache = exc.grid_cache.c0.data();
    EXPECT_EQ(solver->rate(f, exc), by_name);
    EXPECT_EQ(exc.grid_cache.c0.data(), cache);
    EXPECT_DOUBLE_EQ(solver->rate(f, exc, true), by_name * 0.6);
    solver->target("X").density = 0.0;
    EXPECT_EQ(solver->rate(f, exc, true), 0.0);
    EXPECT_THROW(solver->rate(f, "X -> nothing"), MissingKey);
}

TEST(Rates, TransportCoefficientsArePositive) {
    auto solver = toy_solver();
    const Eedf f = solver->converge(solver->maxwell(1.0), 1000, 1e-5);
    EXPECT_GT(solver->mobility(f), 0.0);
    EXPECT_GT(solver->diffusion(f), 0.0);
    // A gas without ionisation or attachment has no growth term: it neither
    // fails nor changes the transport coefficients of an equal gas.
    auto only_y = toy_solver(0.0, 1.0);
    const Eedf fy = only_y->converge(only_y->maxwell(1.0), 1000, 1e-5);
    EXPECT_GT(only_y->mobility(fy), 0.0);
    EXPECT_GT(only_y->diffusion(fy), 0.0);
}

TEST(ShippedData, PureNitrogenAt100TdIsPhysical) {
    BoltzmannSolver solver(pipeline_grid());
    solver.load_collisions(shipped_records());
    for (const auto& t : solver.targets()) EXPECT_EQ(t->elastic.size(), 1u) << t->name;
    solver.target("N2").density = 1.0;
    solver.kT = 300 * KB / ELECTRONVOLT;
    solver.EN = 100 * TOWNSEND;
    solver.init();
    const ConvergeResult r = solver.converge_full(solver.maxwell(1.0), 1000, 1e-5);
    const double mean = solver.mean_energy(r.f);
    const double mobility = solver.mobility(r.f);
    const double c3 = solver.rate(r.f, "N2 -> N2(C3)");
    // Swarm data for N2 at 100 Td: mean energy a few eV, mu N ~ 1e24 /(V m s).
    EXPECT_GT(mean, 2.0);
    EXPECT_LT(mean, 5.0);
    EXPECT_GT(mobility, 5e23);
    EXPECT_LT(mobility, 2e24);
    EXPECT_GT(c3, 1e-18);
    EXPECT_LT(c3, 1e-15);
    std::printf("pure N2 100 Td: %d iterations, mean energy %.4f eV, mobility %.4e, C3 rate %.4e m3/s\n",
                r.iterations, mean, mobility, c3);
}

namespace {
// (I + delta A - delta Q) f for the operators at f_lin, from the public pieces.
std::vector<double> step_matrix_times(const BoltzmannSolver& s, const Eedf& f_lin, double delta, const Eedf& f) {
    const auto [A, Q] = s._linsystem(f_lin);
    const std::vector<double> qf = Q.times(f);
    std::vector<double> out(f.size());
    for (int l = 0; l < s.n; ++l) {
        double af = A.diag[l] * f[l];
        if (l > 0) af += A.lower[l] * f[l - 1];
        if (l + 1 < s.n) af += A.upper[l] * f[l + 1];
        out[l] = f[l] + delta * af - delta * qf[l];
    }
    return out;
}
}  // namespace

// The part of Q left of the subdiagonal (electrons scattered up) times f.
std::vector<double> upward_part_times(const varnek::Triplets& Q, const Eedf& f) {
    std::vector<double> out(f.size(), 0.0);
    for (std::size_t t = 0; t < Q.value.size(); ++t)
        if (Q.row[t] > Q.col[t] + 1) out[static_cast<std::size_t>(Q.row[t])] += Q.value[t] * f[static_cast<std::size_t>(Q.col[t])];
    return out;
}

TEST(EedfIteration, StepSolvesTheLinearSystem) {
    // The toy gas gives an upper Hessenberg matrix, which a step solves
    // whole. A superelastic process scatters electrons upwards, left of the
    // subdiagonal: a step takes those gains U f0 from the EEDF it starts
    // from, (M + delta U) f1' = f0 + delta U f0 with f1 = f1' / N.
    for (const bool superelastic : {false, true}) {
        auto solver = std::make_unique<BoltzmannSolver>(pipeline_grid());
        auto gas = toy_gas();
        if (superelastic)
            gas.push_back(record("EXCITATION", "Y", "Y(down)", {{0, 1e-21}, {100, 1e-21}},
                                 {.threshold = -3.0, .superelastic = true}));
        solver->load_collisions(gas);
        solver->target("X").density = 0.6;
        solver->target("Y").density = 0.4;
        solver->kT = 300 * KB / ELECTRONVOLT;
        solver->EN = 100 * TOWNSEND;
        solver->init();
        const Eedf f0 = solver->_normalized(solver->maxwell(2.0));
        const double delta = 1e12;
        const Eedf f1 = solver->iterate(f0, delta);
        const auto Q = solver->_linsystem(f0).second;
        const std::vector<double> up1 = upward_part_times(Q, f1);
        const std::vector<double> up0 = upward_part_times(Q, f0);
        std::vector<double> back = step_matrix_times(*solver, f0, delta, f1);
        for (std::size_t l = 0; l < back.size(); ++l) back[l] += delta * up1[l];
        const double factor = back[0] / (f0[0] + delta * up0[0]);
        for (int l = 0; l < 400; l += 7)
            EXPECT_NEAR(back[l] / (f0[l] + delta * up0[l]) / factor, 1.0, 1e-8) << superelastic << " " << l;
        if (superelastic) {
            EXPECT_GT(*std::max_element(up0.begin(), up0.end()), 0.0);
        }
    }
}
