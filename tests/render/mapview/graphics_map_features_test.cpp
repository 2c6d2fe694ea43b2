// Engravings, hives, campfires and vermin on the graphics map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/graphics/creature_graphics.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "units/actions/behaviour_ram.h"
#include "units/unit.h"
#include "units/support/one_caste_creature.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"

namespace {

// Feature fixture: a one-level map with a cleared layer buffer. The helpers put plain heap objects
// into the world's lists, and the destructor deletes them; the sprite caches are emptied too, so
// no picture made here reaches another test.
class graphics_map_features_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  map_viewportst view_;

  graphics_map_features_test() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    level_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    scrollx = scrolly = scrollz = 0;
    view_.prepare();
    view_.layer_buffers[0] = &level_;
    level_.clear();
  }
  ~graphics_map_features_test() override {
    for (engravingst *e : world.engravings) delete e;
    world.engravings.clear();
    for (campfirest *c : world.campfires) delete c;
    world.campfires.clear();
    for (verminst *v : world.vermin) delete v;
    world.vermin.clear();
    // Cleared without deleting: a colony is also in world.vermin, whose loop has just freed it.
    world.vermin_colonies.clear();
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
    map_sprite_caches.clear();
  }

  int32_t at(int layer, int x, int y) { return level_.layer[layer][x * level_.rows + y]; }
  // Flags 1 makes a floor engraving and 0 a wall one in these tests.
  void engrave(int16_t x, int16_t y, int32_t flags) {
    auto *e = new engravingst();
    e->x = x;
    e->y = y;
    e->z = 0;
    e->flags = flags;
    world.engravings.push_back(e);
  }
  // Race -1 means no creature, so the generic vermin picture is used.
  verminst *add_vermin(int16_t x, int16_t y, int32_t count, int16_t race = -1) {
    auto *v = new verminst();
    v->x = x;
    v->y = y;
    v->z = 0;
    v->count = count;
    v->race = race;
    v->caste = 0;
    world.vermin.push_back(v);
    return v;
  }
};

}  // namespace

TEST_F(graphics_map_features_test, FloorEngravingsByFloorKind) {
  set_tile(2, 2, 0, 44);
  engrave(2, 2, 1);
  set_tile(3, 3, 0, 489);
  engrave(3, 3, 1);
  set_tile(4, 4, 0, 100);  // not an engravable floor
  engrave(4, 4, 1);
  draw_graphics_engravings(view_);
  EXPECT_EQ(at(MAP_LAYER_BASE, 2, 2), TS_FLOOR_STONE_ENGRAVED_NON_PALETTE);
  EXPECT_EQ(at(MAP_LAYER_BASE, 3, 3), TS_FLOOR_STONE_ENGRAVED_PALETTE)
      << "the recoloured floor (here its base: no texture to copy)";
  EXPECT_EQ(at(MAP_LAYER_BASE, 4, 4), gps.black_background_texture);
}

TEST_F(graphics_map_features_test, AWallEngravingWithNoOpenSideDrawsNothing) {
  int32_t wall = -1;
  // No fixed wall number is assumed: each candidate is put on the map, because
  // tile_is_wall_like_at() reads the map, and the first type that passes and is not a construction
  // is kept.
  for (int32_t t = 2; t < TILETYPE_COUNT && wall < 0; ++t) {
    if (!tiletype_is_wall(t) || tiletype_is_construction(t)) continue;
    set_tile(4, 4, 0, uint16_t(t));
    if (tile_is_wall_like_at(world, 4, 4, 0)) wall = t;
  }
  ASSERT_GT(wall, 0);
  // A 3 by 3 block leaves the engraved tile (5, 5) with walls on all eight sides, so there is no
  // face to show a picture on.
  for (int16_t x = 4; x <= 6; ++x)
    for (int16_t y = 4; y <= 6; ++y) set_tile(x, y, 0, uint16_t(wall));
  ASSERT_TRUE(tile_is_wall_like_at(world, 4, 4, 0));
  engrave(5, 5, 0);
  draw_graphics_engravings(view_);
  EXPECT_EQ(at(MAP_LAYER_WALL, 5, 5), 0);
}

