#pragma once

#include <algorithm>
#include <atomic>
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
// outside the lock, so that the others go on computing meanwhile.
template <class Row>
class InOrderDelivery {
public:
    using Sink = std::function<void(std::size_t index, Row row)>;

    InOrderDelivery(std::size_t count, const Sink& sink) : done_(count), sink_(sink) {}

    void finished(std::size_t index, Row row) {
        std::unique_lock lock(mutex_);
        done_[index] = std::move(row);
        if (delivering_) return;  // the one delivering will take it
        delivering_ = true;
        while (next_ < done_.size() && done_[next_] && !failure_) {
            Row due = std::move(*done_[next_]);
            done_[next_].reset();
            const std::size_t due_index = next_++;
            lock.unlock();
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
    }

    bool failed() {
        const std::lock_guard lock(mutex_);
        return failure_ != nullptr;
    }
    void rethrow() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    std::vector<std::optional<Row>> done_;
    std::size_t next_ = 0;
    bool delivering_ = false;
    std::exception_ptr failure_;
    const Sink& sink_;
};

// Computes row k = compute(k) for k < count on `threads` worker threads (0:
// one per core) and hands each to the sink in input order. An exception
// thrown by the sink stops the work and is thrown from here.
template <class Row, class Compute>
void compute_in_order(std::size_t count, unsigned threads, const Compute& compute,
                      const typename InOrderDelivery<Row>::Sink& sink) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
    InOrderDelivery<Row> delivery(count, sink);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < count && !delivery.failed(); k = next++) delivery.finished(k, compute(k));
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
