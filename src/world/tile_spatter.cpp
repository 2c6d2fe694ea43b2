/*
 * Reads and changes the spatter on single tiles. Spatter is kept in the tile's map block as
 * events, one amount per tile of the block in each, so the functions fetch the block, walk its
 * event list, and index the amounts with the low four bits of x and y. Removal sets an amount to 0
 * and leaves the event in the list, which is why the readers skip zero amounts. Queries that
 * depend on the material itself decode it from the type and index in the event.
 */
#include "world/tile_spatter.h"

#include "core/random.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "world/environment.h"
#include "world/material_reference.h"
#include "world/tile_operations.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int16_t MATERIAL_MUD = 12;

// The largest amount among spatters whose state `take` accepts, first of
// equals; `out` untouched without a block.
template <class Take>
void main_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out, Take take)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  // Reset only once a block is known, so -1 means a block without matching spatter, while a
  // missing block leaves the caller's values. The other fields keep their old values when nothing
  // matches.
  out.mat_type = -1;
  int32_t best = 0;
  for (block_square_eventst *event : block->block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    // With `best` starting at 0, the <= test drops zero amounts and also keeps the first of two
    // equal ones.
    if (!s || !take(s->mat_state) || s->amount[x & 15][y & 15] <= best) continue;
    best = s->amount[x & 15][y & 15];
    out.mat_type = s->mat_type;
    out.mat_index = s->mat_index;
    out.mat_state = s->mat_state;
    // An amount of 255 gives 100 and 100 gives 22 (45 / 2, truncated); 56 or less gives 0 or below
    // and is raised to 1.
    out.size = (best - 55) / 2;
    if (out.size <= 0) out.size = 1;
  }
}

}  // namespace

bool tile_has_spatter(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return false;
  for (block_square_eventst *event : block->block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (s && s->amount[x & 15][y & 15]) return true;
  }
  return false;
}

bool tile_has_soil(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return false;
  const uint16_t t = block->tiletype[x & 15][y & 15];
  // The tile type settles it first, and the events are searched for mud only when the type is not
  // soil. 348 to 355 is the run that starts at TILETYPE_SOIL_FLOOR_1.
  if (tiletype_is_grass(t) || t == TILETYPE_FURROWED_SOIL || (t >= 348 && t <= 355)) return true;
  for (block_square_eventst *event : block->block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (s && s->mat_type == MATERIAL_TYPE_MUD && s->mat_state == MATERIAL_STATE_SOLID && s->amount[x & 15][y & 15])
      return true;
  }
  return false;
}

void get_main_solid_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out)
{
  main_spatter(world, x, y, z, out, [](int16_t state) {
    return state == MATERIAL_STATE_SOLID || state == MATERIAL_STATE_POWDER || state == MATERIAL_STATE_PASTE;
  });
}

void get_main_liquid_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out)
{
  main_spatter(world, x, y, z, out, [](int16_t state) { return state == MATERIAL_STATE_LIQUID; });
}

int32_t get_spatter_depth_glyph(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  return block ? block->get_spatter_glyph(x & 15, y & 15) : 0;
}

namespace {

block_square_event_material_spatterst *as_spatter(block_square_eventst *event)
{
  return block_event_as<block_square_event_material_spatterst>(event);
}

bool evaporates(worldst &world, const block_square_event_material_spatterst &s)
{
  const materialst *material = decode_material(world, s.mat_type, s.mat_index);
  // The length is tested before the flag is read, so a flag array of 9 bytes or fewer counts as
  // not evaporating, as does a material that cannot be decoded.
  return material && material->flags.byte_count > 9 && material->flags.is_set(MATERIAL_FLAG_EVAPORATES);
}

// Sets to 0 the tile's amount of every spatter `drop` names, then wipes
// the tracks.
template <class Drop>
void drop_spatter(worldst &world, int16_t x, int16_t y, int16_t z, Drop drop)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  const int16_t lx = x & 15, ly = y & 15;
  // The event list itself is not changed, so walking it stays valid while amounts are cleared.
  for (block_square_eventst *event : block->block_events)
    if (auto *s = as_spatter(event); s && drop(*s)) s->amount[lx][ly] = 0;
  // Runs even when no spatter matched `drop`.
  block->wipe_tracks(lx, ly);
}

int16_t diet_kind(worldst &world, const block_square_event_material_spatterst &s)
{
  const materialst *material = decode_material(world, s.mat_type, s.mat_index);
  // -1 stands for a material that cannot be decoded; both callers leave it out.
  return material ? material->temp_diet_info : int16_t(-1);
}

}  // namespace

