#include "core/crash_report.h"

#include "core/crash_context.h"
#include "platform/crash_signals.h"
#include "platform/tick.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

enum : int32_t { state_idle = 0, state_crash_recorded = 1, state_report_done = 2, state_stopping = 3 };

constexpr size_t max_crash_frames = 65535;
const char *const crash_file_template = "crash_{timestamp}.txt";

std::mutex reporter_mutex; // guards the header, the folder and the thread handle
std::string header_text;
std::string crash_folder;
std::thread report_thread;

std::atomic<int32_t> crash_state{state_idle};
std::atomic<int> crash_signal{0};
void *crash_frames[max_crash_frames];
std::atomic<size_t> crash_frame_count{0};
std::atomic<crash_detail_writer_fn> detail_writer{nullptr};
std::atomic<int> report_wait_ms{10000};

// The crashing thread wakes the report thread through wake_pipe and waits on
// done_pipe: a pipe write and poll are safe inside a signal handler, where a
// mutex or a condition variable is not. Each end is written once, so the pipes
// never fill.
int wake_pipe[2] = {-1, -1};
int done_pipe[2] = {-1, -1};
std::atomic<bool> report_thread_live{false};
pthread_t report_thread_id{};

bool on_report_thread()
{
    return report_thread_live.load() && pthread_equal(pthread_self(), report_thread_id);
}

// Signal-safe. Waits until the report is done or the time limit passes. The byte
// in done_pipe is left unread so that every waiting thread sees it.
void wait_for_report()
{
    if (done_pipe[0] < 0 || !report_thread_live.load() || on_report_thread())
        return;
    uint64_t deadline = get_tick_count64() + uint64_t(report_wait_ms.load());
    for (;;) {
        uint64_t now = get_tick_count64();
        if (now >= deadline)
            return;
        pollfd p{done_pipe[0], POLLIN, 0};
        int r = poll(&p, 1, int(deadline - now));
        if (r > 0 || (r < 0 && errno != EINTR))
            return;
    }
}

void write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void write_text_line(int fd, const std::string &text)
{
    write_all(fd, text.data(), text.size());
    write_all(fd, "\n", 1);
}

std::string timestamp_text()
{
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char buf[64];
    size_t n = strftime(buf, sizeof(buf), "%Y-%m-%d-%H-%M-%S", &local);
    return std::string(buf, n);
}

std::string report_file_name()
{
    std::string name = crash_file_template;
    const std::string key = "{timestamp}";
    std::string stamp = timestamp_text();
    for (size_t at = name.find(key); at != std::string::npos; at = name.find(key, at + stamp.size()))
        name.replace(at, key.size(), stamp);
    return name;
}

// The crashing thread might have died holding the mutex, so the report thread
// gives up on it rather than waiting for ever.
bool lock_with_patience(std::unique_lock<std::mutex> &lock)
{
    for (int i = 0; i < 100; ++i) {
        if (lock.try_lock())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void write_report()
{
    std::string header, folder;
    {
        std::unique_lock<std::mutex> lock(reporter_mutex, std::defer_lock);
        if (lock_with_patience(lock)) {
            header = header_text;
            folder = crash_folder;
        }
    }
    std::filesystem::path path = std::filesystem::path(folder) / report_file_name();
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);

    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (!header.empty())
            write_text_line(fd, header);
        int sig = crash_signal.load();
        if (sig != 0)
            write_text_line(fd, "Received signal " + std::to_string(sig) + " " + crash_signal_name(sig));
        write_stack_lines(fd, crash_frames, crash_frame_count.load());
        close(fd);
    }
    if (crash_detail_writer_fn writer = detail_writer.load())
        writer(path.string());
}

void report_thread_body()
{
    char byte = 0;
    for (;;) {
        ssize_t n = read(wake_pipe[0], &byte, 1);
        if (n == 1 || (n < 0 && errno != EINTR) || n == 0)
            break;
    }
    if (crash_state.load() == state_crash_recorded)
        write_report();
    crash_state.store(state_report_done);
    byte = 1;
    write_all(done_pipe[1], &byte, 1);
}

