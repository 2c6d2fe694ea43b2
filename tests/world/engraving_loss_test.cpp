// A masterwork engraving lost to falling debris: told with its engraver's
// name, recorded in history, and grieved over by the engraver on the map.

#include <gtest/gtest.h>

#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/environment.h"
#include "world/support/local_map.h"

namespace {

// Drops debris on engraved floor tiles and follows the loss through the engraving list, the
// reports, the history and the engraver's feelings. An engraving names its artist by historical
// figure, and that figure names a unit, which is how the news reaches the engraver. Quality
// decides whether the loss is announced at all, and the unit's state decides whether it is felt.
class EngravingLoss : public local_map_test {
protected:
  unitst engraver;
  // Figure 3 and unit 12 point at each other, so either can be found from the other. Facets of 50
  // are the middle values that leave the shock undamped.
  EngravingLoss()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    history_figurest *figure = add_figure(3, "Kogan");
    figure->unit_id = 12;
    engraver.id = 12;
    engraver.hist_figure_id = 3;
    auto *soul = new unit_soulst();
    for (int16_t &f : soul->personality.facets) f = 50;
    engraver.souls.push_back(soul);
    engraver.current_soul = soul;
    world.units_all.push_back(&engraver);
  }
  // The engraver is a member of the fixture, so the world must let go of its pointer before it is
  // destroyed.
  ~EngravingLoss() override { world.units_all.clear(); }
  // The world's list takes the new engraving, and debris on its tile removes it from there. The
  // event id is set whatever the quality, so quality alone separates a masterwork from lesser work
  // in these tests.
  static engravingst *engrave(int16_t x, int16_t y, int16_t quality)
  {
    auto *e = new engravingst();
    e->x = x;
    e->y = y;
    e->z = 0;
    e->artist = 3;
    e->quality = quality;
    e->masterpiece_event = 40;
    world.engravings.push_back(e);
    return e;
  }
};

TEST_F(EngravingLoss, DebrisDefacesAMasterworkAndItsEngraverGrieves)
{
  engrave(4, 4, 5);
  engrave(5, 4, 5);  // another tile: untouched
  drop_debris(world, 4, 4, 0, 0);

  ASSERT_EQ(world.engravings.size(), 1u);
  // The survivor is the engraving at x = 5, so the loss is limited to the tile that was hit.
  EXPECT_EQ(world.engravings[0]->x, 5);
  EXPECT_EQ(last_report_text(), "The falling debris has defaced a Kogan!");
  EXPECT_EQ(last_report_type(), ANNOUNCEMENT_ARTWORK_DEFACED);
  EXPECT_EQ(world.reports.reports.back()->color, 4);
  ASSERT_EQ(world.history.events.size(), 1u);
  EXPECT_EQ(static_cast<history_event_masterpiece_lostst *>(world.history.events[0])->method,
            MASTERPIECE_LOST_BY_FALLING_DEBRIS);

  // Even-tempered, the engraver is shocked at full strength.
  const std::vector<emotion_entryst *> &felt = engraver.current_soul->personality.emotions;
  ASSERT_EQ(felt.size(), 1u);
  EXPECT_EQ(felt[0]->kind, CIRCUMSTANCE_ARTWORK_DEFACED);
  EXPECT_EQ(felt[0]->emotion, EMOTION_SHOCK);
  EXPECT_EQ(felt[0]->strength, 100);
}

TEST_F(EngravingLoss, LesserWorkGoesQuietlyAndTheDeadFeelNothing)
{
  // Quality 3 is below masterwork: the engraving still goes, but without a report or an emotion.
  engrave(4, 4, 3);
  drop_debris(world, 4, 4, 0, 0);
  EXPECT_TRUE(world.engravings.empty());
  EXPECT_TRUE(world.reports.reports.empty());
  EXPECT_TRUE(engraver.current_soul->personality.emotions.empty());

  // The inactive flag marks the engraver as dead. The loss is still announced under the name held
  // by the figure, but no emotion is added.
  engraver.flags1 |= UNIT_FLAGS1_INACTIVE;
  engrave(4, 4, 5);
  drop_debris(world, 4, 4, 0, 0);
  EXPECT_EQ(last_report_text(), "The falling debris has defaced a Kogan!");
  EXPECT_TRUE(engraver.current_soul->personality.emotions.empty());
}

}  // namespace
