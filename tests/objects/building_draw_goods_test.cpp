// The looks of farm plots, depots, wagons, siege engines and traps: furrows
// and crops, goods pages, the turned engine pictures and the trap states.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/item_types.h"
#include "defs/misc/building_def.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "render/screen.h"
#include "render/sprites/building_sprites.h"
#include "render/sprites/item_sprite_caches.h"
#include "defs/item/itemdef_weapon.h"
#include "render/texture_indices.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Draws larger buildings and those whose look depends on their contents, and checks text cells,
// texture slots and composed pictures. A slot's value is 10000 plus its index, as the constructor
// sets it. A composed picture is checked by its key: drawing looks it up in
// building_sprite_caches, and cached tells whether that key has an entry. The caches are therefore
// emptied before and after each test, so that a key from one cannot satisfy another. The make
// helper also enters the building in world.building_handler.all, and draw clears the grid, sets
// the extents and draws from level 1.
struct GoodsDrawTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  std::unique_ptr<texture_index_tablest> saved_slots = std::make_unique<texture_index_tablest>(gps.texture_indices);
  building_draw_gridst grid;
  GoodsDrawTest()
  {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = 10000 + i;
    building_sprite_caches.clear();
  }
  ~GoodsDrawTest() override
  {
    building_sprite_caches.clear();
    next_building_global_id = saved_next_id;
    gps.texture_indices = *saved_slots;
  }
  // The corners are inclusive and the centre is their mean in whole numbers: 0 to 4 gives 2, and a
  // single column at 6 gives 6. T must be the class that belongs to type, as the cast is
  // unchecked.
  template <class T>
  T *make(int16_t type, int16_t stage, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = x1;
    b->x2 = x2;
    b->y1 = y1;
    b->y2 = y2;
    b->centerx = (x1 + x2) / 2;
    b->centery = (y1 + y2) / 2;
    b->z = 1;
    b->construction_stage = stage;
    world.building_handler.all.push_back(b);
    return b;
  }
  void draw(buildingst &b, uint32_t clock = 0)
  {
    grid.clear();
    b.get_drawn_extents(grid);
    b.draw(clock, grid, 1);
  }
  static item_barst *add_bar(building_actualst &b)
  {
    auto *item = new item_barst(false);
    item->mat_type = 0;
    b.add_contained_item(item);
    return item;
  }
  // True as soon as the cache has an entry under the key, whatever picture that entry holds, so it
  // proves which key was asked for and not how the result looks.
  static bool cached(const sprite_cachet &cache, int32_t key) { return find_sprite_cache_entry(cache, key) != nullptr; }
  static int32_t slot(int32_t s) { return 10000 + s; }
  int32_t count(uint8_t ch, int32_t w, int32_t h) const
  {
    int32_t n = 0;
    for (int32_t i = 0; i < w; ++i)
      for (int32_t j = 0; j < h; ++j) n += grid.ch[i][j] == ch;
    return n;
  }
};

TEST_F(GoodsDrawTest, FarmPlotFurrowsSpreadAndAPlannedPlotBlinks)
{
  auto *plot = make<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 2, 0, 0, 4, 4);
  draw(*plot);
  // At stage 2 both coordinates must be even: 0, 2 and 4 in each direction make 3 * 3 = 9 furrows.
  // Stage 1 takes every fourth tile, 0 and 4, which makes 2 * 2 = 4.
  EXPECT_EQ(count(247, 5, 5), 9) << "even tiles at stage 2";
  EXPECT_EQ(grid.ch[1][0], '~');
  EXPECT_EQ(grid.texture[1][0], slot(TS_FARMPLOT_TRANSLUCENT));
  plot->construction_stage = 1;
  draw(*plot);
  EXPECT_EQ(count(247, 5, 5), 4);
  // Column 6 is no multiple of 4 on the map and still gets furrows, so the steps count from the
  // plot's own corner.
  auto *strip = make<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 1, 6, 0, 6, 4);
  draw(*strip);
  EXPECT_EQ(count(247, 1, 5), 2) << "y 0 and 4 of a single column";
  plot->construction_stage = 0;
  // Clock 700 falls in the blank part of the blink. The same clock is used again below, so the
  // change there is due to the flag alone.
  draw(*plot, 700);
  EXPECT_EQ(grid.ch[0][0], ' ');
  plot->flags |= 1;
  draw(*plot, 700);
  EXPECT_EQ(grid.ch[0][0], 247) << "once completed, stage 0 is drawn as stage 1";
}

