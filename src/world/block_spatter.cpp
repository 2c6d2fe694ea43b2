// The block operations that add and clear grass, spatter and frozen liquid on
// a block's square events.

#include <algorithm>

#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/material_reference.h"
#include "world/tiletype.h"

namespace {

bool tile_refuses_surface_spatter(uint16_t tiletype)
{
  switch (tiletype) {
    case TILETYPE_RAMP_TOP:
    case TILETYPE_OPEN_SPACE:
    case TILETYPE_CHASM:
    case TILETYPE_GLOWING_PIT:
    case TILETYPE_CAMPFIRE_ASHES:
    case TILETYPE_SEMI_MOLTEN_ROCK:
    case TILETYPE_LAVA_FLOW:
      return true;
    default:
      // Both ends belong to the range, so 70 and 76 are refused as well.
      return tiletype >= 70 && tiletype <= 76;
  }
}

// Finds the event with the same type, index and state, or appends a new one, so that repeated
// additions of one spatter share one tile array. The temperature limits are worked out only when
// the event is made; a match keeps the limits it already has.
block_square_event_material_spatterst *find_or_make_material_spatter(map_blockst &block, int16_t mat_type,
                                                                    int32_t mat_index, int16_t mat_state)
{
  for (block_square_eventst *event : block.block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (s && s->mat_type == mat_type && s->mat_index == mat_index && s->mat_state == mat_state) return s;
  }
  block_square_event_material_spatterst *s = block_square_event_material_spatter_new();
  s->mat_type = mat_type;
  s->mat_index = mat_index;
  s->mat_state = mat_state;
  uint16_t m = TEMPERATURE_NONE, b = TEMPERATURE_NONE;
  if (const materialst *material = decode_material(world, mat_type, mat_index)) {
    m = material->temp_melting_point;
    b = material->temp_boiling_point;
  }
  switch (mat_state) {
    case MATERIAL_STATE_LIQUID:
      // apply_temperature treats both limits as inclusive, hence the step of one: melting at 10000
      // and boiling at 10180 give 9999 and 10180, and the liquid stays from 10000 to 10179. A
      // melting point of 0 is skipped because 0 - 1 would wrap to 65535 in a uint16_t, and any
      // temperature would then count as too low.
      if (m != TEMPERATURE_NONE && m != 0) s->low_temperature = (uint16_t)(m - 1);
      s->high_temperature = b;
      break;
    case MATERIAL_STATE_GAS:
      // Gas gets only a low limit, one below boiling, or one below melting when there is no usable
      // boiling point.
      if (b != TEMPERATURE_NONE && b != 0) s->low_temperature = (uint16_t)(b - 1);
      else if (m != TEMPERATURE_NONE && m != 0) s->low_temperature = (uint16_t)(m - 1);
      break;
    case MATERIAL_STATE_SOLID:
    case MATERIAL_STATE_POWDER:
    case MATERIAL_STATE_PASTE:
    case MATERIAL_STATE_PRESSED:
      // The solid forms get only a high limit; the boiling point stands in for materials that have
      // no melting point.
      s->high_temperature = m != TEMPERATURE_NONE ? m : b;
      break;
    default:
      break;
  }
  block.block_events.push_back(s);
  return s;
}

// Steps 1-4 shared by both spatter additions: false when nothing may be added.
block_square_event_material_spatterst *prepare_material_spatter(map_blockst &block, int16_t x, int16_t y,
                                                               int16_t mat_type, int32_t mat_index,
                                                               int16_t mat_state, int32_t amount, bool surface_check)
{
  // add_material_spatter_wrapping relies on this test, since it makes none of its own.
  if (mat_type == -1) return nullptr;
  if (surface_check) {
    int16_t wx = block.map_pos.x + x, wy = block.map_pos.y + y;
    // Registration comes before the refusal test, so it also happens for tiles that then take no
    // spatter.
    register_water_tile(world, wx, wy, block.map_pos.z);
    uint32_t d = block.designation[x][y];
    // The magma bit alone does not refuse the tile; its liquid depth must be above zero too.
    bool magma = (d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH);
    if (tile_refuses_surface_spatter(block.tiletype[x][y]) || magma) return nullptr;
  }
  // Wiping waits until the tile has been accepted, so a refused tile keeps its tracks. An amount
  // of zero or less keeps them too, although the event is still found or made.
  if (amount > 0) block.wipe_tracks(x, y);
  return find_or_make_material_spatter(block, mat_type, mat_index, mat_state);
}

}  // namespace

