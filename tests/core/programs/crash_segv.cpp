// A program that arms crash reporting and then dies in the way its first argument
// names, for the crash report tests. Without an argument it raises SIGSEGV.
#include "core/crash_context.h"
#include "core/crash_report.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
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

// Stands in for a unit: the units area is not part of this program, so it
// registers the lines of its own record the way that area would.
struct named_thing {
    int32_t id;
    const char *name;
};

void named_thing_lines(std::string &out, const void *object, const creature_handlerst *)
{
    auto *thing = static_cast<const named_thing *>(object);
    out += "Unit #" + std::to_string(thing->id) + "\n" + thing->name + "\n";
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
    register_crash_object_lines(crash_phase::unit, named_thing_lines);

    named_thing unit{42, "Urist"};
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