TEST_F(GoodsDrawTest, SeedsSproutAndRipeCropsJoinIntoRows)
{
  auto *plant = new plant_rawst();
  // The growth limits follow from this: with 30, a third is 10 and two thirds are 20. Seeds at 9
  // show nothing, at 19 a sprout, and at 20 the crop.
  plant->growdur = 30;
  plant->crop_sprout_texture = 501;
  plant->crop_texture = 502;
  plant->crop_l_texture = 503;
  plant->crop_m_texture = 504;
  plant->crop_r_texture = 505;
  // The seeds name their plant by mat_index 0, so it has to be the first in the list.
  world.raws.plants.plants.push_back(plant);
  auto *plot = make<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 3, 0, 0, 2, 0);
  item_seedsst *seeds[3];
  for (int16_t x = 0; x < 3; ++x) {
    seeds[x] = new item_seedsst(false);
    seeds[x]->mat_type = 419;
    seeds[x]->mat_index = 0;
    seeds[x]->seed_value_a = 9;
    plot->add_contained_item(seeds[x])->use_mode = 2;
    seeds[x]->pos = {x, 0, 1};  // planted on its own tile
  }
  draw(*plot);
  EXPECT_EQ(grid.texture_upper[1][0], 0) << "below a third of its growth";
  EXPECT_EQ(grid.ch[1][0], 205);
  for (item_seedsst *s : seeds) s->seed_value_a = 19;
  draw(*plot);
  EXPECT_EQ(grid.texture_upper[1][0], 501);
  for (item_seedsst *s : seeds) s->seed_value_a = 20;
  draw(*plot);
  // Each picture depends on the neighbours in the row: the left end, the middle and the right end
  // take 503, 504 and 505. The single crop picture 502 is not expected, as each of the three tiles
  // has a neighbour.
  EXPECT_EQ(grid.texture_upper[0][0], 503);
  EXPECT_EQ(grid.texture_upper[1][0], 504);
  EXPECT_EQ(grid.texture_upper[2][0], 505);
  EXPECT_EQ(grid.texture[1][0], slot(TS_FARMPLOT_PLANTED));
}

TEST_F(GoodsDrawTest, ADepotPagesItsGoodsEverySecond)
{
  auto *depot = make<building_tradedepotst>(BUILDING_TYPE_TRADEDEPOT, 3, 0, 0, 4, 4);
  // Goods start at item 3, so 24 items leave 21 of them. A page has 20 places: items 3 to 22 fill
  // the first page and item 23 is left for the second.
  for (int k = 0; k < 24; ++k) add_bar(*depot)->id = 100 + k;
  const uint8_t goods = building_item_at(*depot, 3)->get_display_char();
  draw(*depot, 0);
  EXPECT_EQ(grid.ch[2][1], goods) << "good 3 in the first slot";
  EXPECT_EQ(grid.ch[3][1], goods) << "good 22 in the last slot";
  EXPECT_EQ(grid.ch[0][0], 79) << "corners keep the depot";
  // By clock 1200 the first second is over and the second page is up. The one good left takes the
  // first slot, 2,1, again.
  draw(*depot, 1200);
  EXPECT_EQ(grid.ch[2][1], goods) << "good 23 alone on the second page";
  EXPECT_EQ(grid.ch[3][3], 219) << "the rest of the second page shows the depot";
  auto *shop = make<building_shopst>(BUILDING_TYPE_SHOP, 3, 6, 0, 10, 4);
  draw(*shop);
  EXPECT_EQ(grid.ch[0][0], 'X');
  EXPECT_EQ(grid.texture[2][2], slot(TS_MISSING_BUILDING));
}

