#pragma once
// Orderly ending on SIGTERM and SIGINT: the handler only raises a flag, and the
// simulation thread's next frame step turns it into the same quit that a screen
// asking to end the program causes, so shutdown runs its normal course and the
// process exits with status 0.

// Installs the handlers for SIGTERM and SIGINT. Call before any other thread
// starts so that they inherit nothing unexpected.
void install_stop_signal_handlers();

// Async-signal-safe flag access.
bool stop_requested();
void request_stop();
// For tests that request a stop and must put the flag back.
void clear_stop_request();
