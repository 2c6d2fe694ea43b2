#include "core/compressed_file.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <zlib.h>

uint8_t filecomp_buffer[FILECOMP_BUFFER_SIZE];
uint8_t filecomp_buffer2[FILECOMP_BUFFER2_SIZE];
uint8_t filecomp_buffer_aux[FILECOMP_BUFFER_SIZE];
uint8_t filecomp_buffer2_aux[FILECOMP_BUFFER2_SIZE];

namespace {

uint8_t default_block_buffer[DEFAULT_BLOCK_BUFFER_SIZE];
uint8_t default_compressed_buffer[DEFAULT_COMPRESSED_BUFFER_SIZE];

// Elements read per step by the vector readers: a damaged count can then cost
// no more memory than the data that actually follows it.
constexpr int32_t READ_CHUNK = 4096;

template <class T> T to_little_endian(T value)
{
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        T out;
        auto *s = reinterpret_cast<const uint8_t *>(&value);
        auto *d = reinterpret_cast<uint8_t *>(&out);
        for (size_t i = 0; i < sizeof(T); ++i) d[i] = s[sizeof(T) - 1 - i];
        return out;
    } else {
        return value;
    }
}

template <class T> bool write_elements(compressed_filest &file, const T *values, size_t count)
{
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
        // The block copy splits across blocks by itself; one call per vector.
        const uint8_t *bytes = reinterpret_cast<const uint8_t *>(values);
        size_t total = count * sizeof(T);
        while (total > 0) {
            int32_t part = (int32_t)std::min<size_t>(total, 1u << 30);
            if (!file.write_data(bytes, part)) return false;
            bytes += part;
            total -= (size_t)part;
        }
        return true;
    } else {
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            T le = to_little_endian(values[i]);
            ok = file.write_data(&le, (int32_t)sizeof(T)) && ok;
        }
        return ok;
    }
}

}  // namespace

std::string zlib_result_text(int result)
{
    switch (result) {
    case Z_OK: return "";
    case Z_STREAM_END: return " Z_STREAM_END";
    case Z_NEED_DICT: return " Z_NEED_DICT";
    case Z_ERRNO: return " Z_ERRNO";
    case Z_STREAM_ERROR: return " Z_STREAM_ERROR";
    case Z_DATA_ERROR: return " Z_DATA_ERROR";
    case Z_MEM_ERROR: return " Z_MEM_ERROR";
    case Z_BUF_ERROR: return " Z_BUF_ERROR";
    case Z_VERSION_ERROR: return " Z_VERSION_ERROR";
    default: return " Unknown error code " + std::to_string(result);
    }
}

void zlib_check(int result, const char *operation)
{
    if (result == Z_OK) return;
    throw std::runtime_error(std::string("Error loading file: ") + operation + zlib_result_text(result));
}

// What became of one block on whichever thread handled it. A zlib result other
// than Z_OK is raised on the stream's own thread, as zlib_check raises it; a
// failure text fails the stream.
struct compressed_block_outcome {
    int zlib_result = Z_OK;
    const char *operation = "";
    std::string fail_text;
    int32_t length = 0;  // bytes produced
};

namespace {

using block_outcome = compressed_block_outcome;

// Deflates one block into one complete zlib stream of at most `capacity` bytes.
// The state is made once per thread and reset per block, so a block costs no
// allocation; a reset stream deflates exactly as a fresh one.
block_outcome deflate_block(z_stream *&z, const uint8_t *in, int32_t length, uint8_t *out, int32_t capacity)
{
    block_outcome o;
    o.operation = "deflateInit";
    if (!z) {
        auto *made = new z_stream{};
        o.zlib_result = deflateInit2(made, COMPRESSED_DEFLATE_LEVEL, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
        if (o.zlib_result != Z_OK) {
            delete made;
            return o;
        }
        z = made;
    } else if ((o.zlib_result = deflateReset(z)) != Z_OK) {
        return o;
    }
    o.operation = "deflate";
    z->next_in = const_cast<uint8_t *>(in);
    z->avail_in = (uInt)length;
    z->next_out = out;
    z->avail_out = (uInt)capacity;
    int result = deflate(z, Z_FINISH);
    // An output buffer too small for the block leaves deflate short of its
    // end; that is a buffer error, never a cut block on disk.
    if (result == Z_OK) result = Z_BUF_ERROR;
    if (result != Z_STREAM_END) {
        o.zlib_result = result;
        return o;
    }
    o.length = (int32_t)z->total_out;
    return o;
}

// Inflates one block's bytes, which must hold exactly one zlib stream whose
// data fits in `capacity` bytes.
block_outcome inflate_block(z_stream *&z, const uint8_t *in, int32_t length, uint8_t *out, int32_t capacity)
{
    block_outcome o;
    o.operation = "inflateInit";
    if (!z) {
        auto *made = new z_stream{};
        o.zlib_result = inflateInit2(made, 15);
        if (o.zlib_result != Z_OK) {
            delete made;
            return o;
        }
        z = made;
    } else if ((o.zlib_result = inflateReset(z)) != Z_OK) {
        return o;
    }
    o.operation = "inflate";
    z->next_in = const_cast<uint8_t *>(in);
    z->avail_in = (uInt)length;
    z->next_out = out;
    z->avail_out = (uInt)capacity;
    int result = Z_OK;
    while (z->avail_out > 0 && z->avail_in > 0) {
        result = inflate(z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            o.zlib_result = result;
            return o;
        }
    }
    // A stream that used up its bytes without reaching its end was cut short;
    // its Adler-32 check was never seen, so its data cannot be trusted.
    if (result != Z_STREAM_END && (z->avail_out > 0 || z->avail_in == 0)) {
        o.zlib_result = Z_BUF_ERROR;
        return o;
    }
    if (result != Z_STREAM_END) {
        // The output is full. Only the stream's trailer may remain: a block
        // written through a larger buffer would otherwise be cut here in silence
        // and the reader would go on with the next block's bytes.
        uint8_t spare;
        z->next_out = &spare;
        z->avail_out = 1;
        result = inflate(z, Z_NO_FLUSH);
        if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_MEM_ERROR) {
            o.zlib_result = result;
            return o;
        }
        if (result != Z_STREAM_END || z->avail_out == 0) {
            o.fail_text = "Error loading file: block larger than " + std::to_string(capacity) + " bytes";
            return o;
        }
    }
    // The block's length is part of the format: a second stream or any other
    // bytes after the first would be dropped unread.
    if (z->avail_in > 0) {
        o.fail_text = "Error loading file: block has " + std::to_string(z->avail_in) + " bytes after its data";
        return o;
    }
    o.length = (int32_t)z->total_out;
    if (o.length == 0) o.fail_text = "Error loading file: empty block";
    return o;
}

void end_streams(z_stream *deflater, z_stream *inflater)
{
    if (deflater) {
        deflateEnd(deflater);
        delete deflater;
    }
    if (inflater) {
        inflateEnd(inflater);
        delete inflater;
    }
}

// Most blocks in flight, whatever the machine: a few per worker, and no more
// than this many bytes of buffers.
constexpr size_t PIPELINE_MEMORY = 32u << 20;

// Bytes of job buffers kept from closed streams for the next ones. A save
// opens its files one after another, and buffers made afresh for each cost a
// page fault for every 4 KB they touch.
constexpr size_t SPARE_JOB_MEMORY = 8u << 20;

// How long a worker that ran out of blocks keeps looking for the next before
// it sleeps. A stream hands in a block every few tens of microseconds, and
// waking a sleeping thread costs the thread that hands it in a system call
// of about that length.
constexpr std::chrono::microseconds WORKER_SPIN{250};

void cpu_relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Takes the lock, trying for a short while before sleeping on it. The lock
// is held for a few instructions at a time, and a thread asleep on it costs
// the one that lets it go a system call to wake it.
void lock_briefly(std::unique_lock<std::mutex> &lock)
{
    for (int i = 0; i < 256; ++i) {
        if (lock.try_lock()) return;
        cpu_relax();
    }
    lock.lock();
}

}  // namespace

