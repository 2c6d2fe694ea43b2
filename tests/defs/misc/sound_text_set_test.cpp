// Sound definitions and text sets: a fixture content set through the loader,
// then the sound tokens with default and custom sounds, the sound an
// announcement plays, and the text set reader and line lookups.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/loading/definition_driver.h"
#include "defs/misc/custom_sounds.h"
#include "defs/misc/sound_raw.h"
#include "defs/misc/text_set.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "keepstead/announcement_sounds.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Checks the sounds that announcements play and the sets of text lines that speech draws from.
// Sound definitions are read and then parsed in a second step, which resolves file names against
// the default sounds and the custom sound table. Text sets are stored as they are read, and the
// lookups then pick a line by set or by speech number. Where a choice is random, a test fixes the
// seed, draws many times and compares the set of results.
constexpr int16_t MARRIAGE = 289, BIRTH_CITIZEN = 83, CARAVAN_ARRIVAL = 67;

class SoundsAndTextSets : public definitions_test {
protected:
  ~SoundsAndTextSets() override
  {
    // The table is shared by the whole program, so a sound entered by one test would otherwise
    // still be there in the next.
    custom_sound_table().clear();
  }
  // Runs both steps; the sound numbers and announcement types are checked only after the second.
  static void read_sounds(const std::string &text)
  {
    read_sound_file(lines_of("sound_test\n[OBJECT:SOUND]\n" + text));
    parse_all_sounds();
  }
  static sound_rawst &sound(size_t i) { return *world.raws.sounds.at(i); }
  static text_set_listst &sets() { return world.raws.text_sets; }
};

TEST_F(SoundsAndTextSets, FixtureThroughTheLoader)
{
  EXPECT_TRUE(load_world_definitions({content_set("sounds", "sounds")}));
  ASSERT_EQ(world.raws.sounds.size(), 3u);
  EXPECT_EQ(sound(0).sound_number, 9);
  EXPECT_EQ(sound(0).announcement_types, std::vector<int16_t>{MARRIAGE});
  EXPECT_EQ(sound(1).sound_number, 2);
  EXPECT_TRUE(sound(2).sound_flags.is_set(SOUND_SAVAGE_AREA));
  EXPECT_EQ(sound(2).index, 2);
  const lines all = log.lines();
  // Only the last two lines are compared, so whatever the loader wrote before them does not
  // matter.
  EXPECT_EQ(lines(all.end() - 2, all.end()), (lines{"Sound file unrecognized: foo", "MISSING:Unrecognized Sound Token: FOO"}));

  // One set, the second file's lines after the first's.
  ASSERT_EQ(sets().text_sets.size(), 1u);
  EXPECT_EQ(sets().text_sets[0]->lines, (lines{"x", "y", "z"}));
}

TEST_F(SoundsAndTextSets, SoundTokens)
{
  // Enters the custom sound before the reading, so that parsing finds horn.ogg under the number
  // 40.
  custom_sound_table().pending.push_back({"horn.ogg", 40});
  read_sounds("[SOUND:A][FILE:DEFAULT_SOUND_ALERT][FILE][ANNOUNCEMENT:MARRIAGE][ANNOUNCEMENT:BIRTH_CITIZEN]"
              "[ANNOUNCEMENT:MARRIAGE][ANNOUNCEMENT:NOT_A_TYPE][ANNOUNCEMENT]"
              "[SOUND:B][FILE:horn.ogg][SELECT_SOUND:A][FILE:DEFAULT_SOUND_WEDDING][CUT_SOUND:NONE]");
  // The empty FILE tag changes nothing, and the CUT_SOUND at the end matches neither sound, so
  // both are still there.
  EXPECT_EQ(sound(0).sound_number, 9);  // the later FILE, added by the select
  // Kept in ascending order without repeats: MARRIAGE, 289, is tagged first and twice but follows
  // 83.
  EXPECT_EQ(sound(0).announcement_types, (std::vector<int16_t>{BIRTH_CITIZEN, MARRIAGE}));
  EXPECT_EQ(sound(1).sound_number, 40);
  EXPECT_EQ(default_sound_number("DEFAULT_SOUND_GIANT_STEP_3"), 18);
  // Looks only at the default sounds, so a custom file name gives -1 here although sound B
  // resolved it.
  EXPECT_EQ(default_sound_number("horn.ogg"), -1);
  EXPECT_EQ(log.lines(), lines{"Unrecognized Announcement Token: NOT_A_TYPE"});
}

