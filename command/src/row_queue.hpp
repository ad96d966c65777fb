#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace command {

// Finished rows handed from the threads that compute them to the one that
// writes them, at most `capacity` waiting: a writer that falls behind holds
// the computing back rather than letting memory grow.
template <class Item>
class RowQueue {
public:
    // Thrown to the computing side once the writer has stopped.
    struct Stopped {};

    explicit RowQueue(std::size_t capacity) : capacity_(capacity) {}

    void push(Item item) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return items_.size() < capacity_ || stopped_; });
        if (stopped_) throw Stopped{};
        items_.push_back(std::move(item));
        ready_.notify_one();
    }

    // The computing side is done, with its failure if it failed.
    void close(std::exception_ptr failure = nullptr) {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        failure_ = failure;
        ready_.notify_one();
    }

    // The next item; nothing once the queue is closed and empty.
    std::optional<Item> pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !items_.empty() || closed_; });
        if (items_.empty()) return std::nullopt;
        Item item = std::move(items_.front());
        items_.pop_front();
        room_.notify_one();
        return item;
    }

    // The writer gives up: the computing side stops at its next push.
    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_all();
    }

    // The computing side's failure, if any.
    void rethrow() const {
        const std::lock_guard lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable ready_;
    std::deque<Item> items_;
    bool closed_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
};

}  // namespace command
