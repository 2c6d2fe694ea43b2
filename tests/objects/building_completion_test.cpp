// Construction completion: constructions become tiles and records (the wall
// top above a wall, the ramp top, track traffic, the reinforcement), and the
// design's quality is rolled once, announced only when built in play.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/material.h"
#include "history/history_event_masterpieces.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/constructions.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Checks what complete_construction leaves behind, on a map of three floor levels with the work
// done on the middle one. For a construction it changes the tile and files a record of what stood
// there before and what it was made of. For a bed with a design it rolls the quality once, and a
// masterpiece made in play also produces an event, a report and a proud maker. The helpers bring a
// building to the point just before completion, and items have to be added before the call because
// the record is taken from them. Construction records live in the world, so the fixture removes
// them afterwards.
struct CompletionTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  CompletionTest() { make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1); }
  ~CompletionTest() override
  {
    // Each pass reads the position from the last record and removes the construction there. The
    // loop ends because every removal shortens the list.
    while (!world.constructions.empty()) remove_construction(world, world.constructions.back()->x,
                                                              world.constructions.back()->y,
                                                              world.constructions.back()->z);
    next_building_global_id = saved_next_id;
  }
  static building_bedst *bed_by(int32_t figure_id, int16_t skill)
  {
    auto *bed = static_cast<building_bedst *>(building_handlerst_create_building(BUILDING_TYPE_BED));
    bed->x1 = bed->x2 = bed->centerx = 3;
    bed->y1 = bed->y2 = bed->centery = 3;
    bed->z = 1;
    bed->construction_stage = 1;
    world.building_handler.all.push_back(bed);
    bed->design = new building_designst();
    // The design names its maker by history figure id, not by unit id, and carries the skill used
    // for the roll.
    bed->design->id1 = figure_id;
    bed->design->design_value_a = skill;
    return bed;
  }
  // Completes until the quality roll comes out masterful (skill 1000 leaves
  // only the last one-in-three draw to chance).
  static void complete_until_masterful(building_bedst &bed, bool in_play)
  {
    // The loop stops at the first quality of 5, so a run in play makes just one masterpiece. If a
    // pass succeeds one time in three, all 40 miss with a chance of (2/3)^40, less than one in ten
    // million.
    for (int attempt = 0; attempt < 40 && bed.design->quality != 5; ++attempt) {
      // Bit 0x2 records that the quality was rolled. Unless it is cleared, another completion
      // keeps the old quality and the loop gets nowhere.
      bed.design->design_flags = 0;
      bed.complete_construction(in_play);
    }
  }
  static building_constructionst *construction(int16_t kind, int32_t x = 5, int32_t y = 5)
  {
    auto *c = static_cast<building_constructionst *>(building_handlerst_create_building(BUILDING_TYPE_CONSTRUCTION));
    c->x1 = c->x2 = c->centerx = x;
    c->y1 = c->y2 = c->centery = y;
    c->z = 1;
    c->construction_type = kind;
    c->construction_stage = 1;
    world.building_handler.all.push_back(c);
    return c;
  }
  template <class T>
  static T *add(building_actualst &b, int16_t mat_type, int32_t mat_index = -1)
  {
    auto *item = new T(false);
    item->mat_type = mat_type;
    item->mat_index = mat_index;
    b.add_contained_item(item);
    return item;
  }
};

TEST_F(CompletionTest, AWallUnderOpenSpaceLeavesAFloorOnTop)
{
  // The map is floor on every level, so the tile above is opened first; the wall's top is laid
  // into open space.
  set_tile(5, 5, 2, TILETYPE_OPEN_SPACE);
  building_constructionst *wall = construction(1);
  add<item_blocksst>(*wall, 0);
  wall->complete_construction(true);
  EXPECT_EQ(world.get_tiletype(5, 5, 1), 491);
  EXPECT_EQ(world.get_tiletype(5, 5, 2), 489);
  const constructionst *top = get_construction(world, 5, 5, 2);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->flags & CONSTRUCTION_TOP_OF_BELOW);
  // Each of the two records keeps the tile type it replaced: open space on level 2, the layer
  // floor on level 1.
  EXPECT_EQ(top->previous_tiletype, TILETYPE_OPEN_SPACE);
  const constructionst *record = get_construction(world, 5, 5, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->item_type, ITEM_TYPE_BLOCKS);
  EXPECT_EQ(record->previous_tiletype, TILETYPE_LAYER_FLOOR_1);
}

TEST_F(CompletionTest, AFloorTakesARampTopAwayAndARampKeepsIt)
{
  // Tile type 1 is the ramp top here. Kind 2, the floor, turns it into open space when completed
  // below it, while kind 6, the ramp, leaves it.
  set_tile(5, 5, 2, 1);
  construction(2)->complete_construction(true);
  EXPECT_EQ(world.get_tiletype(5, 5, 2), TILETYPE_OPEN_SPACE);
  set_tile(6, 5, 2, 1);
  construction(6, 6, 5)->complete_construction(true);
  EXPECT_EQ(world.get_tiletype(6, 5, 2), 1);
}

TEST_F(CompletionTest, ATrackGetsTrafficOneUnlessThePlayerSetIt)
{
  construction(11)->complete_construction(true);  // track north-south
  EXPECT_EQ(world.get_tiletype(5, 5, 1), 594);
  EXPECT_EQ((designation(5, 5, 1) >> 24) & 3, 1u);
  // Traffic is a two-bit field at bits 24 and 25. The value 3 sets both, so bit 24 is already on
  // and the track's own value of 1 is not written.
  designation(7, 5, 1) |= 3u << 24;
  construction(11, 7, 5)->complete_construction(true);
  EXPECT_EQ((designation(7, 5, 1) >> 24) & 3, 3u) << "a value with bit 24 stays";
}