// Named, as the stream's pipeline is built on these.
namespace compressed_block_workers {

// What the shared workers need of a stream: how many of its blocks they run
// now and how many they may.
struct block_pool_owner {
    explicit block_pool_owner(size_t workers) : max_workers(workers) {}
    const size_t max_workers;
    size_t running = 0;  // under the pool's lock
};

// Job bytes that are never zero-filled: every block overwrites what it uses.
struct job_buffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    uint8_t *data() const { return bytes.get(); }
    // Room for `n` bytes; what the buffer held is not kept when it grows.
    void make_room(size_t n)
    {
        if (size >= n) return;
        bytes.reset(new uint8_t[n]);
        size = n;
    }
};

// One block handed to the workers, and what became of it.
struct block_job {
    bool deflating = false;
    job_buffer input, output;
    int32_t input_length = 0;
    int32_t capacity = 0;
    compressed_block_outcome outcome;
    // Set under the pool's lock; read without it by the stream that waits.
    std::atomic<bool> done{false};
    int64_t end_offset = -1;  // a reader's file offset just past the block
    block_pool_owner *owner = nullptr;
};

void run_block_job(block_job &j, z_stream *&deflater, z_stream *&inflater)
{
    try {
        j.outcome = j.deflating
                        ? deflate_block(deflater, j.input.data(), j.input_length, j.output.data(), j.capacity)
                        : inflate_block(inflater, j.input.data(), j.input_length, j.output.data(), j.capacity);
    } catch (const std::bad_alloc &) {
        // No exception may leave a worker; the stream raises it as zlib's own.
        j.outcome = compressed_block_outcome{};
        j.outcome.zlib_result = Z_MEM_ERROR;
        j.outcome.operation = j.deflating ? "deflateInit" : "inflateInit";
    }
}

// Jobs of closed streams, with their buffers, for the streams that follow.
struct spare_job_cache {
    static spare_job_cache &get()
    {
        static spare_job_cache *cache = new spare_job_cache;
        return *cache;
    }

    std::unique_ptr<block_job> take()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!jobs.empty()) {
                std::unique_ptr<block_job> j = std::move(jobs.back());
                jobs.pop_back();
                bytes -= j->input.size + j->output.size;
                return j;
            }
        }
        return std::make_unique<block_job>();
    }

    // Keeps the job unless the cache is full, when it is freed.
    void give(std::unique_ptr<block_job> j)
    {
        const size_t size = j->input.size + j->output.size;
        std::lock_guard<std::mutex> lock(mutex);
        if (bytes + size > SPARE_JOB_MEMORY) return;
        bytes += size;
        jobs.push_back(std::move(j));
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<block_job>> jobs;
    size_t bytes = 0;
};

// The worker threads every stream shares. They are started the first time a
// stream has more blocks than idle workers and then last for the program, so
// opening a file starts no thread; each keeps its zlib states for its life.
// The pool is never destroyed: a worker parked at exit touches nothing else.
//
// A stream's thread wakes a sleeping worker only when no worker is awake to
// take its block: a worker out of blocks looks for the next for a moment
// before it sleeps, and a worker that takes a block while more wait wakes
// the next one itself.
struct block_worker_pool {
    static block_worker_pool &get()
    {
        static block_worker_pool *pool = new block_worker_pool;
        return *pool;
    }

    std::mutex mutex;
    std::condition_variable work_ready, finished;
    std::deque<block_job *> queue;  // every stream's blocks not yet started
    std::vector<std::thread> threads;
    size_t idle = 0;  // workers asleep on work_ready
    size_t busy = 0;  // workers running a block
    size_t waking = 0;  // workers woken and not yet back at the queue
    // Workers awake and looking for a block; changed under the lock, read
    // without it only as a hint.
    std::atomic<int32_t> spinning{0};
    // The queue's length as a hint for the workers looking without the lock.
    std::atomic<int32_t> queued{0};
    // Streams' threads asleep on `finished`, under the lock.
    int32_t waiting = 0;

