// Appending lines to text files under the folder portable mode chooses, and
// the report of a line that could not be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "defs/converters/append_line.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

TEST(AppendLine, LinesGoToTheEndUnderTheChosenRoot)
{
  errorlog_capture log;
  scratch_roots roots;
  const std::filesystem::path pref_file = roots.pref() / "site_color_key.txt";
  const std::filesystem::path install_file = roots.install() / "site_color_key.txt";

  append_line_to_file("site_color_key.txt", "");
  EXPECT_FALSE(std::filesystem::exists(pref_file));

  write_text_file(install_file, "installed\n");
  append_line_to_file("site_color_key.txt", "a");
  append_line_to_file("site_color_key.txt", "b");
  append_line_to_file("site_color_key.txt", "");
  EXPECT_EQ(read_text_file(pref_file), "a\nb\n");
  EXPECT_EQ(read_text_file(install_file), "installed\n");

  set_portable_mode(true);
  append_line_to_file("site_color_key.txt", "main tower (255,0,255)");
  set_portable_mode(false);
  EXPECT_EQ(read_text_file(install_file), "installed\nmain tower (255,0,255)\n");
  EXPECT_EQ(log.take(), lines{});
}

// The readers make "logs" before they log an object; a line that still cannot
// be written is reported rather than lost without a word.
TEST(AppendLine, ALineThatCannotBeWrittenIsReported)
{
  errorlog_capture log;
  scratch_roots roots;
  append_line_to_file("logs/current_entry.txt", "[CREATURE:TOAD]");
  EXPECT_FALSE(std::filesystem::exists(roots.pref() / "logs"));
  EXPECT_EQ(log.take(),
            lines{"Could not append a line to " + (roots.pref() / "logs" / "current_entry.txt").string()});

  std::filesystem::create_directories(roots.pref() / "logs");
  append_line_to_file("logs/current_entry.txt", "[CREATURE:TOAD]");
  EXPECT_EQ(read_text_file(roots.pref() / "logs/current_entry.txt"), "[CREATURE:TOAD]\n");
  EXPECT_EQ(log.take(), lines{});
}

}  // namespace
