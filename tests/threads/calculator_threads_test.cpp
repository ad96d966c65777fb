// Many threads on one calculator: every result the same bit for bit as when
// computed alone, failures included. Built also with ThreadSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../calculator_support.hpp"
#include "torvelan/torvelan.hpp"

namespace {

using torvelan::OperatingPoint;

// A result or the failure text, as a thread saw it.
struct Outcome {
    // Keeps its default value when the computation throws, because the assignment is then never
    // carried out.
    torvelan::PointResult result;
    // Empty when the computation succeeded.
    std::string failure;
};

// Catches inside the call because an exception that leaves a thread's function ends the whole
// program through `std::terminate`.
Outcome outcome_of(const torvelan::Calculator& calculator, const OperatingPoint& p) {
    Outcome o;
    try {
        o.result = calculator.compute(p);
    } catch (const std::exception& e) {
        o.failure = torvelan::describe(e);
    }
    return o;
}

// Solvable and failing points are mixed, so failures occur while other threads are computing. The
// mole fractions of each point add up to 1.
const std::vector<OperatingPoint> POINTS = {
    {100, 300, 101325, {0.79, 0.21, 0, 0, 0}},
    {30, 300, 101325, {0.79, 0.21, 0, 0, 0}},
    {300, 800, 1e4, {0.7, 0.2, 0.1, 0, 0}},
    {60, 400, 2e5, {0.5, 0.2, 0.1, 0.1, 0.1}},
    {200, 300, 101325, {0, 0, 0, 1, 0}},
    {150, 300, 101325, {0, 0, 0, 0, 1}},
    {-1, 300, 101325, {1, 0, 0, 0, 0}},       // fails: negative field
    {100, 0, 101325, {0.79, 0.21, 0, 0, 0}},  // fails: zero temperature
};

}  // namespace

TEST(CalculatorThreads, ConcurrentResultsEqualSerialOnes) {
    const torvelan::Calculator calculator(std::filesystem::path(SOURCE_DIR) / "data" / "CS.dat");
    // The expected outcomes are computed on the same calculator before the first thread starts.
    std::vector<Outcome> serial;
    for (const auto& p : POINTS) serial.push_back(outcome_of(calculator, p));

    constexpr int THREADS = 3;
    // Sized in full beforehand: each thread writes only to its own row, so no lock is needed and
    // nothing is reallocated meanwhile.
    std::vector<std::vector<Outcome>> seen(THREADS, std::vector<Outcome>(POINTS.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // `t` is captured by value because the loop goes on changing it; what is captured by
        // reference outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // Each thread takes the points in its own order: rotated, and backwards in every other thread.
            const std::size_t n = POINTS.size();
            for (std::size_t i = 0; i < n; ++i) {
                // With 8 points, thread 0 takes 0, 1, ... 7, thread 1 takes 0, 7, 6, ... 1 and
                // thread 2 takes 2, 3, ... 7, 0, 1. Each order visits every point once, so no slot
                // is left unfilled.
                const std::size_t k = (t % 2 == 0 ? i + t : n - 1 - i + t) % n;
                seen[t][k] = outcome_of(calculator, POINTS[k]);
            }
        });
    }
    // Must come before the comparison, which reads what the threads wrote.
    for (auto& thread : threads) thread.join();

    for (int t = 0; t < THREADS; ++t)
        for (std::size_t k = 0; k < POINTS.size(); ++k) {
            EXPECT_EQ(seen[t][k].failure, serial[k].failure) << "thread " << t << ", point " << k;
            EXPECT_EQ(difference(seen[t][k].result, serial[k].result), "") << "thread " << t << ", point " << k;
        }
}

TEST(CalculatorThreads, TableRowsDoNotDependOnTheNumberOfThreads) {
    const torvelan::Calculator calculator(std::filesystem::path(SOURCE_DIR) / "data" / "CS.dat");
    const auto rows_on = [&](unsigned threads) {
        std::vector<torvelan::TableRow<torvelan::Calculator>> rows;
        // The callback ignores the index and takes no lock: it relies on rows arriving one at a
        // time and in point order.
        torvelan::compute_table(calculator, POINTS, threads,
                                [&rows](std::size_t, torvelan::TableRow<torvelan::Calculator> row) { rows.push_back(std::move(row)); });
        return rows;
    };
    const auto one = rows_on(1);
    const auto three = rows_on(3);
    // The loop indexes both tables by the size of the first, so unequal sizes must end the test
    // here.
    ASSERT_EQ(one.size(), three.size());
    for (std::size_t k = 0; k < one.size(); ++k) {
        EXPECT_EQ(one[k].status, three[k].status) << k;
        // A row may have no result, so both are tested before being dereferenced; for such rows
        // the status is what gets compared.
        if (one[k].result && three[k].result) {
            EXPECT_EQ(difference(*one[k].result, *three[k].result), "") << k;
        }
    }
}
