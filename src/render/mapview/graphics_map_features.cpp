/*
 * Walks the world's lists of engravings, hives, campfires, vermin and rams, and writes a texture
 * for each visible entry into a layer of its tile's buffer. Each drawing function follows the same
 * path: drop entries that are null, inactive or out of view, pick a texture, then ask
 * place_buffer_cursor for the buffer and write only if it returns one. Nothing is remembered
 * between frames: animation comes from the millisecond clock passed in, and variety from
 * tile_position_draw, which hashes the tile's place. That hash and the neighbour mask near the end
 * are also open to the other map drawing code.
 */
#include "render/mapview/graphics_map_features.h"

#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "render/item_textures.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/recoloured_tiles.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "units/actions/behaviour_ram.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Small-creature pictures of the creature graphics.
enum small_picture : int32_t {
  // Entry numbers handed to creature_small_sprite. Each light entry is its plain counterpart plus
  // five, so the two sets must stay in step.
  SMALL_VERMIN = 0,
  SMALL_VERMIN_ALT = 1,
  SMALL_SWARM_LARGE = 2,
  SMALL_SWARM_MEDIUM = 3,
  SMALL_LIGHT_VERMIN = 5,
  SMALL_LIGHT_VERMIN_ALT = 6,
  SMALL_LIGHT_SWARM_LARGE = 7,
  SMALL_LIGHT_SWARM_MEDIUM = 8,
  SMALL_HIVE = 11,
};

constexpr int32_t WALL_MATERIAL_ENGRAVED_STONE = 9;

// The strict view test. Glowing vermin that fail it get a second, different test in
// draw_graphics_vermin.
bool in_sight(const map_viewportst &view, int16_t x, int16_t y, int16_t z) {
  return view.tile_in_view(x, y, z, 1, true, true);
}

// The slot is not range-checked, so pass only TS_ constants, or one plus an offset inside its run
// of frames.
int32_t fixed_texture(int32_t slot) { return gps.texture_indices.slot[slot]; }

int32_t tile_color_byte(int16_t x, int16_t y, int16_t z) {
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  get_tile_material(world, x, y, z, mat_type, mat_index);
  return material_color_byte(mat_type, mat_index);
}

bool is_floor_engraving_type(int32_t t) { return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489; }
// A subset of the types above: 43 to 46 are left out and take the one fixed engraved texture
// instead of a material-coloured one.
bool is_recoloured_floor_type(int32_t t) { return t == 47 || (t >= 473 && t <= 476) || t == 489; }
bool is_wall_engraving_type(int32_t t) { return tiletype_is_wall(t) || (t >= 79 && t <= 83) || t == 491; }

// Bit 0 of the flags separates floor engravings from wall ones. The tile type is read afresh, so a
// record whose tile no longer has a matching type draws nothing.
void draw_engraving(const map_viewportst &view, const engravingst &e) {
  if (!in_sight(view, e.x, e.y, e.z)) return;
  const int32_t t = world.get_tiletype(e.x, e.y, e.z);
  if (e.flags & 1) {
    if (!is_floor_engraving_type(t)) return;
    const int32_t texture = is_recoloured_floor_type(t)
                                ? map_sprite_caches.get_engraved_floor_texture(tile_color_byte(e.x, e.y, e.z))
                                : fixed_texture(TS_FLOOR_STONE_ENGRAVED_NON_PALETTE);
    if (map_layer_bufferst *buffer = place_buffer_cursor(view, e.x, e.y, e.z)) buffer->set_base(texture);
    return;
  }
  if (!is_wall_engraving_type(t)) return;
  const uint32_t open = open_neighbour_mask(e.x, e.y, e.z);
  // With no open neighbour there is no face to show the engraving on. Constructed walls are left
  // as they are.
  if (open == 0 || tiletype_is_construction(t)) return;
  const uint32_t variant = tile_position_draw(e.x, e.y, e.z, 127272727, 10707) & 3;
  // Packs the open sides in bits 0-7, the wall material from bit 8, the variant in bits 20-21 and
  // the colour in bits 22-29. North and south open (0x42), variant 2 and colour 5 give 0x1600942.
  const int64_t key = int64_t(open) | (int64_t(WALL_MATERIAL_ENGRAVED_STONE) << 8) | (int64_t(variant) << 20) |
                      (int64_t(tile_color_byte(e.x, e.y, e.z) & 0xff) << 22);
  const int32_t texture = map_sprite_caches.get_wall_texture(key);
  if (texture == 0) return;
  if (map_layer_bufferst *buffer = place_buffer_cursor(view, e.x, e.y, e.z)) buffer->set_wall(texture);
}

// Also rejects null entries in the creature list, so callers may dereference the creature
// afterwards.
bool race_is_valid(int16_t race) {
  const auto &creatures = world.raws.creatures.creatures;
  return race >= 0 && race < int32_t(creatures.size()) && creatures[size_t(race)] != nullptr;
}

