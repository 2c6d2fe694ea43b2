/*
 * Saves, loads and empties the per-tile layers of a map block, and makes new ones from a kind
 * number. When loading, block_square_event_new_from_stream takes the kind and creates a default
 * event, and the caller then has read fill in the body. Each write puts out the body without the
 * kind, and its read must take the same fields in the same order and widths, because the stream
 * holds no lengths or names. Both stop at the first failure and return false, which can leave an
 * event partly filled.
 */
#include "world/block_square_events.h"

#include <string>

#include "core/compressed_file.h"

namespace {

// Every value is its own little-endian write, tiles in index order (x-major).
bool put(compressed_filest &f, uint8_t v) { return f.write_byte(v); }
// The overloads pick the width from the member's type, so changing a member's type in the header
// also changes the save layout.
bool put(compressed_filest &f, int16_t v) { return f.write_int16(v); }
// The cast keeps all 16 bits: 60001 goes out as -5535, which has the same bit pattern.
bool put(compressed_filest &f, uint16_t v) { return f.write_int16((int16_t)v); }
bool put(compressed_filest &f, int32_t v) { return f.write_int32(v); }
bool put(compressed_filest &f, uint32_t v) { return f.write_uint32(v); }
bool get(compressed_filest &f, uint8_t &v) { return f.read_byte(v); }
bool get(compressed_filest &f, int16_t &v) { return f.read_int16(v); }
bool get(compressed_filest &f, uint16_t &v) { return f.read_int16(v); }
bool get(compressed_filest &f, int32_t &v) { return f.read_int32(v); }
bool get(compressed_filest &f, uint32_t &v) { return f.read_int32(v); }

// Taking the array by reference fixes its size at 16 by 16, so an array of another shape does not
// compile.
template <class T>
bool put_tiles(compressed_filest &f, const T (&a)[16][16])
{
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y)
      if (!put(f, a[x][y])) return false;
  return true;
}

// Must walk the tiles in the order of put_tiles. After a failure the tiles already read keep their
// new values and the rest are untouched.
template <class T>
bool get_tiles(compressed_filest &f, T (&a)[16][16])
{
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y)
      if (!get(f, a[x][y])) return false;
  return true;
}

// One bit per tile, so a whole layer takes 16 words, or 32 bytes.
bool put_rows(compressed_filest &f, const uint16_t (&rows)[16])
{
  for (uint16_t r : rows)
    if (!put(f, r)) return false;
  return true;
}

bool get_rows(compressed_filest &f, uint16_t (&rows)[16])
{
  for (uint16_t &r : rows)
    if (!get(f, r)) return false;
  return true;
}

bool rows_empty(const uint16_t (&rows)[16])
{
  for (uint16_t r : rows)
    if (r) return false;
  return true;
}

// Stops at the first tile that fails the test, so a well-filled layer is usually settled early.
template <class T, class Pred>
bool all_tiles(const T (&a)[16][16], Pred pred)
{
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y)
      if (!pred(a[x][y])) return false;
  return true;
}

// Spatter goes when the tile is at or below the low limit or at or above the
// high limit (60001: no limit on that side).
bool spatter_leaves_at(uint16_t low, uint16_t high, uint16_t temperature)
{
  // With limits 9999 and 10180, spatter goes at 9999 and at 10180 but stays at 10000. The test
  // against 60001 must come first on the low side, or an unset limit would remove spatter at
  // ordinary temperatures.
  return (low != 60001 && temperature <= low) || (high != 60001 && temperature >= high);
}

}  // namespace

// ---- Mineral vein ----
bool block_square_event_mineralst::write(compressed_filest &f) const
{
  return put(f, inorganic) && put_rows(f, rows) && put(f, vein_flags);
}
bool block_square_event_mineralst::read(compressed_filest &f, int32_t)
{
  return get(f, inorganic) && get_rows(f, rows) && get(f, vein_flags);
}
// Only the tile bits count; a vein with a material and flags but no tiles is empty.
bool block_square_event_mineralst::is_empty() const { return rows_empty(rows); }

