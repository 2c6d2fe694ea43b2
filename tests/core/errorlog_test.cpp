/*
 * Writes through the error log and game log calls inside a scratch working folder, then reads
 * errorlog.txt and gamelog.txt back to check them. A context line is kept per thread and goes into
 * the file once, just ahead of that thread's next logged line. With the display-all flag set, each
 * logged line is also handed to a window handler, or to the general warning window when no handler
 * is set. The settings and window hooks are global, so the tests that change them put them back
 * before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/support/services_fixtures.h"
#include "core/warning_window.h"

namespace {

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_text_file(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct error_log_test : ::testing::Test {
  scratch_working_folder cwd;
  // The context lives outside the fixture, so one that was set but never written would otherwise
  // introduce the first error of the next test.
  ~error_log_test() override { errorlog_clear_context(); }
};

}  // namespace

TEST_F(error_log_test, ContextLineIntroducesTheNextErrorOnce) {
  errorlog_set_context("*** Error(s) found in the file \"creature_x.txt\"");
  errorlog_write_string("first");
  errorlog_write("second");
  EXPECT_EQ(lines_of(cwd.file("errorlog.txt")),
            (std::vector<std::string>{"*** Error(s) found in the file \"creature_x.txt\"", "first", "second"}));

  errorlog_set_context("context again");
  errorlog_write("third");
  // Three lines from before, the new context and the third error make five, which puts the context
  // at index 3.
  EXPECT_EQ(lines_of(cwd.file("errorlog.txt")).size(), 5u);
  EXPECT_EQ(lines_of(cwd.file("errorlog.txt"))[3], "context again");
}

// A null text, an empty text given to errorlog_write_string and an empty game log text are all
// dropped before a file is created. The context alone creates none either, and it stays pending.
TEST_F(error_log_test, NothingToLogCreatesNoFile) {
  errorlog_set_context("only a context");
  errorlog_write_string("");
  errorlog_write(nullptr);
  gamelog_write("");
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));
  EXPECT_FALSE(std::filesystem::exists(cwd.file("gamelog.txt")));

  // Without this the pending context would be written above the empty line, and the file would
  // hold more than a single newline.
  errorlog_clear_context();
  errorlog_write("");  // an empty text is still a line
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "\n");
}

// One log is missing and the other already has text, so the call must create the first without
// truncating the second.
TEST_F(error_log_test, StartUpCreatesBothLogsAndKeepsWhatTheyHold) {
  write_text_file(cwd.file("gamelog.txt"), "earlier game\n");
  touch_log_files();
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "");
  EXPECT_EQ(read_text_file(cwd.file("gamelog.txt")), "earlier game\n");
}

TEST_F(error_log_test, GameLogAppendsPlainLines) {
  gamelog_write("*** STARTING NEW GAME ***");
  gamelog_write("second");
  EXPECT_EQ(read_text_file(cwd.file("gamelog.txt")), "*** STARTING NEW GAME ***\nsecond\n");
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));
}

TEST_F(error_log_test, LinesFromTwoThreadsStayWholeAndContextsStayWithTheirThread) {
  // Long lines make it likely that two writes which are not kept apart would show up as a broken
  // line.
  const std::string filler(300, 'x');
  auto writer = [&](const std::string& name) {
    errorlog_set_context("context " + name);
    for (int i = 0; i < 200; ++i) errorlog_write_string(name + " " + std::to_string(i) + " " + filler);
  };
  std::thread a(writer, "A"), b(writer, "B");
  a.join();
  b.join();

  std::vector<std::string> lines = lines_of(cwd.file("errorlog.txt"));
  // Two threads with 200 lines each, plus one context line per thread. The threads may interleave
  // in any order, so the lines are compared as sets; together with this count that also rules out
  // duplicates.
  ASSERT_EQ(lines.size(), 402u);
  std::set<std::string> expected;
  for (const char* name : {"A", "B"})
    for (int i = 0; i < 200; ++i) expected.insert(std::string(name) + " " + std::to_string(i) + " " + filler);
  std::set<std::string> seen;
  for (const std::string& line : lines)
    if (line.rfind("context ", 0) != 0) seen.insert(line);
  EXPECT_EQ(seen, expected);
  for (const char* name : {"A", "B"}) {
    std::string context = std::string("context ") + name;
    auto first_error = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind(std::string(name) + " ", 0) == 0; });
    // Stepping back one line below is valid only if this is not the first line of the file. The
    // context must stand directly above its thread's first error, so the two have to be written
    // without the other thread getting in between.
    ASSERT_NE(first_error, lines.begin());
    EXPECT_EQ(*(first_error - 1), context);
  }
}

// The window is opened after the log's lock is released, so the window code may
// log in turn (from any thread) without a deadlock.
TEST_F(error_log_test, DisplayAllErrorlogsOpensOneWindowPerLineOutsideTheLock) {
  initst saved = init;
  init.media_flags.set_flag(INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS);
  std::vector<std::string> shown;
  bool logged_from_window = false;
  errorlog_set_window_handler([&](const std::string& text) {
    shown.push_back(text);
    if (logged_from_window) return;
    // Set before the thread starts, because the line that thread logs calls this same handler
    // again; the early return above then ends the nesting after one level.
    logged_from_window = true;
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread([&done] {
      errorlog_write("written while the window is up");
      done.set_value();
    }).detach();
    // A bounded wait turns a lock that is still held into a failed check, where a join would hang
    // the suite.
    EXPECT_EQ(finished.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  });

  errorlog_write("one");
  errorlog_write_string("two");
  errorlog_write_string("");

  errorlog_set_window_handler({});
  init = saved;
  // The nested line comes second because the handler for "one" waits until it is written. The
  // empty text opens no window.
  EXPECT_EQ(shown, (std::vector<std::string>{"one", "written while the window is up", "two"}));
  EXPECT_EQ(lines_of(cwd.file("errorlog.txt")),
            (std::vector<std::string>{"one", "written while the window is up", "two"}));
}

// Early in start-up no interface has registered its warning modal: the error
// log's window and the path code's warnings go to the platform message box
// (standard error without a display), then to whatever is registered.
TEST_F(error_log_test, WarningWindowIsThePlatformMessageBoxUntilOneIsRegistered) {
  initst saved = init;
  init.media_flags.set_flag(INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS);
  // The dummy video driver keeps a real message box from opening and waiting for a click.
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  testing::internal::CaptureStderr();
  errorlog_write("early line");
  report_fs_error(std::make_error_code(std::errc::permission_denied), "Failed to create directory x: ", false);
  const std::string early = testing::internal::GetCapturedStderr();
  EXPECT_NE(early.find("Warning: early line\n"), std::string::npos) << early;
  EXPECT_NE(early.find("Warning: Failed to create directory x: "), std::string::npos) << early;

  static std::vector<std::string> shown;
  shown.clear();
  register_warning_window([](const std::string& text) { shown.push_back(text); });
  testing::internal::CaptureStderr();
  errorlog_write("later line");
  report_fs_error(std::make_error_code(std::errc::permission_denied), "Failed: ", false);
  // Once a window is registered, nothing may reach standard error any more.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  register_warning_window(nullptr);
  init = saved;
  // A failed ASSERT leaves the test at once, so the hook and the settings are restored before it.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "later line");
  // Only the prefix is compared, since the system's own error text follows it.
  EXPECT_EQ(shown[1].rfind("Failed: ", 0), 0u);
}