bool tile_needs_cleaning(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return false;
  const int16_t lx = x & 15, ly = y & 15;
  const bool hard = block->tile_is_hard(lx, ly);
  // The order decides the answer: an evaporating spatter newer than a lasting one gives false, the
  // same pair the other way round gives true.
  for (size_t i = block->block_events.size(); i-- > 0;) {
    auto *s = as_spatter(block->block_events[i]);
    if (!s || s->amount[lx][ly] == 0) continue;
    if (evaporates(world, *s)) return false;
    // Mud on a tile that is not hard is passed over without an answer, so older spatter can still
    // call for cleaning.
    if (s->mat_type == MATERIAL_TYPE_MUD && s->mat_state == MATERIAL_STATE_SOLID && !hard) continue;
    return true;
  }
  return false;
}

void clean_tile_for_work(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) block->drop_unsupported_spatter(x & 15, y & 15);
}

void clean_settled_spatter(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // The test names what goes, so the kept pair is negated. Both type and state must match: water
  // that is not liquid and mud that is not solid are dropped too.
  drop_spatter(world, x, y, z, [](const block_square_event_material_spatterst &s) {
    const bool water = s.mat_type == MATERIAL_TYPE_WATER && s.mat_state == MATERIAL_STATE_LIQUID;
    const bool mud = s.mat_type == MATERIAL_TYPE_MUD && s.mat_state == MATERIAL_STATE_SOLID;
    return !water && !mud;
  });
}

void clear_powder_spatter(worldst &world, int16_t x, int16_t y, int16_t z)
{
  drop_spatter(world, x, y, z,
               [](const block_square_event_material_spatterst &s) { return s.mat_state == MATERIAL_STATE_POWDER; });
}

void spread_spatter(worldst &world, int16_t from_x, int16_t from_y, int16_t from_z, int16_t to_x, int16_t to_y,
                    int16_t to_z)
{
  if (tile_is_open_downward(world, to_x, to_y, to_z, false, false, false, false, 0)) return;
  map_blockst *block = world.get_map_block(from_x, from_y, from_z);
  if (!block) return;
  const int16_t lx = from_x & 15, ly = from_y & 15;
  // Walks by index, not by iterator, because add_spatter_capped runs inside the loop and the
  // destination may lie in this same block.
  for (size_t i = block->block_events.size(); i-- > 0;) {
    auto *s = as_spatter(block->block_events[i]);
    if (!s) continue;
    if (s->mat_state != MATERIAL_STATE_LIQUID && s->mat_state != MATERIAL_STATE_POWDER &&
        s->mat_state != MATERIAL_STATE_PASTE)
      continue;
    const int32_t amount = s->amount[lx][ly];
    if (amount == 0) continue;
    // The draw stands first in the test, so a random number is used up here even when the amount
    // is 1.
    if (random_draw() < 715827883u || amount < 2) {
      const int32_t left = add_spatter_capped(world, to_x, to_y, to_z, s->mat_type, s->mat_index, s->mat_state,
                                              amount, false);
      // `left` is what the destination did not take; writing it back keeps the total unchanged.
      s->amount[lx][ly] = uint8_t(left);
    } else {
      // 10 moves 6, 3 moves 2, and 2 moves both.
      const int32_t moved = amount / 2 + 1;
      const int32_t left = add_spatter_capped(world, to_x, to_y, to_z, s->mat_type, s->mat_index, s->mat_state,
                                              moved, false);
      // Only what really arrived is taken off: from 10 with 6 offered and 2 refused, 10 - (6 - 2)
      // = 6 stays.
      s->amount[lx][ly] = uint8_t(amount - (moved - left));
    }
  }
}

int32_t sum_spatter(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                    int16_t mat_state)
{
  map_blockst *block = world.get_map_block(x, y, z);
  return block ? block->get_material_spatter_amount(x & 15, y & 15, mat_type, mat_index, mat_state) : 0;
}

int32_t tile_spatter_diet_level(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return 0;
  int32_t level = 0;
  for (block_square_eventst *event : block->block_events) {
    auto *s = as_spatter(event);
    if (!s || s->amount[x & 15][y & 15] == 0) continue;
    const int16_t kind = diet_kind(world, *s);
    // Level 3 is never lowered by a later kind 6 or 7, so the order of the events does not matter.
    if (kind >= 0 && kind <= 5) level = 3;
    else if ((kind == 6 || kind == 7) && level < 2) level = 2;
  }
  return level;
}

void get_tile_spatter_diet_kinds(worldst &world, int16_t x, int16_t y, int16_t z, std::vector<int16_t> &out)
{
  // Cleared before the block lookup, so a missing block gives an empty list and not the caller's
  // old one.
  out.clear();
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  for (size_t i = block->block_events.size(); i-- > 0;) {
    auto *s = as_spatter(block->block_events[i]);
    if (!s || s->amount[x & 15][y & 15] == 0) continue;
    const int16_t kind = diet_kind(world, *s);
    // Only -1 is left out; kinds above 7, which add nothing to the diet level, are still listed.
    if (kind != -1) out.push_back(kind);
  }
}
