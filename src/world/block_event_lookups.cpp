// Lookups of a block's square events by kind and key, the recording of
// tracks, and the block's architecture tally.

#include "core/random.h"
#include "units/spoor_maker.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/tiletype.h"

namespace {

// The last event of the kind that passes the test, searching from the end.
template <class T, class Pred>
T *find_last(const std::vector<block_square_eventst *> &events, Pred pred)
{
  // Counting down with the test before the decrement lets an unsigned index stop after 0. Events
  // of another kind give null in the cast and are passed over.
  for (size_t i = events.size(); i-- > 0;)
    if (T *e = block_event_as<T>(events[i]); e && pred(*e)) return e;
  return nullptr;
}

template <class T, class Pred>
T *find_first(const std::vector<block_square_eventst *> &events, Pred pred)
{
  for (block_square_eventst *event : events)
    if (T *e = block_event_as<T>(event); e && pred(*e)) return e;
  return nullptr;
}

}  // namespace

// Where several mineral events cover the same tile, the one latest in the list wins.
block_square_event_mineralst *map_blockst::find_mineral_at(int16_t x, int16_t y) const
{
  return find_last<block_square_event_mineralst>(block_events,
                                                 [&](const block_square_event_mineralst &e) { return e.covers(x, y); });
}

block_square_event_grassst *map_blockst::find_grass_at(int16_t x, int16_t y) const
{
  // A grass event spans the block, so a zero amount means that this event has no grass on the tile
  // and the search goes on to the next.
  return find_first<block_square_event_grassst>(block_events,
                                                [&](const block_square_event_grassst &e) { return e.amount[x][y] != 0; });
}

block_square_event_frozen_liquidst *map_blockst::find_frozen_liquid() const
{
  return find_last<block_square_event_frozen_liquidst>(block_events,
                                                       [](const block_square_event_frozen_liquidst &) { return true; });
}

block_square_event_spoorst *map_blockst::find_spoor_at(int16_t x, int16_t y) const
{
  return find_first<block_square_event_spoorst>(
      block_events,
      [&](const block_square_event_spoorst &e) { return (e.flag_word[x][y] & SPOOR_PRESENT) != 0; });
}

block_square_event_material_spatterst *map_blockst::find_material_spatter(int16_t mat_type, int32_t mat_index,
                                                                         int16_t mat_state) const
{
  return find_last<block_square_event_material_spatterst>(
      block_events, [&](const block_square_event_material_spatterst &e) {
        // The state is part of the key: the same material as a liquid and as a solid is kept in
        // two events.
        return e.mat_type == mat_type && e.mat_index == mat_index && e.mat_state == mat_state;
      });
}

block_square_event_designation_priorityst *map_blockst::find_designation_priority() const
{
  return find_last<block_square_event_designation_priorityst>(
      block_events,
      [](const block_square_event_designation_priorityst &) { return true; });
}

block_square_event_item_spatterst *map_blockst::find_item_spatter(int16_t item_type, int16_t item_subtype,
                                                                 int16_t mat_type, int32_t mat_index,
                                                                 int32_t further_key) const
{
  return find_last<block_square_event_item_spatterst>(
      block_events, [&](const block_square_event_item_spatterst &e) {
        return e.item_type == item_type && e.item_subtype == item_subtype && e.mat_type == mat_type &&
               e.mat_index == mat_index && e.further_key == further_key;
      });
}

// Keeps the tracks in the block's first spoor event, which is made on first use. On a tile that
// already bears tracks, chance decides whether the old ones stay, the new ones replace them or the
// two become a mixed kind.
void map_blockst::add_spoor(int16_t x, int16_t y, const spoor_makerst &entry)
{
  auto write_entry = [&](block_square_event_spoorst &s) {
    s.flag_word[x][y] = entry.flags;
    s.kind[x][y] = entry.kind;
    for (int i = 0; i < 3; ++i) s.maker[i][x][y] = entry.values[i];
  };
  block_square_event_spoorst *s =
      find_first<block_square_event_spoorst>(block_events, [](const block_square_event_spoorst &) {
        return true;
      });
  if (!s) {
    s = new block_square_event_spoorst();
    write_entry(*s);
    // Ages are counted from the year and tick stored in the event, so the tile that founds it
    // starts at 0.
    s->age[x][y] = 0;
    s->year = year;
    s->year_tick = season_count;
    block_events.push_back(s);
    occupancy[x][y] |= OCC_SPOOR;
    return;
  }
  // The time since the event was founded, in units of 1/144 tick. Founded in year 100 at tick 1000
  // and trodden in year 101 at tick 500, it gives 58060800 - 72000 = 57988800, plus the sub-tick.
  // It is set before the draws, so it changes even when the old tracks stay.
  s->age[x][y] = (year - s->year) * 58060800 + (season_count - s->year_tick) * 144 + adventure_sub_tick;
  occupancy[x][y] |= OCC_SPOOR;
  if (s->flag_word[x][y] & SPOOR_PRESENT) {
    uint8_t old_kind = s->kind[x][y];
    if (old_kind == SPOOR_KIND_MIXED) {
      // When the draw lets the new tracks win, control falls through to write_entry and the mixed
      // mark is replaced.
      if (random_draw() > 429496729u) return;  // the old tracks stay four times in five
    } else if (entry.kind != 0 || old_kind != 0) {
      // The limit is half the range of the draw, so half the time the tracks mix. Two tracks of
      // kind 0 skip this and the new one simply replaces the old.
      if (random_draw() > 1073741823u) {
        s->kind[x][y] = SPOOR_KIND_MIXED;
        // Clears bits 1 to 6 and sets bits 7 and 8, leaving bit 0 alone: 0x007F becomes 0x0181.
        // The maker values stay those of the old tracks.
        s->flag_word[x][y] = (uint16_t)((s->flag_word[x][y] & ~0x7E) | 0x180);
        return;
      }
    }
  }
  write_entry(*s);
}

// Adds to both totals without resetting them, so a caller can sum over many blocks and must set
// the start values itself.
void map_blockst::add_architecture_value(int32_t &value, int32_t &count) const
{
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      uint32_t d = designation[x][y];
      if (d & DESIG_HIDDEN) continue;
      uint16_t t = tiletype[x][y];
      // Tested first so that a fortification never reaches the wall test below.
      if (tiletype_is_fortification(t)) {
        // Fortifications count for nothing.
      } else if (tiletype_is_natural_pillar(t) || t == TILETYPE_CONSTRUCTED_PILLAR || tiletype_is_wall(t)) {
        // Family a counts half: ten such walls and five others add 40 + 40 = 80.
        value += is_tiletype_family_a(t) ? 4 : 8;
      } else if (tiletype_is_smooth_or_built_floor(t)) {
        value += is_tiletype_family_a(t) ? 3 : 6;
      }
      // This count is separate from the value above, so a tile can add to both, or to the count
      // alone.
      if ((d & DESIG_SUBTERRANEAN) && is_tiletype_family_f(t) && !(d & (DESIG_LOCAL_FEATURE | DESIG_GLOBAL_FEATURE)))
        ++count;
    }
  }
}
