#include "render/mapview/graphics_map_ground.h"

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
#include "render/mapview/graphics_map_plants.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"
#include "render/tiletype_sets.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/map_block.h"
#include "world/material_properties.h"
#include "world/passability.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

// The helpers sit in a namespace of their own: the sources of a unity batch
// share one translation unit.
namespace {
namespace ground {

constexpr uint32_t TILE_FLAG_GROUND = 0x1;
constexpr uint32_t SPATTER_GROUND = 0x80000000u;
constexpr uint32_t SPATTER_PHASE = 0x70000000u;

bool in(int32_t t, int32_t lo, int32_t hi) { return t >= lo && t <= hi; }
bool is_grass_floor(int32_t t) { return in(t, 344, 347) || in(t, 383, 386) || in(t, 390, 397); }
bool is_soil_floor(int32_t t) { return in(t, 348, 355); }
bool is_pebbles(int32_t t) { return in(t, 401, 412) || in(t, 442, 445); }
bool is_rock_floor(int32_t t) { return in(t, 332, 343) || in(t, 437, 440); }
bool is_boulder(int32_t t) { return in(t, 398, 400) || t == 441 || t == 19; }
bool is_grass_stair(int32_t t) { return in(t, 49, 54); }

// A fixed graphic by its token and an offset into the token's slots; the
// slot is found once.
struct named_slotst {
  const char *name;
  int32_t slot = -2;
  int32_t texture(int32_t offset = 0) {
    if (slot == -2) {
      const texture_tokenst *found = find_texture_token(name);
      slot = found && found->kind == texture_token_kind::slot && found->first >= 0 ? found->first : -1;
    }
    const int32_t at = slot + offset;
    return slot >= 0 && at < TEXTURE_SLOT_COUNT ? gps.texture_indices.slot[at] : 0;
  }
};

// A family's four centre looks, 5, 5B, 5C and 5D.
struct centre_setst {
  named_slotst looks[4];
  int32_t texture(uint32_t variant) { return looks[variant & 3].texture(); }
};

centre_setst GRASS{{{"GRASS_5"}, {"GRASS_5B"}, {"GRASS_5C"}, {"GRASS_5D"}}};
centre_setst DIRT{{{"DIRT_FLOOR_5"}, {"DIRT_FLOOR_5B"}, {"DIRT_FLOOR_5C"}, {"DIRT_FLOOR_5D"}}};
centre_setst STONE{{{"STONE_FLOOR_5"}, {"STONE_FLOOR_5B"}, {"STONE_FLOOR_5C"}, {"STONE_FLOOR_5D"}}};
centre_setst PEBBLES{{{"PEBBLES_FLOOR_5"}, {"PEBBLES_FLOOR_5B"}, {"PEBBLES_FLOOR_5C"}, {"PEBBLES_FLOOR_5D"}}};
centre_setst FURROWS{{{"FURROWED_SOIL_1"}, {"FURROWED_SOIL_2"}, {"FURROWED_SOIL_3"}, {"FURROWED_SOIL_4"}}};
// The sands by colour class: plain, yellow, white, black, red.
centre_setst SANDS[5] = {
    {{{"SAND_FLOOR_5"}, {"SAND_FLOOR_5B"}, {"SAND_FLOOR_5C"}, {"SAND_FLOOR_5D"}}},
    {{{"SAND_YELLOW_FLOOR_5"}, {"SAND_YELLOW_FLOOR_5B"}, {"SAND_YELLOW_FLOOR_5C"}, {"SAND_YELLOW_FLOOR_5D"}}},
    {{{"SAND_WHITE_FLOOR_5"}, {"SAND_WHITE_FLOOR_5B"}, {"SAND_WHITE_FLOOR_5C"}, {"SAND_WHITE_FLOOR_5D"}}},
    {{{"SAND_BLACK_FLOOR_5"}, {"SAND_BLACK_FLOOR_5B"}, {"SAND_BLACK_FLOOR_5C"}, {"SAND_BLACK_FLOOR_5D"}}},
    {{{"SAND_RED_FLOOR_5"}, {"SAND_RED_FLOOR_5B"}, {"SAND_RED_FLOOR_5C"}, {"SAND_RED_FLOOR_5D"}}}};
named_slotst ASHES{"FLOOR_ASHES"}, EERIE_PIT{"EERIE_PIT"}, ROUGH_ICE{"ROUGH_ICE_FLOOR"}, SMOOTH_ICE{"SMOOTH_ICE_FLOOR"},
    SMOOTH{"SMOOTH_FLOOR"}, GLASS_GREEN{"GLASS_GREEN_FLOOR"}, GLASS_CLEAR{"GLASS_CLEAR_FLOOR"},
    GLASS_CRYSTAL{"GLASS_CRYSTAL_FLOOR"}, DRIFTWOOD{"DRIFTWOOD"}, STAIR_UPDOWN{"GRASS_STAIR_UPDOWN"},
    STAIR_UP{"GRASS_STAIR_UP"}, STAIR_DOWN{"GRASS_STAIR_DOWN"};

// The tile's variant draw, fixed by its place (the S1 seed).
uint32_t variant_draw(int16_t x, int16_t y, int16_t z) { return tile_position_draw(x, y, z, 100000000, 10000); }


// The sand class of the tile's material: 1 + its colour class (plain 1,
// yellow 2, white 3, black 4, red 5), 0 for a material that is no sand.
int32_t sand_class_at(worldst &w, int16_t x, int16_t y, int16_t z) {
  const map_tile_materialst m = map_tile_material(w, x, y, z);
  const auto &inorganics = world.raws.inorganics.inorganics;
  if (m.type != 0 || m.index < 0 || size_t(m.index) >= inorganics.size() || !inorganics[size_t(m.index)] ||
      !inorganics[size_t(m.index)]->flags.is_set(INORGANIC_SOIL_SAND))
    return 0;
  const int32_t byte = material_color_byte(m.type, m.index);
  const auto &colors = world.raws.descriptors.colors;
  if (byte == 0 || size_t(byte - 1) >= colors.size() || !colors[size_t(byte - 1)]) return 4;
  const descriptor_color_rawst &c = *colors[size_t(byte - 1)];
  if (c.r >= 0.75f && c.g >= 0.75f && c.b >= 0.75f) return 3;
  if (c.r < 0.5f && c.g < 0.5f && c.b < 0.5f) return 4;
  if (c.r > 0.75f && c.g > 0.75f && c.b < 0.5f) return 2;
  if (c.r > 0.75f && c.g < 0.5f && c.b < 0.5f) return 5;
  return 1;
}

// The grass growing on the tile, or null.
const plant_rawst *grass_plant_at(worldst &w, int16_t x, int16_t y, int16_t z) {
  const block_square_event_grassst *grass = find_grass_at(w, x, y, z);
  const auto &plants = world.raws.plants.plants;
  if (!grass || grass->plant < 0 || size_t(grass->plant) >= plants.size()) return nullptr;
  return plants[size_t(grass->plant)];
}

bool soil_background(const plant_rawst *plant) { return plant && plant->flags.is_set(PLANT_SOIL_BACKGROUND); }

int32_t grass_edge_index(const plant_rawst *plant) {
  return plant && plant->custom_edging >= 0 && plant->custom_edging <= 31 ? plant->custom_edging : -1;
}

// A tree tile that lets the ground show around it: not a root wall, and
// standing over neither such a tree tile nor a floor one can walk on.
bool tree_over_ground(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t) {
  const auto tree_part = [](int32_t type) { return tiletype_is_tree_class(type) && type != 92 && type != 132; };
  if (!tree_part(t)) return false;
  if (z <= 0) return true;
  return !tree_part(w.get_tiletype(x, y, int16_t(z - 1))) && !tile_is_passable(w, x, y, int16_t(z - 1), 0, true);
}

// Every tile type the rules of neighbour_code give a code for: grass floors,
// saplings and shrubs, grassy stairs, boulders, bare ground, soil, pebbles
// and rock floors, besides the tree parts. Most neighbours are none of these
// and are answered without the lookups of the rules.
bool may_give_edge_code(int32_t t) {
  static constexpr int16_t EDGE_SOURCES[][2] = {
      {2, 2},     {19, 19},   {34, 34},   {36, 41},   {49, 63},   {227, 227}, {332, 355}, {383, 386},
      {388, 389}, {390, 397}, {398, 400}, {401, 412}, {437, 440}, {441, 441}, {442, 445}, {344, 347}};
  static constexpr tiletype_setst EDGE_SOURCE_SET = tiletype_set_of_runs(EDGE_SOURCES);
  return EDGE_SOURCE_SET.contains(t) || tiletype_is_tree_class(t);
}

// The edge code a neighbour gives, or 0.
uint32_t neighbour_code(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, uint32_t flags, int32_t threshold) {
  if (!may_give_edge_code(t)) return 0;
  const auto dirt_or_sand = [&](uint32_t cls) -> uint32_t {
    if (!(flags & 2)) return 0;
    if (!(flags & 8) || threshold == -1 || int32_t(cls) < threshold) return cls + 2;
    return 0;
  };
  const bool other_ground = t == 227 || t == 388 || t == 34 || t == 389 || is_grass_stair(t) || is_boulder(t) ||
                            tree_over_ground(w, x, y, z, t);
  if (is_grass_floor(t) || other_ground) {
    const block_square_event_grassst *grass = find_grass_at(w, x, y, z);
    if (grass || is_grass_floor(t)) {
      const plant_rawst *plant = grass_plant_at(w, x, y, z);
      if (!soil_background(plant)) {
        const int32_t index = grass_edge_index(plant);
        if (flags & 1) return index >= 0 ? uint32_t(index + 10) : 1;
        return index >= 0 && (threshold == -1 || index < threshold) ? uint32_t(index + 10) : 0;
      }
      return (flags & 2) && (!(flags & 8) || threshold == -1 || threshold > 0) ? 2 : 0;
    }
    return dirt_or_sand(uint32_t(sand_class_at(w, x, y, z)));
  }
  if (t == 2) return (flags & 2) && (!(flags & 8) || threshold == -1 || threshold > 0) ? 2 : 0;
  if (is_soil_floor(t) || in(t, 39, 41)) return dirt_or_sand(uint32_t(sand_class_at(w, x, y, z)));
  if (is_pebbles(t)) return (flags & 16) ? 8 : 0;
  if (is_rock_floor(t) || in(t, 36, 38) || in(t, 55, 63)) return (flags & 4) ? 9 : 0;
  return 0;
}

// Fills the edge word and liquid word from the neighbours.
void add_edges(worldst &w, int16_t x, int16_t y, int16_t z, uint32_t flags, int32_t threshold, graphics_map_tilest &out) {
  uint32_t edges = 0, liquid = 0;
  collect_ground_edges(w, x, y, z, flags, threshold, edges, liquid);
  out.edge_word |= edges;
  out.liquid_word |= liquid;
}

void ground_bits(graphics_map_tilest &out) {
  out.spatter_word |= SPATTER_GROUND;
  out.tile_flags |= TILE_FLAG_GROUND;
}

// Smoothed and built floors: wood, metal and stone by the construction's
// material; glass and plain smooth floors as they are.
int32_t smooth_floor_texture(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t) {
  const constructionst *c = get_construction(w, x, y, z);
  const int16_t type = c ? int16_t(c->mat_type) : -1;
  const int32_t index = c ? c->mat_index : -1;
  const int32_t v = in(t, 473, 476) ? t - 472 : 0;
  const int32_t colour = material_color_byte(type, index) & 0xff;
  if (c && (c->item_type == ITEM_TYPE_WOOD || c->item_type == ITEM_TYPE_BLOCKS) &&
      material_has_flag(w, MATERIAL_FLAG_WOOD, type, index))
    return map_sprite_caches.get_wood_floor_texture(colour | v << 8);
  if (c && material_has_flag(w, MATERIAL_FLAG_IS_METAL, type, index)) return map_sprite_caches.get_metal_floor_texture(colour);
  if (c && material_has_flag(w, MATERIAL_FLAG_IS_GLASS, type, index))
    return type == 3 ? GLASS_GREEN.texture() : type == 5 ? GLASS_CRYSTAL.texture() : GLASS_CLEAR.texture();
  if (t == 489 || in(t, 473, 476)) return map_sprite_caches.get_stone_floor_texture(colour | v << 8);
  return SMOOTH.texture();
}

void grass_floor(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  const int32_t first = t <= 347 ? 344 : t <= 386 ? 383 : t <= 393 ? 390 : 394;
  const int32_t variant = t - first;
  const plant_rawst *plant = grass_plant_at(w, x, y, z);
  int32_t base = plant ? plant->grass_textures[variant] : 0;
  uint32_t flags = 0x20;
  if (soil_background(plant)) {
    out.edge_word |= uint64_t(1 + 2 * variant) << 32;
    flags = 0x21;
  }
  if (base == 0) base = GRASS.texture(uint32_t(variant));
  out.base_texture = base;
  if (plant) {
    const int32_t chosen = choose_seasonal_growth(w, *plant, x, y, z);
    if (chosen >= 0 && plant->growths[size_t(chosen)]->textures[variant] != 0)
      out.overlay_texture = plant->growths[size_t(chosen)]->textures[variant];
  }
  ground_bits(out);
  add_edges(w, x, y, z, flags, grass_edge_index(plant), out);
}

void boulder_ground(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  const block_square_event_grassst *grass = find_grass_at(w, x, y, z);
  bool underlay = false;
  if (grass) {
    const plant_rawst *plant = grass_plant_at(w, x, y, z);
    out.base_texture = plant && plant->grass_textures[0] ? plant->grass_textures[0] : GRASS.texture(0);
    const int32_t chosen = plant ? choose_seasonal_growth(w, *plant, x, y, z) : -1;
    if (chosen >= 0 && plant->growths[size_t(chosen)]->textures[0] != 0)
      out.base_texture = plant->growths[size_t(chosen)]->textures[0];
    if (soil_background(plant)) {
      out.edge_word |= uint64_t(1) << 32;
      underlay = true;
    }
  } else {
    const int32_t sand = sand_class_at(w, x, y, z);
    out.base_texture = sand == 0 ? DIRT.texture(0) : SANDS[sand - 1].texture(0);
  }
  if (t == 19) {
    out.overlay_texture = DRIFTWOOD.texture();
  } else {
    static const texture_tokenst *const list = find_texture_token("BOULDER");
    const size_t boulders = list && list->kind == texture_token_kind::list && list->first >= 0 &&
                                    list->first < TEXTURE_LIST_COUNT
                                ? gps.texture_indices.list[list->first].size()
                                : 0;
    if (boulders > 0) {
      const uint32_t r = tile_position_draw(x, y, z, 111111111, 11111);
      const uint32_t variant = r % uint32_t(boulders);
      const map_tile_materialst m = map_tile_material(w, x, y, z);
      out.overlay_texture = map_sprite_caches.get_boulder_texture(int32_t((variant < 255 ? variant : 0) << 8) |
                                                                  (material_color_byte(m.type, m.index) & 0xff));
    }
  }
  ground_bits(out);
  add_edges(w, x, y, z, !grass || underlay ? 0x21 : 0x20, -1, out);
}

// The spatter kind of a material lying on the ground in a state (liquid or
// not): water, mud and vomit by name, inorganics by whether they are made up,
// then goo, ichor and blood by the blood's colour.
int32_t material_spatter_kind(int16_t mat_type, int32_t mat_index, bool liquid) {
  if (mat_type == 6) return liquid ? 14 : 0;
  if (mat_type == 12) return 12;
  if (mat_type == 13) return 13;
  if (mat_type == 0) {
    const auto &inorganics = world.raws.inorganics.inorganics;
    const bool generated = mat_index >= 0 && size_t(mat_index) < inorganics.size() && inorganics[size_t(mat_index)] &&
                           inorganics[size_t(mat_index)]->flags.is_set(INORGANIC_GENERATED);
    if (generated) return 15;
    return liquid ? 11 : 6;
  }
  const auto flag = [&](int32_t bit) { return material_has_flag(world, bit, mat_type, mat_index); };
  if (flag(MATERIAL_FLAG_GOO_MAP_DESCRIPTOR)) return 4;
  if (flag(MATERIAL_FLAG_ICHOR_MAP_DESCRIPTOR)) return 5;
  if (!flag(MATERIAL_FLAG_BLOOD_MAP_DESCRIPTOR)) return liquid ? 14 : 5;
  // Blood by its basic colour.
  const int32_t byte = material_color_byte(mat_type, mat_index);
  const auto &colors = world.raws.descriptors.colors;
  const int32_t basic = byte > 0 && size_t(byte - 1) < colors.size() && colors[size_t(byte - 1)]
                            ? colors[size_t(byte - 1)]->col_f
                            : 4;
  switch (basic) {
    case 1:
    case 3: return 2;
    case 5: return 3;
    case 0: return 4;
    case 7: return 5;
    case 6: return 12;
    case 2: return 13;
    default: return 1;
  }
}

// The spatter kind of an item lying spilt: a plant growth other than leaves
// by its drawing style, any other item 10.
int32_t item_spatter_kind(const block_square_event_item_spatterst &e) {
  if (e.item_type != ITEM_TYPE_PLANT_GROWTH) return 10;
  const auto &plants = world.raws.plants.plants;
  const int32_t plant = e.mat_index;
  if (e.mat_type < 419 || e.mat_type > 618 || plant < 0 || size_t(plant) >= plants.size() || !plants[size_t(plant)])
    return 8;
  const auto &growths = plants[size_t(plant)]->growths;
  if (e.item_subtype < 0 || size_t(e.item_subtype) >= growths.size() || !growths[size_t(e.item_subtype)]) return 8;
  const plant_growthst &growth = *growths[size_t(e.item_subtype)];
  if (growth.id == "LEAVES") return 10;
  if (growth.behavior & (1u << 5)) return 7;
  if (growth.behavior & (1u << 6)) return 9;
  return 8;
}

bool select_tile(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, uint32_t frame_counter, graphics_map_tilest &out) {
  if (t == 70 || in(t, 238, 240) || t == 260) {
    out.base_texture = ASHES.texture(int32_t(variant_draw(x, y, z) & 3));
    if (t == 70) {
      static constexpr uint32_t CODES[4] = {0x10000000u, 0x20000000u, 0x40000000u, 0x30000000u};
      out.spatter_word = (out.spatter_word & ~SPATTER_PHASE) | CODES[((frame_counter % 500) / 125 + variant_draw(x, y, z)) % 4];
      out.spatter_word |= SPATTER_GROUND;
    } else {
      ground_bits(out);
    }
    add_edges(w, x, y, z, 0x37, -1, out);
    return true;
  }
  if (t == 67 || t == 2) {
    out.base_texture = DIRT.texture(variant_draw(x, y, z));
    if (t == 2) ground_bits(out);
    add_edges(w, x, y, z, 0x2B, 0, out);
    return true;
  }
  if (t == 42) {
    out.base_texture = EERIE_PIT.texture(int32_t(variant_draw(x, y, z) & 3));
    add_edges(w, x, y, z, 0x37, -1, out);
    return true;
  }
  if (t == 257) {
    out.base_texture = FURROWS.texture(variant_draw(x, y, z));
    ground_bits(out);
    add_edges(w, x, y, z, 0x37, -1, out);
    return true;
  }
  if (is_soil_floor(t)) {
    const int32_t sand = sand_class_at(w, x, y, z);
    const uint32_t variant = uint32_t(t - 348) % 4;
    out.base_texture = sand == 0 ? DIRT.texture(variant) : SANDS[sand - 1].texture(variant);
    ground_bits(out);
    add_edges(w, x, y, z, 0x2B, sand, out);
    return true;
  }
  if (is_pebbles(t)) {
    out.base_texture = PEBBLES.texture(uint32_t(t >= 442 ? t - 442 : (t - 401) % 4));
    ground_bits(out);
    add_edges(w, x, y, z, 0x23, -1, out);
    return true;
  }
  if (is_rock_floor(t)) {
    out.base_texture = STONE.texture(uint32_t(t >= 437 ? t - 437 : (t - 332) % 4));
    ground_bits(out);
    add_edges(w, x, y, z, 0x33, -1, out);
    return true;
  }
  if (in(t, 254, 256) || t == 258 || t == 47) {
    out.base_texture = t == 47 ? SMOOTH_ICE.texture() : ROUGH_ICE.texture();
    ground_bits(out);
    add_edges(w, x, y, z, 0x37, -1, out);
    return true;
  }
  if (in(t, 43, 46) || in(t, 473, 476) || t == 489) {
    out.base_texture = smooth_floor_texture(w, x, y, z, t);
    ground_bits(out);
    add_edges(w, x, y, z, in(t, 473, 476) ? 0x17 : 0x37, -1, out);
    return true;
  }
  if (is_grass_floor(t)) {
    grass_floor(w, x, y, z, t, out);
    return true;
  }
  if (is_boulder(t)) {
    boulder_ground(w, x, y, z, t, out);
    return true;
  }
  if (t == 49 || t == 52) {
    out.base_texture = STAIR_UPDOWN.texture();
    return true;
  }
  if (t == 51 || t == 54) {
    out.base_texture = STAIR_UP.texture();
    return true;
  }
  if (t == 50 || t == 53) {
    out.base_texture = STAIR_DOWN.texture();
    return true;
  }
  return false;
}

}  // namespace ground
}  // namespace

