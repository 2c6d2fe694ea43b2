// The command line: splitting at dashes, the gen option's values, and the
// rejection of a region that is not a number.

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/engine_main.h"
#include "core/support/services_fixtures.h"
#include "keepstead/game.h"

namespace {

// Puts a program name in front, as a real argument list has one, then joins and parses the whole
// as the program would.
command_linest parsed(std::initializer_list<const char *> args)
{
  std::vector<const char *> argv{"delvenhall"};
  argv.insert(argv.end(), args.begin(), args.end());
  command_linest record;
  parse_command_line(record, join_command_line((int)argv.size(), argv.data()));
  return record;
}

TEST(CommandLine, GenValues)
{
  // One scratch folder serves all the rows, so the check at the end proves that none of them wrote
  // to the log, not even those with a bad seed.
  scratch_working_folder cwd;
  struct row {
    std::initializer_list<const char *> args;
    int32_t region;
    bool use_seed;
    uint32_t seed;
    bool use_param;
    const char *param;
  };
  // Seeds follow C number prefixes: 0x10 is 16 and 010 is 8. A seed with trailing letters, or
  // 4294967296, one more than 32 bits can hold, is dropped while the region is kept.
  const row rows[] = {
      {{"-gen", "5", "RANDOM", "NONE"}, 5, false, 0, false, ""},
      {{"-gen", "7", "0x10"}, 7, true, 16, false, ""},
      {{"-gen", "7", "010", "SMALL REGION"}, 7, true, 8, true, "SMALL REGION"},
      {{"-gen", "2", "123", "High-Magic World"}, 2, true, 123, true, "High-Magic World"},
      {{"-gen", "4", "RANDOM", "a-b-c", "extra"}, 4, false, 0, true, "a-b-c"},
      {{"-other", "1", "-gen", "3"}, 3, false, 0, false, ""},
      {{"-nogen"}, -1, false, 0, false, ""},
      {{"-gen", "6", "12ab"}, 6, false, 0, false, ""},
      {{"-gen", "6", "4294967296"}, 6, false, 0, false, ""},
  };
  for (const row &r : rows) {
    command_linest c = parsed(r.args);
    SCOPED_TRACE(c.original);
    EXPECT_EQ(c.gen_id, r.region);
    EXPECT_EQ(c.use_seed, r.use_seed);
    // The seed is compared only where the row says one is in use.
    if (r.use_seed) {
      EXPECT_EQ(c.world_seed, r.seed);
    }
    EXPECT_EQ(c.use_param, r.use_param);
    EXPECT_EQ(c.world_param, r.param);
  }
  EXPECT_FALSE(std::filesystem::exists(cwd.file("gamelog.txt")));
}

TEST(CommandLine, SplitsOnlyAtDashesOutsideQuotes)
{
  // The dash in x-y is inside the quotes added around a value, so it starts no new option; -foo
  // does.
  command_linest c = parsed({"-gen", "1", "x-y", "-foo"});
  ASSERT_EQ(c.arg_vector.size(), 2u);
  EXPECT_EQ(c.arg_vector[0], "gen \"1\" \"x-y\" ");
  EXPECT_EQ(c.arg_vector[1], "foo ");
}

TEST(CommandLine, NonNumericRegionIsRejected)
{
  for (const char *region : {"abc", "3x", "../x", "99999999999"}) {
    // A fresh folder for each region lets the log be compared whole, as exactly one line.
    scratch_working_folder cwd;
    command_linest c = parsed({"-gen", region, "RANDOM", "NONE"});
    EXPECT_EQ(c.gen_id, -1) << region;
    EXPECT_EQ(read_text_file(cwd.file("gamelog.txt")),
              std::string("Command Line: World generation aborted because the region is not a number: ") +
                  region + "\n");
  }
}

}  // namespace
