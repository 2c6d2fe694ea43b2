#pragma once
// The operating-system side of crash handling: fatal-signal handlers that run on
// an alternate stack (so a stack overflow can still be reported), the terminate
// handler, stack capture and its text form, and ending the process with a
// signal's own default action once the report is written.
//
// Everything marked signal-safe may be called from inside a signal handler.

#include <cstddef>

using crash_signal_handler = void (*)(int signal_number);
using crash_terminate_handler = void (*)();

// Gives the calling thread an alternate signal stack when it has none yet. The
// installer calls it for its own thread; every other long-lived thread whose
// stack overflow should be reported calls it once when it starts.
void ensure_crash_signal_stack();

// Installs handler for each listed signal (on the alternate stack, with the
// signal itself blocked while it runs). Returns false if any installation failed.
bool install_crash_signal_handlers(const int *signals, size_t count, crash_signal_handler handler);

void install_terminate_handler(crash_terminate_handler handler);

// Loads whatever the stack walker loads lazily, so that the first capture inside
// a signal handler does not allocate.
void prime_stack_capture();

// Signal-safe. Stores up to max return addresses of the calling thread, innermost
// first, leaving out this function's own frame and then `skip` more; returns the
// count stored.
size_t capture_stack(void **frames, size_t max, size_t skip);

// Writes one text line per frame to the file descriptor, innermost first.
void write_stack_lines(int fd, void *const *frames, size_t count);

// Signal-safe. Restores the signal's default action, unblocks it and raises it,
// so the process ends with that signal's conventional status. Does not return
// for signals whose default action ends the process.
void reraise_with_default_action(int signal_number);

// The signal's usual name ("SIGSEGV"), or an empty text for signals a crash
// report does not name.
const char *crash_signal_name(int signal_number);
