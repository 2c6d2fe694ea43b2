// The MUSIC definitions: the first pass's directives, the second pass's
// tracks, cards, frequencies, contexts and events with their error lines,
// the custom songs found through the music player, and the numbering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/misc/music_definition.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Reads music definitions in two passes and checks the tracks, cards, contexts, events and errors
// that result. The first pass collects the definitions and their tags, and the second turns the
// tags into numbers and writes the error lines. Tokens that are not built in are looked up through
// a finder function that a test can install. Ids are given out by a separate finaliser, which the
// last test calls itself.
class MusicDefinitions : public definitions_test {
protected:
  // The finder is kept outside the fixture, so without this the lambda of one test would still
  // answer in the next.
  ~MusicDefinitions() override { set_custom_song_finder({}); }

  // Reads the text as one MUSIC file and runs the second pass.
  static std::vector<music_definitionst *> &read(const std::string &body)
  {
    read_music_file(lines_of("music_test\n[OBJECT:MUSIC]\n" + body));
    parse_all_music();
    return world.raws.music;
  }
  // For texts that should give exactly one definition. With another count it records a failure and
  // returns an empty static object, so the caller still gets a valid reference and the test does
  // not read a missing element.
  static music_definitionst &only(const std::string &body)
  {
    std::vector<music_definitionst *> &music = read(body);
    if (music.size() != 1u) {
      ADD_FAILURE() << music.size() << " definitions";
      static music_definitionst none;
      return none;
    }
    return *music[0];
  }
};

}  // namespace

// A FILE or CARD token can name a built-in slot or a custom song. Unknown tokens are logged; a
// lost track falls back to slot 1, a lost card is not stored.
TEST_F(MusicDefinitions, TracksAndCardsAreBuiltInSlotsOrCustomSongs)
{
  // Knows one song and gives it slot 121. The -1 for other tokens means not found and leads to the
  // error lines below.
  set_custom_song_finder([](const std::string &token) { return token == "MY_SONG" ? 121 : -1; });
  const std::vector<music_definitionst *> &music = read(
      "[MUSIC:PLAIN]\n"
      "[MUSIC:SPIRAL][FILE:DEATH_SPIRAL]\n"
      "[MUSIC:MINE][FILE:MY_SONG][CARD:MY_SONG][CARD:FIRST_YEAR_CARD_2][CARD:FIRST_YEAR_CARD_2]\n"
      "[MUSIC:LOST][FILE:NO_SUCH][CARD:FIRST_YEAR_CARD_5][CARD:DEATH_SPIRAL_CARD_1]\n");
  ASSERT_EQ(music.size(), 4u);
  EXPECT_EQ(music[0]->song_slot, 1) << "without FILE, the second track";
  EXPECT_EQ(music[1]->song_slot, 7);
  EXPECT_EQ(music[2]->song_slot, 121);
  // Stored in ascending order and without repeats: 121 was tagged first, then 29 twice.
  EXPECT_EQ(music[2]->cards, (std::vector<int32_t>{29, 121}));
  EXPECT_EQ(music[3]->song_slot, 1);
  EXPECT_TRUE(music[3]->cards.empty());
  // The numbered card tokens are matched as whole names, so a known track name with a card number
  // behind it is not enough.
  EXPECT_EQ(log.lines(), (lines{"Song file unrecognized: NO_SUCH", "Card unrecognized: FIRST_YEAR_CARD_5",
                                "Card unrecognized: DEATH_SPIRAL_CARD_1"}));
  EXPECT_EQ(builtin_card_slot("EXPANSIVE_CAVERN_CARD_4"), 6);
  EXPECT_EQ(builtin_track_slot("NABIDAS"), 120);
}

// Each kind of tag gets one wrong word, which is logged with the definition's token in front and
// changes nothing else.
TEST_F(MusicDefinitions, FrequenciesContextsAndEventsWithTheirErrors)
{
  const music_definitionst &song = only(
      "[MUSIC:MY_SONG][FREQUENCY:RARE][FREQUENCY:COMMON][CONTEXT:SPRING][CONTEXT:ANY][CONTEXT:SPRING]"
      "[CONTEXT:NOON][EVENT:SIEGE][EVENT:FIRST_GHOST][EVENT:PARTY][FOO:1][CONTEXT]\n");
  EXPECT_EQ(song.frequency, 20) << "a wrong word leaves the frequency as it was";
  // The repeated SPRING is stored once. The CONTEXT tag without a word at the end adds nothing and
  // writes no error.
  EXPECT_EQ(song.contexts, (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(song.events, (std::vector<int32_t>{6, 10}));
  EXPECT_EQ(log.lines(), (lines{
                             "MY_SONG:Unrecognized Music Frequency Token: COMMON",
                             "MY_SONG:Unrecognized Music Context Token: NOON",
                             "MY_SONG:Unrecognized Music Event Token: PARTY",
                             "MY_SONG:Unrecognized Music Token: FOO",
                         }));
}

// A tag goes to the current definition. Selecting the unknown X and cutting GONE both leave none
// current, so WINTER and SUMMER are lost and do not fall to KEPT. Only the select at the end makes
// KEPT current again, which adds AUTUMN to its MAIN.
TEST_F(MusicDefinitions, SelectAndCutDirectTheTagsThatFollow)
{
  const std::vector<music_definitionst *> &music = read(
      "[MUSIC:KEPT][CONTEXT:MAIN]\n"
      "[SELECT_MUSIC:X][CONTEXT:WINTER]\n"
      "[MUSIC:GONE][CUT_MUSIC:GONE][CONTEXT:SUMMER]\n"
      "[SELECT_MUSIC:KEPT][CONTEXT:AUTUMN]\n");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]->token, "KEPT");
  EXPECT_EQ(music[0]->contexts, (std::vector<int32_t>{1, 7})) << "no current definition drops the tags";
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(MusicDefinitions, TheFinaliserNumbersTheCountItIsGiven)
{
  std::vector<music_definitionst *> &music = read("[MUSIC:A]\n[MUSIC:B]\n");
  // A count of 0 numbers nothing, whatever the size of the vector, so the id keeps its -1.
  finalize_music_definitions(music, 0);
  EXPECT_EQ(music[0]->id, -1);
  finalize_music_definitions(music, int32_t(music.size()));
  EXPECT_EQ(music[0]->id, 0);
  EXPECT_EQ(music[1]->id, 1);
}
