#include "world/tile_spatter.h"

#include "defs/material_vocab.h"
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
  out.mat_type = -1;
  int32_t best = 0;
  for (block_square_eventst *event : block->block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (!s || !take(s->mat_state) || s->amount[x & 15][y & 15] <= best) continue;
    best = s->amount[x & 15][y & 15];
    out.mat_type = s->mat_type;
    out.mat_index = s->mat_index;
    out.mat_state = s->mat_state;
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
  if (tiletype_is_grass(t) || t == TILETYPE_FURROWED_SOIL || (t >= 348 && t <= 355)) return true;
  for (block_square_eventst *event : block->block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (s && s->mat_type == MATERIAL_MUD && s->mat_state == MATERIAL_STATE_SOLID && s->amount[x & 15][y & 15])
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