// ---- Frozen liquid ----
block_square_event_frozen_liquidst::block_square_event_frozen_liquidst()
{
  // Needed because 32, not 0, marks a tile with nothing stored; a zeroed array would make is_empty
  // report false for a new event.
  for (auto &column : stored_tiletype)
    for (uint16_t &t : column) t = 32;
}
bool block_square_event_frozen_liquidst::write(compressed_filest &f) const
{
  return put_tiles(f, stored_tiletype) && put_tiles(f, liquid_kind);
}
bool block_square_event_frozen_liquidst::read(compressed_filest &f, int32_t version)
{
  if (!get_tiles(f, stored_tiletype) || !get_tiles(f, liquid_kind)) return false;
  // Older saves are converted right after reading, so the rest of the code knows only 32 as
  // "none". Version 3013 still turns 0 into 32, while 3014 keeps a stored 0 as a tile type.
  if (version <= FROZEN_LIQUID_ZERO_MEANS_NONE_VERSION)
    for (auto &column : stored_tiletype)
      for (uint16_t &t : column)
        if (t == 0) t = 32;
  return true;
}
bool block_square_event_frozen_liquidst::is_empty() const
{
  // Decided by the stored tile types alone; liquid_kind is not looked at.
  return all_tiles(stored_tiletype, [](uint16_t t) { return t == 32; });
}

// ---- World construction ----
bool block_square_event_world_constructionst::write(compressed_filest &f) const
{
  return put(f, construction_id) && put_rows(f, rows);
}
bool block_square_event_world_constructionst::read(compressed_filest &f, int32_t)
{
  return get(f, construction_id) && get_rows(f, rows);
}
bool block_square_event_world_constructionst::is_empty() const { return rows_empty(rows); }

// ---- Material spatter ----
bool block_square_event_material_spatterst::write(compressed_filest &f) const
{
  // The limits are saved with the spatter, so loading does not work them out again from the
  // material.
  return put(f, mat_type) && put(f, mat_index) && put(f, mat_state) && put_tiles(f, amount) &&
         put(f, low_temperature) && put(f, high_temperature);
}
bool block_square_event_material_spatterst::read(compressed_filest &f, int32_t)
{
  return get(f, mat_type) && get(f, mat_index) && get(f, mat_state) && get_tiles(f, amount) &&
         get(f, low_temperature) && get(f, high_temperature);
}
bool block_square_event_material_spatterst::is_empty() const
{
  return all_tiles(amount, [](uint8_t a) { return a == 0; });
}
// The amount is simply dropped; no spatter of another state is made from it here. The event itself
// stays in the block even when this was its last tile.
void block_square_event_material_spatterst::apply_temperature(int16_t x, int16_t y, uint16_t temperature)
{
  if (amount[x][y] != 0 && spatter_leaves_at(low_temperature, high_temperature, temperature)) amount[x][y] = 0;
}

// ---- Grass ----
bool block_square_event_grassst::write(compressed_filest &f) const { return put(f, plant) && put_tiles(f, amount); }
bool block_square_event_grassst::read(compressed_filest &f, int32_t) { return get(f, plant) && get_tiles(f, amount); }
bool block_square_event_grassst::is_empty() const
{
  return all_tiles(amount, [](uint8_t a) { return a == 0; });
}

// ---- Spoor ----
bool block_square_event_spoorst::write(compressed_filest &f) const
{
  // The record varies in length: a tile without tracks takes only its 2-byte flag word, one with
  // tracks 19 bytes (2 + 1 + 3 x 4 + 4). The other flag bits are saved either way.
  if (!put(f, year) || !put(f, year_tick)) return false;
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      if (!put(f, flag_word[x][y])) return false;
      if (!(flag_word[x][y] & SPOOR_PRESENT)) continue;
      if (!put(f, kind[x][y]) || !put(f, maker[0][x][y]) || !put(f, maker[1][x][y]) || !put(f, maker[2][x][y]) ||
          !put(f, age[x][y]))
        return false;
    }
  }
  return true;
}
// Expects a freshly made event: tiles without tracks have no further data, so their kind, makers
// and age keep whatever the event already held.
bool block_square_event_spoorst::read(compressed_filest &f, int32_t)
{
  if (!get(f, year) || !get(f, year_tick)) return false;
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      if (!get(f, flag_word[x][y])) return false;
      // The word just read decides whether more data follows, so this test must match the one in
      // write, or the following values would be read out of step.
      if (!(flag_word[x][y] & SPOOR_PRESENT)) continue;
      if (!get(f, kind[x][y]) || !get(f, maker[0][x][y]) || !get(f, maker[1][x][y]) || !get(f, maker[2][x][y]) ||
          !get(f, age[x][y]))
        return false;
    }
  }
  return true;
}
bool block_square_event_spoorst::is_empty() const
{
  // Other bits in the flag word do not keep the event from being empty.
  return all_tiles(flag_word, [](uint16_t w) { return !(w & SPOOR_PRESENT); });
}