// MARRIAGE belongs to both sounds and the choice between them is random; BIRTH_CITIZEN belongs to
// one and gives it directly.
TEST_F(SoundsAndTextSets, AnnouncementsPickAmongTheirSounds)
{
  read_sounds("[SOUND:A][FILE:DEFAULT_SOUND_BABY_BORN][ANNOUNCEMENT:BIRTH_CITIZEN][ANNOUNCEMENT:MARRIAGE]"
              "[SOUND:B][FILE:DEFAULT_SOUND_WEDDING][ANNOUNCEMENT:MARRIAGE]");
  EXPECT_EQ(announcement_sound_number(BIRTH_CITIZEN, true), 3);
  // No sound claims this type. The second argument decides what happens then: true gives the alert
  // sound, false gives -1 for none.
  EXPECT_EQ(announcement_sound_number(CARAVAN_ARRIVAL, true), ALERT_SOUND_NUMBER);
  EXPECT_EQ(announcement_sound_number(CARAVAN_ARRIVAL, false), -1);
  std::set<int32_t> heard;
  push_random_seed(7);
  // With the seed fixed, the 40 draws are the same on each run, and both numbers have to turn up
  // among them.
  for (int i = 0; i < 40; ++i) heard.insert(announcement_sound_number(MARRIAGE, false));
  pop_random_generator();
  EXPECT_EQ(heard, (std::set<int32_t>{3, 9}));
}

// Only the first header with a name opens a set. What comes before it, and the rest of its own
// line, is not stored.
TEST_F(SoundsAndTextSets, TextSetFiles)
{
  read_text_set_file(sets(), lines_of("text_a\n[OBJECT:TEXT_SET][WHATEVER]\n[TEXT_SET]\nnot stored\n"
                                      "[TEXT_SET:A] rest of the line\n x [B]\n[TEXT_SET:B]\n"));
  // A second file with the same set name adds its lines to the existing set and does not make a
  // new one.
  read_text_set_file(sets(), lines_of("text_b\n[TEXT_SET:A]\nlater\n"));
  ASSERT_EQ(sets().text_sets.size(), 1u);
  // Lines are kept as they stand, with the leading space. A further header in the same file is an
  // ordinary line, so no set B exists.
  EXPECT_EQ(sets().text_sets[0]->lines, (lines{" x [B]", "[TEXT_SET:B]", "later"}));
  EXPECT_EQ(sets().text_sets[0]->index, 0);
}

// A speech number stands for an identifier, which is looked up among the sets. A failed lookup
// leaves the caller's text as it was.
TEST_F(SoundsAndTextSets, SpeechTextLookups)
{
  read_text_set_file(sets(), lines_of("text\n[TEXT_SET:GREET]\nhello\n"));
  read_text_set_file(sets(), lines_of("text\n[TEXT_SET:THREAT]\none\ntwo\nthree\n"));
  std::string out = "unchanged";
  // Neither number has a text, so both calls return without touching the output.
  get_speech_text(sets(), 63, out);
  get_speech_text(sets(), -1, out);
  get_speech_text(sets(), 3, out);  // GENERAL: no such set, looked for again next time
  EXPECT_EQ(out, "unchanged");
  // A set that was not found is remembered as -1, which does not block a later search: once
  // GENERAL has been read below, the same call finds it.
  EXPECT_EQ(sets().speech_text_positions[3], -1);
  get_speech_text(sets(), 6, out);
  EXPECT_EQ(out, "hello");
  // A found set is remembered by its position; GREET was read first and has position 0.
  EXPECT_EQ(sets().speech_text_positions[6], 0);
  std::set<std::string> said;
  push_random_seed(3);
  // THREAT has three lines, and all of them have to appear within the 40 draws of the fixed seed.
  for (int i = 0; i < 40; ++i) {
    get_speech_text(sets(), 5, out);
    said.insert(out);
  }
  pop_random_generator();
  EXPECT_EQ(said, (std::set<std::string>{"one", "two", "three"}));
  read_text_set_file(sets(), lines_of("text\n[TEXT_SET:GENERAL]\ngeneral\n"));
  get_speech_text(sets(), 3, out);
  EXPECT_EQ(out, "general");
  out = "kept";
  // Three sets exist by now, so 7 is past the end and the text stays as it was.
  get_text_set_line(sets(), 7, out);
  EXPECT_EQ(out, "kept");
  EXPECT_STREQ(speech_text_identifier(62), "PAST_MERCENARY_PROFESSION");
}

}  // namespace