// Signal-safe. The common body of every handler: the first crash of the process
// is recorded and reported; a later one (or one during exit) records nothing but
// still waits for a report in progress, so that the first report is not cut short.
void record_crash(int signal_number)
{
    int32_t expected = state_idle;
    if (!crash_state.compare_exchange_strong(expected, state_crash_recorded)) {
        if (expected == state_crash_recorded)
            wait_for_report();
        return;
    }
    crash_context_mark_crashing_thread();
    crash_signal.store(signal_number);
    crash_frame_count.store(capture_stack(crash_frames, max_crash_frames, 1));
    if (wake_pipe[1] < 0 || !report_thread_live.load())
        return;
    char byte = 1;
    write_all(wake_pipe[1], &byte, 1);
    wait_for_report();
}

void close_pipe(int (&p)[2])
{
    for (int &fd : p) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

} // namespace

void set_crash_folder(const std::string &folder)
{
    std::lock_guard<std::mutex> lock(reporter_mutex);
    crash_folder = folder;
}

void set_crash_header(const std::string &text)
{
    std::lock_guard<std::mutex> lock(reporter_mutex);
    if (crash_state.load() == state_idle)
        header_text = text;
}

std::string crash_header()
{
    std::lock_guard<std::mutex> lock(reporter_mutex);
    return header_text;
}

void set_crash_report_wait_ms(int ms)
{
    report_wait_ms.store(ms < 0 ? 0 : ms);
}

void set_crash_detail_writer(crash_detail_writer_fn writer)
{
    detail_writer.store(writer);
}

void start_crash_reporter()
{
    std::lock_guard<std::mutex> lock(reporter_mutex);
    if (report_thread.joinable())
        return;
    if (pipe2(wake_pipe, O_CLOEXEC) != 0 || pipe2(done_pipe, O_CLOEXEC) != 0) {
        int err = errno;
        close_pipe(wake_pipe);
        close_pipe(done_pipe);
        throw std::system_error(err, std::generic_category(), "crash report pipes");
    }
    // Throws std::system_error (resource unavailable) when no thread can be made.
    report_thread = std::thread([] {
        report_thread_id = pthread_self();
        report_thread_live.store(true);
        report_thread_body();
    });
    // The crashing thread must know whether anyone will answer it, so the start
    // is not complete until the thread has said it is there.
    while (!report_thread_live.load())
        std::this_thread::yield();
}

void stop_crash_reporter()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(reporter_mutex);
        if (!report_thread.joinable())
            return;
        thread = std::move(report_thread);
    }
    int32_t expected = state_idle;
    crash_state.compare_exchange_strong(expected, state_stopping);
    if (pthread_equal(thread.native_handle(), pthread_self())) {
        thread.detach();
        return;
    }
    char byte = 0;
    write_all(wake_pipe[1], &byte, 1);
    thread.join();
    report_thread_live.store(false);
    close_pipe(wake_pipe);
    close_pipe(done_pipe);
}

void on_crash_signal(int signal_number)
{
    record_crash(signal_number);
    reraise_with_default_action(signal_number);
    _exit(128 + signal_number); // only reached if the default action did not end us
}

void on_terminate()
{
    record_crash(0);
    std::quick_exit(1);
}

void install_crash_handlers()
{
    prime_stack_capture();
    static const int signals[] = {SIGABRT, SIGSEGV, SIGILL};
    install_crash_signal_handlers(signals, sizeof(signals) / sizeof(signals[0]), on_crash_signal);
    install_terminate_handler(on_terminate);
}

void arm_crash_reporting()
{
    set_crash_folder("crashlogs");
    set_crash_header("Crashed before main menu. Yikes!");
    set_crash_detail_writer(write_crash_context);
    start_crash_reporter();
    install_crash_handlers();
    static std::once_flag at_exit_registered;
    std::call_once(at_exit_registered, [] { std::atexit(stop_crash_reporter); });
}
