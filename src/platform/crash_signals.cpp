#include "platform/crash_signals.h"

#include <execinfo.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>

#include <exception>

namespace {

// Large enough for the handler, the stack walk and a little formatting; the
// report itself is written by another thread on its own stack.
constexpr size_t alt_stack_size = 256 * 1024;

thread_local bool has_alt_stack = false;

} // namespace

void ensure_crash_signal_stack()
{
    if (has_alt_stack)
        return;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_sp) {
        has_alt_stack = true;
        return;
    }
    // Kept for the life of the thread: the kernel may switch to it at any time.
    void *memory = malloc(alt_stack_size);
    if (!memory)
        return;
    stack_t ss{};
    ss.ss_sp = memory;
    ss.ss_size = alt_stack_size;
    ss.ss_flags = 0;
    if (sigaltstack(&ss, nullptr) == 0)
        has_alt_stack = true;
    else
        free(memory);
}

bool install_crash_signal_handlers(const int *signals, size_t count, crash_signal_handler handler)
{
    ensure_crash_signal_stack();
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        struct sigaction sa{};
        sa.sa_handler = handler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK;
        if (sigaction(signals[i], &sa, nullptr) != 0)
            ok = false;
    }
    return ok;
}

void install_terminate_handler(crash_terminate_handler handler)
{
    std::set_terminate(handler);
}

void prime_stack_capture()
{
    void *frames[4];
    backtrace(frames, 4);
}

__attribute__((noinline)) size_t capture_stack(void **frames, size_t max, size_t skip)
{
    if (!frames || max == 0)
        return 0;
    // backtrace takes an int count; a fixed-size scratch block would cap the
    // depth, so the caller's buffer is used with room for the skipped frames.
    size_t total_skip = skip + 1;
    if (max <= total_skip)
        return 0;
    int want = max > size_t(INT32_MAX) ? INT32_MAX : int(max);
    int got = backtrace(frames, want);
    if (got <= 0 || size_t(got) <= total_skip)
        return 0;
    size_t kept = size_t(got) - total_skip;
    for (size_t i = 0; i < kept; ++i)
        frames[i] = frames[i + total_skip];
    return kept;
}

void write_stack_lines(int fd, void *const *frames, size_t count)
{
    if (count == 0)
        return;
    backtrace_symbols_fd(frames, int(count), fd);
}

void reraise_with_default_action(int signal_number)
{
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(signal_number, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
}

const char *crash_signal_name(int signal_number)
{
    switch (signal_number) {
    case SIGINT: return "SIGINT";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGSEGV: return "SIGSEGV";
    case SIGTERM: return "SIGTERM";
    case SIGABRT: return "SIGABRT";
    default: return "";
    }
}
