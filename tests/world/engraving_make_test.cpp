// The engraving an engraver leaves on a finished tile: the image the player
// chose for the tile, once per tile, and the side it was carved from.

#include <gtest/gtest.h>

#include "history/art_image.h"
#include "keepstead/plotinfo.h"
#include "units/support/working_citizen.h"
#include "units/unit_soul.h"
#include "world/engravings.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Has an engraver finish tiles and checks the engraving left behind: its image, its quality and
// the side it was carved from. make_engraving first looks for a player's choice for that tile and
// uses it up, otherwise a new image is made. The flags come from where the engraver stands
// relative to the tile, so the fixture's position (4,4) decides the expected values.
constexpr uint16_t WALL = 491;
constexpr uint16_t FLOOR_ENGRAVING_TILE = 43;

class EngravingMaking : public local_map_test {
protected:
  // Pinning the chunk counter gives known image ids. The unskilled engraver stands at (4,4,0),
  // from which the direction flags below follow.
  EngravingMaking()
  {
    saved_chunk_counter_ = next_art_imagechunk_global_id;
    next_art_imagechunk_global_id = 40;
    make_map(1, 1, 1, WALL);
    make_working_citizen(engraver_, 1, 4, 4, 0);
  }
  // Choices, images and the counter are global and would otherwise leak into the next test.
  ~EngravingMaking() override
  {
    plotinfo.engraving_image_choices.clear();
    world.art_images = art_image_storest();
    next_art_imagechunk_global_id = saved_chunk_counter_;
  }
  unitst engraver_;

private:
  int32_t saved_chunk_counter_;
};

TEST_F(EngravingMaking, ThePlayersChoiceForTheTileIsShownOnceAndTakenOffTheList)
{
  int32_t chunk = -1;
  int16_t slot = -1;
  // Allocation fills in chunk and slot, so the choice below refers to an image that really exists.
  ASSERT_NE(allocate_art_image(world.art_images, chunk, slot), nullptr);
  engraving_image_choicest chosen;
  chosen.image_kind = 3;
  chosen.image_id = chunk;
  chosen.image_subid = slot;
  chosen.x = 5;
  chosen.y = 5;
  chosen.z = 0;
  plotinfo.engraving_image_choices.push_back(chosen);

  // The tile (5,5) is one step south-east of the engraver, so the carving side is the north-west.
  make_engraving(world, 5, 5, 0, &engraver_);
  ASSERT_EQ(world.engravings.size(), 1u);
  const engravingst &e = *world.engravings[0];
  EXPECT_EQ(e.art_chunk_id, chunk);
  EXPECT_EQ(e.art_index, slot);
  EXPECT_TRUE(plotinfo.engraving_image_choices.empty());
  EXPECT_EQ(e.quality, 0);  // an engraver without the skill
  EXPECT_EQ(e.flags, 64);   // carved from the north-west

  // The tile is engraved already; nobody engraves it twice.
  make_engraving(world, 5, 5, 0, &engraver_);
  EXPECT_EQ(world.engravings.size(), 1u);
}

TEST_F(EngravingMaking, AFloorIsMarkedAsOneAndAnUnchosenTileGetsANewImage)
{
  set_tile(4, 6, 0, FLOOR_ENGRAVING_TILE);
  make_engraving(world, 4, 6, 0, &engraver_);
  // The tile (3,4) lies west of the engraver, so it is carved from the east. The next call,
  // without an engraver, leaves nothing, so the count stays at 2.
  make_engraving(world, 3, 4, 0, &engraver_);
  make_engraving(world, 4, 4, 0, nullptr);
  ASSERT_EQ(world.engravings.size(), 2u);
  EXPECT_EQ(world.engravings[0]->flags, 1);
  EXPECT_EQ(world.engravings[1]->flags, 4);  // from the east, on the same row
  const art_imagest *image =
      get_art_image(world.art_images, world.engravings[0]->art_chunk_id, world.engravings[0]->art_index);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->source_kind, ART_IMAGE_SOURCE_ENGRAVING);
}

TEST_F(EngravingMaking, AMasterEngraverMakesMasterpieces)
{
  auto *skill = new unit_skill();
  skill->skill = 3;
  skill->rating = 30;
  engraver_.current_soul->skills.push_back(skill);
  // The unit needs a historical figure for its masterpieces to be remembered by.
  engraver_.hist_figure_id = add_figure(500, "Urist")->global_id;
  engraver_.name.firstname = "Urist";
  engraver_.name.has_name = true;
  int32_t masterful = 0;
  // One block is 16 tiles wide, so x runs along the whole row. Each tile is new, so back() is the
  // engraving just made. At rating 30 the quality is 4 or 5, and the comparison adds 1 for each 5.
  for (int16_t x = 0; x < 16; ++x) {
    make_engraving(world, x, 0, 0, &engraver_);
    masterful += world.engravings.back()->quality == 5;
    EXPECT_GE(world.engravings.back()->quality, 4);
  }
  EXPECT_GT(masterful, 0);
  // A masterpiece is announced and remembered as the engraver's.
  EXPECT_EQ(last_report_text(), "Urist has engraved a masterpiece!");
  const history_figurest *figure = world.history.find_figure(500);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->masterpieces.size(), size_t(masterful));
  // Reads as an implication: a quality of 5 requires a masterpiece event.
  for (const engravingst *e : world.engravings) EXPECT_TRUE(e->quality != 5 || e->masterpiece_event != -1);
}

}  // namespace