    // The oldest queued block whose stream is below its worker limit.
    std::deque<block_job *>::iterator next_eligible()
    {
        return std::find_if(queue.begin(), queue.end(),
                            [](const block_job *j) { return j->owner->running < j->owner->max_workers; });
    }

    void erase(std::deque<block_job *>::iterator it)
    {
        queue.erase(it);
        queued.store((int32_t)queue.size(), std::memory_order_relaxed);
    }

    // Called with the lock held after a block was queued or taken: true (and
    // the worker counted as waking) when more blocks wait than workers are
    // looking for them or already woken, and one is asleep.
    bool claim_wake()
    {
        const size_t coming = waking + (size_t)spinning.load(std::memory_order_relaxed);
        if (idle <= waking || queue.size() <= coming || next_eligible() == queue.end()) return false;
        ++waking;
        return true;
    }

    // The same for a stream's thread that just queued a block. While any
    // worker is busy, that one takes the block when it is done and wakes
    // others if more wait, so the stream's thread pays for a wake only when
    // no worker is awake at all.
    bool claim_wake_for_queued()
    {
        return busy == 0 && claim_wake();
    }

    void work()
    {
        z_stream *deflater = nullptr, *inflater = nullptr;
        std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
        lock_briefly(lock);
        for (;;) {
            auto it = next_eligible();
            if (it == queue.end()) {
                // Counted as looking until it has seen the queue under the
                // lock, so that a block queued meanwhile is never left
                // without a worker awake or woken for it.
                spinning.fetch_add(1, std::memory_order_relaxed);
                const auto until = std::chrono::steady_clock::now() + WORKER_SPIN;
                bool in_time = true;
                do {
                    lock.unlock();
                    for (uint32_t n = 1; queued.load(std::memory_order_relaxed) == 0; ++n) {
                        cpu_relax();
                        if (n % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
                    }
                    in_time = std::chrono::steady_clock::now() < until;
                    lock_briefly(lock);
                } while (next_eligible() == queue.end() && in_time);
                spinning.fetch_sub(1, std::memory_order_relaxed);
                if (next_eligible() != queue.end()) continue;
                ++idle;
                do {
                    work_ready.wait(lock);
                    if (waking > 0) --waking;
                } while (next_eligible() == queue.end());
                --idle;
                continue;
            }
            block_job *j = *it;
            erase(it);
            block_pool_owner *owner = j->owner;
            ++owner->running;
            ++busy;
            // More blocks wait than workers look for them: this worker wakes
            // the next, not the stream that queued them.
            const bool wake_next = claim_wake();
            lock.unlock();
            if (wake_next) work_ready.notify_one();
            run_block_job(*j, deflater, inflater);
            lock_briefly(lock);
            --owner->running;
            --busy;
            j->done.store(true, std::memory_order_release);
            if (waiting > 0) {
                // Woken outside the lock, which they need at once.
                lock.unlock();
                finished.notify_all();
                lock_briefly(lock);
            }
        }
    }
};

}  // namespace compressed_block_workers

using namespace compressed_block_workers;

// The blocks in flight of one stream. Only the stream's own thread touches
// `order` and the spare jobs; the shared workers take jobs from the pool's
// queue and mark them done under the pool's lock.
//
// A reader's block buffer is the output of the job its block was inflated
// into, so the block is not copied again. `home` is the buffer the stream
// was given, which it gets back when the line goes.
struct compressed_filest::block_pipeline : block_pool_owner {
    using job = block_job;

    block_pipeline(int32_t workers, size_t depth_, uint8_t *home_block)
        : block_pool_owner((size_t)workers), depth(depth_), home(home_block)
    {
    }

    ~block_pipeline()
    {
        block_worker_pool &pool = block_worker_pool::get();
        {
            // Blocks not yet started are dropped; those on a worker finish
            // before their buffers go.
            std::unique_lock<std::mutex> lock(pool.mutex, std::defer_lock);
            lock_briefly(lock);
            std::erase_if(pool.queue, [this](const job *j) { return j->owner == static_cast<const block_pool_owner *>(this); });
            pool.queued.store((int32_t)pool.queue.size(), std::memory_order_relaxed);
            ++pool.waiting;
            pool.finished.wait(lock, [this] { return running == 0; });
            --pool.waiting;
        }
        end_streams(here_deflater, here_inflater);
        spare_job_cache &cache = spare_job_cache::get();
        for (std::unique_ptr<job> &j : jobs) cache.give(std::move(j));
    }

    // Drops the stream's line, giving the stream back its own block buffer
    // with the bytes of the block it was filling or reading.
    static void drop(compressed_filest &f)
    {
        if (!f.pipeline) return;
        uint8_t *own = f.pipeline->home;
        if (f.block_buffer != own) {
            if (f.fill > 0) std::memcpy(own, f.block_buffer, (size_t)f.fill);
            f.block_buffer = own;
        }
        f.pipeline.reset();
    }

    job *take_job()
    {
        if (spare.empty()) {
            jobs.push_back(spare_job_cache::get().take());
            spare.push_back(jobs.back().get());
        }
        job *j = spare.back();
        spare.pop_back();
        j->owner = this;
        j->outcome = block_outcome{};
        j->done.store(false, std::memory_order_relaxed);
        j->end_offset = -1;
        return j;
    }

    void submit(job *j)
    {
        block_worker_pool &pool = block_worker_pool::get();
        order.push_back(j);
        bool wake;
        size_t workers;
        {
            std::unique_lock<std::mutex> lock(pool.mutex, std::defer_lock);
            lock_briefly(lock);
            pool.queue.push_back(j);
            pool.queued.store((int32_t)pool.queue.size(), std::memory_order_relaxed);
            const size_t awake = pool.idle + (size_t)pool.spinning.load(std::memory_order_relaxed);
            bool started = false;
            if (awake < pool.queue.size() && pool.threads.size() < max_workers) {
                try {
                    // A new worker takes the block as it starts.
                    pool.threads.emplace_back(&block_worker_pool::work, &pool);
                    started = true;
                } catch (const std::system_error &) {
                    // Without a new thread the workers that exist take the
                    // block, or it is done here.
                }
            }
            wake = !started && pool.claim_wake_for_queued();
            workers = pool.threads.size();
        }
        if (wake) pool.work_ready.notify_one();
        if (workers == 0) {
            {
                std::unique_lock<std::mutex> lock(pool.mutex, std::defer_lock);
                lock_briefly(lock);
                std::erase(pool.queue, j);
                pool.queued.store((int32_t)pool.queue.size(), std::memory_order_relaxed);
            }
            run_block_job(*j, here_deflater, here_inflater);
            j->done.store(true, std::memory_order_release);
        }
    }

