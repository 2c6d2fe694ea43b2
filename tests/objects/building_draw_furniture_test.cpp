// The looks of one-tile furniture: planned and built pictures, the text
// character and colours, a table's item, an animal trap's turns and the
// coffin's picture by material.

#include <gtest/gtest.h>

#include <memory>

#include "defs/material.h"
#include "objects/building_draw.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Draws one-tile furniture into a grid and checks the picture, text character and colours in cell
// 0,0. The constructor fills every texture slot with 10000 plus its own index, so an expected
// picture reads as 10000 + TS_..., and the destructor puts the shared table and the id counter
// back. A test makes its piece at tile 4,4 on level 1, gives it items where the look depends on
// them, and calls draw. The well test has its own drawing helper, as it looks from several levels.
struct FurnitureDrawTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  // Member initialisers run before the constructor body, so this copy is taken before the loop
  // there overwrites the slots.
  std::unique_ptr<texture_index_tablest> saved_slots = std::make_unique<texture_index_tablest>(gps.texture_indices);
  building_draw_gridst grid;
  FurnitureDrawTest()
  {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = 10000 + i;
  }
  ~FurnitureDrawTest() override
  {
    next_building_global_id = saved_next_id;
    gps.texture_indices = *saved_slots;
  }
  // T has to be the class that belongs to type, since the static_cast checks nothing at run time.
  // Stage 0 gives the planned look and stage 1 the built one in these tests.
  template <class T>
  T *make(int16_t type, int16_t stage)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = b->x2 = b->centerx = 4;
    b->y1 = b->y2 = b->centery = 4;
    b->z = 1;
    b->construction_stage = stage;
    return b;
  }
  void draw(buildingst &b, uint32_t clock = 0)
  {
    grid.clear();
    // The extents are set before drawing, and cells are counted from them: the piece at tile 4,4
    // ends up in cell 0,0.
    b.get_drawn_extents(grid);
    b.draw(clock, grid, 1);
  }
  static item_barst *add_item(building_actualst &b)
  {
    auto *item = new item_barst(false);
    item->mat_type = 0;
    b.add_contained_item(item);
    return item;
  }
};

TEST_F(FurnitureDrawTest, PlannedAndBuiltLooks)
{
  auto *chair = make<building_chairst>(BUILDING_TYPE_CHAIR, 0);
  draw(*chair);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_ITEM_CHAIR_TRANSLUCENT);
  EXPECT_EQ(grid.ch[0][0], 210);
  EXPECT_EQ(grid.fore[0][0], 0);
  EXPECT_EQ(grid.back[0][0], 7);
  auto *box = make<building_boxst>(BUILDING_TYPE_BOX, 1);
  draw(*box);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_ITEM_BOX);
  EXPECT_EQ(grid.ch[0][0], 146);
  // Once the box holds an item, the picture comes from that item's get_texture and no longer from
  // the TS_ITEM_BOX slot.
  item_barst *made_of = add_item(*box);
  draw(*box);
  EXPECT_EQ(grid.texture[0][0], made_of->get_texture(0)) << "the item's own picture";
}

TEST_F(FurnitureDrawTest, ATableShowsTheItemOnItOverItsColour)
{
  auto *table = make<building_tablest>(BUILDING_TYPE_TABLE, 1);
  add_item(*table);
  // The table shows the second item added; the first does not count as lying on it.
  item_barst *mug = add_item(*table);
  draw(*table);
  EXPECT_EQ(grid.ch[0][0], mug->get_display_char());
  // Fills the global current_building_color, which the next line reads. The table's foreground
  // becomes the cell's background, with 0 replaced by 7: a foreground of 3 would give 3, a
  // foreground of 0 gives 7.
  table->set_display_color();
  const uint8_t expected_back = current_building_color.fore == 0 ? 7 : current_building_color.fore;
  EXPECT_EQ(grid.back[0][0], expected_back);
}

TEST_F(FurnitureDrawTest, AnAnimalTrapTakesTurnsWithWhatItHolds)
{
  auto *trap = make<building_animaltrapst>(BUILDING_TYPE_ANIMALTRAP, 1);
  add_item(*trap);
  for (uint32_t clock : {0u, 300u, 700u}) {
    draw(*trap, clock);
    EXPECT_EQ(grid.ch[0][0], 127) << "alone it never blinks, " << clock;
  }
  // With a second item the clock starts to matter: 100 falls in the item's turn and 600 in the
  // trap's.
  item_barst *catch_item = add_item(*trap);
  draw(*trap, 100);
  EXPECT_EQ(grid.ch[0][0], catch_item->get_display_char());
  draw(*trap, 600);
  EXPECT_EQ(grid.ch[0][0], 127);
}

