#include "app/stop_request.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

#include "platform/message_box.h"

namespace {

std::atomic<bool> stop_flag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void on_stop_signal(int)
{
    // A thread waiting in a message box (a start-up failure, say) never
    // reaches the frame step that would act on the flag: end here instead.
    // Nothing is being saved while such a box is open.
    if (message_box_open())
        _exit(0);
    stop_flag.store(true);
}

} // namespace

void install_stop_signal_handlers()
{
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted calls: nothing here needs waking, the main loop polls.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stop_requested()
{
    return stop_flag.load();
}

void request_stop()
{
    stop_flag.store(true);
}

void clear_stop_request()
{
    stop_flag.store(false);
}