TEST_F(GoodsDrawTest, AWagonsGoodsLevelFollowsItsLoad)
{
  auto *wagon = make<building_wagonst>(BUILDING_TYPE_WAGON, 3, 0, 0, 2, 2);
  // As in the depot, the goods begin at item 3, which is the one shown on the middle tile.
  // Thirteen bars thus make a load of ten.
  for (int k = 0; k < 13; ++k) add_bar(*wagon);
  draw(*wagon);
  // The factors put the three parts of the key in separate bits, so joining them with OR equals
  // adding them: 0x10000 + 0x800 + 0x4000 = 0x14800.
  EXPECT_TRUE(cached(building_sprite_caches.wagon, 2 * 0x8000 | 1 * 0x800 | 2 * 0x2000));
  EXPECT_EQ(grid.ch[0][0], 178);
  EXPECT_EQ(grid.ch[1][1], building_item_at(*wagon, 3)->get_display_char());
}

TEST_F(GoodsDrawTest, ACatapultFacingNorthIsTheWestPictureTurned)
{
  auto *catapult = make<building_siegeenginest>(BUILDING_TYPE_SIEGEENGINE, 3, 0, 0, 2, 2);
  catapult->engine_type = 0;
  catapult->engine_bytes[0] = 6;  // west
  draw(*catapult);
  EXPECT_EQ(grid.ch[2][1], 8);
  EXPECT_EQ(grid.ch[1][1], 205);
  catapult->engine_bytes[0] = 0;
  draw(*catapult);
  EXPECT_EQ(grid.ch[1][2], 8);
  EXPECT_EQ(grid.ch[1][1], 186);
  // East is a half turn, which takes cell x,y to 2-x,2-y. The 198 at 0,1 in the west picture lands
  // at 2,1 and must itself be mirrored into 181, or the line would join on the wrong side.
  catapult->engine_bytes[0] = 2;
  draw(*catapult);
  EXPECT_EQ(grid.ch[2][1], 181) << "198 turned by half";
  catapult->engine_bytes[2] = 1;
  draw(*catapult);
  EXPECT_TRUE(cached(building_sprite_caches.catapult, 2 << 14 | 1 << 18 | 1 << 9 | 1 << 11));
}

TEST_F(GoodsDrawTest, BoltThrowerAmmunitionLevels)
{
  auto *thrower = make<building_siegeenginest>(BUILDING_TYPE_SIEGEENGINE, 3, 0, 0, 0, 0);
  thrower->engine_type = 2;
  auto *bolts = new item_ammost(false);
  thrower->add_contained_item(bolts);
  // The first step lies between 20 and 21 bolts, and 40 is still level 1. Even steps of 20 would
  // put 150 at level 7, but level 5 is expected.
  struct {
    int32_t count, level;
  } cases[] = {{20, 0}, {21, 1}, {40, 1}, {150, 5}};
  for (const auto &c : cases) {
    bolts->set_stack_size(c.count);
    // Emptied for each case, because 21 and 40 bolts share a key and the entry left by the first
    // would otherwise satisfy the second.
    building_sprite_caches.clear();
    draw(*thrower);
    EXPECT_TRUE(cached(building_sprite_caches.bolt_thrower, c.level * 0x1000)) << c.count << " bolts";
  }
}