TEST_F(FurnitureDrawTest, CoffinPictureFollowsTheMaterialClass)
{
  // Types 7 and 8 get their class from the flag set here: bone takes the metal picture and pearl
  // the glass one. The types 2, 4 and 420 in the table below are given no flag by this test.
  materialst *bone = add_builtin(7, 10000, 10000);
  bone->flags.set_flag(MATERIAL_FLAG_BONE);
  materialst *pearl = add_builtin(8, 10000, 10000);
  pearl->flags.set_flag(MATERIAL_FLAG_PEARL);
  struct {
    int16_t type;
    int32_t slot;
  } cases[] = {{7, TS_ITEM_COFFIN_METAL}, {8, TS_ITEM_COFFIN_GLASS}, {2, TS_ITEM_COFFIN_STONE},
               {4, TS_ITEM_COFFIN_GLASS}, {420, TS_ITEM_COFFIN_WOOD}};
  // One coffin serves all the cases, so its picture has to be chosen anew from mat_type at each
  // draw.
  auto *coffin = make<building_coffinst>(BUILDING_TYPE_COFFIN, 1);
  for (const auto &c : cases) {
    coffin->mat_type = c.type;
    coffin->mat_index = -1;
    draw(*coffin);
    EXPECT_EQ(grid.texture[0][0], 10000 + c.slot) << "material type " << c.type;
  }
}

}  // namespace

namespace {

TEST_F(FurnitureDrawTest, ArcheryTargetsAndGearHolders)
{
  auto *target = make<building_archerytargetst>(BUILDING_TYPE_ARCHERYTARGET, 0);
  // The fallback differs between kinds: the same type 420 gives the coffin and the traction bench
  // their wooden pictures.
  target->mat_type = 420;  // no stone or wood flag resolves: metal
  draw(*target);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_BLD_ARCHERY_TARGET_METAL_TRANSLUCENT);
  EXPECT_EQ(grid.ch[0][0], 'x');
  target->construction_stage = 1;
  draw(*target);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_BLD_ARCHERY_TARGET_METAL);
  EXPECT_EQ(grid.ch[0][0], 'X');
  auto *rack = make<building_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 0);
  draw(*rack);
  EXPECT_EQ(grid.ch[0][0], 251);
  EXPECT_EQ(grid.back[0][0], 7);
  auto *stand = make<building_armorstandst>(BUILDING_TYPE_ARMORSTAND, 1);
  draw(*stand);
  EXPECT_EQ(grid.ch[0][0], 14);
}

}  // namespace

namespace {

TEST_F(FurnitureDrawTest, UprightSpikesShowHowManyWeaponsTheyHold)
{
  auto *spike = make<building_weaponst>(BUILDING_TYPE_WEAPON, 0);
  draw(*spike);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_UPRIGHT_WEAPON_RETRACTED_10_TRANSLUCENT);
  EXPECT_EQ(grid.ch[0][0], 179);
  spike->construction_stage = 1;
  // Built pictures lie in a row, one slot for each weapon count starting at one. Three weapons
  // give offset 3 - 1 = 2, while an empty spike uses offset 9, the place for ten.
  draw(*spike);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_UPRIGHT_WEAPON_RETRACTED + 9) << "no weapon: the full picture";
  EXPECT_EQ(grid.fore[0][0], 0);
  EXPECT_EQ(grid.back[0][0], 7);
  for (int n = 0; n < 3; ++n) spike->add_contained_item(new item_weaponst(false));
  draw(*spike);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_UPRIGHT_WEAPON_RETRACTED + 2);
}

}  // namespace

namespace {

TEST_F(FurnitureDrawTest, AWellLooksDifferentOnItsTopItsBucketLevelAndItsShaft)
{
  auto *well = make<building_wellst>(BUILDING_TYPE_WELL, 1);
  well->well_value2 = 0;
  // The fixture's draw is fixed at level 1, so this does the same three steps with the level as a
  // parameter. The well stands on level 1, and level 0 shows the bucket.
  const auto look_from = [&](int16_t level) {
    grid.clear();
    well->get_drawn_extents(grid);
    well->draw(0, grid, level);
  };
  look_from(1);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_BLD_WELL_WITH_ROPE);
  EXPECT_EQ(grid.ch[0][0], 9);
  look_from(0);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_BLD_WELL_BUCKET_EMPTY_ROPE);
  EXPECT_EQ(grid.ch[0][0], 150);
  EXPECT_EQ(grid.fore[0][0], 6);
  look_from(3);  // two levels above the top: the shaft
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_BLD_WELL_CHAIN);
  EXPECT_EQ(grid.ch[0][0], 179);
  // Seen again from its own level, so that the stage alone accounts for the change from the first
  // look.
  well->construction_stage = 0;
  look_from(1);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_BLD_WELL_TRANSLUCENT);
  EXPECT_EQ(grid.ch[0][0], 'o');
}

}  // namespace

namespace {

TEST_F(FurnitureDrawTest, TractionBenchesPickTheirPictureByMaterialAndRope)
{
  auto *bench = make<building_traction_benchst>(BUILDING_TYPE_TRACTION_BENCH, 0);
  bench->mat_type = 420;
  draw(*bench);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_ITEM_TRACTION_BENCH_WOODEN_ROPE_TRANSLUCENT);
  EXPECT_EQ(grid.ch[0][0], 232);
  bench->construction_stage = 1;
  // No rope item is added in either half, and the rope picture is still the one chosen; the
  // material changes just the wooden or metal part.
  bench->mat_type = 7;
  draw(*bench);
  EXPECT_EQ(grid.texture[0][0], 10000 + TS_ITEM_TRACTION_BENCH_METAL_ROPE);
}

}  // namespace