namespace {
namespace ground {

// West, east, north, south: where each code lands, and the liquid bits.
struct edge_sidest {
  int dx, dy, shift;
  uint32_t water;
};
constexpr edge_sidest EDGE_SIDES[4] = {{-1, 0, 8, 0x20000}, {1, 0, 16, 0x200000}, {0, -1, 24, 0x200}, {0, 1, 0, 0x2000}};

// One neighbour's share of the edge and liquid words, from its words.
void add_side_edge(worldst &world, const edge_sidest &side, int16_t nx, int16_t ny, int16_t z, int32_t t,
                   uint32_t designation, uint32_t flags, int32_t threshold, uint32_t &edges, uint32_t &liquid_bits) {
  if (designation & DESIG_LIQUID_DEPTH) liquid_bits |= (designation & DESIG_MAGMA) ? side.water << 1 : side.water;
  uint32_t code = 0;
  if (side.dy == -1 && t >= 473 && t <= 479)
    code = (flags & 32) ? 43 : 0;
  else
    code = neighbour_code(world, nx, ny, z, t, flags, threshold);
  edges |= (code & 0xff) << side.shift;
}

// The tile types a neighbour can give an edge code for: those of
// neighbour_code and the north side's built floors 473-479. Made once from
// the rules' own tests, so that it cannot drift from them.
const tiletype_setst &edge_code_types() {
  static const tiletype_setst set = [] {
    tiletype_setst made;
    for (int32_t t = 0; t < tiletype_setst::SIZE; ++t)
      if (may_give_edge_code(t) || (t >= 473 && t <= 479)) made.words[t >> 6] |= uint64_t(1) << (t & 63);
    return made;
  }();
  return set;
}

}  // namespace ground
}  // namespace

