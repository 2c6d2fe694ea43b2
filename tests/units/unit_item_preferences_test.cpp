// A unit likes an item by its soul's met likes: the item's value once for
// its material and once for its kind; a like counts only once met, and
// noticing marks it met. Food likes answer only when asked for food.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

class UnitItemPreferences : public local_map_test {
protected:
  UnitItemPreferences() { make_map(1, 1, 1); }
  ~UnitItemPreferences() override { unit.current_soul = nullptr; }  // the soul frees its likes
  unit_preference *like(int16_t kind, int32_t type, int32_t subtype, int32_t mat_type, int32_t mat_index)
  {
    auto *p = new unit_preference();
    p->type = kind;
    p->ids[0] = type, p->ids[1] = subtype, p->ids[2] = mat_type, p->ids[3] = mat_index;
    soul.preferences.push_back(p);
    return p;
  }
  unitst unit;
  unit_soulst soul;
};

TEST_F(UnitItemPreferences, ALikeCountsOnceMetAndNoticingMeetsIt)
{
  EXPECT_FALSE(unit.has_preference_for(0, -1, -1, 0, 3, true));  // no soul
  unit.current_soul = &soul;
  unit_preference *stone = like(0, -1, -1, 0, 3);
  EXPECT_FALSE(unit.has_preference_for(0, -1, -1, 0, 3, false));
  EXPECT_TRUE(unit.has_preference_for(0, -1, -1, 0, 3, true));
  EXPECT_TRUE(stone->flags & UNIT_PREFERENCE_NOTICED);
  EXPECT_FALSE(unit.has_preference_for(0, -1, -1, 0, 4, true));
  // A like of any item kind is not one of the kinds made of a creature.
  like(4, -1, -1, -1, -1)->flags |= UNIT_PREFERENCE_NOTICED;
  EXPECT_TRUE(unit.has_preference_for(4, ITEM_TYPE_STATUE, -1, 0, 3, false));
  EXPECT_FALSE(unit.has_preference_for(4, ITEM_TYPE_CORPSE, -1, 0, 3, false));
}

TEST_F(UnitItemPreferences, AnItemIsWorthItsValueForEachLikeItMeets)
{
  auto *statue = new actual_item_for_test(ITEM_TYPE_STATUE);
  statue->mat_type = 0;
  statue->mat_index = 3;
  statue->flags |= ITEM_FLAG_MOOD_ARTIFACT;
  const int32_t v = statue->get_value(nullptr);
  ASSERT_GT(v, 0);
  EXPECT_EQ(unit.appraise_item_by_preferences(*statue, 0, true), 0);  // no soul
  unit.current_soul = &soul;
  like(0, -1, -1, 0, 3);
  EXPECT_EQ(unit.appraise_item_by_preferences(*statue, 0, false), 0);  // not met yet
  EXPECT_EQ(unit.appraise_item_by_preferences(*statue, 0, true), v);
  like(4, ITEM_TYPE_STATUE, -1, -1, -1);
  EXPECT_EQ(unit.appraise_item_by_preferences(*statue, 0, true), 2 * v);
  EXPECT_EQ(unit.appraise_item_by_preferences(*statue, 2, true), 0);  // food likes only
  like(2, ITEM_TYPE_STATUE, -1, 0, 3);
  EXPECT_EQ(unit.appraise_item_by_preferences(*statue, 2, true), v);
}

}  // namespace
