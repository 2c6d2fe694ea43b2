#include "render/row_workers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct row_workers::shared {
    std::mutex mutex;
    std::condition_variable wake, done;
    const std::function<void(int32_t)> *job = nullptr;
    int32_t bands = 0;
    std::atomic<int32_t> next{0};
    int32_t finished = 0;     // bands completed, under the mutex
    int32_t active = 0;       // helpers inside the current run
    uint64_t generation = 0;  // one per run
    bool stopping = false;
    std::vector<std::thread> threads;

    // Takes bands until none is left; answers how many this thread did.
    int32_t take_bands(const std::function<void(int32_t)> &band, int32_t count)
    {
        int32_t did = 0;
        for (int32_t k = next.fetch_add(1); k < count; k = next.fetch_add(1)) {
            band(k);
            ++did;
        }
        return did;
    }

    void helper()
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping)
                return;
            seen = generation;
            // A helper that wakes after its run has ended sits the run out.
            if (!job)
                continue;
            const std::function<void(int32_t)> *band = job;
            const int32_t count = bands;
            ++active;
            lock.unlock();
            const int32_t did = take_bands(*band, count);
            lock.lock();
            finished += did;
            --active;
            if (finished == count && active == 0)
                done.notify_all();
        }
    }
};

row_workers::row_workers(int32_t helpers) : state(std::make_unique<shared>())
{
    for (int32_t k = 0; k < helpers; ++k) {
        try {
            state->threads.emplace_back(&shared::helper, state.get());
        } catch (const std::system_error &) {
            break;  // fewer helpers; the calling thread does the rest
        }
    }
}

row_workers::~row_workers()
{
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
    }
    state->wake.notify_all();
    for (std::thread &t : state->threads)
        t.join();
}

int32_t row_workers::helper_count() const
{
    return static_cast<int32_t>(state->threads.size());
}

void row_workers::run(int32_t bands, const std::function<void(int32_t)> &band)
{
    if (bands <= 0)
        return;
    shared &s = *state;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.job = &band;
        s.bands = bands;
        s.finished = 0;
        s.next.store(0);
        ++s.generation;
    }
    if (!s.threads.empty())
        s.wake.notify_all();
    const int32_t did = s.take_bands(band, bands);
    std::unique_lock<std::mutex> lock(s.mutex);
    s.finished += did;
    // No helper may still hold the job when it goes out of scope.
    s.done.wait(lock, [&] { return s.finished == bands && s.active == 0; });
    s.job = nullptr;
}
