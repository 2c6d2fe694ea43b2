#include "core/errorlog.h"

#include <cstdio>
#include <functional>
#include <mutex>

#include "core/init.h"
#include "core/warning_window.h"

namespace {

std::mutex errorlog_mutex;
std::mutex gamelog_mutex;
thread_local std::string pending_context;
std::function<void(const std::string&)> window_handler;

// Both logs exist from the start of the run.
const bool logs_touched = (touch_log_files(), true);

void show_errorlog_window(const std::string& text) {
  if (window_handler) {
    window_handler(text);
    return;
  }
  show_warning_window(text);
}

// Appends the pending context line (once) and the message, then closes the file,
// so that nothing is lost if the program dies right after.
void append_error_line(const char* text, size_t length) {
  std::lock_guard<std::mutex> lock(errorlog_mutex);
  FILE* f = std::fopen(ERRORLOG_FILE_NAME, "a");
  if (!f) return;
  if (!pending_context.empty()) {
    std::fwrite(pending_context.data(), 1, pending_context.size(), f);
    std::fputc('\n', f);
    pending_context.clear();
  }
  std::fwrite(text, 1, length, f);
  std::fputc('\n', f);
  std::fclose(f);
}

void write_error(const char* text, size_t length) {
  append_error_line(text, length);
  // The window is opened only after the log mutex is released: the window code
  // may itself need to log, and must never wait on a lock its caller holds.
  if (init.media_flags.is_set(INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS)) {
    show_errorlog_window(std::string(text, length));
  }
}

}  // namespace

void errorlog_write(const char* text) {
  if (!text) return;
  write_error(text, std::char_traits<char>::length(text));
}

void errorlog_write_string(const std::string& text) {
  if (text.empty()) return;
  write_error(text.data(), text.size());
}

void gamelog_write(const std::string& text) {
  if (text.empty()) return;
  std::lock_guard<std::mutex> lock(gamelog_mutex);
  FILE* f = std::fopen(GAMELOG_FILE_NAME, "a");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
  std::fclose(f);
}

void errorlog_set_context(std::string line) { pending_context = std::move(line); }

void errorlog_clear_context() { pending_context.clear(); }

const std::string& errorlog_context() { return pending_context; }

void errorlog_set_window_handler(std::function<void(const std::string&)> handler) {
  window_handler = std::move(handler);
}

void touch_log_files() {
  for (const char* name : {ERRORLOG_FILE_NAME, GAMELOG_FILE_NAME}) {
    if (FILE* f = std::fopen(name, "a")) std::fclose(f);
  }
}