    // A block that ends in a failure found without any zlib work.
    void add_done(job *j)
    {
        j->done.store(true, std::memory_order_relaxed);
        order.push_back(j);
    }

    // Waits for a block. While a worker is awake or can be woken for the
    // blocks queued, the stream's thread leaves them to the workers. Only
    // when every worker is busy does it take on blocks itself: deflating, any
    // of its blocks no worker has started, as it has nothing else to do;
    // inflating, only the block it waits for, to go back to its reader sooner.
    void wait(job *j)
    {
        if (j->done.load(std::memory_order_acquire)) return;
        block_worker_pool &pool = block_worker_pool::get();
        std::unique_lock<std::mutex> lock(pool.mutex, std::defer_lock);
        lock_briefly(lock);
        while (!j->done.load(std::memory_order_acquire)) {
            auto queued = std::find_if(pool.queue.begin(), pool.queue.end(), [this, j](const job *q) {
                return q == j || (j->deflating && q->owner == static_cast<const block_pool_owner *>(this));
            });
            if (queued != pool.queue.end()) {
                if (pool.claim_wake()) {
                    lock.unlock();
                    pool.work_ready.notify_one();
                    lock_briefly(lock);
                    continue;
                }
                const bool saturated =
                    pool.idle == 0 && pool.waking == 0 && pool.spinning.load(std::memory_order_relaxed) == 0;
                if (saturated) {
                    job *mine = *queued;
                    pool.erase(queued);
                    lock.unlock();
                    run_block_job(*mine, here_deflater, here_inflater);
                    lock_briefly(lock);
                    mine->done.store(true, std::memory_order_release);
                    continue;
                }
            }
            ++pool.waiting;
            pool.finished.wait(lock, [j] { return j->done.load(std::memory_order_acquire); });
            --pool.waiting;
        }
    }

    bool is_done(const job *j) const { return j->done.load(std::memory_order_acquire); }

    void pop_front()
    {
        spare.push_back(order.front());
        order.pop_front();
    }

    const size_t depth;
    uint8_t *home;
    // A reader's job whose output is the stream's block buffer now, if any.
    job *current = nullptr;
    std::deque<job *> order;
    std::vector<std::unique_ptr<job>> jobs;
    std::vector<job *> spare;
    z_stream *here_deflater = nullptr, *here_inflater = nullptr;
};

compressed_filest::compressed_filest()
    : block_buffer(default_block_buffer), block_buffer_size(DEFAULT_BLOCK_BUFFER_SIZE),
      compressed_buffer(default_compressed_buffer), compressed_buffer_size(DEFAULT_COMPRESSED_BUFFER_SIZE)
{
}

compressed_filest::~compressed_filest()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the writer that cared called close itself.
    }
    block_pipeline::drop(*this);
    end_streams(deflater, inflater);
}

void compressed_filest::set_buffers(uint8_t *block, int32_t block_size, uint8_t *compressed_bytes,
                                    int32_t compressed_size)
{
    // Blocks in flight keep the buffers they were given; the stream's own
    // buffer is the new one from here on.
    if (pipeline) {
        pipeline->home = block;
        pipeline->current = nullptr;
    }
    block_buffer = block;
    block_buffer_size = block_size;
    compressed_buffer = compressed_bytes;
    compressed_buffer_size = compressed_size;
    fill = 0;
    read_position = 0;
}

void compressed_filest::use_save_buffers()
{
    set_buffers(filecomp_buffer, FILECOMP_BUFFER_SIZE, filecomp_buffer2, FILECOMP_BUFFER2_SIZE);
}

bool compressed_filest::fail(const std::string &text)
{
    if (!fail_state) {
        fail_state = true;
        fail_text = text;
    }
    return false;
}

bool compressed_filest::fail_damaged(const std::string &what)
{
    return fail("Error loading file: " + what);
}

bool compressed_filest::read_record_count(int32_t &count, const char *what)
{
    count = 0;
    if (!read_int32(count)) return false;
    if (count < 0) return fail_damaged(std::string(what) + " count " + std::to_string(count) + " out of range");
    return true;
}

void compressed_filest::clear_error()
{
    fail_state = false;
    fail_text.clear();
}

int32_t compressed_filest::worker_count() const
{
    if (thread_setting >= 0) return thread_setting;
    // One core stays with the thread that fills or reads the blocks.
    static const int32_t automatic = std::clamp((int32_t)std::thread::hardware_concurrency() - 1, 0, 16);
    return automatic;
}

