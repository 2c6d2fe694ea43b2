#pragma once
// errorlog.txt and gamelog.txt: one line appended per call under a per-file
// mutex, and the per-thread context line that introduces a run of errors.

#include <functional>
#include <string>

// A null text does nothing; an empty text writes an empty line.
void errorlog_write(const char* text);
// An empty string does nothing.
void errorlog_write_string(const std::string& text);
void gamelog_write(const std::string& text);

// The calling thread's pending context line: written once, just before the next
// error line this thread logs while it is set.
void errorlog_set_context(std::string line);
void errorlog_clear_context();
const std::string& errorlog_context();

inline constexpr const char* ERRORLOG_FILE_NAME = "errorlog.txt";
inline constexpr const char* GAMELOG_FILE_NAME = "gamelog.txt";

// Creates both logs in the working folder when missing, keeping what they
// hold. Runs once before main, so both files exist from start-up on even when
// nothing is ever logged.
void touch_log_files();

// Replaces the warning window that DISPLAY_ALL_ERRORLOGS opens for each error
// line (tools and tests); an empty handler restores the warning window
// (core/warning_window.h).
void errorlog_set_window_handler(std::function<void(const std::string&)> handler);
