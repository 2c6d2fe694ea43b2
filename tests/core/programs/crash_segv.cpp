// A program that arms crash reporting and then dies in the way its first argument
// names, for the crash report tests. Without an argument it raises SIGSEGV.
#include "core/crash_context.h"
#include "core/crash_report.h"
#include "units/unit.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

namespace {

volatile int sink = 0;

__attribute__((noinline)) int recurse(int n)
{
    volatile char pad[1024];
    pad[0] = char(n);
    if (sink == -1) // never: keeps the recursion from being seen as endless
        return 0;
    return recurse(n + 1) + pad[0];
}

void hanging_detail_writer(const std::string &)
{
    for (;;)
        pause();
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "segv";
    arm_crash_reporting();

    unitst unit;
    unit.id = 42;
    unit.name.has_name = true;
    unit.name.firstname = "urist";
    crash_context_guard outer(crash_phase::advancing_unit_moves);
    crash_context_guard inner(crash_phase::unit, &unit);

    if (!std::strcmp(mode, "segv")) {
        raise(SIGSEGV);
    } else if (!std::strcmp(mode, "exit")) {
        return 0;
    } else if (!std::strcmp(mode, "ill")) {
        raise(SIGILL);
    } else if (!std::strcmp(mode, "abort")) {
        std::abort();
    } else if (!std::strcmp(mode, "terminate")) {
        std::terminate();
    } else if (!std::strcmp(mode, "version")) {
        set_version_crash_header("Keepstead mode");
        raise(SIGSEGV);
    } else if (!std::strcmp(mode, "overflow")) {
        sink = recurse(0);
    } else if (!std::strcmp(mode, "hang")) {
        set_crash_report_wait_ms(300);
        set_crash_detail_writer(hanging_detail_writer);
        raise(SIGSEGV);
    } else if (!std::strcmp(mode, "two")) {
        // Both threads crash at once; each pushes its own phase.
        std::atomic<int> ready{0};
        auto crash = [&](crash_phase phase) {
            crash_context_guard g(phase);
            ++ready;
            while (ready.load() < 2) {
            }
            raise(SIGSEGV);
        };
        std::thread a(crash, crash_phase::advancing_seasons);
        std::thread b(crash, crash_phase::advancing_armies);
        a.join();
        b.join();
    }
    return 3;
}