TEST_F(GoodsDrawTest, TrapsShowWhetherTheyAreReady)
{
  auto *cage = make<building_trapst>(BUILDING_TYPE_TRAP, 1, 0, 0, 0, 0);
  cage->trap_type = 2;
  cage->add_contained_item(new item_trappartsst(false));
  draw(*cage);
  EXPECT_EQ(grid.ch[0][0], '^');
  EXPECT_EQ(grid.fore[0][0], 2);
  EXPECT_EQ(grid.bright[0][0], 0) << "only its mechanism: not ready";
  EXPECT_TRUE(cached(building_sprite_caches.trap, 0)) << "TRAP_CAGE_UNLOADED";
  // A plain bar is enough to make the trap ready: what counts here is an item besides the
  // mechanism.
  add_bar(*cage);
  draw(*cage);
  // A ready trap asks for two pictures, its own and a top one, under the keys 6 * 0x100 = 0x600
  // and 12 * 0x100 = 0xc00.
  EXPECT_EQ(grid.bright[0][0], 1);
  EXPECT_TRUE(cached(building_sprite_caches.trap, 6 * 0x100));
  EXPECT_TRUE(cached(building_sprite_caches.trap, 12 * 0x100)) << "its top picture";
  auto *plate = make<building_trapst>(BUILDING_TYPE_TRAP, 1, 1, 0, 1, 0);
  plate->trap_type = 1;
  // Both bits are set at once to find out which one decides the picture; just one picture can be
  // shown.
  plate->trap_setting_flags = 0x02 | 0x04;
  plate->add_contained_item(new item_trappartsst(false));
  draw(*plate);
  EXPECT_TRUE(cached(building_sprite_caches.trap, 8 * 0x100)) << "magma wins over water";
  auto *lever = make<building_trapst>(BUILDING_TYPE_TRAP, 1, 2, 0, 2, 0);
  lever->trap_type = 0;
  draw(*lever);
  EXPECT_EQ(grid.ch[0][0], 149);
  // The lever's state lies in trap_byte, and changing it alone switches the character from 149 to
  // 162.
  lever->trap_byte = 1;
  draw(*lever);
  EXPECT_EQ(grid.ch[0][0], 162);
  auto *stop = make<building_trapst>(BUILDING_TYPE_TRAP, 1, 3, 0, 3, 0);
  stop->trap_type = 5;
  draw(*stop);
  EXPECT_EQ(grid.ch[0][0], 240);
}

// A ready weapon trap shows its first weapon's own trap picture, asked with
// the trap position and, for a wooden weapon, its wooden or grown-wood look;
// without one, the generic picture of the weapon's skill.
TEST_F(GoodsDrawTest, AWeaponTrapShowsItsWeaponsTrapPicture)
{
  item_sprite_caches.clear();
  itemdef_weaponst spear_def;
  spear_def.id = 0;
  spear_def.melee_skill = 42;  // spear
  std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  // The list is swapped for one that points at the local spear_def, so the saved list has to go
  // back before this function ends, or the world would keep a pointer to a dead object.
  const std::vector<itemdefst *> saved = weapons;
  weapons = {&spear_def};
  auto *trap = make<building_trapst>(BUILDING_TYPE_TRAP, 1, 0, 0, 0, 0);
  trap->trap_type = 4;
  trap->add_contained_item(new item_trappartsst(false));
  auto *spear = new item_weaponst(false);
  spear->subtype_def = &spear_def;
  spear->mat_type = 420;  // a plant material
  spear->flags2 |= ITEM_FLAG2_GROWN;
  trap->add_contained_item(spear);
  draw(*trap);
  EXPECT_EQ(grid.texture[0][0], slot(TS_TRAP_WEAPON_GENERIC_SPEAR)) << "no trap picture of its own";
  // The caches are kept per definition, by its address. The draw above asked this one for the
  // spear's picture, and the lookup below shows with which key.
  wide_item_cachet &asked = item_sprite_caches.itemdef_textures[&spear_def];
  ASSERT_NE(asked.find(0x100 | 0x4000), nullptr) << "the grown-wood look at the trap position";
  // Plants a picture under the key just asked for. The next draw must then prefer it to the
  // generic spear picture.
  asked.set_texture(0x100 | 0x4000, 333);
  draw(*trap);
  EXPECT_EQ(grid.texture[0][0], 333);
  spear->flags2 &= ~ITEM_FLAG2_GROWN;
  // Without the grown flag the look part of the key changes from 0x4000 to 0x2000, while the trap
  // position 0x100 stays.
  draw(*trap);
  EXPECT_NE(asked.find(0x100 | 0x2000), nullptr) << "the wooden look";
  // Takes away both sources: no skill means no generic picture, and the 333 planted above belongs
  // to the grown-wood key, which material 0 does not use.
  spear_def.melee_skill = -1;
  spear->mat_type = 0;
  draw(*trap);
  EXPECT_EQ(grid.texture[0][0], slot(TS_TRAP_WEAPON)) << "no picture at all: the trap's own";
  weapons = saved;
  // The entries are keyed by the address of a local definition. Another object could later get the
  // same address and would find this test's pictures.
  item_sprite_caches.clear();
}

}  // namespace

