#pragma once
// The hand-over primitives between the main thread and the simulation thread:
// a first-in-first-out queue with blocking and non-blocking takes, and the one
// binary semaphore on which a thread waits for the main thread to finish a
// request it posted.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

template <typename T>
class message_queuest {
public:
    // Signals while still holding the lock: once the taker has the message the
    // poster no longer touches the queue, so a thread that posts its last message
    // and ends can never race the queue's destruction.
    void post(const T &message)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(message);
        ready_.notify_one();
    }

    // Waits until something is there.
    T take()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        T message = queue_.front();
        queue_.pop_front();
        return message;
    }

    // Never waits, not even for the lock: a busy queue reads as empty.
    std::optional<T> try_take()
    {
        std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || queue_.empty())
            return std::nullopt;
        T message = queue_.front();
        queue_.pop_front();
        return message;
    }

    // For inspection only (tests, shutdown); the answer may be stale at once.
    size_t size()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> queue_;
};

// Binary semaphore over one atomic word: 1 available, 0 taken. Any other value
// means memory was trampled, and going on would deadlock somewhere unrelated.
class binary_semaphorest {
public:
    void acquire();
    void release();
    bool available() const { return state_.load() == 1; }

private:
    std::atomic<int32_t> state_{0};
};