bool caste_glows(int16_t race, int16_t caste) {
  if (!race_is_valid(race)) return false;
  const creature_rawst &creature = *world.raws.creatures.creatures[size_t(race)];
  if (caste < 0 || size_t(caste) >= creature.caste.size() || creature.caste[size_t(caste)] == nullptr) return false;
  return creature.caste[size_t(caste)]->caste_flags.is_set(CASTE_RAW_FLAG_LIGHT_GEN);
}

// The vermin's picture by the size of the swarm, with the fixed pictures
// where the creature defines none.
int32_t vermin_texture(const verminst &v, uint32_t ms, bool light) {
  // A sprite of 0 means the creature has no picture of its own for that entry.
  const auto picture = [&](int32_t entry, int32_t fallback_slot) {
    const int32_t own = creature_small_sprite(v.race, v.caste, entry);
    return own != 0 ? own : fixed_texture(fallback_slot);
  };
  // The larger limit must be tested first: 1000 and up is a large swarm, 50 to 999 a medium one,
  // and fewer falls through to the single picture.
  if (v.count >= 1000)
    return light ? picture(SMALL_LIGHT_SWARM_LARGE, TS_VERMIN_LIGHT_SWARM_LARGE)
                 : picture(SMALL_SWARM_LARGE, TS_VERMIN_SWARM_LARGE);
  if (v.count >= 50)
    return light ? picture(SMALL_LIGHT_SWARM_MEDIUM, TS_VERMIN_LIGHT_SWARM_MEDIUM)
                 : picture(SMALL_SWARM_MEDIUM, TS_VERMIN_SWARM_MEDIUM);
  int32_t texture = creature_small_sprite(v.race, v.caste, light ? SMALL_LIGHT_VERMIN : SMALL_VERMIN);
  // Single vermin swap pictures every half second: at 12300 ms the remainder 300 picks the
  // alternate, at 12700 ms the main picture stays. A creature without an alternate keeps its main
  // one throughout.
  if (ms % 1000 < 500) {
    const int32_t alternate = creature_small_sprite(v.race, v.caste, light ? SMALL_LIGHT_VERMIN_ALT : SMALL_VERMIN_ALT);
    if (alternate != 0) texture = alternate;
  }
  return texture != 0 ? texture : fixed_texture(light ? TS_VERMIN_LIGHT : TS_ITEM_VERMIN);
}

}  // namespace

// The position draw shifts the phase so that fires do not flicker in unison. With a draw of 1000
// at 250 ms, 1250 / 80 is 15, and its low two bits give frame 3.
int32_t campfire_frame(int16_t x, int16_t y, int16_t z, uint32_t ms) {
  return int32_t(((ms + tile_position_draw(x, y, z, 100000000, 10000)) / 80) & 3);
}

void draw_graphics_engravings(const map_viewportst &view) {
  for (const engravingst *e : world.engravings)
    if (e != nullptr) draw_engraving(view, *e);
}

void draw_graphics_vermin_hives(const map_viewportst &view) {
  // Counts down from the end; the test before the decrement lets an empty list end at once without
  // the unsigned index wrapping.
  for (size_t i = world.vermin_colonies.size(); i-- > 0;) {
    const verminst *hive = world.vermin_colonies[i];
    if (hive == nullptr || !hive->active) continue;
    if (!in_sight(view, hive->x, hive->y, hive->z) || !is_tiletype_class_at(world, hive->x, hive->y, hive->z)) continue;
    if (!race_is_valid(hive->race)) continue;
    const int32_t texture = creature_small_sprite(hive->race, hive->caste, SMALL_HIVE);
    if (texture == 0) continue;
    if (map_layer_bufferst *buffer = place_buffer_cursor(view, hive->x, hive->y, hive->z)) buffer->set_wall(texture);
  }
}

void draw_graphics_campfires(const map_view_scratchst &scratch, const map_viewportst &view) {
  for (const campfirest *fire : world.campfires) {
    if (fire == nullptr) continue;
    const int16_t x = fire->x, y = fire->y, z = fire->z;
    const int32_t frame = campfire_frame(x, y, z, scratch.frame_ms);
    // The flame's top lies on the tile to the north and has its own view test, made before the
    // fire's own tile can end the loop step. Either half can thus show alone, and a burnt-out fire
    // has no top.
    if (fire->timer >= 1 && in_sight(view, x, int16_t(y - 1), z))
      if (map_layer_bufferst *buffer = place_buffer_cursor(view, x, int16_t(y - 1), z))
        buffer->set_high(fixed_texture(TS_CAMPFIRE_TOP + frame));
    if (!in_sight(view, x, y, z)) continue;
    if (map_layer_bufferst *buffer = place_buffer_cursor(view, x, y, z))
      buffer->set_building(fire->timer <= 0 ? fixed_texture(TS_CAMPFIRE_DEAD) : fixed_texture(TS_CAMPFIRE + frame));
  }
}