TEST_F(CompletionTest, AReinforcedWallTakesTheMetalBarsMaterial)
{
  materialst *metal = add_builtin(9, 10000, 10000);
  // Without this flag material 9 would not count as metal, and the bar could not be told from the
  // blocks as the reinforcement.
  metal->flags.set_flag(MATERIAL_FLAG_ITEMS_METAL);
  building_constructionst *wall = construction(37);
  add<item_blocksst>(*wall, 2);
  add<item_blocksst>(*wall, 2);
  // The bar comes after two blocks of material 2. The record takes its item type and material from
  // the blocks and puts the bar's 9 in the reinforcement field.
  add<item_barst>(*wall, 9);
  wall->complete_construction(true);
  const constructionst *record = get_construction(world, 5, 5, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->flags & CONSTRUCTION_REINFORCED);
  EXPECT_EQ(record->reinforcement_mat_type, 9);
  EXPECT_EQ(record->item_type, ITEM_TYPE_BLOCKS);
  EXPECT_EQ(record->mat_type, 2);
}

TEST_F(CompletionTest, ABedBuiltByWorldGenerationNeverAnnouncesAMasterpiece)
{
  // The figure exists, so the silence below comes from in_play being false and not from an unknown
  // maker.
  add_figure(40, "Urist");
  building_bedst *bed = bed_by(40, 1000);
  complete_until_masterful(*bed, false);
  EXPECT_EQ(bed->design->quality, 5);
  EXPECT_TRUE(world.reports.announcements.empty());
  EXPECT_TRUE(world.history.events.empty()) << "no masterpiece event either";
  EXPECT_EQ(bed->design->id4, -1);
  EXPECT_TRUE(bed->design->design_flags & 0x2) << "rolled once";
  const int16_t rolled = bed->design->quality;
  // The rolled bit is still set from the last pass, so even a completion in play neither rolls nor
  // announces.
  bed->complete_construction(true);
  EXPECT_EQ(bed->design->quality, rolled) << "never rolled again";
  EXPECT_TRUE(world.reports.announcements.empty());
}

TEST_F(CompletionTest, AMasterfulBuildingInPlayIsAnnouncedRecordedAndMakesItsMakerProud)
{
  const int32_t saved_group = plotinfo.group_id, saved_site = plotinfo.site_id;
  // The event copies its entity and site from plotinfo, hence the distinct values 31 and 9.
  plotinfo.group_id = 31;
  plotinfo.site_id = 9;
  history_figurest *figure = add_figure(40, "Urist");
  unitst maker;
  maker.id = 70;
  maker.create_soul();
  maker.hist_figure_id = 40;
  // Unit and figure must point at each other, and the unit must be listed in the world, for the
  // maker to be found. The soul is needed because the pride is stored in its personality.
  figure->unit_id = 70;
  world.units_all.push_back(&maker);

  building_bedst *bed = bed_by(40, 1000);
  complete_until_masterful(*bed, true);
  ASSERT_EQ(bed->design->quality, 5);
  history_event_masterpiece_created_arch_constructst *event = nullptr;
  for (history_eventst *e : world.history.events)
    if (auto *m = dynamic_cast<history_event_masterpiece_created_arch_constructst *>(e)) event = m;
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(world.history.events.size(), 1u) << "one event for one masterpiece";
  EXPECT_EQ(event->hfid, 40);
  EXPECT_EQ(event->entity_id, 31);
  EXPECT_EQ(event->site_id, 9);
  EXPECT_EQ(event->skill_at_time, 1000);
  EXPECT_EQ(event->building_type, BUILDING_TYPE_BED);
  EXPECT_EQ(event->building_subtype, -1);
  EXPECT_EQ(event->building_custom, -1);
  EXPECT_EQ(event->building_id, bed->id);
  // The design keeps the id of its event in id4, which is -1 while there is none.
  EXPECT_EQ(bed->design->id4, event->id);
  EXPECT_EQ(figure->masterpieces, std::vector<int32_t>{event->id});
  EXPECT_EQ(last_report_text(), "Urist has constructed a masterpiece!");
  EXPECT_FALSE(maker.current_soul->personality.emotions.empty()) << "the maker is proud";

  // maker is a local variable, so its pointer has to leave the world before the test returns. It
  // was the last one added.
  world.units_all.pop_back();
  plotinfo.group_id = saved_group;
  plotinfo.site_id = saved_site;
}

TEST_F(CompletionTest, AMasterpieceWithoutAUnitOnTheMapStillRecordsTheEvent)
{
  history_figurest *figure = add_figure(40, "Urist");
  // No unit with id 70 is listed, so there is nobody to feel proud; the event and the figure's own
  // list do not depend on that.
  figure->unit_id = 70;  // off the map
  building_bedst *bed = bed_by(40, 1000);
  complete_until_masterful(*bed, true);
  ASSERT_EQ(bed->design->quality, 5);
  ASSERT_EQ(world.history.events.size(), 1u);
  EXPECT_EQ(figure->masterpieces.size(), 1u);
  // A designer that names no figure gets no masterpiece at all.
  building_bedst *other = bed_by(41, 1000);
  complete_until_masterful(*other, true);
  EXPECT_EQ(world.history.events.size(), 1u);
  EXPECT_EQ(other->design->id4, -1);
}

}  // namespace