// Drops the present bit for track kinds 1 to 3 and leaves other kinds alone. Kind, makers and age
// stay in their arrays, but without the bit neither the save code nor is_empty looks at them.
void map_blockst::wipe_tracks(int16_t x, int16_t y)
{
  for (block_square_eventst *event : block_events) {
    auto *s = block_event_as<block_square_event_spoorst>(event);
    if (s && (s->flag_word[x][y] & SPOOR_PRESENT) && s->kind[x][y] >= 1 && s->kind[x][y] <= 3)
      s->flag_word[x][y] &= (uint16_t)~SPOOR_PRESENT;
  }
}

// An amount of 0 is a clearing call: plant -1 clears the tile in every grass event, another id
// only in that plant's. For other amounts -1 names no plant, and nothing changes.
void map_blockst::set_grass_amount(int16_t x, int16_t y, int32_t plant, uint8_t amount)
{
  if (amount == 0) {
    for (block_square_eventst *event : block_events) {
      auto *g = block_event_as<block_square_event_grassst>(event);
      if (g && (plant == -1 || g->plant == plant)) g->amount[x][y] = 0;
    }
    return;
  }
  if (plant == -1) return;
  for (block_square_eventst *event : block_events) {
    auto *g = block_event_as<block_square_event_grassst>(event);
    if (!g) continue;
    if (g->plant == plant) {
      g->amount[x][y] = amount;
      return;
    }
    g->amount[x][y] = 0;
  }
  // Reached only when no grass event has this plant; by then the loop has set the tile to 0 in all
  // the others.
  auto *g = new block_square_event_grassst();
  g->plant = plant;
  g->amount[x][y] = amount;
  block_events.push_back(g);
}

// Returns the part that did not fit. With no material the whole amount comes back, but a refused
// tile returns 0, so the caller sees nothing left over.
int32_t map_blockst::add_material_spatter(int16_t x, int16_t y, int16_t mat_type, int32_t mat_index,
                                          int16_t mat_state, int32_t amount, bool surface_check)
{
  if (mat_type == -1) return amount;
  block_square_event_material_spatterst *s =
      prepare_material_spatter(*this, x, y, mat_type, mat_index, mat_state, amount, surface_check);
  if (!s) return 0;
  int32_t sum = amount + s->amount[x][y];
  int32_t overflow = 0;
  // Adding 200 to a tile holding 100 makes 300: the tile is filled to 255 and 45 is returned. A
  // negative sum is stored as 0 and returns 0.
  if (sum > 254) {
    s->amount[x][y] = 255;
    overflow = sum - 255;
  } else {
    s->amount[x][y] = (uint8_t)std::max(sum, 0);
  }
  flags |= BLOCK_MATERIAL_SPATTER;
  return overflow;
}

void map_blockst::add_material_spatter_wrapping(int16_t x, int16_t y, int16_t mat_type, int32_t mat_index,
                                                int16_t mat_state, int32_t amount, bool surface_check)
{
  block_square_event_material_spatterst *s =
      prepare_material_spatter(*this, x, y, mat_type, mat_index, mat_state, amount, surface_check);
  if (!s) return;
  int32_t sum = amount + s->amount[x][y];
  // Below 256 the sum is stored as it is, with negatives raised to 0. From 256 on it lands in 100
  // to 199: 256 becomes 156 and 300 becomes 100, so a heavily covered tile never drops to a trace.
  s->amount[x][y] = (uint8_t)(sum < 256 ? std::max(sum, 0) : 100 + sum % 100);
  flags |= BLOCK_MATERIAL_SPATTER;
}

// All five key values must match for an event to be reused. Unlike material spatter, there is no
// check of the tile's type or of magma here.
int32_t map_blockst::add_item_spatter(int16_t x, int16_t y, int16_t item_type, int16_t item_subtype, int16_t mat_type,
                                      int32_t mat_index, int32_t further_key, int32_t amount)
{
  if (amount > 0) wipe_tracks(x, y);
  block_square_event_item_spatterst *s = find_item_spatter(item_type, item_subtype, mat_type, mat_index, further_key);
  if (!s) {
    s = new block_square_event_item_spatterst();
    s->item_type = item_type;
    s->item_subtype = item_subtype;
    s->mat_type = mat_type;
    s->mat_index = mat_index;
    s->further_key = further_key;
    // Only these item types have their material decoded for a high limit, melting point first and
    // then boiling point. Others keep the default of no limit, and no item spatter gets a low
    // limit here.
    if (item_type_has_plain_material(item_type)) {
      if (const materialst *material = decode_material(world, mat_type, mat_index))
        s->high_temperature = material->temp_melting_point != TEMPERATURE_NONE ? material->temp_melting_point
                                                                               : material->temp_boiling_point;
    }
    block_events.push_back(s);
  }
  int32_t sum = amount + s->amount[x][y];
  int32_t overflow = 0;
  // A tile holding 9900 that receives 300 is set to 10000 and 200 is returned.
  if (sum > 9999) {
    s->amount[x][y] = 10000;
    overflow = sum - 10000;
  } else {
    s->amount[x][y] = sum;
  }
  s->tile_flags[x][y] |= 7;
  flags |= BLOCK_ITEM_SPATTER;
  return overflow;
}

