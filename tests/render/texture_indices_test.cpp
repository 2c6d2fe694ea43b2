/*
 * Checks how names from graphics files become positions in a large table of texture slots and
 * lists. A name is looked up as a token, texture_token_store reads that token's fields through a
 * callback and writes the texture index, and the tests then inspect the table for the right
 * element and for stray writes. Further tests pin the order of slot families, the exchange of
 * interface slots with a second set, and the cell arithmetic for rectangles. Expected places are
 * written as a family's first slot plus an offset, so they survive a family moving but not a
 * change in its inner layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "defs/converters/sphere_converters.h"
#include "render/screen.h"
#include "render/texture_indices.h"

namespace {

TEST(TextureIndexTable, ResetEmptiesEverySlotAndListButKeepsTextures) {
  auto t = std::make_unique<texture_index_tablest>();
  // Storing i + 1 makes every slot nonzero, slot 0 included, so a slot that reset skips cannot
  // pass for an empty one.
  for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) t->slot[i] = i + 1;
  for (auto &l : t->list) l = {4, 5, 6};
  t->reset();
  for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) ASSERT_EQ(t->slot[i], 0) << i;
  for (auto &l : t->list) EXPECT_TRUE(l.empty());
  t->reset();  // twice in a row: the same empty table
  EXPECT_EQ(t->slot[TS_MAP_FOG_MIST], 0);

  // The screen object's reset reaches its own table and nothing else.
  const int32_t black = gps.black_background_texture;
  // An arbitrary marker outside the index table. The old value is put back at the end because gps
  // is shared with other tests.
  gps.black_background_texture = 17;
  gps.texture_indices.slot[TS_FIRE + 2] = 3;
  gps.texture_indices.slot[TS_WORLD_FEATURE_PIECES + 100] = 4;  // derived slots too
  gps.texture_indices.list[TL_BOULDER].push_back(9);
  gps.reset_texture_indices();
  EXPECT_EQ(gps.texture_indices.slot[TS_FIRE + 2], 0);
  EXPECT_EQ(gps.texture_indices.slot[TS_WORLD_FEATURE_PIECES + 100], 0);
  EXPECT_TRUE(gps.texture_indices.list[TL_BOULDER].empty());
  EXPECT_EQ(gps.black_background_texture, 17);
  gps.black_background_texture = black;
}

TEST(TextureIndexTable, EveryNameIsOneTokenWithinItsTable) {
  std::set<std::string_view> names;
  int32_t tile_names = 0;
  for (const texture_tokenst *t = texture_tokens_begin(); t != texture_tokens_end(); ++t) {
    // The insert reports false for a name already seen, which catches two table entries spelled
    // alike.
    EXPECT_TRUE(names.insert(t->name).second) << t->name;
    // The lookup must return this very entry, not just one with equal contents, so every listed
    // name is reachable.
    EXPECT_EQ(find_texture_token(t->name), t);
    tile_names += t->tile;
    // A token's first element indexes either the lists or the slots depending on its kind, so each
    // kind is held to its own limit.
    const int32_t limit = t->kind == texture_token_kind::list ? int32_t(TEXTURE_LIST_COUNT)
                                                               : int32_t(TEXTURE_SLOT_COUNT);
    EXPECT_GE(t->first, 0) << t->name;
    EXPECT_LT(t->first, limit) << t->name;
  }
  // The named pictures of the graphics files, rectangle-only names aside.
  EXPECT_EQ(tile_names, 6112);
  // No rectangle cursor name reaches the eighth state of any shape.
  for (const texture_tokenst *t = texture_tokens_begin(); t != texture_tokens_end(); ++t)
    if (t->kind == texture_token_kind::slot && t->first >= TS_RECTANGLE_CURSOR &&
        t->first <= TS_RECTANGLE_CURSOR_LAST_) {
      // Each cursor shape owns eight consecutive slots, so the remainder is the state.
      // RECTANGLE_CURSOR_FAILURE_UNPASSABLE_S_E sits at 13 * 8 + 4 = 108, which is shape 13, state
      // 4.
      EXPECT_NE((t->first - TS_RECTANGLE_CURSOR) % 8, 7) << t->name;
    }
  EXPECT_EQ(find_texture_token("grass_stair_up"), nullptr);  // names are case-sensitive
  EXPECT_EQ(find_texture_token("GRASS_10"), nullptr);
  EXPECT_EQ(find_texture_token("MOSS_WALL_N_1"), nullptr);
  EXPECT_EQ(find_texture_token("SOIL_WALL_N_S_W_E"), nullptr);
  EXPECT_EQ(find_texture_token("BROOK_BED_NW_SE"), nullptr);
  EXPECT_EQ(find_texture_token("ERROR_CURSOR"), nullptr);
  // Near misses just outside the ranges. Numbered variants start at 1, and STONE_FLOOR stops at 9.
  // Letter suffixes pick groups of nine: GRASS_5C is 2 * 9 + 4 = 22, so an E would give 4 * 9 + 4
  // = 40, beyond the 36 slots that lie before TS_CUSTOM_EDGE.
  for (const char *name : {"GRASS_0", "GRASS_E", "GRASS_5E", "STONE_FLOOR_0", "STONE_FLOOR_10", "STONE_FLOOR_5E",
                           "STONE_RAMP_WITH_WALL_N_E_S_W", "RECENTER_INDICATOR_0", "RECENTER_INDICATOR_4",
                           "STOCKPILE_S_UP", "STOCKPILE_ALL", "TARGET_INDICATOR_0", "TARGET_INDICATOR_4"})
    EXPECT_EQ(find_texture_token(name), nullptr) << name;
  // Close relatives of the rejected names that must be found, so the checks above cannot pass
  // merely because a whole family is absent.
  for (const char *name : {"STOCKPILE_ICON_ALL", "STOCKPILE_ICON_SIGNLESS_ALL", "GRASS_5C", "STONE_FLOOR_9"})
    EXPECT_NE(find_texture_token(name), nullptr) << name;
}

// Feeds the fields of one tag to a token, as the graphics reader does.
texture_store_result store(texture_index_tablest &t, const char *name,
                           std::vector<std::string> fields, int32_t texture = 7) {
  // An unknown name gives the same result as a bad field value, and none of the fields is read.
  const texture_tokenst *token = find_texture_token(name);
  if (!token) return texture_store_result::unrecognized;
  size_t next = 0;
  // Each call hands out the next field and returns false once they run out, which is how the token
  // learns that a tag is too short. The counter is captured by reference, so it keeps its place
  // between calls.
  return texture_token_store(t, *token, [&](std::string &out) {
    if (next >= fields.size()) return false;
    out = fields[next++];
    return true;
  }, texture);
}

// Suffixes in a name and the fields after it both become offsets, and every row pins one such sum.
// WORKSHOP_CARPENTER with 3, 2, 3 lands on 3 * 12 + 2 * 4 + 3 = 47, so the first field moves in
// steps of twelve and the last in steps of one. WORLD_EDGE_TUNDRA_SURROUND with 3 lands on (22 *
// 37 + 16) * 5 + 2 = 4152: edge set 22, shape 16 of 37, third of five variants.
TEST(TextureIndexTable, FieldsAddressTheElementsTheirFamiliesGive) {
  using R = texture_store_result;
  struct tcase {
    const char *name;
    // How many fields are read can depend on the first one: TRACKING_SYMBOL takes four words for
    // BEAST_IMPRINT but only two for UNINTELLIGIBLE_MESS. Words must match exactly, so preaching
    // in lower case is refused.
    std::vector<std::string> fields;
    // A tag that ends too early is dropped, as FIRE without a field is. Some complete but unused
    // positions are dropped too, such as MAP_CIRRUS with 3, 1. Numbers outside a family's range
    // are usually unrecognized, and two unknown words, ENEMY and PUDDLES, are reported. Text that
    // is not a number is not refused everywhere: x as the first field of WORKSHOP_CARPENTER counts
    // as 0.
    R result;
    // ITEM_DOOR_DAMAGE is the odd case: its result is stored although no slot changes.
    int32_t slot;  // where the texture lands, -1 when nowhere
  };
  // Whether a field counts from 0 or 1 depends on the name. CALENDAR_MONTH with 12, 2 gives (12 -
  // 1) * 3 + 2 = 35, so its month starts at 1 and its second field at 0. RIVER_BED_SOURCE with 4,
  // 16 starts both at 1: (4 - 1) * 16 + (16 - 1) = 63. FIRE accepts 1 to 4 and refuses 0.
  // MAP_CIRRUS runs backwards: 2, 2 is its first slot and 0, 0 its ninth.
  const tcase cases[] = {
      {"GRASS_3", {}, R::stored, TS_GRASS + 2},
      {"STONE_WALL_NW", {}, R::stored, TS_STONE_WALL + 36},
      {"STONE_WALL_N_W", {}, R::stored, TS_STONE_WALL + 8},
      {"SOIL_RAMP_WITH_WALL_NE_SE", {}, R::stored, TS_SOIL_RAMP + 22},
      {"MULTILEVEL_AIR", {}, R::stored, TS_MULTILEVEL_AIR},
      {"HIDDEN_ROCK_5", {}, R::stored, TS_HIDDEN_ROCK + 4},
      {"FIREBALL", {"3"}, R::unrecognized, -1},
      {"WORKSHOP_CARPENTER", {"3", "2", "3"}, R::stored, TS_WORKSHOP_CARPENTER + 3 * 12 + 2 * 4 + 3},
      {"WORKSHOP_CARPENTER", {"4", "0", "0"}, R::unrecognized, -1},
      {"WORKSHOP_CARPENTER", {"-1", "0", "0"}, R::unrecognized, -1},
      {"SCREWPUMP_S_1", {"2"}, R::unrecognized, -1},
      {"UPRIGHT_WEAPON_RETRACTED_10", {}, R::stored, TS_UPRIGHT_WEAPON_RETRACTED + 9},
      {"SLIDER_BACKGROUND", {"2", "2"}, R::stored, TS_SLIDER_BACKGROUND + 8},
      {"SLIDER_BACKGROUND", {"3", "0"}, R::unrecognized, -1},
      {"PLANNED_CONSTRUCTION_TRACK_E", {}, R::stored, TS_PLANNED_CONSTRUCTION_TRACK_W - 1},
      {"ZONE_INACTIVE", {}, R::stored, TS_ZONE_BORDER + 15},
      {"ERROR_CURSOR_CURSOR", {}, R::stored, TS_ERROR_CURSOR_CURSOR},
      {"RECENTER_INDICATOR_3", {}, R::stored, TS_RECENTER_INDICATOR_1 + 2},
      {"SPATTER_BLOOD_RED", {"PARTIAL_1A"}, R::stored, TS_SPATTER_PARTIAL + 16},
      {"RIVER_BED_SOURCE", {"0", "1"}, R::unrecognized, -1},
      {"RIVER_BED_SOURCE", {"5", "1"}, R::unrecognized, -1},
      {"BLD_WELL", {"1"}, R::stored, TS_BLD_WELL},
      {"WORLD_CLIFF", {"12"}, R::unrecognized, -1},
      {"WORLD_CLIFF", {"0"}, R::unrecognized, -1},
      {"RIVER_MAJOR_WE", {"5"}, R::stored, TS_RIVER_MAJOR_WE + 4},
      {"WORLD_EDGE_SHAPE_SURROUND", {"0"}, R::unrecognized, -1},
      {"WATER_WHEEL_WE_2", {"2", "2"}, R::unrecognized, -1},
      {"WATER_WHEEL_NS_1", {"7"}, R::dropped, -1},
      {"FURROWED_SOIL_4", {}, R::stored, TS_PEBBLES_FLOOR + 36 + 4},
      {"WORKSHOP_MILLSTONE_TURNING", {"1"}, R::stored, TS_WORKSHOP_MILLSTONE_TURNING + 1},
      {"WORKSHOP_MILLSTONE_TURNING", {"2"}, R::unrecognized, -1},
      {"BOLT_THROWER_AMMO_SW", {"5"}, R::unrecognized, -1},
      {"BLD_SUPPORT_STONE", {}, R::stored, TS_BLD_SUPPORT + 1},
      {"SITE_MAP_SOLID_BUILDINGS", {"12"}, R::stored, TS_SITE_MAP_SOLID_BUILDINGS + 11},
      {"SITE_MAP_SOLID_BUILDINGS", {"13"}, R::unrecognized, -1},
      {"GRASSLAND_TEMP", {}, R::dropped, -1},
      {"RIVER_NSWE", {"3"}, R::stored, TS_RIVER_NSWE},
      {"MAP_STRATUS_ALTO", {"1"}, R::dropped, -1},
      {"RIVER_BED_SOURCE", {"4"}, R::dropped, -1},
      {"GRASS_5C", {}, R::stored, TS_GRASS + 2 * 9 + 4},
      {"UNDERWATER_1", {}, R::stored, TS_UNDERWATER + 1},
      {"UNDERMAGMA_7_LABEL", {}, R::stored, TS_UNDERMAGMA_LABEL + 7},
      {"UNDERMAGMA_EDGE_SW", {}, R::stored, TS_UNDERMAGMA_EDGE + 2},
      {"FIRE", {"1"}, R::stored, TS_FIRE},
      {"FIRE", {"0"}, R::unrecognized, -1},
      {"FIRE", {"5"}, R::unrecognized, -1},
      {"FIRE", {}, R::dropped, -1},
      {"FIREBALL", {"2"}, R::stored, TS_FIREBALL + 1},
      {"CAMPFIRE", {"4"}, R::stored, TS_CAMPFIRE_DEAD - 1},
      {"FLOW_SMOKE", {"4"}, R::stored, TS_FLOW + 8 * 4 + 3},
      {"FLOW_SMOKE", {"5"}, R::unrecognized, -1},
      {"SCAFFOLD_FLOOR_STONE", {"1"}, R::stored, TS_SCAFFOLD_UNDERSIDE_WOOD + 1},
      {"FORTIFICATION_WOOD", {}, R::stored, TS_FORTIFICATION + 24},
      {"DESIGNATION_PRIORITY", {"7"}, R::stored, TS_DESIGNATION_PRIORITY + 6},
      {"DESIGNATION_PRIORITY", {"8"}, R::unrecognized, -1},
      {"WORKSHOP_QUERN", {"1", "0"}, R::stored, TS_WORKSHOP_QUERN + 2},
      {"WORKSHOP_QUERN", {"2", "0"}, R::unrecognized, -1},
      {"WAGON_W", {"3", "2"}, R::stored, TS_WAGON_W + 11},
      {"WAGON_N", {"3", "2"}, R::unrecognized, -1},
      {"WAGON_BLD", {"1"}, R::dropped, -1},
      {"WORKSHOP_SIEGE", {"0", "4", "5"}, R::stored, TS_WORKSHOP_SIEGE + 29},
      {"WORKSHOP_MASON", {"0", "3", "0"}, R::unrecognized, -1},
      {"WORKSHOP_CARPENTER", {"x", "0", "0"}, R::stored, TS_WORKSHOP_CARPENTER},
      {"BALLISTA_NE", {"0", "0"}, R::stored, TS_BALLISTA + 5 * 9},
      {"BOLT_THROWER_AMMO_SW", {"4"}, R::stored, TS_BOLT_THROWER_AMMO + 5 * 5 + 4},
      {"TRACK_STOP_WOOD_SE", {}, R::stored, TS_TRACK_STOP_WOOD + 8},
      {"WINDMILL_NE_2", {"2", "3"}, R::stored, TS_WINDMILL + 5 * 24 + 23},
      {"WINDMILL_NE_2", {"3", "0"}, R::unrecognized, -1},
      {"WATER_WHEEL_NS_1", {"7", "3"}, R::stored, TS_WATER_WHEEL_NS + 6},
      {"SCREWPUMP_S_1", {"1"}, R::stored, TS_SCREWPUMP + 4 + 2},
      {"STONE_WALL_N_3", {}, R::stored, TS_STONE_WALL + 22},
      {"ROLLERS_WOOD_NSWE_2", {}, R::stored, TS_ROLLERS_WOOD + 29},
      {"SOIL_RAMP_WITH_WALL_NW_SW", {}, R::stored, TS_SOIL_RAMP + 21},
      {"STONE_RAMP_OTHER", {}, R::stored, TS_STONE_RAMP + 23},
      {"RECTANGLE_CURSOR_FAILURE_UNPASSABLE_S_E", {}, R::stored, TS_RECTANGLE_CURSOR + 13 * 8 + 4},
      {"COMBAT_ANIMATION_RAM", {"E", "1"}, R::stored, TS_COMBAT_ANIMATION_RAM + 4},
      {"COMBAT_ANIMATION_SPARKS", {"MINING", "N", "1"}, R::unrecognized, -1},
      {"COMBAT_ANIMATION_SWISH", {"MINING", "N", "1"}, R::stored, TS_COMBAT_ANIMATION_SWISH + 128},
      {"MOVE_INDICATOR", {"MOVE", "N", "0"}, R::unrecognized, -1},
      {"MOVE_INDICATOR", {"MOVE", "N"}, R::dropped, -1},
      {"COMBAT_ANIMATION_RAM", {"NE", "1"}, R::unrecognized, -1},
      {"STEALTH_VISION", {"direct"}, R::unrecognized, -1},
      {"TRACKING_SYMBOL", {"BEAST_IMPRINT", "VAGUE", "SE", "MINE"}, R::unrecognized, -1},
      {"TRACKING_SYMBOL", {"UNINTELLIGIBLE_MESS", "THEIRS"}, R::unrecognized, -1},
      {"SOUND_INDICATOR", {"PREACHING_OLD"}, R::stored, TS_SOUND_INDICATOR + 25},
      {"SOUND_INDICATOR", {"preaching"}, R::unrecognized, -1},
      {"TRACKING_SYMBOL", {"BEAST_IMPRINT", "VAGUE", "SE", "NOT_YOURS"}, R::stored,
       TS_TRACKING_SYMBOL + 5 * 64 + 63},
      {"TRACKING_SYMBOL", {"UNINTELLIGIBLE_MESS", "YOURS"}, R::stored,
       TS_TRACKING_SYMBOL_UNINTELLIGIBLE_MESS},
      {"TRACKING_SYMBOL", {"BEAST_IMPRINT"}, R::dropped, -1},
      {"SPATTER_SLIME", {"FULL_ISOLATED"}, R::stored, TS_SPATTER_FULL + 319},
      {"SPATTER_SNOW", {"PARTIAL_4D"}, R::stored, TS_SPATTER_PARTIAL + 15},
      {"SPATTER_MUD", {"FULL_NSWE_F"}, R::unrecognized, -1},
      {"SPATTER_MUD", {}, R::dropped, -1},
      {"RIVER_BED_SOURCE", {"4", "16"}, R::stored, TS_RIVER + 17 * 64 + 63},
      {"RIVER_BED_SOURCE", {"1", "17"}, R::unrecognized, -1},
      {"ITEM_CHAIR_WOOD", {"7"}, R::stored, TS_ITEM_CHAIR_MATERIAL + 6},
      {"ITEM_CHAIR_WOOD", {"8"}, R::unrecognized, -1},
      {"ITEM_BED_SHEET_VARIANT", {"3"}, R::unrecognized, -1},
      {"ITEM_BED_PILLOW_VARIANT", {"3"}, R::stored, TS_ITEM_BED_PILLOW_VARIANT + 2},
      {"ITEM_WEB_THICK", {"4"}, R::stored, TS_ITEM_WEB_THICK + 3},
      {"ITEM_SLAB_ENGRAVED_TRUE_NAME", {}, R::stored, TS_ITEM_SLAB_ENGRAVED + 26},
      {"ITEM_SLAB_ENGRAVED_MEMORIAL", {}, R::stored, TS_ITEM_SLAB_ENGRAVED},
      {"ITEM_DOOR_STONE_CLOSED_DAMAGED", {"3", "4"}, R::dropped, -1},
      {"ITEM_DOOR_STONE_CLOSED_DAMAGED", {"8", "2"}, R::unrecognized, -1},
      {"ITEM_DOOR_DAMAGE", {}, R::stored, -1},
      {"BLD_BRIDGE_GLASS_RETRACT_SE", {}, R::stored, TS_BLD_BRIDGE + 307},
      {"BLD_CHAIN_ROPE_N_UNDER_ANIMAL", {}, R::stored, TS_BLD_CHAIN_ROPE + 3},
      {"CALENDAR_MONTH", {"12", "2"}, R::stored, TS_CALENDAR_MONTH + 35},
      {"CALENDAR_MONTH", {"0", "0"}, R::unrecognized, -1},
      {"UNIT_STATUS", {"CLIMBING"}, R::stored, TS_UNIT_STATUS + 40},
      {"SIDE_INDICATOR", {"ENEMY"}, R::reported, -1},
      {"BUTTON_DIG", {"3", "2"}, R::stored, TS_INTERFACE_ICON + 11},
      {"BUTTON_DIG", {"4", "2"}, R::unrecognized, -1},
      {"ANNOUNCEMENT_PAUSING_ON_NEW_REPORT", {"2", "0"}, R::stored,
       TS_ANNOUNCEMENT_PAUSING_ON_NEW_REPORT + 2},
      {"ANNOUNCEMENT_OPEN_FROM_MAIN", {"2", "0"}, R::stored, TS_ANNOUNCEMENT_OPEN_FROM_MAIN + 6},
      {"SLIDER", {"1", "2"}, R::stored, TS_SLIDER + 5},
      {"SLIDER", {"2", "0"}, R::unrecognized, -1},
      {"TREE_TWIGS_AUTUMN", {"2"}, R::stored, TS_DEFAULT_TREE + 275},
      {"TREE_TWIGS_FRUIT", {"1"}, R::stored, TS_DEFAULT_TREE + 448},
      {"TREE_TWIGS_FLOWER", {"2"}, R::stored, TS_DEFAULT_TREE + 623},
      {"TREE_TWIGS_FLOWER", {"3"}, R::unrecognized, -1},
      {"TREE_BASE_SHADOW_SE", {}, R::stored, TS_DEFAULT_TREE + 858},
      {"WORLD_CLIFF", {"11"}, R::stored, TS_WORLD_CLIFF + 10},
      {"SAND_DESERT_RED", {"1"}, R::stored, TS_SAND_DESERT_RED},
      {"FOREST_TAIGA", {"6"}, R::stored, TS_FOREST_TAIGA + 5},
      {"GRASSLAND_TEMP", {"6"}, R::unrecognized, -1},
      {"SITE_MAP_ORCHARD", {"9"}, R::dropped, -1},
      {"SITE_MAP_CROPS", {"9"}, R::unrecognized, -1},
      {"SITE_MAP_VAULT_Z", {"3", "3"}, R::stored, TS_SITE_MAP_VAULT_Z + 8},
      {"RIVER_MAJOR_WE", {"6"}, R::unrecognized, -1},
      {"MAP_CIRRUS", {"2", "2"}, R::stored, TS_MAP_CIRRUS},
      {"MAP_CIRRUS", {"0", "0"}, R::stored, TS_MAP_CIRRUS + 8},
      {"MAP_CIRRUS", {"3", "1"}, R::dropped, -1},
      {"MAP_STRATUS_ALTO", {"1", "1"}, R::stored, TS_MAP_STRATUS_ALTO + 4},
      {"ARMY_MONSTERS_SMALL", {}, R::stored, TS_ARMY + 6},
      {"WORLD_EDGE_SHAPE_SURROUND", {"5"}, R::stored, TS_WORLD_EDGE_SHAPE + 20 * 5 + 4},
      {"WORLD_EDGE_SHAPE_SURROUND", {"6"}, R::unrecognized, -1},
      {"WORLD_EDGE_GRASS_TEMP_STRAIGHT_N", {}, R::dropped, -1},
      {"WORLD_EDGE_TUNDRA_SURROUND", {"3"}, R::stored, TS_WORLD_EDGE_TILE + (22 * 37 + 16) * 5 + 2},
      {"WORLD_EDGE_BEACH_LINE_THIN_CORNER_TRANSITION_SE_E", {"1"}, R::stored,
       TS_WORLD_EDGE_TILE + (33 * 37 + 24) * 5},
      // Spheres by the sphere vocabulary's own numbers, its older spelling included.
      {"ITEM_MYTHICAL_REMNANT", {"WATER"}, R::stored,
       TS_ITEM_MYTHICAL_REMNANT + sphere_from_token("WATER", false)},
      {"ITEM_MYTHICAL_REMNANT", {"VOLCANOES"}, R::stored,
       TS_ITEM_MYTHICAL_REMNANT + sphere_from_token("VOLCANOS", false)},
      {"ITEM_MYTHICAL_REMNANT", {"PUDDLES"}, R::reported, -1},
  };
  auto t = std::make_unique<texture_index_tablest>();
  for (const tcase &c : cases) {
    // One table serves all cases, so it is emptied each time; otherwise the previous case's 7
    // would be counted as a stray write.
    t->reset();
    EXPECT_EQ(store(*t, c.name, c.fields), c.result) << c.name;
    // Scans the whole table, so a write to a wrong or additional slot fails as surely as a missing
    // one. With c.slot at -1 no index matches and every slot must be 0. The break limits a bad
    // case to one message.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i)
      if (t->slot[i] != (i == c.slot ? 7 : 0)) { ADD_FAILURE() << c.name << " slot " << i << " (want " << c.slot << ")"; break; }
  }
}

TEST(TextureIndexTable, NamesThatFillSeveralPlacesOrALine) {
  auto t = std::make_unique<texture_index_tablest>();
  // An undamaged door fills its damaged layers; ALL fills every variant.
  EXPECT_EQ(store(*t, "ITEM_DOOR_WOOD_CLOSED", {"ALL"}, 5), texture_store_result::stored);
  // Each door material has seven variants. Wood is the first material, so it takes offsets 0 to 6
  // and stone begins at 7.
  for (int32_t v = 0; v < 7; ++v) EXPECT_EQ(t->slot[TS_ITEM_DOOR_CLOSED + v], 5);
  // Seven variants with three damage levels each make 21 slots, all filled from the undamaged
  // picture.
  for (int32_t k = 0; k < 21; ++k) EXPECT_EQ(t->slot[TS_ITEM_DOOR_CLOSED_DAMAGED + k], 5);
  EXPECT_EQ(t->slot[TS_ITEM_DOOR_CLOSED + 7], 0);  // stone untouched
  EXPECT_EQ(store(*t, "ITEM_DOOR_WOOD_CLOSED", {"all"}), texture_store_result::unrecognized);
  // Metal is the third material, so its damaged slots start at 2 * 21 = 42. Here ALL covers the
  // variants while the second field, counted from 1, picks one damage level: level 2 is offset 1
  // in each group of three, and level 1 must stay empty.
  EXPECT_EQ(store(*t, "ITEM_DOOR_METAL_CLOSED_DAMAGED", {"ALL", "2"}, 9), texture_store_result::stored);
  for (int32_t v = 0; v < 7; ++v) {
    EXPECT_EQ(t->slot[TS_ITEM_DOOR_CLOSED_DAMAGED + 42 + v * 3 + 0], 0);
    EXPECT_EQ(t->slot[TS_ITEM_DOOR_CLOSED_DAMAGED + 42 + v * 3 + 1], 9);
  }
  // Open glass doors take no variant field. Their damaged pictures are the fourth group of three,
  // at 3 * 3 = 9, and the undamaged picture fills them as well.
  EXPECT_EQ(store(*t, "ITEM_DOOR_GLASS_OPEN", {}, 4), texture_store_result::stored);
  EXPECT_EQ(t->slot[TS_ITEM_DOOR_GLASS_OPEN], 4);
  for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(t->slot[TS_ITEM_DOOR_OPEN_DAMAGED + 9 + d], 4);

  // The plain skin fills the four coverings, not the patterned ones.
  EXPECT_EQ(store(*t, "BODYPART_SKIN", {}, 3), texture_store_result::stored);
  // Stored second, so it replaces the 3 that the plain skin put in slot 1 while slots 0 and 3 keep
  // theirs. A name for one covering can thus follow the general one and refine it.
  EXPECT_EQ(store(*t, "BODYPART_SKIN_SMOOTH", {}, 8), texture_store_result::stored);
  EXPECT_EQ(t->slot[TS_BODYPART_SKIN + 0], 3);
  EXPECT_EQ(t->slot[TS_BODYPART_SKIN + 1], 8);
  EXPECT_EQ(t->slot[TS_BODYPART_SKIN + 3], 3);
  EXPECT_EQ(t->slot[TS_BODYPART_SKIN + 4], 0);

  // Lists grow in file order; equal tiles are kept twice.
  store(*t, "BOULDER", {}, 1);
  store(*t, "BOULDER", {}, 1);
  store(*t, "BOULDER", {}, 2);
  EXPECT_EQ(t->list[TL_BOULDER], (std::vector<int32_t>{1, 1, 2}));
  // These three entries are read again below, where the list is compared with its shorter top
  // list.
  for (int32_t k = 1; k <= 3; ++k) store(*t, "SITE_MAP_TEMPLE_11", {}, k);
  EXPECT_EQ(t->list[TL_SITE_MAP_TEMPLE_11], (std::vector<int32_t>{1, 2, 3}));
  // Each part of the building has a list of its own. Both fields count from 1 and the first one
  // moves in steps of two: (2 - 1) * 2 + (1 - 1) = 2.
  EXPECT_EQ(store(*t, "SITE_MAP_TAVERN_22", {"2", "1"}, 6), texture_store_result::stored);
  EXPECT_EQ(t->list[TL_SITE_MAP_TAVERN_22 + 2], (std::vector<int32_t>{6}));
  // With the second field missing there is no part to choose, so nothing is appended.
  EXPECT_EQ(store(*t, "SITE_MAP_TAVERN_22", {"2"}, 6), texture_store_result::dropped);
  // A single field is enough here: 2 selects the second part, at offset 1. The check on the 21
  // list makes sure the two orientations are not mixed up.
  EXPECT_EQ(store(*t, "SITE_MAP_LIBRARY_12", {"2"}, 6), texture_store_result::stored);
  EXPECT_EQ(t->list[TL_SITE_MAP_LIBRARY_12 + 1].size(), 1u);
  EXPECT_TRUE(t->list[TL_SITE_MAP_LIBRARY_21].empty());
  // A top list shorter than its base list answers no picture past its end.
  store(*t, "SITE_MAP_TEMPLE_11_TOP", {}, 8);
  // At index 2 the base list answers 3 and the one-entry top list answers 0, so a caller can use
  // one index for both without comparing their lengths.
  EXPECT_EQ(t->list_texture(TL_SITE_MAP_TEMPLE_11_TOP, 0), 8);
  EXPECT_EQ(t->list_texture(TL_SITE_MAP_TEMPLE_11_TOP, 2), 0);
  EXPECT_EQ(t->list_texture(TL_SITE_MAP_TEMPLE_11, 2), 3);
  // A list number of -1 is answered with 0 as well, not used as an index.
  EXPECT_EQ(t->list_texture(-1, 0), 0);
  for (int32_t k = 1; k <= 3; ++k) store(*t, "MAP_DRAWN_OCEAN", {}, k);
  EXPECT_EQ(t->list[TL_MAP_DRAWN + 2], (std::vector<int32_t>{1, 2, 3}));
  // The surplus field is ignored: a 9 neither moves the picture to another list nor makes the
  // store fail.
  EXPECT_EQ(store(*t, "MAP_DRAWN_RIVER_NS", {"9"}, 4), texture_store_result::stored);
  EXPECT_EQ(t->list[TL_MAP_DRAWN + 33], (std::vector<int32_t>{4}));
  EXPECT_EQ(store(*t, "MAP_DRAWN_SITE_MYTHICAL_1", {}, 2), texture_store_result::stored);
  EXPECT_EQ(t->list[TL_MAP_DRAWN + 72].size(), 1u);
}

// Code that steps past the end of one family into the next depends on these distances, so a family
// inserted or resized between two of them must fail here. The rows above lean on them too:
// FURROWED_SOIL_4 is expected at TS_PEBBLES_FLOOR + 36 + 4, which is the same slot as
// TS_METAL_FLOOR + 4.
TEST(TextureIndexTable, FamiliesThatDrawingReadsAsNeighbours) {
  EXPECT_EQ(TS_DIRT_FLOOR, TS_STONE_FLOOR + 36);
  EXPECT_EQ(TS_CUSTOM_EDGE, TS_GRASS + 36);
  EXPECT_EQ(TS_SAND_FLOOR, TS_GLASS_CRYSTAL_FLOOR + 1);
  EXPECT_EQ(TS_METAL_FLOOR, TS_PEBBLES_FLOOR + 36);
  EXPECT_EQ(TS_SCAFFOLD_FLOOR_STONE, TS_SCAFFOLD_UNDERSIDE_WOOD + 1);
  EXPECT_EQ(TS_FORTIFICATION, TS_SCAFFOLD_UNDERSIDE_STONE + 1);
  EXPECT_EQ(TS_MULTILEVEL_RAMP, TS_MULTILEVEL_AIR + 8);
  EXPECT_EQ(TS_OVERLAY_RAMP, TS_VIEWPORT_GRID + 1);
  EXPECT_EQ(TS_GRASS_RAMP, TS_OVERLAY_RAMP + 47);
  // Seven blocks of 47 slots separate these two, the same 47 that lies between the overlay and
  // grass ramps.
  EXPECT_EQ(TS_STONE_RAMP, TS_SOIL_RAMP + 7 * 47);
  EXPECT_EQ(TS_CAMPFIRE_DEAD, TS_CAMPFIRE + 4);
  EXPECT_EQ(TS_SPATTER_PARTIAL, TS_RIVER + 24 * 64);
  // FULL_ISOLATED of SPATTER_SLIME lands on offset 319, the last full spatter slot, so the swish
  // animations start right behind it.
  EXPECT_EQ(TS_COMBAT_ANIMATION_SWISH, TS_SPATTER_FULL + 320);
  EXPECT_EQ(TS_PROCEDURAL_LAYER, TS_GUTS + 16);
  EXPECT_EQ(TS_VISION_SHADOW_N, TS_SKILL_PROGRESS_BAR + 9);
  EXPECT_EQ(TS_STOCKPILE_BLANK, TS_STOCKPILE_BORDER_COMBINATION + 18);
  // Thirty-seven shapes of five variants each, the same two factors that index the edge tiles in
  // the rows above.
  EXPECT_EQ(TS_WORLD_EDGE_TILE, TS_WORLD_EDGE_SHAPE + 37 * 5);
  EXPECT_EQ(TS_BODYPART_FAT, TS_ITEM_STATUE_GENERIC_SITE_BOTTOM + 1);
  EXPECT_EQ(TS_ITEM_STATUE_ITEM, TS_SKELETON + 1);
}

// The second set is packed: its slots follow the interface ranges one after another, without the
// gaps the live table has between them. Swapping therefore has to walk the ranges in a fixed
// order, and the test marks both ends of that order.
TEST(TextureIndexTable, TheInterfaceSetSwapsWithItsLiveTwin) {
  auto table = std::make_unique<texture_index_tablest>();
  auto classic = std::make_unique<interface_tile_setst>();
  int32_t total = 0;
  // The ranges must add up to exactly the size of the packed set, or a swap would run past its end
  // or leave its tail untouched.
  for (const texture_slot_rangest &r : interface_tile_ranges()) total += r.count;
  EXPECT_EQ(total, INTERFACE_TILE_SET_SIZE);
  table->slot[TS_BUILDING_INFO_BUTTON] = 11;   // a texture index
  table->slot[TS_BOTTOM_BUTTON_BORDER_E] = 12;
  table->slot[TS_FIRE] = 13;                  // not an interface slot
  classic->slot[0] = 0x4741;                  // a character cell
  classic->slot[INTERFACE_TILE_SET_SIZE - 1] = 0x4742;
  // After the exchange the first packed slot belongs to TS_BUILDING_INFO_BUTTON and the last to
  // TS_BOTTOM_BUTTON_BORDER_E, while TS_FIRE, outside the ranges, keeps its 13.
  classic->swap_with_live(*table);
  EXPECT_EQ(table->slot[TS_BUILDING_INFO_BUTTON], 0x4741);
  EXPECT_EQ(table->slot[TS_BOTTOM_BUTTON_BORDER_E], 0x4742);
  EXPECT_EQ(classic->slot[0], 11);
  EXPECT_EQ(table->slot[TS_FIRE], 13);
  // The exchange is its own inverse, so the same call serves to switch over and to switch back.
  classic->swap_with_live(*table);  // twice restores both
  EXPECT_EQ(table->slot[TS_BUILDING_INFO_BUTTON], 11);
  EXPECT_EQ(classic->slot[0], 0x4741);
  EXPECT_EQ(classic->slot[INTERFACE_TILE_SET_SIZE - 1], 0x4742);
}

// texture_rect_cell takes a token, a column and a row, and returns the slot for that cell of a
// larger picture. The layout belongs to the token, so equal coordinates can give different offsets
// for different names.
TEST(TextureIndexTable, RectangleCellsFollowTheirElementShape) {
  const texture_tokenst *icon = find_texture_token("BUTTON_FREE_PAINT_ACTIVE");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->tile);  // a rectangle name only
  // Icons take twelve slots each, four columns by three rows. This is icon 12, and column 3, row 2
  // is its last cell, offset 11.
  EXPECT_EQ(texture_rect_cell(*icon, 3, 2), TS_INTERFACE_ICON + 12 * 12 + 11);
  const texture_tokenst *row_major = find_texture_token("ANNOUNCEMENT_NOT_PAUSING_ON_NEW_REPORT");
  // This element counts row by row, so one column to the right is the next slot.
  // ANNOUNCEMENT_OPEN_FROM_MAIN goes column by column instead: its fields 2, 0 give 2 * 3 = 6 in
  // the earlier table.
  EXPECT_EQ(texture_rect_cell(*row_major, 1, 0), row_major->first + 1);
  const texture_tokenst *close = find_texture_token("LEGENDS_TAB_CLOSE_ACTIVE");
  // Only the row counts for this element, so row 1 gives offset 1 whatever the column.
  EXPECT_EQ(texture_rect_cell(*close, 1, 1), close->first + 1);  // every column writes the one
  const texture_tokenst *help = find_texture_token("HELP_CLOSE");
  // The caller has to test for -1 before using the result as a slot index.
  EXPECT_EQ(texture_rect_cell(*help, 3, 0), -1);  // beyond the element: dropped
  EXPECT_EQ(adv_env_icon_from_token("MOON_FULL"), 65);
  // The whole word has to match; a known name with more text behind it is not accepted.
  EXPECT_EQ(adv_env_icon_from_token("MOON_FULL_MOON"), -1);
  EXPECT_EQ(adv_env_icon_from_token("MOON_HIDDEN_DARK"), 75);
  EXPECT_EQ(adv_env_icon_from_token("ODOR_BLOOD"), 0);
  // Neither case nor surrounding spaces are adjusted before the comparison. Since 0 is a valid
  // icon, ODOR_BLOOD, failure has to be told by -1.
  for (const char *word : {"moon_full", "MOON_FULL ", ""}) EXPECT_EQ(adv_env_icon_from_token(word), -1) << word;
}

}  // namespace