void collect_ground_edges(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t flags, int32_t threshold,
                          uint32_t &edges, uint32_t &liquid_bits) {
  edges = 0;
  liquid_bits = 0;
  // The four sides' words first, in the order of EDGE_SIDES. Most lie in the
  // tile's own block, which is looked up once; the others are looked up
  // across the block border. A side off the map or without a block adds
  // nothing.
  const map_blockst *own_block = world.get_map_block(x, y, z);
  const int32_t lx = x & 15, ly = y & 15;
  int32_t t[4] = {};
  uint32_t d[4] = {};
  bool present[4] = {};
  const auto read_side = [&](int32_t i, int32_t dx, int32_t dy) {
    const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
    const bool own = uint32_t(lx + dx) < 16 && uint32_t(ly + dy) < 16;
    const map_blockst *block = own ? own_block : world.get_map_block(nx, ny, z);
    if (block == nullptr) return;
    t[i] = block->tiletype[nx & 15][ny & 15];
    d[i] = block->designation[nx & 15][ny & 15];
    present[i] = true;
  };
  read_side(0, -1, 0);
  read_side(1, 1, 0);
  read_side(2, 0, -1);
  read_side(3, 0, 1);
  // Where no side can add a code or a liquid bit (open space, walls, most
  // floors), the words are all there is to read. A missing side reads as
  // type 0 without liquid; the full rule below passes it by.
  const tiletype_setst &coded = ground::edge_code_types();
  if (((d[0] | d[1] | d[2] | d[3]) & DESIG_LIQUID_DEPTH) == 0 &&
      !(coded.contains(t[0]) | coded.contains(t[1]) | coded.contains(t[2]) | coded.contains(t[3])))
    return;
  for (int32_t i = 0; i < 4; ++i) {
    if (!present[i]) continue;
    const ground::edge_sidest &side = ground::EDGE_SIDES[i];
    ground::add_side_edge(world, side, int16_t(x + side.dx), int16_t(y + side.dy), z, t[i], d[i], flags, threshold,
                          edges, liquid_bits);
  }
}

