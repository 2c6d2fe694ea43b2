/*
 * Chooses the pictures of walls, fortifications, ramps, stairs and tracks for one map tile.
 * select_tile tests the tile type against a fixed order of rules, and the first that matches fills
 * the graphics_map_tilest. Walls and ramps leave a packed key in overlay_key or base_key, while
 * fortifications, stairs and built tracks trade their key for a texture from map_sprite_caches at
 * once, and carved tracks look theirs up by token. The spatter and liquid words may already hold
 * bits from earlier steps of the tile's selection, so the rules here add to them with OR.
 */
#include "render/mapview/graphics_map_walls.h"

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/item_textures.h"
#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_ground.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

// The helpers sit in a namespace of their own: the sources of a unity batch
// share one translation unit.
namespace {
namespace walls {

constexpr uint32_t OCC_MOSS = 0x80;
constexpr uint32_t TILE_FLAG_GROUND = 0x1, TILE_FLAG_COMPOSED_OVERLAY = 0x2;
constexpr uint32_t SPATTER_GROUND = 0x80000000u;

// Wall kinds of the wall key (bits 8-19).
enum : uint32_t {
  // Kinds are whole multiples of 0x100, so they combine by OR with the open-side mask in bits 0-7
  // and the variant in bits 20-21 without touching either.
  WALL_SOIL_PLAIN = 0x000,
  WALL_SOIL = 0x100,
  WALL_SAND = 0x200,
  WALL_SAND_YELLOW = 0x300,
  WALL_SAND_RED = 0x400,
  WALL_SAND_WHITE = 0x500,
  WALL_SAND_BLACK = 0x600,
  WALL_ROUGH_STONE = 0x700,
  WALL_SMOOTH_STONE = 0x800,
  WALL_ORE = 0xA00,
  WALL_GEM_A = 0xB00,
  WALL_GEM_B = 0xC00,
  WALL_GEM_C = 0xD00,
  WALL_GEM_D = 0xE00,
  WALL_ROCK_BLOCKS = 0xF00,
  WALL_WOODEN = 0x1000,
  WALL_METAL_BARS = 0x1100,
  WALL_ICE = 0x1200,
  WALL_MOSS = 0x1400,
  WALL_MAGMA = 0x1500,
  WALL_WORN_1 = 0x1600,
  WALL_WORN_2 = 0x1700,
  WALL_WORN_3 = 0x1800,
  WALL_SMOOTH_ICE = 0x1900,
  WALL_REINFORCED_METAL = 0x1A00,
  WALL_REINFORCED_OTHER = 0x1B00,
  WALL_REINFORCED_WOOD = 0x1C00,
};

// Ramp kinds of the ramp key (bits 0-7).
enum : uint32_t {
  // ramp() numbers the grasses' own pictures from 14 upwards, directly after RAMP_METAL, so a
  // further kind here would clash with the first of them.
  RAMP_GRASS = 1,
  RAMP_SOIL = 2,
  RAMP_SAND_BLACK = 4,
  RAMP_SAND_RED = 5,
  RAMP_SAND_TAN = 6,
  RAMP_SAND_WHITE = 7,
  RAMP_SAND_YELLOW = 8,
  RAMP_STONE = 9,
  RAMP_ICE = 10,
  RAMP_WOOD = 11,
  RAMP_STONE_BLOCKS = 12,
  RAMP_METAL = 13,
};

// Both ends are included.
bool in(int32_t t, int32_t lo, int32_t hi) { return t >= lo && t <= hi; }

bool is_rough_stone_wall(int32_t t) { return t == 215 || t == 327 || t == 331 || t == 436; }
// Returns 1 to 3 for the worn types and 0 for the rest; select_tile uses the nonzero result as its
// test and rough_wall uses the number to pick the kind.
int32_t worn_wall_step(int32_t t) {
  if (t == 172 || t == 324 || t == 328 || t == 433) return 1;
  if (t == 173 || t == 325 || t == 329 || t == 434) return 2;
  if (t == 174 || t == 326 || t == 330 || t == 435) return 3;
  return 0;
}
bool is_fortification(int32_t t) { return t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490; }
// Includes the track ramps 605-664 and 680-694, which select_tile must handle before it asks this,
// or their track picture would be lost.
bool is_composed_ramp(int32_t t) {
  return t == 3 || in(t, 465, 472) || in(t, 229, 237) || t == 241 || t == 514 || in(t, 605, 664) || in(t, 680, 694);
}

// A fixed graphic by its token, found once.
int32_t token_texture(const char *token, int32_t &slot) {
  // A slot of -2 means not looked up yet and -1 means looked up without a usable result, so a
  // missing token is searched for once and then gives texture 0. The slot number is what is kept;
  // the texture is read from the table on each call.
  if (slot == -2) {
    const texture_tokenst *found = find_texture_token(token);
    slot = found && found->kind == texture_token_kind::slot && found->first >= 0 && found->first < TEXTURE_SLOT_COUNT
               ? found->first
               : -1;
  }
  return slot >= 0 ? gps.texture_indices.slot[slot] : 0;
}

int32_t stone_floor_texture() {
  static int32_t slot = -2;
  return token_texture("STONE_FLOOR_5", slot);
}
int32_t smooth_ice_floor_texture() {
  static int32_t slot = -2;
  return token_texture("SMOOTH_ICE_FLOOR", slot);
}

// The carved picture of a track tile: its place in its group of fifteen
// direction sets.
int32_t carved_track_texture(int32_t t, int32_t first) {
  // The order must match the order of the tile types within a group, with E before W. For type 550
  // in the group starting at 545, the place is 5, which is TRACK_CARVED_NE.
  static const char *const NAMES[15] = {"TRACK_CARVED_N",   "TRACK_CARVED_S",   "TRACK_CARVED_E",  "TRACK_CARVED_W",
                                        "TRACK_CARVED_NS",  "TRACK_CARVED_NE",  "TRACK_CARVED_NW", "TRACK_CARVED_SE",
                                        "TRACK_CARVED_SW",  "TRACK_CARVED_WE",  "TRACK_CARVED_NSE", "TRACK_CARVED_NSW",
                                        "TRACK_CARVED_NWE", "TRACK_CARVED_SWE", "TRACK_CARVED_NSWE"};
  static int32_t slots[15] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2};
  // Needs t >= first, since a negative remainder would index before the array.
  const int32_t at = (t - first) % 15;
  return token_texture(NAMES[at], slots[at]);
}

// The track directions of a track tile as the constructed track key wants
// them (N 1, S 2, W 4, E 8).
uint32_t track_directions(int32_t t) {
  // The tile type's bits are translated one by one, so the key's layout does not depend on the
  // values of the TRACK_ constants.
  const uint32_t bits = tiletype_track_directions(t);
  return ((bits & TRACK_N) ? 1u : 0u) | ((bits & TRACK_S) ? 2u : 0u) | ((bits & TRACK_W) ? 4u : 0u) |
         ((bits & TRACK_E) ? 8u : 0u);
}

// The colour class of a sand material: 0 plain, 1 yellow, 2 white, 3 black
// (also without a colour), 4 red.
enum sand_class { SAND_PLAIN, SAND_YELLOW, SAND_WHITE, SAND_BLACK, SAND_RED };
// The result indexes the BY_CLASS tables of the walls, ramps and stairs, so those tables must keep
// the order of sand_class.
sand_class sand_colour_class(int16_t mat_type, int32_t mat_index) {
  // The colour byte counts from 1, with 0 for no colour, hence the step down by one before
  // indexing.
  const int32_t byte = material_color_byte(mat_type, mat_index);
  const auto &colors = world.raws.descriptors.colors;
  if (byte == 0 || size_t(byte - 1) >= colors.size() || colors[size_t(byte - 1)] == nullptr) return SAND_BLACK;
  const descriptor_color_rawst &c = *colors[size_t(byte - 1)];
  // The tests run from white to red and the first match wins. A colour of (0.9, 0.8, 0.3) is
  // yellow, while (0.8, 0.6, 0.4) meets none of them and stays plain.
  if (c.r >= 0.75f && c.g >= 0.75f && c.b >= 0.75f) return SAND_WHITE;
  if (c.r < 0.5f && c.g < 0.5f && c.b < 0.5f) return SAND_BLACK;
  if (c.r > 0.75f && c.g > 0.75f && c.b < 0.5f) return SAND_YELLOW;
  if (c.r > 0.75f && c.g < 0.5f && c.b < 0.5f) return SAND_RED;
  return SAND_PLAIN;
}

// Null for a material type other than 0 or an index outside the list. Callers use that null to
// tell inorganic materials from others.
const inorganic_rawst *inorganic_of(int16_t mat_type, int32_t mat_index) {
  const auto &list = world.raws.inorganics.inorganics;
  if (mat_type != 0 || mat_index < 0 || size_t(mat_index) >= list.size()) return nullptr;
  return list[size_t(mat_index)];
}

bool is_sand(const inorganic_rawst *inorganic) {
  return inorganic != nullptr && inorganic->flags.is_set(INORGANIC_SOIL_SAND);
}


// What a construction is made of, as the keys tell it apart.
enum build_kind { BUILT_OTHER, BUILT_WOOD, BUILT_METAL };
// Wood needs both a wood or blocks item and a material with the wood flag. A wooden material in
// another item type goes on to the metal test and otherwise counts as BUILT_OTHER.
build_kind construction_kind(const constructionst &c) {
  const int16_t type = int16_t(c.mat_type);
  if ((c.item_type == ITEM_TYPE_WOOD || c.item_type == ITEM_TYPE_BLOCKS) &&
      material_has_flag(world, MATERIAL_FLAG_WOOD, type, c.mat_index))
    return BUILT_WOOD;
  if (material_has_flag(world, MATERIAL_FLAG_IS_METAL, type, c.mat_index)) return BUILT_METAL;
  return BUILT_OTHER;
}

// The mask keeps the colour to eight bits, so it cannot spill into the neighbouring fields of the
// key; the widening to 64 bits comes first because a shift of 30 would push bits out of a 32-bit
// word.
uint64_t colour_bits(int16_t mat_type, int32_t mat_index, int shift) {
  return uint64_t(material_color_byte(mat_type, mat_index) & 0xff) << shift;
}

// The variant bits 20-21 of a wall key, fixed by the tile's place.
uint64_t wall_variant(int16_t x, int16_t y, int16_t z) {
  // The draw depends on the position alone, so a wall keeps its variant from frame to frame.
  return uint64_t(tile_position_draw(x, y, z, 127272727, 10707) & 3) << 20;
}

void set_wall_key(graphics_map_tilest &out, uint64_t key, uint32_t occupancy) {
  // Moss hides the stone's own look and colours.
  if (occupancy & OCC_MOSS) key = (key & 0x3000FFull) | WALL_MOSS;
  // With moss, the mask 0x3000FF has kept just the open sides and the variant. An ore wall with
  // open sides 0x0F and variant 2, key 0x200A0F, becomes 0x20140F. The flag below tells that the
  // overlay comes from this key.
  out.overlay_key = key;
  out.tile_flags |= TILE_FLAG_COMPOSED_OVERLAY;
}

// Rough, soil and worn walls.
bool rough_wall(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, uint32_t occupancy, graphics_map_tilest &out) {
  out.base_texture = gps.black_background_texture;
  const uint32_t open = open_neighbour_mask(x, y, z);
  // A wall with no open neighbour stays plain black, and its material is never looked up.
  if (open == 0) return true;
  const map_tile_materialst m = map_tile_material(w, x, y, z);
  uint32_t kind = WALL_ROUGH_STONE;
  uint64_t colours = 0;
  if (const int32_t worn = worn_wall_step(t); worn != 0) {
    // Step 3 gives 0x1600 + 2 * 0x100 = 0x1800, which is WALL_WORN_3, so the three worn kinds must
    // stay consecutive.
    kind = WALL_WORN_1 + uint32_t(worn - 1) * 0x100;
    colours = colour_bits(m.type, m.index, 22);
  } else if (t == 261) {
    const inorganic_rawst *inorganic = inorganic_of(m.type, m.index);
    if (is_sand(inorganic)) {
      // The table is in sand_class order, which differs from the order of the wall kinds. Sand
      // gets no colour bits, as its kind already carries the colour.
      static constexpr uint32_t BY_CLASS[5] = {WALL_SAND, WALL_SAND_YELLOW, WALL_SAND_WHITE, WALL_SAND_BLACK,
                                               WALL_SAND_RED};
      kind = BY_CLASS[sand_colour_class(m.type, m.index)];
    } else {
      // Without an inorganic material the soil takes the plain kind and no colour.
      kind = inorganic != nullptr ? WALL_SOIL : WALL_SOIL_PLAIN;
      if (inorganic != nullptr) colours = colour_bits(m.type, m.index, 22);
    }
  } else {
    const materialst *material = decode_material(w, m.type, m.index);
    const inorganic_rawst *inorganic = inorganic_of(m.type, m.index);
    if (material != nullptr && material->flags.is_set(MATERIAL_FLAG_IS_GEM)) {
      const int32_t v = material->base_value;
      // The value limits are exclusive: 10 gives A, 11 to 30 give B, 31 to 59 give C, and 60 or
      // more gives D.
      kind = v < 11 ? WALL_GEM_A : v < 31 ? WALL_GEM_B : v < 60 ? WALL_GEM_C : WALL_GEM_D;
      // The gem sits in the layer's own stone.
      const int32_t layer = map_get_layer_material(w, x, y, z);
      // The gem's colour goes to bits 22-29 and the layer stone's to bits 30-37. A negative layer
      // is passed on as material type -1.
      colours = colour_bits(m.type, m.index, 22) | colour_bits(layer >= 0 ? 0 : -1, layer, 30);
    } else {
      // Stone counts as ore when its list of smelting products is not empty.
      kind = inorganic != nullptr && !inorganic->smelt_inorganic.index.empty() ? WALL_ORE : WALL_ROUGH_STONE;
      colours = colour_bits(m.type, m.index, 22);
    }
  }
  set_wall_key(out, open | kind | wall_variant(x, y, z) | colours, occupancy);
  return true;
}

// Smoothed natural walls, pillars, ice and constructed walls.
void smooth_wall(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, uint32_t occupancy, graphics_map_tilest &out) {
  out.base_texture = gps.black_background_texture;
  const uint32_t open = open_neighbour_mask(x, y, z);
  // As with rough walls, an enclosed wall keeps the black base and gets no key.
  if (open == 0) return;
  uint32_t kind = WALL_SMOOTH_STONE;
  uint64_t colours = 0;
  if (tiletype_is_construction(t)) {
    const constructionst *c = get_construction(w, x, y, z);
    // A constructed tile without a construction record is drawn as rock blocks, with -1 for both
    // material numbers.
    const int16_t type = c ? int16_t(c->mat_type) : -1;
    const int32_t index = c ? c->mat_index : -1;
    if (c && c->item_type == ITEM_TYPE_CLOTH) {
      kind = WALL_MOSS;  // hangings look like the moss family, without colours
    } else if (c && (c->flags & 4)) {
      const build_kind built = construction_kind(*c);
      kind = built == BUILT_WOOD ? WALL_REINFORCED_WOOD : built == BUILT_METAL ? WALL_REINFORCED_METAL
                                                                               : WALL_REINFORCED_OTHER;
      // A reinforced wall puts the reinforcement's colour in the first field and the wall's own
      // material in the second, whereas an ordinary constructed wall has its own material in the
      // first.
      colours = colour_bits(int16_t(c->reinforcement_mat_type), c->reinforcement_mat_index, 22) |
                colour_bits(type, index, 30);
    } else {
      const build_kind built = c ? construction_kind(*c) : BUILT_OTHER;
      kind = built == BUILT_WOOD ? WALL_WOODEN : built == BUILT_METAL ? WALL_METAL_BARS : WALL_ROCK_BLOCKS;
      colours = colour_bits(type, index, 22);
    }
  } else if (t == 360) {
    kind = WALL_ICE;
  } else {
    // Ice takes no colour bits, so the material is looked up for smoothed stone alone.
    kind = tiletype_is_ice(t) ? WALL_SMOOTH_ICE : WALL_SMOOTH_STONE;
    if (kind == WALL_SMOOTH_STONE) {
      const map_tile_materialst m = map_tile_material(w, x, y, z);
      colours = colour_bits(m.type, m.index, 22);
    }
  }
  set_wall_key(out, open | kind | wall_variant(x, y, z) | colours, occupancy);
}

bool inside_map(const worldst &w, int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w.map_size_x && y < w.map_size_y; }

// Ramps: the kind by tile type and material, the solid and open neighbours.
void ramp(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  out.base_texture = gps.black_background_texture;
  // Stone is the starting value and stays for types that no branch below names, such as 233-236
  // and the track ramps.
  uint64_t key = RAMP_STONE;
  if (t == 3 || in(t, 465, 472)) {
    key = RAMP_SOIL;
  } else if (in(t, 229, 232)) {
    // A grass with a ramp picture of its own shows that.
    key = RAMP_GRASS;
    const block_square_event_grassst *grass = find_grass_at(w, x, y, z);
    const auto &plants = world.raws.plants.plants;
    if (grass && grass->plant >= 0 && size_t(grass->plant) < plants.size() && plants[size_t(grass->plant)]) {
      const int32_t own = plants[size_t(grass->plant)]->custom_ramp;
      // Pictures 0-31 become kinds 14-45, which fit in the key's low eight bits; other values
      // leave the common grass ramp.
      if (own >= 0 && own <= 31) key = 14 + uint32_t(own);
    }
  } else if (t == 237) {
    const map_tile_materialst m = map_tile_material(w, x, y, z);
    key = RAMP_SOIL;
    if (is_sand(inorganic_of(m.type, m.index))) {
      static constexpr uint32_t BY_CLASS[5] = {RAMP_SAND_TAN, RAMP_SAND_YELLOW, RAMP_SAND_WHITE, RAMP_SAND_BLACK,
                                               RAMP_SAND_RED};
      key = BY_CLASS[sand_colour_class(m.type, m.index)];
    }
  } else if (t == 241) {
    key = RAMP_ICE;
  } else if (t == 514) {
    const constructionst *c = get_construction(w, x, y, z);
    const build_kind built = c ? construction_kind(*c) : BUILT_OTHER;
    key = built == BUILT_WOOD ? RAMP_WOOD : built == BUILT_METAL ? RAMP_METAL : RAMP_STONE_BLOCKS;
    // The colour takes bits 26-33, above the open-side bits 20-23 set below.
    if (c) key |= colour_bits(int16_t(c->mat_type), c->mat_index, 26);
  }
  // N, S, W, E with their solid and open bits; the corners solid only.
  static constexpr struct {
    // The side bits do not follow the N, S, W, E order: west is 0x200, east 0x400 and south 0x800.
    // A stone ramp with a solid tile to the north and open space to the east gets 0x100 | 0x800000
    // | 9 = 0x800109.
    int dx, dy;
    uint32_t solid, open;
  } SIDES[8] = {{0, -1, 0x100, 0x100000},  {0, 1, 0x800, 0x200000}, {-1, 0, 0x200, 0x400000}, {1, 0, 0x400, 0x800000},
                {-1, -1, 0x1000, 0},       {1, -1, 0x2000, 0},      {-1, 1, 0x4000, 0},       {1, 1, 0x8000, 0}};
  for (const auto &side : SIDES) {
    const int32_t nx = x + side.dx, ny = y + side.dy;
    // A neighbour beyond the map edge sets neither bit.
    if (!inside_map(w, nx, ny)) continue;
    const int32_t nt = w.get_tiletype(int16_t(nx), int16_t(ny), z);
    if (tiletype_is_solid(nt))
      key |= side.solid;
    else if (side.open != 0 && tiletype_is_open_space(nt))
      key |= side.open;
  }
  out.base_key = key;
}

// Takes wide coordinates so that x - 1 or z - 1 may be -1; a place outside the map counts as not
// passable and is rejected before the narrowing casts.
bool passable_at(worldst &w, int32_t x, int32_t y, int32_t z) {
  return inside_map(w, x, y) && z >= 0 && z < w.map_size_z && tile_is_passable(w, int16_t(x), int16_t(y), int16_t(z), 0, true);
}

void fortification(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  const map_tile_materialst m = map_tile_material(w, x, y, z);
  // Bits 0-7 hold the colour, and the flags for wood, ice and the four passable sides lie above. A
  // wooden construction of colour 7, passable to the north and south, gives 7 | 0x100 | 0x400 |
  // 0x800 = 0xD07.
  int32_t key = material_color_byte(m.type, m.index) & 0xff;
  if (tiletype_is_construction(t))
    if (const constructionst *c = get_construction(w, x, y, z); c && construction_kind(*c) == BUILT_WOOD) key |= 0x100;
  if (t == 356 || m.type == 6) key |= 0x200;  // ice, or frozen water
  if (passable_at(w, x, y - 1, z)) key |= 0x400;
  if (passable_at(w, x, y + 1, z)) key |= 0x800;
  if (passable_at(w, x - 1, y, z)) key |= 0x1000;
  if (passable_at(w, x + 1, y, z)) key |= 0x2000;
  out.base_texture = map_sprite_caches.get_fortification_texture(key);
}

// A floor that shows its edges and spatter, with the edges of the ground
// around it.
void ground(worldst &w, int16_t x, int16_t y, int16_t z, uint32_t edge_flags, graphics_map_tilest &out, int32_t base) {
  // The base is replaced, but the words below are added to, because the liquid word may already
  // hold the tile's own shallow liquid and the spatter word its spatter.
  out.base_texture = base;
  out.spatter_word |= SPATTER_GROUND;
  out.tile_flags |= TILE_FLAG_GROUND;
  uint32_t edges = 0, liquid = 0;
  collect_ground_edges(w, x, y, z, edge_flags, -1, edges, liquid);
  out.edge_word |= edges;
  out.liquid_word |= liquid;
}

void constructed_track(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  const constructionst *c = get_construction(w, x, y, z);
  int32_t key = c ? material_color_byte(int16_t(c->mat_type), c->mat_index) & 0xff : 0;
  if (c && c->item_type == ITEM_TYPE_WOOD) key |= 0x100;
  // The directions take bits 9-12: north and east give 1 | 8 = 9, so 0x1200.
  key |= int32_t(track_directions(t)) << 9;
  out.overlay_texture = map_sprite_caches.get_track_texture(key);
  // A floor is drawn beneath the track unless the tile below is passable. On the lowest level
  // there is no tile below, so the floor is drawn.
  if (!passable_at(w, x, y, z - 1)) ground(w, x, y, z, 0x33, out, stone_floor_texture());
}

// Stairs of every surface but grass: the key of the composed stair picture.
void stair(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  // Bits 0-1 hold the form: 0 up and down, 1 up, 2 down. Up-down is tested first, so such a stair
  // is not taken for a plain up stair. The colour follows in bits 2-9 and the kind starts at bit
  // 10.
  uint32_t key = tiletype_is_up_down_stair(t) ? 0 : tiletype_is_up_stair(t) ? 1 : 2;
  uint32_t kind = 0;  // stone
  if (in(t, 25, 27)) {
    kind = 0x2000;
  } else if (in(t, 39, 41)) {
    const map_tile_materialst m = map_tile_material(w, x, y, z);
    if (is_sand(inorganic_of(m.type, m.index))) {
      static constexpr uint32_t BY_CLASS[5] = {0x800, 0xC00, 0x1000, 0x1400, 0x1800};
      kind = BY_CLASS[sand_colour_class(m.type, m.index)];
    } else {
      kind = 0x1C00;
    }
  } else if (in(t, 477, 479) || in(t, 511, 513)) {
    const constructionst *c = get_construction(w, x, y, z);
    const build_kind built = c ? construction_kind(*c) : BUILT_OTHER;
    const bool scaffold = in(t, 477, 479);
    // Metal looks the same in both type ranges; wood and other materials have separate kinds for
    // 477-479 and 511-513.
    kind = built == BUILT_METAL ? 0x2800 : built == BUILT_WOOD ? (scaffold ? 0x3000 : 0x2400) : (scaffold ? 0x3400 : 0x2C00);
    if (c) key |= uint32_t(material_color_byte(int16_t(c->mat_type), c->mat_index) & 0xff) << 2;
  }
  out.base_texture = map_sprite_caches.get_stair_texture(key | kind);
}

bool select_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t t, uint32_t occupancy,
                 graphics_map_tilest &out) {
  // Stairs 49-54 are passed by here.
  if (tiletype_is_stair(t) && !in(t, 49, 54)) {
    stair(world, x, y, z, t, out);
    return true;
  }
  if (t == 259) {
    out.base_texture = gps.black_background_texture;
    if (const uint32_t open = open_neighbour_mask(x, y, z); open != 0) {
      // The key is set directly, not through set_wall_key, so moss never replaces this kind and no
      // colour is added.
      out.overlay_key = open | WALL_MAGMA | wall_variant(x, y, z);
      out.tile_flags |= TILE_FLAG_COMPOSED_OVERLAY;
    }
    return true;
  }
  // Tested before the smooth walls, so a type named here keeps its rough look even if a broader
  // test below would also accept it.
  if (is_rough_stone_wall(t) || t == 261 || worn_wall_step(t) != 0) return rough_wall(world, x, y, z, t, occupancy, out);
  if (tiletype_is_natural_wall(t) || in(t, 79, 83) || in(t, 491, 510) || t == 360 ||
      (tiletype_is_construction(t) && tiletype_is_wall(t))) {
    smooth_wall(world, x, y, z, t, occupancy, out);
    return true;
  }
  if (is_fortification(t)) {
    fortification(world, x, y, z, t, out);
    return true;
  }
  if (in(t, 515, 574)) {
    // The range holds four groups of fifteen. Type 550 is 35 past 515, and 35 / 15 * 15 = 30 puts
    // its group's start at 545.
    out.overlay_texture = carved_track_texture(t, 515 + (t - 515) / 15 * 15);
    ground(world, x, y, z, 0x33, out, stone_floor_texture());
    return true;
  }
  if (in(t, 575, 589)) {
    out.overlay_texture = carved_track_texture(t, 575);
    ground(world, x, y, z, 0x37, out, smooth_ice_floor_texture());
    return true;
  }
  if (in(t, 590, 604)) {
    constructed_track(world, x, y, z, t, out);
    return true;
  }
  if (in(t, 665, 679)) {
    // Sets the track picture alone; the base, spatter and ground flag stay as they were.
    out.overlay_texture = carved_track_texture(t, 665);
    return true;
  }
  if (in(t, 605, 664)) {
    out.overlay_texture = carved_track_texture(t, 605 + (t - 605) / 15 * 15);
    // The ground marks are set by hand here because ground() would also collect the surrounding
    // edges and set a floor texture.
    out.spatter_word |= SPATTER_GROUND;
    out.tile_flags |= TILE_FLAG_GROUND;
    ramp(world, x, y, z, t, out);
    return true;
  }
  if (in(t, 680, 694)) {
    constructed_track(world, x, y, z, t, out);
    // The ramp comes after the track, so its black base replaces the floor texture that the track
    // may have set, while the track picture stays in the overlay.
    ramp(world, x, y, z, t, out);
    return true;
  }
  if (is_composed_ramp(t)) {
    ramp(world, x, y, z, t, out);
    return true;
  }
  // Rules that write to the tile return true, so a false result leaves it untouched and the caller
  // can go on to the river family.
  return false;
}

}  // namespace walls
}  // namespace

bool select_wall_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype, uint32_t occupancy,
                             graphics_map_tilest &out) {
  return walls::select_tile(world, x, y, z, tiletype, occupancy, out);
}
