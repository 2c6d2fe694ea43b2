#pragma once
// Crash reports: when the program dies of a fatal signal or a call to terminate,
// a report thread (started at program start and otherwise asleep) writes
// crashlogs/crash_<timestamp>.txt with the header, the signal, the stack and the
// crash context, while the crashing thread waits for it. The crashing thread only
// wakes the report thread through a pipe and waits on another with a time limit,
// so a broken report thread cannot hang the process.

#include <string>

// Everything the engine start does to arm crash reporting, in order: the report
// folder "crashlogs", the header "Crashed before main menu. Yikes!", the context
// writer, the report thread, the handlers for SIGABRT, SIGSEGV and SIGILL and for
// terminate, and the thread's stop at process exit. Call it once, from the main
// thread.
void arm_crash_reporting();

// The steps of arm_crash_reporting, for callers that need one alone.
void set_crash_folder(const std::string &folder);
void set_crash_header(const std::string &text); // ignored once a crash or exit began
std::string crash_header();
using crash_detail_writer_fn = void (*)(const std::string &report_path);
void set_crash_detail_writer(crash_detail_writer_fn writer);
void start_crash_reporter(); // a second call while the thread runs does nothing
void stop_crash_reporter();  // wakes the thread with nothing to report and joins it
void install_crash_handlers();

// The handlers themselves (signal number; terminate).
void on_crash_signal(int signal_number);
void on_terminate();

// How long a crashing thread waits for the report before it ends the process
// (10 seconds unless changed).
void set_crash_report_wait_ms(int ms);