bool compressed_filest::open(const std::string &name, bool for_reading)
{
    if (name.empty()) return false;
    // A writer still open keeps its last block: close flushes it first.
    if (file) close();
    fill = 0;
    read_position = 0;
    block_length = 0;
    blocks_loaded = 0;
    clear_error();
    // A reader never writes, so a save on read-only media still loads.
    file = std::fopen(name.c_str(), for_reading ? "rb" : "wb");
    writing = !for_reading;
    if (!file) {
        fail(std::string(for_reading ? "Error loading file: unable to open " : "Error saving file: unable to open ") +
             name + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

bool compressed_filest::write_raw(const void *bytes, size_t length)
{
    if (length == 0) return true;
    if (std::fwrite(bytes, 1, length, file) != length)
        return fail(std::string("Error saving file: write failed (") + std::strerror(errno) + ")");
    return true;
}

bool compressed_filest::read_frame(void *destination, size_t length, std::string &error)
{
    if (length == 0) return true;
    if (std::fread(destination, 1, length, file) == length) return true;
    error = std::feof(file) ? "Error loading file: unexpected end of file"
                            : std::string("Error loading file: read failed (") + std::strerror(errno) + ")";
    return false;
}

bool compressed_filest::read_raw(void *destination, size_t length)
{
    std::string error;
    return read_frame(destination, length, error) || fail(error);
}

// ---- Writing blocks ----

// Writes one deflated block behind its length. A block that failed to deflate
// fails the stream, so nothing after it reaches the file, and raises the zlib
// error as a block deflated here always has.
bool compressed_filest::write_block(const block_outcome &outcome, const uint8_t *bytes)
{
    if (outcome.zlib_result != Z_OK) {
        fail(std::string("Error saving file: ") + outcome.operation + zlib_result_text(outcome.zlib_result));
        zlib_check(outcome.zlib_result, outcome.operation);
    }
    if (outcome.length == 0) return true;
    int32_t le = to_little_endian(outcome.length);
    return write_raw(&le, 4) && write_raw(bytes, (size_t)outcome.length);
}

bool compressed_filest::compress_block_here()
{
    block_outcome o = deflate_block(deflater, block_buffer, fill, compressed_buffer, compressed_buffer_size);
    if (o.zlib_result != Z_OK) return write_block(o, nullptr);
    fill = 0;
    read_position = 0;
    return write_block(o, compressed_buffer);
}

// Writes the finished blocks at the front of the line, in order: all of them
// when `all`, else those already done and, while the line is full, the oldest.
bool compressed_filest::write_finished_blocks(bool all)
{
    block_pipeline &p = *pipeline;
    while (!p.order.empty()) {
        block_pipeline::job *j = p.order.front();
        if (!all && p.order.size() < p.depth && !p.is_done(j)) break;
        p.wait(j);
        if (fail_state || j->outcome.zlib_result != Z_OK) {
            // The first failure is the one reported; later blocks are dropped.
            const bool raise = !fail_state;
            const block_outcome failed_block = j->outcome;
            while (!p.order.empty()) {
                p.wait(p.order.front());
                p.pop_front();
            }
            if (raise) write_block(failed_block, nullptr);
            return false;
        }
        bool ok = write_block(j->outcome, j->output.data());
        p.pop_front();
        if (!ok) return write_finished_blocks(true);
    }
    return !fail_state;
}

// Passes the filled part of the block buffer on: to a worker when the stream
// has them, else deflated and written at once.
bool compressed_filest::hand_off_block()
{
    const int32_t workers = worker_count();
    if (workers == 0 && !pipeline) return compress_block_here();
    if (!pipeline) {
        const size_t job_bytes = (size_t)block_buffer_size + compressBound((uLong)block_buffer_size);
        const size_t depth = std::clamp<size_t>(PIPELINE_MEMORY / job_bytes, 2, 3 * (size_t)std::max(workers, 1));
        pipeline = std::make_unique<block_pipeline>(std::max(workers, 1), depth, block_buffer);
    }
    block_pipeline &p = *pipeline;
    // Copied out whole: the caller's many small writes then stay in a buffer
    // its own core holds, where a job's buffer was last touched by a worker.
    block_pipeline::job *j = p.take_job();
    j->input.make_room((size_t)fill);
    std::memcpy(j->input.data(), block_buffer, (size_t)fill);
    j->deflating = true;
    j->input_length = fill;
    // The bound zlib guarantees, but never beyond the stream's own compressed
    // buffer: a block that would not fit there fails here as well.
    j->capacity = (int32_t)std::min<uLong>((uLong)compressed_buffer_size, compressBound((uLong)fill));
    j->output.make_room((size_t)j->capacity);
    fill = 0;
    read_position = 0;
    p.submit(j);
    return write_finished_blocks(false);
}

bool compressed_filest::flush()
{
    if (!file) return false;
    if (fail_state) return false;
    if (writing && compressed && fill > 0) {
        if (pipeline ? !hand_off_block() : !compress_block_here()) return false;
    }
    // Blocks handed off are written whatever the mode is now.
    if (writing && pipeline && !write_finished_blocks(true)) return false;
    if (writing && std::fflush(file) != 0)
        return fail(std::string("Error saving file: write failed (") + std::strerror(errno) + ")");
    return true;
}

bool compressed_filest::close()
{
    if (!file) return true;
    bool ok = true;
    try {
        if (writing) ok = flush();
    } catch (...) {
        block_pipeline::drop(*this);
        std::fclose(file);
        file = nullptr;
        throw;
    }
    block_pipeline::drop(*this);
    if (std::fclose(file) != 0 && writing)
        ok = fail(std::string("Error saving file: close failed (") + std::strerror(errno) + ")");
    file = nullptr;
    fill = 0;
    read_position = 0;
    if (writing && fail_state) ok = false;
    return ok;
}

bool compressed_filest::write_data(const void *bytes, int32_t length)
{
    // Most values fit whole in the block buffer.
    if (compressed && writing && length > 0 && fill + length <= block_buffer_size && file && !fail_state) {
        std::memcpy(block_buffer + fill, bytes, (size_t)length);
        fill += length;
        return true;
    }
    if (!file || fail_state) return false;
    if (!writing) return false;
    if (length <= 0) return true;
    if (!compressed) {
        // Blocks handed off before the switch to raw come first.
        if (pipeline && !write_finished_blocks(true)) return false;
        return write_raw(bytes, (size_t)length);
    }
    const uint8_t *source = static_cast<const uint8_t *>(bytes);
    while (length > 0) {
        if (fill >= block_buffer_size && !hand_off_block()) return false;
        int32_t part = std::min(length, block_buffer_size - fill);
        std::memcpy(block_buffer + fill, source, (size_t)part);
        fill += part;
        source += part;
        length -= part;
    }
    return true;
}

// ---- Reading blocks ----

// A block that failed to inflate fails the stream, so that no later read
// succeeds past the damage, and raises the zlib error as it always has.
void compressed_filest::raise_read_error(const block_outcome &outcome)
{
    fail(std::string("Error loading file: ") + outcome.operation + zlib_result_text(outcome.zlib_result));
    zlib_check(outcome.zlib_result, outcome.operation);
}

bool compressed_filest::load_block()
{
    read_position = 0;
    fill = 0;
    // A file of one block never starts a thread; from the second block on the
    // workers inflate ahead of the reader.
    if (worker_count() == 0 || (!pipeline && blocks_loaded == 0)) return load_block_here();
    return load_block_ahead();
}

bool compressed_filest::load_block_here()
{
    int32_t length;
    if (!read_raw(&length, 4)) return false;
    length = to_little_endian(length);
    block_length = length;
    if (length <= 0 || length > compressed_buffer_size)
        return fail("Error loading file: block length " + std::to_string(length) + " out of range");
    if (!read_raw(compressed_buffer, (size_t)length)) return false;
    ++blocks_loaded;
    block_outcome o = inflate_block(inflater, compressed_buffer, length, block_buffer, block_buffer_size);
    if (o.zlib_result != Z_OK) raise_read_error(o);
    if (!o.fail_text.empty()) return fail(o.fail_text);
    fill = o.length;
    return true;
}

// Reads the frames of the next blocks and hands them to the workers until
// the line is full. A damaged frame ends the reading ahead; its failure waits
// in line for the reader, who may never get that far.
void compressed_filest::read_ahead()
{
    block_pipeline &p = *pipeline;
    while (!ahead_stopped && p.order.size() < p.depth) {
        block_pipeline::job *j = p.take_job();
        std::string error;
        int32_t length = 0;
        if (read_frame(&length, 4, error)) {
            length = to_little_endian(length);
            if (length <= 0 || length > compressed_buffer_size)
                error = "Error loading file: block length " + std::to_string(length) + " out of range";
            else
                j->input.make_room((size_t)length);
            if (error.empty()) read_frame(j->input.data(), (size_t)length, error);
        }
        if (!error.empty()) {
            j->outcome.fail_text = error;
            ahead_stopped = true;
            p.add_done(j);
            return;
        }
        ahead_offset += 4 + (int64_t)length;
        j->deflating = false;
        j->input_length = length;
        j->capacity = block_buffer_size;
        j->end_offset = ahead_offset;
        j->output.make_room((size_t)block_buffer_size);
        p.submit(j);
    }
}

bool compressed_filest::load_block_ahead()
{
    if (!pipeline) {
        const int32_t workers = worker_count();
        const size_t job_bytes = (size_t)block_buffer_size + (size_t)compressed_buffer_size;
        const size_t depth = std::clamp<size_t>(PIPELINE_MEMORY / job_bytes, 2, 3 * (size_t)workers);
        pipeline = std::make_unique<block_pipeline>(workers, depth, block_buffer);
        consumed_offset = ahead_offset = (int64_t)ftello(file);
        ahead_stopped = false;
    }
    block_pipeline &p = *pipeline;
    read_ahead();
    block_pipeline::job *j = p.order.front();
    p.wait(j);
    const block_outcome o = j->outcome;
    block_length = j->input_length;
    if (o.zlib_result != Z_OK || !o.fail_text.empty()) {
        p.pop_front();
        // The file is left just past the failed block, as a reader without
        // workers leaves it, should the caller clear the error and go on.
        if (j->end_offset >= 0) consumed_offset = j->end_offset;
        const bool read_past = !p.order.empty();
        block_pipeline::drop(*this);
        if (read_past) fseeko(file, (off_t)consumed_offset, SEEK_SET);
        if (o.zlib_result != Z_OK) raise_read_error(o);
        return fail(o.fail_text);
    }
    consumed_offset = j->end_offset;
    // The caller reads the block where it was inflated; the one it read
    // before goes back to the spare jobs.
    p.order.pop_front();
    if (p.current) p.spare.push_back(p.current);
    p.current = j;
    block_buffer = j->output.data();
    ++blocks_loaded;
    fill = o.length;
    // The workers go on while the caller reads this block.
    read_ahead();
    return true;
}

// Raw reads take the bytes after the last block handed out, so the blocks
// read ahead are dropped and the file goes back to there.
bool compressed_filest::settle_read_ahead()
{
    if (!pipeline || writing) return true;
    block_pipeline::drop(*this);
    if (fseeko(file, (off_t)consumed_offset, SEEK_SET) != 0)
        return fail(std::string("Error loading file: seek failed (") + std::strerror(errno) + ")");
    return true;
}

bool compressed_filest::read_data(void *destination, int32_t length)
{
    // Most values lie whole inside the loaded block.
    if (compressed && length > 0 && read_position + length <= fill && file && !fail_state) {
        std::memcpy(destination, block_buffer + read_position, (size_t)length);
        read_position += length;
        return true;
    }
    if (!file || fail_state) return false;
    if (length <= 0) return true;
    if (!compressed) return settle_read_ahead() && read_raw(destination, (size_t)length);
    uint8_t *target = static_cast<uint8_t *>(destination);
    while (length > 0) {
        if (fill == 0 || read_position >= fill) {
            if (!load_block()) return false;
        }
        int32_t part = std::min(length, fill - read_position);
        std::memcpy(target, block_buffer + read_position, (size_t)part);
        read_position += part;
        target += part;
        length -= part;
    }
    return true;
}

// Fixed-size values take a copy of known size inside the current block, which
// the compiler turns into a plain load or store; the general path handles the
// block edges.
template <class T> bool compressed_filest::write_fixed(T value)
{
    T le = to_little_endian(value);
    if (compressed && writing && fill + (int32_t)sizeof(T) <= block_buffer_size && file && !fail_state) {
        std::memcpy(block_buffer + fill, &le, sizeof(T));
        fill += (int32_t)sizeof(T);
        return true;
    }
    return write_data(&le, (int32_t)sizeof(T));
}

template <class T> bool compressed_filest::read_fixed(T &destination)
{
    T le;
    if (compressed && read_position + (int32_t)sizeof(T) <= fill && file && !fail_state) {
        std::memcpy(&le, block_buffer + read_position, sizeof(T));
        read_position += (int32_t)sizeof(T);
    } else if (!read_data(&le, (int32_t)sizeof(T))) {
        return false;
    }
    destination = to_little_endian(le);
    return true;
}

bool compressed_filest::write_byte(uint8_t value) { return write_fixed(value); }
bool compressed_filest::write_int16(int16_t value) { return write_fixed(value); }
bool compressed_filest::write_int32(int32_t value) { return write_fixed(value); }
bool compressed_filest::write_uint32(uint32_t value) { return write_fixed(value); }
bool compressed_filest::write_int64(int64_t value) { return write_fixed(value); }
bool compressed_filest::write_flag_byte(int32_t value) { return write_byte((uint8_t)(value & 0xFF)); }
bool compressed_filest::read_byte(uint8_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_byte(int8_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_bool(bool &destination)
{
    uint8_t b;
    if (!read_data(&b, 1)) return false;
    destination = b != 0;
    return true;
}
bool compressed_filest::read_int16(int16_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int16(uint16_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int32(int32_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int32(uint32_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int64(int64_t &destination) { return read_fixed(destination); }

bool compressed_filest::write_bool(bool value) { return write_byte(value ? 1 : 0); }

bool compressed_filest::write_bit_vector(const std::vector<bool> &bits)
{
    if (!write_int32(int32_t(bits.size()))) return false;
    for (bool bit : bits)
        if (!write_byte(bit ? 1 : 0)) return false;
    return true;
}

bool compressed_filest::read_bit_vector(std::vector<bool> &bits)
{
    bits.clear();
    int32_t count = 0;
    if (!read_record_count(count, "bit vector")) return false;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (!read_byte(byte)) return false;
        bits.push_back(byte != 0);
    }
    return true;
}

bool compressed_filest::write_presence(const void *pointer)
{
    write_byte(pointer ? 1 : 0);
    return pointer != nullptr;
}

bool compressed_filest::read_presence()
{
    uint8_t b = 0;
    read_byte(b);
    return b != 0;
}

bool compressed_filest::write_string(const std::string &text)
{
    int16_t length = text.size() <= (size_t)COMPRESSED_STRING_MAX ? (int16_t)text.size() : 0;
    if (!write_int16(length)) return false;
    return length == 0 || write_data(text.data(), length);
}

bool compressed_filest::read_string(std::string &text)
{
    text.clear();
    int16_t length;
    if (!read_int16(length)) return false;
    if (length < 0) return fail("Error loading file: string length " + std::to_string(length) + " out of range");
    if (length == 0) return true;
    text.resize((size_t)length);
    if (!read_data(text.data(), length)) {
        text.clear();
        return false;
    }
    return true;
}

bool compressed_filest::write_file_int32(int32_t value)
{
    if (!file || fail_state) return false;
    if (pipeline && !write_finished_blocks(true)) return false;
    int32_t le = to_little_endian(value);
    return write_raw(&le, 4);
}

bool compressed_filest::read_file_int32(int32_t &destination)
{
    if (!file || fail_state) return false;
    if (!settle_read_ahead()) return false;
    int32_t le;
    if (!read_raw(&le, 4)) return false;
    destination = to_little_endian(le);
    return true;
}

// Reads a signed count and then that many elements, a chunk at a time, so the
// memory taken never runs ahead of the data in the file.
template <class T> bool compressed_filest::read_count_then(std::vector<T> &values)
{
    values.clear();
    int32_t count;
    if (!read_int32(count)) return false;
    if (count < 0) return fail("Error loading file: count " + std::to_string(count) + " out of range");
    values.reserve((size_t)std::min(count, READ_CHUNK));
    while (count > 0) {
        int32_t part = std::min(count, READ_CHUNK);
        size_t at = values.size();
        values.resize(at + (size_t)part);
        if (!read_data(values.data() + at, part * (int32_t)sizeof(T))) {
            values.clear();
            return false;
        }
        if constexpr (sizeof(T) > 1)
            for (size_t i = at; i < values.size(); ++i) values[i] = to_little_endian(values[i]);
        count -= part;
    }
    return true;
}

bool compressed_filest::write_short_vector(const std::vector<int16_t> &values)
{
    if (!write_int32((int32_t)values.size())) return false;
    return write_elements(*this, values.data(), values.size());
}
bool compressed_filest::read_short_vector(std::vector<int16_t> &values) { return read_count_then(values); }

bool compressed_filest::write_int_vector(const std::vector<int32_t> &values)
{
    if (!write_int32((int32_t)values.size())) return false;
    return write_elements(*this, values.data(), values.size());
}
bool compressed_filest::read_int_vector(std::vector<int32_t> &values) { return read_count_then(values); }

bool compressed_filest::write_byte_vector(const std::vector<uint8_t> &values)
{
    if (!write_int32((int32_t)values.size())) return false;
    return write_elements(*this, values.data(), values.size());
}
bool compressed_filest::read_byte_vector(std::vector<uint8_t> &values) { return read_count_then(values); }

bool compressed_filest::write_byte_array(const uint8_t *bytes, int32_t size)
{
    if (!bytes || size < 0) size = 0;
    if (!write_int32(size)) return false;
    return write_elements(*this, bytes, (size_t)size);
}

bool compressed_filest::read_byte_array(uint8_t *&bytes, int32_t &size)
{
    int32_t count;
    if (!read_int32(count)) return false;
    if (count < 0) return fail("Error loading file: count " + std::to_string(count) + " out of range");
    if (count == 0) {
        delete[] bytes;
        bytes = nullptr;
        size = 0;
        return true;
    }
    // The bytes are gathered first: a damaged count must not allocate
    // gigabytes ahead of a file that holds a few bytes.
    std::vector<uint8_t> read_bytes;
    read_bytes.reserve((size_t)std::min(count, READ_CHUNK));
    while (count > 0) {
        int32_t part = std::min(count, READ_CHUNK);
        size_t at = read_bytes.size();
        read_bytes.resize(at + (size_t)part);
        if (!read_data(read_bytes.data() + at, part)) return false;
        count -= part;
    }
    if (size != (int32_t)read_bytes.size() || !bytes) {
        delete[] bytes;
        bytes = new uint8_t[read_bytes.size()];
        size = (int32_t)read_bytes.size();
    }
    std::memcpy(bytes, read_bytes.data(), read_bytes.size());
    return true;
}

bool compressed_filest::write_string_list(const std::vector<std::string *> &list)
{
    bool ok = write_int32((int32_t)list.size());
    for (const std::string *s : list) ok = write_string(s ? *s : std::string()) && ok;
    return ok;
}

bool compressed_filest::read_string_list(std::vector<std::string *> &list)
{
    for (std::string *s : list) delete s;
    list.clear();
    int32_t count;
    if (!read_int32(count)) return false;
    if (count < 0) return fail("Error loading file: count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *s = new std::string();
        list.push_back(s);
        if (!read_string(*s)) return false;
    }
    return true;
}

bool compressed_filest::write_string_vector(const std::vector<std::string> &list)
{
    if (!write_int32((int32_t)list.size())) return false;
    for (const std::string &s : list)
        if (!write_string(s)) return false;
    return true;
}

bool compressed_filest::read_string_vector(std::vector<std::string> &list)
{
    list.clear();
    int32_t count;
    if (!read_int32(count)) return false;
    if (count < 0) return fail("Error loading file: count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        list.emplace_back();
        if (!read_string(list.back())) return false;
    }
    return true;
}

// ---- Record serialisers ----

namespace {

bool write_fields(compressed_filest &file, const int32_t *fields, int n)
{
    bool ok = true;
    for (int i = 0; i < n; ++i) ok = file.write_int32(fields[i]) && ok;
    return ok;
}

bool read_fields(compressed_filest &file, int32_t *fields, int n)
{
    for (int i = 0; i < n; ++i)
        if (!file.read_int32(fields[i])) return false;
    return true;
}

template <class R> bool write_record_list(compressed_filest &file, const std::vector<R *> &list, int n)
{
    bool ok = file.write_int32((int32_t)list.size());
    for (const R *r : list) ok = write_fields(file, r->field, n) && ok;
    return ok;
}

// Appends records as they are read; a damaged count stops at the end of the data.
template <class R> bool read_record_list(compressed_filest &file, std::vector<R *> &list, int n)
{
    int32_t count;
    if (!file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("record count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        R *r = new R();
        if (!read_fields(file, r->field, n)) {
            delete r;
            return false;
        }
        list.push_back(r);
    }
    return true;
}

}  // namespace

int14_recordst::int14_recordst()
{
    for (int i = 0; i < 14; ++i) field[i] = i < 6 ? -1 : 0;
}

bool write_int14_record_list(compressed_filest &file, const std::vector<int14_recordst *> &list)
{
    return write_record_list(file, list, 14);
}

bool read_int14_record_list(compressed_filest &file, std::vector<int14_recordst *> &list)
{
    return read_record_list(file, list, 14);
}

bool write_named_building_record(compressed_filest &file, const named_building_recordst &record)
{
    bool ok = file.write_int32(record.field1);
    ok = write_fields(file, record.field3_15, 13) && ok;
    return file.write_int16(record.field2) && ok;
}

bool read_named_building_record(compressed_filest &file, named_building_recordst &record)
{
    return file.read_int32(record.field1) && read_fields(file, record.field3_15, 13) &&
           file.read_int16(record.field2);
}

int8_recordst::int8_recordst()
{
    for (int i = 0; i < 8; ++i) field[i] = (i >= 1 && i <= 5) ? -1 : 0;
}

int8_record_listst::~int8_record_listst()
{
    for (int8_recordst *r : records) delete r;
}

bool write_int8_record_list(compressed_filest &file, const int8_record_listst &list)
{
    bool ok = write_record_list(file, list.records, 8);
    return file.write_int_vector(list.values) && ok;
}

bool read_int8_record_list(compressed_filest &file, int8_record_listst &list)
{
    return read_record_list(file, list.records, 8) && file.read_int_vector(list.values);
}

int7_recordst::int7_recordst()
{
    for (int i = 0; i < 7; ++i) field[i] = i >= 2 ? -1 : 0;
}

int7_record_groupst::~int7_record_groupst()
{
    for (int7_recordst *r : records) delete r;
}

bool write_int7_record_group(compressed_filest &file, const int7_record_groupst &group)
{
    bool ok = file.write_int32(group.value);
    ok = write_record_list(file, group.records, 7) && ok;
    return write_fields(file, group.tail, 2) && ok;
}

bool read_int7_record_group(compressed_filest &file, int7_record_groupst &group)
{
    return file.read_int32(group.value) && read_record_list(file, group.records, 7) &&
           read_fields(file, group.tail, 2);
}

bool write_int_lists_record(compressed_filest &file, const int_lists_recordst &record)
{
    bool ok = file.write_int32(record.value);
    ok = file.write_int_vector(record.list_a) && ok;
    ok = file.write_int_vector(record.list_b) && ok;
    ok = file.write_byte_vector(record.bytes) && ok;
    return file.write_int_vector(record.list_c) && ok;
}

bool read_int_lists_record(compressed_filest &file, int_lists_recordst &record)
{
    return file.read_int32(record.value) && file.read_int_vector(record.list_a) &&
           file.read_int_vector(record.list_b) && file.read_byte_vector(record.bytes) &&
           file.read_int_vector(record.list_c);
}

void copy_int_lists_record(int_lists_recordst &to, const int_lists_recordst &from)
{
    to = from;
}

bool write_topic_record(compressed_filest &file, const topic_recordst &record)
{
    bool ok = file.write_int32(record.first);
    ok = file.write_int32(record.second) && ok;
    return file.write_int32(record.flags) && ok;
}

bool read_topic_record(compressed_filest &file, topic_recordst &record)
{
    return file.read_int32(record.first) && file.read_int32(record.second) && file.read_int32(record.flags);
}
