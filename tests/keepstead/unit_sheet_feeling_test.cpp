// The unit sheet's quote of a citizen's strongest feeling: which emotion
// speaks, how the quote reads, and when a unit says nothing.
#include <gtest/gtest.h>

#include <string>

#include "keepstead/unit_sheet_feeling.h"
#include "keepstead/view_sheet.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "ui/support/unit_list_world.h"

namespace {

// A feeling reaches the sheet in three steps: each emotion record gets a weight, the heaviest one
// is turned into a quote, and the refresh stores that quote in the sheet. The helper appends a
// record to the unit's soul, so the unit must have one, and gives it the same magnitude as
// strength.
emotion_entryst *feel(unitst &u, int32_t emotion, int32_t strength, int32_t kind, uint32_t flags = 0) {
  auto *e = new emotion_entryst();
  e->emotion = emotion;
  e->strength = strength;
  e->magnitude = strength;
  e->kind = kind;
  e->flags = flags;
  u.current_soul->personality.emotions.push_back(e);
  return e;
}

TEST(UnitSheetFeeling, TheHeaviestEmotionSpeaksAndAFullOutburstBeatsAllElse) {
  emotion_entryst e;
  e.emotion = 64;  // fear, factor 16
  e.kind = 154;
  e.strength = 100;
  EXPECT_EQ(feeling_weight(e, false), 1600);
  e.flags = 1;
  // Flag 1 at strength 100 multiplies by a thousand: 16 x 100 x 1000.
  EXPECT_EQ(feeling_weight(e, false), 1600000);
  e.strength = 250;
  EXPECT_EQ(feeling_weight(e, false), 1600) << "capped at 100, and no outburst above it";
  e.flags = 0x10;
  EXPECT_EQ(feeling_weight(e, false), -1) << "a stale emotion";
  e.flags = 0;
  e.kind = 6;
  EXPECT_EQ(feeling_weight(e, false), -1);
  // Kind 6 is left out by default; the second argument lets it count at its ordinary weight.
  EXPECT_EQ(feeling_weight(e, true), 1600);
  e.kind = 154;
  e.emotion = 165;
  // Emotion 165 is refused although its kind and strength would be accepted.
  EXPECT_EQ(feeling_weight(e, false), -1);
  e.emotion = 15;  // no factor of its own
  e.strength = 40;
  EXPECT_EQ(feeling_weight(e, false), 40);

  unit_list_world units;
  unitst &u = units.add_unit(1, "Urist");
  feel(u, 11, 90, 154);          // anger (8) at 90: 720
  feel(u, 102, 100, 241, 1);     // a joyous outburst: 1600000
  EXPECT_EQ(unit_feeling_line(u), "\"I was expelled.  Oh joyous occasion!\"");
}

TEST(UnitSheetFeeling, BuiltOnceAndNotForAUnitInABreakdown) {
  unit_list_world units;
  unitst &u = units.add_unit(1, "Urist");
  feel(u, 64, 20, 154);
  view_sheetst sheet;
  refresh_feeling_line(sheet, u);
  EXPECT_EQ(sheet.thought_quote, "\"I slept on ice.  Begone fear!\"");
  // This outburst outweighs the fear by far, so an unchanged quote can't be explained by the
  // ranking.
  feel(u, 102, 100, 241, 1);
  refresh_feeling_line(sheet, u);
  EXPECT_EQ(sheet.thought_quote, "\"I slept on ice.  Begone fear!\"") << "kept while it holds text";

  // The text is emptied by hand because a stored quote would stop the refresh before the moods
  // mattered.
  sheet.thought_quote.clear();
  u.mood = 7;
  refresh_feeling_line(sheet, u);
  EXPECT_TRUE(sheet.thought_quote.empty());
  // The first mood is undone so that soldier_mood alone has to silence the unit.
  u.mood = -1;
  u.soldier_mood = 1;
  refresh_feeling_line(sheet, u);
  EXPECT_TRUE(sheet.thought_quote.empty());
}

// A baby speaks only in babble; anyone else without a feeling is silent.
TEST(UnitSheetFeeling, ABabyBabblesAndAnAdultWithoutFeelingsIsSilent) {
  unit_list_world units;
  unitst &u = units.add_unit(1, "Urist");
  view_sheetst sheet;
  refresh_feeling_line(sheet, u);
  EXPECT_TRUE(sheet.thought_quote.empty());
  u.mood = 8;
  // The fear is there on purpose: if it were read, the quote would mention ice.
  feel(u, 64, 20, 154);
  refresh_feeling_line(sheet, u);
  const std::string &q = sheet.thought_quote;
  // Reading the first and last characters needs a string that isn't empty, hence an assertion that
  // ends the test.
  ASSERT_GE(q.size(), 5u);
  EXPECT_EQ(q.front(), '"');
  EXPECT_EQ(q.back(), '"');
  EXPECT_EQ(q.find("ice"), std::string::npos) << "no feeling of its own: " << q;
  EXPECT_TRUE(q.find("...") != std::string::npos || q.find('!') != std::string::npos) << q;
}

}  // namespace