void draw_graphics_vermin(const map_view_scratchst &scratch, const map_viewportst &view) {
  for (const verminst *v : world.vermin) {
    if (v == nullptr || !v->active || (v->flags & VERMIN_FLAG_COLONY)) continue;
    int32_t texture = 0;
    // A creature in plain sight takes the normal pictures even if it glows; the light pictures
    // serve only those that fail this test but pass the looser one below.
    if (in_sight(view, v->x, v->y, v->z)) {
      if (!is_tiletype_class_at(world, v->x, v->y, v->z)) continue;
      texture = vermin_texture(*v, scratch.frame_ms, false);
    } else if (view.tile_in_view(v->x, v->y, v->z, 2, true, false) && caste_glows(v->race, v->caste) &&
               is_tiletype_class_at(world, v->x, v->y, v->z)) {
      texture = vermin_texture(*v, scratch.frame_ms, true);
    } else {
      continue;
    }
    if (map_layer_bufferst *buffer = place_buffer_cursor(view, v->x, v->y, v->z)) buffer->set_marker(texture);
  }
}

// The step (sx, sy) points from head to tail. A ram at (10, 20) facing east has the step (-1, 0),
// so its head is at (11, 20) and its tail at (9, 20).
void ram_part_tiles(int32_t direction, int16_t x, int16_t y, int16_t out_x[3], int16_t out_y[3]) {
  static constexpr int8_t SX[4] = {0, -1, 0, 1}, SY[4] = {1, 0, -1, 0};
  const int32_t sx = SX[direction & 3], sy = SY[direction & 3];
  out_x[0] = int16_t(x - sx), out_y[0] = int16_t(y - sy);
  out_x[1] = x, out_y[1] = y;
  out_x[2] = int16_t(x + sx), out_y[2] = int16_t(y + sy);
}

void draw_graphics_rams(const map_viewportst &view) {
  for (const auto &ram : plotinfo.invasions.ram_crews) {
    // An x of -30000 marks a ram without a place on the map.
    if (!ram || ram->x == -30000) continue;
    int16_t xs[3], ys[3];
    ram_part_tiles(ram->direction, ram->x, ram->y, xs, ys);
    // Parts are tested one by one, so a ram half in view shows just the tiles that are visible.
    // The part number also enters the key, with 0 for the head.
    for (int32_t part = 0; part < 3; ++part) {
      if (!in_sight(view, xs[part], ys[part], ram->z)) continue;
      const int64_t key = make_ram_tile_key(material_color_byte(ram->body_mat_type, ram->body_mat_index),
                                            material_color_byte(ram->bands_mat_type, ram->bands_mat_index),
                                            material_color_byte(ram->head_mat_type, ram->head_mat_index),
                                            ram->bands_mat_type != -1, ram->direction & 3, ram->head_kind, part);
      const int32_t texture = get_recoloured_tile(map_view.recoloured_ram_tiles, key);
      if (map_layer_bufferst *buffer = place_buffer_cursor(view, xs[part], ys[part], ram->z))
        buffer->set_large_sprite(texture);
    }
  }
}

// Region offsets turn local coordinates into world-wide ones, 48 tiles to a region step: y 5 in
// region_y 10 counts as 485. The sums are 64-bit because the z factor alone would overflow 32 bits
// at modest heights. Callers with different factors get unrelated draws for the same tile.
uint32_t tile_position_draw(int16_t x, int16_t y, int16_t z, int64_t z_factor, int64_t y_factor) {
  uint64_t state = uint64_t((int64_t(z) + world.region_z) * z_factor + (int64_t(y) + 48 * int64_t(world.region_y)) * y_factor +
                            (int64_t(x) + 48 * int64_t(world.region_x)));
  return uint32_t(splitmix64_next(state) >> 32);
}

// The order of DX and DY fixes the meaning of each bit, and wall texture keys are built from it,
// so it must not be rearranged. Only north (i = 1) and east (i = 4) open gives 0x12.
uint32_t open_neighbour_mask(int16_t x, int16_t y, int16_t z) {
  static constexpr int DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  uint32_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    const int16_t nx = int16_t(x + DX[i]), ny = int16_t(y + DY[i]);
    if (nx < 0 || ny < 0 || nx >= world.map_size_x || ny >= world.map_size_y) continue;
    // A hidden neighbour counts as closed, so the wall's picture does not give away undiscovered
    // space behind it.
    if (get_tile_designation(world, nx, ny, z) & DESIG_HIDDEN) continue;
    if (tile_is_wall_like_at(world, nx, ny, z)) continue;
    bits |= 1u << i;
  }
  return bits;
}

// Reads the world passed in, which here hides the global of the same name.
map_tile_materialst map_tile_material(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_tile_materialst m;
  get_tile_material(world, x, y, z, m.type, m.index);
  return m;
}