void collect_tile_spatter(worldst &world, int16_t x, int16_t y, int16_t z, graphics_map_tilest &out) {
  const map_blockst *block = world.get_map_block(x, y, z);
  if (block == nullptr) return;
  const int32_t bx = x & 15, by = y & 15;
  int32_t most = 0, kind = 0, colour = 0;
  for (const block_square_eventst *event : block->block_events) {
    if (const auto *m = dynamic_cast<const block_square_event_material_spatterst *>(event)) {
      if (m->amount[bx][by] > most) {
        most = m->amount[bx][by];
        kind = ground::material_spatter_kind(m->mat_type, m->mat_index, m->mat_state == MATERIAL_STATE_LIQUID);
        colour = material_color_byte(m->mat_type, m->mat_index);
      }
    } else if (const auto *i = dynamic_cast<const block_square_event_item_spatterst *>(event)) {
      if (i->amount[bx][by] > most) {
        most = i->amount[bx][by];
        kind = ground::item_spatter_kind(*i);
        colour = material_color_byte(i->mat_type, i->mat_index);
      }
    }
  }
  if (most <= 0) return;
  const uint32_t r = tile_position_draw(x, y, z, 111111111, 11111) & 3;
  uint32_t v;
  if (most < 25)
    v = 21 + 4 * r;
  else if (most < 37)
    v = 22 + 4 * r;
  else if (most < 50)
    v = 23 + 4 * r;
  else if (most < 100 || (kind >= 7 && kind <= 10))
    v = 24 + 4 * r;
  else
    v = 1;
  out.spatter_word |= uint32_t(kind) << 6 | uint32_t(colour & 0xff) << 11 | v;
}

