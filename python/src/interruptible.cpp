#include "interruptible.hpp"

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace torvelan::python {

namespace {

// Thrown from the sink to stop compute_table.
struct Interrupted {};

}  // namespace

bool compute_rows_interruptibly(const RowsComputation& compute, const ModelRowSink& sink) {
    std::atomic<bool> interrupted{false};
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;

    std::jthread computing([&] {
        try {
            compute([&](std::size_t index, TableRow<Calculator> done) {
                if (interrupted) throw Interrupted{};
                sink(index, std::move(done));
            });
        } catch (const Interrupted&) {
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        done_signal.notify_one();
    });

    std::unique_lock lock(mutex);
    while (!done_signal.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) {
        if (interrupted) continue;
        lock.unlock();
        {
            const py::gil_scoped_acquire held;
            if (PyErr_CheckSignals() != 0) interrupted = true;
        }
        lock.lock();
    }
    lock.unlock();
    computing.join();
    if (failure) std::rethrow_exception(failure);
    return !interrupted;
}

}  // namespace torvelan::python