// ---- Item spatter ----
bool block_square_event_item_spatterst::write(compressed_filest &f) const
{
  if (!put(f, item_type) || !put(f, item_subtype) || !put(f, mat_type) || !put(f, mat_index) || !put(f, further_key))
    return false;
  // Amount and flags alternate tile by tile. Two put_tiles calls would write the same values in
  // another order, which read could not follow.
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y)
      if (!put(f, amount[x][y]) || !put(f, tile_flags[x][y])) return false;
  return put(f, low_temperature) && put(f, high_temperature);
}
bool block_square_event_item_spatterst::read(compressed_filest &f, int32_t)
{
  if (!get(f, item_type) || !get(f, item_subtype) || !get(f, mat_type) || !get(f, mat_index) || !get(f, further_key))
    return false;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y)
      if (!get(f, amount[x][y]) || !get(f, tile_flags[x][y])) return false;
  return get(f, low_temperature) && get(f, high_temperature);
}
bool block_square_event_item_spatterst::is_empty() const
{
  // Negative amounts count as nothing too, because add_item_spatter stores its sum without raising
  // it to 0.
  return all_tiles(amount, [](int32_t a) { return a <= 0; });
}
void block_square_event_item_spatterst::apply_temperature(int16_t x, int16_t y, uint16_t temperature)
{
  if (amount[x][y] > 0 && spatter_leaves_at(low_temperature, high_temperature, temperature)) amount[x][y] = 0;
}

// ---- Designation priority ----
bool block_square_event_designation_priorityst::write(compressed_filest &f) const { return put_tiles(f, priority); }
bool block_square_event_designation_priorityst::read(compressed_filest &f, int32_t)
{
  return get_tiles(f, priority);
}
bool block_square_event_designation_priorityst::is_empty() const
{
  // A priority of 0 or less means none is set, so an event with only such tiles is empty.
  return all_tiles(priority, [](int32_t p) { return p <= 0; });
}

// ---- Making events ----
block_square_eventst *block_square_event_new(int16_t type)
{
  // Each case must make the class whose TYPE equals it, since block_event_as casts on that number
  // alone. The caller owns the new event; an unknown kind gives null.
  switch (type) {
    case BLOCK_EVENT_MINERAL: return new block_square_event_mineralst();
    case BLOCK_EVENT_FROZEN_LIQUID: return new block_square_event_frozen_liquidst();
    case BLOCK_EVENT_WORLD_CONSTRUCTION: return new block_square_event_world_constructionst();
    case BLOCK_EVENT_MATERIAL_SPATTER: return new block_square_event_material_spatterst();
    case BLOCK_EVENT_GRASS: return new block_square_event_grassst();
    case BLOCK_EVENT_SPOOR: return new block_square_event_spoorst();
    case BLOCK_EVENT_ITEM_SPATTER: return new block_square_event_item_spatterst();
    case BLOCK_EVENT_DESIGNATION_PRIORITY: return new block_square_event_designation_priorityst();
    default: return nullptr;
  }
}

block_square_eventst *block_square_event_new_from_stream(compressed_filest &file)
{
  int16_t type;
  // Null has two causes: the kind could not be read, or it was read but is unknown, and then the
  // stream is marked damaged below.
  if (!file.read_int16(type)) return nullptr;
  block_square_eventst *event = block_square_event_new(type);
  // The record carries no length, so nothing after an unknown kind can be read.
  if (!event) file.fail_damaged("unknown square event kind " + std::to_string(type));
  return event;
}

block_square_event_mineralst *block_square_event_mineral_new() { return new block_square_event_mineralst(); }

block_square_event_material_spatterst *block_square_event_material_spatter_new()
{
  return new block_square_event_material_spatterst();
}