void select_plant_ground(worldst &world, int16_t x, int16_t y, int16_t z, bool tree, bool in_air,
                         graphics_map_tilest &out) {
  if (in_air) {
    ground::add_edges(world, x, y, z, 0x21, -1, out);
    return;
  }
  const block_square_event_grassst *grass = find_grass_at(world, x, y, z);
  const plant_rawst *plant = grass ? ground::grass_plant_at(world, x, y, z) : nullptr;
  bool underlay = false;
  if (grass) {
    out.base_texture = plant && plant->grass_textures[0] ? plant->grass_textures[0] : ground::GRASS.texture(0);
    if (tree && plant) {
      const int32_t chosen = choose_seasonal_growth(world, *plant, x, y, z);
      if (chosen >= 0 && plant->growths[size_t(chosen)]->textures[0] != 0)
        out.overlay_texture = plant->growths[size_t(chosen)]->textures[0];
    }
    if (ground::soil_background(plant)) {
      out.edge_word |= uint64_t(1) << 32;
      underlay = true;
    }
  } else {
    out.base_texture = ground::DIRT.texture(0);
  }
  // A tree on bare dirt takes the grass edges only; a shrub or sapling there
  // takes the dirt and sand ones as well.
  const bool dirt_edges = underlay || (!grass && !tree);
  ground::add_edges(world, x, y, z, dirt_edges ? 0x21 : 0x20, grass ? ground::grass_edge_index(plant) : -1, out);
}

bool select_ground_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype,
                               uint32_t frame_counter, graphics_map_tilest &out) {
  return ground::select_tile(world, x, y, z, tiletype, frame_counter, out);
}
