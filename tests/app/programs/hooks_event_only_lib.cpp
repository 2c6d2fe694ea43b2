// A hooks library that exports only the SDL event entry. It counts its calls and
// consumes every event, so a test can tell that the program called it and
// nothing else. For tests that run the game, it leaves the count in the file
// named by DVHOOKS_TEST_COUNT_FILE when it is unloaded.
#include <atomic>
#include <cstdio>
#include <cstdlib>

union SDL_Event;

namespace {

std::atomic<int> event_calls{0};

struct count_writer {
    ~count_writer()
    {
        const char *path = std::getenv("DVHOOKS_TEST_COUNT_FILE");
        if (!path)
            return;
        if (std::FILE *f = std::fopen(path, "w")) {
            std::fprintf(f, "%d\n", event_calls.load());
            std::fclose(f);
        }
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) bool dvhooks_sdl_event(SDL_Event *)
{
    static count_writer writer;  // made on first use: only a library in use reports
    ++event_calls;
    return true;
}

// Not a hook entry: lets the test read the count.
extern "C" __attribute__((visibility("default"))) int hooks_test_event_calls()
{
    return event_calls.load();
}