namespace {

TEST_F(GoodsDrawTest, WorkshopGridsShadeByTheMaterial)
{
  auto *carpenter = make<building_workshopst>(BUILDING_TYPE_WORKSHOP, 3, 0, 0, 2, 2);
  carpenter->workshop_type = 0;
  struct {
    int16_t mat_type;
    uint8_t fore, back, bright;
  } cases[] = {{2, 7, 7, 1}, {9, 0, 7, 1}};  // light grey, bright and not
  // Both materials keep background 7 and set bright, and differ in the foreground. The bench cell
  // at 2,0 stays 61 in colour 6 for both, so not the whole grid follows the material.
  for (const auto &c : cases) {
    carpenter->mat_type = c.mat_type;
    carpenter->mat_index = -1;
    draw(*carpenter);
    EXPECT_EQ(grid.ch[0][1], 176);
    EXPECT_EQ(grid.fore[0][1], c.fore) << c.mat_type;
    EXPECT_EQ(grid.back[0][1], c.back);
    EXPECT_EQ(grid.bright[0][1], c.bright);
    EXPECT_EQ(grid.ch[1][1], ' ');
    EXPECT_EQ(grid.ch[2][0], 61);
    EXPECT_EQ(grid.fore[2][0], 6);
  }
  auto *furnace = make<building_furnacest>(BUILDING_TYPE_FURNACE, 3, 4, 0, 6, 2);
  furnace->furnace_type = 0;
  draw(*furnace);
  EXPECT_EQ(grid.ch[1][0], 7);
  EXPECT_EQ(grid.fore[1][0], 4) << "a wood furnace is never short of magma";
  EXPECT_EQ(grid.back[1][0], 7);
}

TEST_F(GoodsDrawTest, AMillstoneTurnsOnlyWithItsMachinesLowBit)
{
  auto *machine = new machinest();
  machine->id = 8;
  world.machine_handler.all.push_back(machine);
  auto *mill = make<building_workshopst>(BUILDING_TYPE_WORKSHOP, 1, 0, 0, 0, 0);
  mill->workshop_type = WORKSHOP_TYPE_MILLSTONE;
  // The mill holds just an id, so the machine has to be in world.machine_handler.all with that
  // same id, 8, to be found.
  mill->machine.machine_id = 8;
  struct {
    int32_t flags;
    uint8_t ch;
  } cases[] = {{1, 111}, {0, 9}, {0x81, 9}};
  // Flags 0x81 include the low bit, yet the stone stands still as with 0: bit 0x80 overrules it.
  for (const auto &c : cases) {
    machine->flags = c.flags;
    draw(*mill);
    EXPECT_EQ(grid.ch[0][0], c.ch) << c.flags;
  }
  // The list is emptied before the machine is deleted, so that it never holds a dangling pointer.
  world.machine_handler.all.clear();
  delete machine;
}

TEST_F(GoodsDrawTest, ACustomMaterialCellTakesTheMaterialColourOnBlack)
{
  auto def = std::make_unique<building_defst>();
  def->width = 1;
  def->height = 1;
  def->stage_tiles[1][0][0] = 'Q';
  // The value 255 stands for the material's colour and is no colour itself. For material 2 it
  // gives foreground 7 and bright 1, but background 0, where the carpenter's shaded cell has 7.
  def->stage_fore[1][0][0] = def->stage_back[1][0][0] = def->stage_bright[1][0][0] = 255;
  world.raws.building_defs.workshop_defs.push_back(def.get());
  auto *shop = make<building_workshopst>(BUILDING_TYPE_WORKSHOP, 1, 0, 0, 0, 0);
  shop->workshop_type = 23;
  shop->custom_type = def->id;
  shop->mat_type = 2;
  draw(*shop);
  EXPECT_EQ(grid.ch[0][0], 'Q');
  EXPECT_EQ(grid.fore[0][0], 7);
  EXPECT_EQ(grid.back[0][0], 0);
  EXPECT_EQ(grid.bright[0][0], 1);
  // The list holds a plain pointer while def owns the object, so the entry has to go before def is
  // destroyed at the end of the function.
  std::erase(world.raws.building_defs.workshop_defs, def.get());
}

}  // namespace
