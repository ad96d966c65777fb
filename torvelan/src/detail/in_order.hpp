#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace torvelan::detail {

// Hands finished rows to the sink in input order. Workers store their rows
// here; whichever finds the next row due delivers it and those after it,
// outside the lock, so that the others go on computing meanwhile. At most
// `window` rows wait here at a time, so that memory does not grow with the
// table: a worker starts row k only once the rows before k - window are
// delivered (the row due next always may start, so the work never stalls).
template <class Row>
class InOrderDelivery {
public:
    using Sink = std::function<void(std::size_t index, Row row)>;

    InOrderDelivery(std::size_t window, const Sink& sink) : slots_(std::max<std::size_t>(window, 1)), sink_(sink) {}

    // Waits until row `index` may start; false when the work has stopped.
    bool wait_for_room(std::size_t index) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return index < next_ + slots_.size() || failure_; });
        return !failure_;
    }

    void finished(std::size_t index, Row row) {
        std::unique_lock lock(mutex_);
        slots_[index % slots_.size()] = std::move(row);
        if (delivering_) return;  // the one delivering will take it
        delivering_ = true;
        while (slots_[next_ % slots_.size()] && !failure_) {
            std::optional<Row>& slot = slots_[next_ % slots_.size()];
            Row due = std::move(*slot);
            slot.reset();
            const std::size_t due_index = next_++;
            lock.unlock();
            room_.notify_all();
            try {
                sink_(due_index, std::move(due));
            } catch (...) {
                lock.lock();
                failure_ = std::current_exception();
                break;
            }
            lock.lock();
        }
        delivering_ = false;
        if (failure_) room_.notify_all();
    }

    void rethrow() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    std::condition_variable room_;
    std::vector<std::optional<Row>> slots_;  // row k in slot k % size, while it waits
    std::size_t next_ = 0;
    bool delivering_ = false;
    std::exception_ptr failure_;
    const Sink& sink_;
};

// Rows a worker thread may run ahead of the row due next: enough that a slow
// point rarely holds the others up, few enough that the rows waiting take
// little memory.
inline constexpr std::size_t ROWS_AHEAD_PER_THREAD = 32;

// Computes row k = compute(k) for k < count on `threads` worker threads (0:
// one per core) and hands each to the sink in input order; a worker runs at
// most `ahead_per_thread` rows per thread ahead of the row due. An exception
// thrown by the sink stops the work and is thrown from here.
template <class Row, class Compute>
void compute_in_order(std::size_t count, unsigned threads, const Compute& compute,
                      const typename InOrderDelivery<Row>::Sink& sink,
                      std::size_t ahead_per_thread = ROWS_AHEAD_PER_THREAD) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
    InOrderDelivery<Row> delivery(std::min(count, ahead_per_thread * threads), sink);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < count && delivery.wait_for_room(k); k = next++)
            delivery.finished(k, compute(k));
    };
#if defined(__cpp_lib_jthread)
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    workers.clear();  // joins
#else
    work();  // a C++ library without jthread (emscripten's, whose WebAssembly has no threads here): one thread
#endif
    delivery.rethrow();
}

}  // namespace torvelan::detail