void map_blockst::freeze_tile(int16_t x, int16_t y, uint32_t liquid_designation, uint16_t new_tiletype)
{
  // The old type must be read before it is overwritten, since it is what the frozen event has to
  // remember.
  uint16_t old = tiletype[x][y];
  tiletype[x][y] = new_tiletype;
  block_square_event_frozen_liquidst *frozen = find_frozen_liquid();
  if (!frozen) {
    frozen = new block_square_event_frozen_liquidst();
    block_events.push_back(frozen);
  }
  // Freezing a tile that is already ice keeps the type stored earlier; otherwise ice would replace
  // the record of what lay beneath.
  if (!tiletype_is_ice(old)) frozen->stored_tiletype[x][y] = old;
  // The shift moves designation bit 21 to bit 0, and the cast keeps bits 21 to 28.
  frozen->liquid_kind[x][y] = (uint8_t)(liquid_designation >> 21);
}

// Zeroes the amounts but leaves the events in the list, so their limits and keys are still there
// for later additions.
void map_blockst::clean_tile_spatter(int16_t x, int16_t y)
{
  for (block_square_eventst *event : block_events) {
    if (auto *m = block_event_as<block_square_event_material_spatterst>(event))
      m->amount[x][y] = 0;
    else if (auto *i = block_event_as<block_square_event_item_spatterst>(event))
      i->amount[x][y] = 0;
  }
  wipe_tracks(x, y);
}

bool map_blockst::tile_is_hard(int16_t x, int16_t y) const
{
  const uint16_t t = tiletype[x][y];
  return (designation[x][y] & DESIG_WORK_MARKS) || t == 65 || (t >= 79 && t <= 83) || t == 322 || t == 323 ||
         t == 356 || t == 432 || t == 490 || t == 491 || tiletype_is_wall(t);
}

// Zeroes material spatter on the tile except materials that evaporate and solid mud on a tile that
// is not hard. Item spatter is not touched.
void map_blockst::drop_unsupported_spatter(int16_t x, int16_t y)
{
  const bool cannot_hold = tile_is_hard(x, y);
  bool zeroed = false;
  for (block_square_eventst *event : block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (!s || s->amount[x][y] == 0) continue;
    const materialst *material = decode_material(world, s->mat_type, s->mat_index);
    // The byte count is tested first, so the flag is read only from flag sets of at least ten
    // bytes.
    if (material && material->flags.byte_count > 9 && material->flags.is_set(MATERIAL_FLAG_EVAPORATES)) continue;
    if (s->mat_type != MATERIAL_TYPE_MUD || s->mat_state != MATERIAL_STATE_SOLID || cannot_hold) {
      s->amount[x][y] = 0;
      zeroed = true;
    }
  }
  // Tracks go only if some spatter was really removed; a tile where all of it stayed keeps them.
  if (zeroed) wipe_tracks(x, y);
}

// Type and state accept -1 as "any". The index takes no part, so materials that differ only by
// index are added together, and the total can pass 255.
int32_t map_blockst::get_material_spatter_amount(int16_t x, int16_t y, int16_t mat_type, int32_t mat_index,
                                                 int16_t mat_state) const
{
  (void)mat_index;
  int32_t sum = 0;
  for (block_square_eventst *event : block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (s && (mat_type == -1 || s->mat_type == mat_type) && (mat_state == -1 || s->mat_state == mat_state))
      sum += s->amount[x][y];
  }
  return sum;
}

// Goes by the largest single liquid, powder or paste amount, not the sum: two spatters of 40 still
// give 0. From 50 to 99 the result is 126, and from 100 on 247.
int32_t map_blockst::get_spatter_glyph(int16_t x, int16_t y) const
{
  int32_t largest = 0;
  for (block_square_eventst *event : block_events) {
    auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (s && (s->mat_state == MATERIAL_STATE_LIQUID || s->mat_state == MATERIAL_STATE_POWDER || s->mat_state == MATERIAL_STATE_PASTE))
      largest = std::max<int32_t>(largest, s->amount[x][y]);
  }
  if (largest < 50) return 0;
  return largest < 100 ? 126 : 247;
}
