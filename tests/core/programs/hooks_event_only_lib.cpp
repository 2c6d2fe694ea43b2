// A hooks library that exports only the SDL event entry. It counts its calls and
// consumes every event, so a test can tell that the program called it and
// nothing else.
#include <atomic>

union SDL_Event;

namespace {
std::atomic<int> event_calls{0};
}

extern "C" __attribute__((visibility("default"))) bool dvhooks_sdl_event(SDL_Event *)
{
    ++event_calls;
    return true;
}

// Not a hook entry: lets the test read the count.
extern "C" __attribute__((visibility("default"))) int hooks_test_event_calls()
{
    return event_calls.load();
}
