// The announcement type token table, both directions, with its aliases,
// silent tokens and the ids that have no token.

#include <gtest/gtest.h>

#include <string>

#include "core/support/services_fixtures.h"
#include "defs/announcement_tokens.h"

namespace {

// Checks the lookup from announcement token to number and back. The first test works in a scratch
// folder, so errorlog.txt starts out absent there and its presence and text show exactly which
// words were reported. The second goes from numbers to words and feeds each word back through the
// first lookup.
TEST(AnnouncementTokens, ForwardConversion)
{
  scratch_working_folder cwd;
  EXPECT_EQ(announcement_type_from_token("REACHED_PEAK"), 0);
  EXPECT_EQ(announcement_type_from_token("CITIZEN_STUCK"), 353);
  EXPECT_EQ(announcement_type_from_token("AMBUSH_MISCHIEVOUS"), 59);
  EXPECT_EQ(announcement_type_from_token("AMBUSH_MISCHIEVIOUS"), 59);
  EXPECT_EQ(announcement_type_from_token("DEITY_PRONOUNCEMENT"), 351);
  EXPECT_EQ(announcement_type_from_token("EMPTY_CONTAINER"), 224);
  EXPECT_EQ(announcement_type_from_token("PUT_INTO_CONTAINER"), 227);
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));

  // These two words give -1 just as an unknown word does, but write no line; the file that must
  // still be absent is what tells them apart.
  EXPECT_EQ(announcement_type_from_token("NO_INV_INTERACTION"), -1);
  EXPECT_EQ(announcement_type_from_token("NO_CONTAINER_FOR_ITEM"), -1);
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));

  EXPECT_EQ(announcement_type_from_token("reached_peak"), -1);
  EXPECT_EQ(announcement_type_from_token(""), -1);
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")),
            "Unrecognized Announcement Token: reached_peak\nUnrecognized Announcement Token: \n");
}

TEST(AnnouncementTokens, ReverseConversionAndRoundTrip)
{
  std::string out = "old";
  EXPECT_EQ(get_announcement_type_token(59, out), "AMBUSH_MISCHIEVOUS");
  for (int id : {223, 226, 351, 354, 355, -1, 1000}) EXPECT_EQ(get_announcement_type_token(id, out), "NONE") << id;
  // Every written token reads back as its own id.
  for (int id = 0; id < ANNOUNCEMENT_TYPE_COUNT; ++id) {
    get_announcement_type_token(id, out);
    // Several numbers share NONE (223 and 226 above, for instance), so it cannot read back as one
    // id and is skipped.
    if (out != "NONE") {
      EXPECT_EQ(announcement_type_from_token(out), id) << out;
    }
  }
}

}  // namespace