TEST_F(graphics_map_features_test, CampfiresFlickerWithAPhaseOfTheirOwn) {
  // The last value separates the two fires: 20 burns, 0 is dead. The destructor frees both through
  // world.campfires.
  auto *burning = new campfirest{5, 5, 0, 20};
  auto *dead = new campfirest{9, 9, 0, 0};
  world.campfires = {burning, dead};
  mainview.frame_ms = 1234;
  draw_graphics_campfires(mainview, view_);
  // The expected frame comes from the same function, tile and clock, so this checks where the
  // pictures go; the lines further down check the timing.
  const int32_t f = campfire_frame(5, 5, 0, 1234);
  EXPECT_EQ(at(MAP_LAYER_BUILDING, 5, 5), TS_CAMPFIRE + f);
  EXPECT_EQ(at(MAP_LAYER_HIGH, 5, 4), TS_CAMPFIRE_TOP + f) << "the flames rise into the tile north";
  EXPECT_EQ(at(MAP_LAYER_BUILDING, 9, 9), TS_CAMPFIRE_DEAD);
  EXPECT_EQ(at(MAP_LAYER_HIGH, 9, 8), 0) << "a dead fire has no flames";

  EXPECT_EQ(campfire_frame(5, 5, 0, 1234), f) << "the same fire, the same clock";
  bool out_of_step = false;
  // Two fires may agree at one moment, so the clock is sampled every 20 ms up to 300 until they
  // differ.
  for (uint32_t ms = 0; ms < 320 && !out_of_step; ms += 20)
    out_of_step = campfire_frame(5, 5, 0, ms) != campfire_frame(9, 9, 0, ms);
  EXPECT_TRUE(out_of_step);
}

TEST_F(graphics_map_features_test, VerminShowBySwarmSize) {
  // 1000 is already a large swarm and 50 a medium one, while 49 still shows single vermin.
  add_vermin(2, 2, 1000);
  add_vermin(3, 3, 50);
  add_vermin(4, 4, 49);
  add_vermin(5, 5, 3)->flags = VERMIN_FLAG_COLONY;
  add_vermin(6, 6, 3)->active = 0;
  mainview.frame_ms = 0;
  draw_graphics_vermin(mainview, view_);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 2, 2), TS_VERMIN_SWARM_LARGE);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 3, 3), TS_VERMIN_SWARM_MEDIUM);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 4, 4), TS_ITEM_VERMIN);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 5, 5), 0) << "a colony is drawn as its hive";
  EXPECT_EQ(at(MAP_LAYER_MARKER, 6, 6), 0);
}

TEST_F(graphics_map_features_test, ASingleAnimalAlternatesAndAGlowingOneShowsInTheDark) {
  one_caste_creature fly;
  fly.creature().graphics = new creature_graphicsst();
  fly.creature().graphics->small_sprites[0] = 501;   // VERMIN
  fly.creature().graphics->small_sprites[1] = 502;   // VERMIN_ALT
  fly.creature().graphics->small_sprites[5] = 505;   // LIGHT_VERMIN
  fly.creature().graphics->small_sprites[11] = 511;  // HIVE
  // 49 stays below the swarm sizes, so the creature's own picture is used.
  add_vermin(2, 2, 49, int16_t(fly.race));
  add_vermin(3, 3, 1, int16_t(fly.race));
  designation(3, 3, 0) |= DESIG_HIDDEN;
  mainview.frame_ms = 200;
  draw_graphics_vermin(mainview, view_);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 2, 2), 502) << "the first half of each second";
  EXPECT_EQ(at(MAP_LAYER_MARKER, 3, 3), 0) << "hidden and not glowing";
  mainview.frame_ms = 700;
  // Both animals share this caste, yet (2, 2) keeps picture 501: the light picture is for a hidden
  // tile.
  fly.caste().caste_flags.set_flag(CASTE_RAW_FLAG_LIGHT_GEN);
  level_.clear();
  draw_graphics_vermin(mainview, view_);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 2, 2), 501);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 3, 3), 505) << "its light seen through the rock";

  verminst *colony = add_vermin(7, 7, 20, int16_t(fly.race));
  colony->flags = VERMIN_FLAG_COLONY;
  // The hive pass is given the colony through this second list; world.vermin still owns it.
  world.vermin_colonies.push_back(colony);
  draw_graphics_vermin_hives(view_);
  EXPECT_EQ(at(MAP_LAYER_WALL, 7, 7), 511);
  fly.creature().graphics->small_sprites[11] = 0;
  level_.clear();
  draw_graphics_vermin_hives(view_);
  EXPECT_EQ(at(MAP_LAYER_WALL, 7, 7), 0) << "no hive picture, nothing drawn";
}

TEST(ram_part_tiles, TheHeadLeadsAlongTheFacing) {
  struct {
    int32_t direction;
    int16_t x[3], y[3];
  } const cases[] = {
      {0, {10, 10, 10}, {9, 10, 11}},  // north: the head at y - 1
      {1, {11, 10, 9}, {10, 10, 10}},
      {2, {10, 10, 10}, {11, 10, 9}},
      {3, {9, 10, 11}, {10, 10, 10}},
  };
  // Part 0 is the head and (10, 10) the middle piece: direction 1, east, gives x 11, 10, 9.
  for (const auto &c : cases) {
    int16_t xs[3], ys[3];
    ram_part_tiles(c.direction, 10, 10, xs, ys);
    for (int part = 0; part < 3; ++part) {
      EXPECT_EQ(xs[part], c.x[part]) << c.direction << " " << part;
      EXPECT_EQ(ys[part], c.y[part]) << c.direction << " " << part;
    }
  }
}

