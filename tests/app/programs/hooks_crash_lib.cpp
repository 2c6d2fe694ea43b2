// A hooks library that crashes the game it is loaded into: its update entry,
// called on the simulation thread once start-up is over, announces a phase and
// raises SIGSEGV, so a test can read the crash report of the whole game.
// The phase guard comes from the game itself, which exports its symbols.
#include <signal.h>

#include "core/crash_context.h"

extern "C" __attribute__((visibility("default"))) void dvhooks_update()
{
    crash_context_guard phase(crash_phase::advancing_seasons);
    raise(SIGSEGV);
}
