// Direction words, goods category headings, station and path goal names, and
// the announcement type names of the settings screen.

#include <gtest/gtest.h>

#include <string>

#include "defs/converters/announcement_names.h"
#include "defs/converters/word_tables.h"

namespace {

// Looks up words for chosen numbers and compares the returned text. The helper fixes the origin at
// 5, 5, 5, so a target coordinate of 4 or 6 is one step along that axis, and it starts from an
// empty string, so the result is the appended word alone. The getters treat unknown numbers
// differently: goods categories leave the text as it was, stations and path goals answer
// "Nonsense", and announcement types answer "None".
std::string direction(int16_t x2, int16_t y2, int16_t z2)
{
  std::string out;
  return append_direction_word(5, 5, 5, x2, y2, z2, out);
}

TEST(WordTables, DirectionWords)
{
  struct casest {
    int16_t x, y, z;
    const char *word;
  };
  // Smaller y is north, smaller x is west and larger z is above. The word for the plane comes
  // first and the vertical one follows after a slash; 4, 4, 6 gives "NW/Above". Without a step in
  // the plane the vertical word stands alone.
  const casest cases[] = {
      {4, 4, 5, "NW"},         {4, 5, 5, "West"},  {4, 6, 5, "SW"},   {6, 4, 5, "NE"},    {6, 5, 5, "East"},
      {6, 6, 5, "SE"},         {5, 4, 5, "North"}, {5, 6, 5, "South"}, {5, 5, 6, "Above"}, {5, 5, 4, "Below"},
      {5, 5, 5, "Here"},       {4, 4, 6, "NW/Above"}, {5, 6, 4, "South/Below"}, {6, 5, 4, "East/Below"},
  };
  for (const casest &c : cases) EXPECT_EQ(direction(c.x, c.y, c.z), c.word) << c.x << ',' << c.y << ',' << c.z;

  std::string label = "Climb to ";
  EXPECT_EQ(append_direction_word(5, 5, 5, 6, 5, 5, label), "Climb to East");
}

TEST(WordTables, GoodsStationAndPathGoalNames)
{
  std::string out = "kept";
  // 64 is one past the last category, so this call and the next must leave "kept" in place.
  EXPECT_EQ(get_goods_category_name(out, 64), "kept");
  EXPECT_EQ(get_goods_category_name(out, -1), "kept");
  EXPECT_EQ(get_goods_category_name(out, 0), "Leather");
  EXPECT_EQ(get_goods_category_name(out, 63), "Cups/Mugs/Goblets");

  struct casest {
    int32_t value;
    const char *name;
  };
  const casest stations[] = {{-1, "None"}, {0, "Nonsense"}, {1, "Dungeon Commander"}, {22, "Seek Commander"},
                             {23, "Nonsense"}, {24, "Mill Anywhere"}, {41, "Wait Order"}, {42, "Nonsense"},
                             {-2, "Nonsense"}};
  // Only -1 means "None". Unused numbers inside the range, such as 23, get the same "Nonsense" as
  // those beyond its ends.
  for (const casest &c : stations) EXPECT_EQ(get_station_name(c.value, out), c.name) << c.value;
  const casest goals[] = {{-1, "None"}, {0, "Come to Job Building"}, {167, "Return Colony To Install"},
                          {168, "Nonsense"}, {169, "Seek Blood Suck Victim"}, {180, "Charge Attack"},
                          {215, "Adventure automove (acrobatic)"}, {218, "Build Siege Construction"},
                          {219, "Nonsense"}};
  for (const casest &c : goals) EXPECT_EQ(get_path_goal_name(c.value, out), c.name) << c.value;
}

TEST(WordTables, AnnouncementTypeNames)
{
  struct casest {
    int16_t type;
    const char *name;
  };
  const casest cases[] = {{0, "Reached peak"},   {22, "(Charge) Tangle/tumble"}, {26, "(Wrestle) Joint lock"},
                          {99, "Masterwork made"}, {204, "No item to throw"},     {205, "No item to throw"},
                          {221, "Noon"},         {297, "Spring"},                {353, "Citizen stuck"},
                          {23, "None"},          {351, "None"},                  {354, "None"},
                          {-1, "None"}};
  for (const casest &c : cases) {
    std::string out = "old";
    EXPECT_EQ(get_announcement_type_name(c.type, out), c.name) << c.type;
  }
  int unnamed = 0;
  for (int16_t t = 0; t <= 353; ++t) {
    std::string out;
    // Each comparison adds one when the type has no name. The total of 16 includes 23 and 351 from
    // the rows above.
    unnamed += get_announcement_type_name(t, out) == "None";
  }
  EXPECT_EQ(unnamed, 16);
}

}  // namespace