// A ram asks for its pieces by its materials, bands and head: one key per
// piece, the bands bit set only when it has bands, the head design in bits
// 28 and up and the piece in bits 33-34.
TEST_F(graphics_map_features_test, RamPiecesAreKeyedByTheirMaterialsAndHead) {
  auto ram = std::make_unique<ram_crewst>();
  ram->direction = 1;
  ram->x = 8, ram->y = 8, ram->z = 0;
  ram->head_kind = 3;
  // Material type 0 is a real value and counts as having bands; -1 below means none.
  ram->bands_mat_type = 0;
  plotinfo.invasions.ram_crews.push_back(std::move(ram));
  // No ram pictures are loaded: each key is remembered with no texture.
  for (int32_t i = 0; i < 12; ++i)
    gps.texture_indices.slot[TS_RAM_WOOD + i] = gps.texture_indices.slot[TS_RAM_BANDED + i] = 0;
  // The cache is global, so leftovers from another draw would upset the count of three.
  map_view.recoloured_ram_tiles.clear();
  draw_graphics_rams(view_);
  std::vector<int64_t> keys;
  for (const auto &entry : map_view.recoloured_ram_tiles) keys.push_back(entry->key);
  // The piece number is in the highest bits and the other fields are equal, so sorting the keys
  // puts the pieces in order.
  std::sort(keys.begin(), keys.end());
  ASSERT_EQ(keys.size(), 3u);
  for (int64_t key : keys) {
    EXPECT_TRUE(key & (int64_t(1) << 24)) << "banded";
    EXPECT_EQ((key >> 25) & 7, 1) << "facing east";
    EXPECT_EQ((key >> 28) & 31, 3) << "the head design";
  }
  EXPECT_EQ(keys[0] >> 33, 0) << "the head piece";
  EXPECT_EQ(keys[1] >> 33, 1);
  // The third piece is numbered 3, not 2.
  EXPECT_EQ(keys[2] >> 33, 3);
  plotinfo.invasions.ram_crews.back()->bands_mat_type = -1;
  // Without this the banded keys of the first draw would still be in the cache and fail the check
  // below.
  map_view.recoloured_ram_tiles.clear();
  draw_graphics_rams(view_);
  for (const auto &entry : map_view.recoloured_ram_tiles) EXPECT_FALSE(entry->key & (int64_t(1) << 24)) << "no bands";
  // The fixture's destructor does not touch the ram crews, so the test empties the list and the
  // ram cache itself.
  plotinfo.invasions.ram_crews.clear();
  map_view.recoloured_ram_tiles.clear();
}

// A unit whose guts hang out trails a piece on its last tile pointing at it,
// never on its own tile nor on one two steps away.
TEST_F(graphics_map_features_test, SpilledGutsTrailAPiecePointingAtTheUnit) {
  unitst wounded;
  wounded.pos.x = 5, wounded.pos.y = 5, wounded.pos.z = 0;
  wounded.flags2 |= UNIT_FLAGS2_GUTS_SPILLED;
  // Entry 0 is the tile the unit stands on, entry 1 the one before.
  wounded.remembered_pos[0] = {5, 5, 0};
  wounded.remembered_pos[1] = {4, 6, 0};
  world.units_active = {&wounded};
  draw_graphics_guts_marks(view_, 0);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 5, 5), 0) << "the unit's own tile";
  // There are two pictures for each direction: direction 5 starts at offset 10 and its second
  // picture is 1 more, 11. Tile (4, 6) is south-west of the unit, hence SW in the name of a piece
  // pointing north-east.
  EXPECT_EQ(at(MAP_LAYER_MARKER, 4, 6), TS_GUTS + 5 * 2 + 1) << "GUTS_SW_2: the unit lies north-east";
  level_.clear();
  // Tile (3, 5) is two columns from (5, 5), and a piece joins neighbouring tiles only.
  wounded.remembered_pos[1] = {3, 5, 0};
  draw_graphics_guts_marks(view_, 0);
  EXPECT_EQ(at(MAP_LAYER_MARKER, 3, 5), 0) << "two tiles away: no piece";
  // The list holds a pointer to a local unit, and this fixture's destructor does not empty it.
  world.units_active.clear();
}
