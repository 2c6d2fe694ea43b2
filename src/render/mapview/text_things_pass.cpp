/*
 * Draws what lies, moves or is marked on the local map as single characters over the terrain, from
 * items and units to flows, job marks and tracks. A pass typically walks a list of records, drops
 * what is out of view, rests the shared gps cursor on the tile's screen cell and prints there, so
 * list order and pass order decide what stays visible. Cell flags in the scratch record make many
 * passes leave a cell alone for part of a blink cycle. Units sharing a cell take turns through the
 * unitprintstack arrays, which draw_text_units fills and draw_text_tracks reads later in the same
 * frame.
 */
#include "render/mapview/text_things_pass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "adventure/adventure_state.h"
#include "adventure/track_display.h"
#include "audio/musicsound.h"
#include "core/game_mode.h"
#include "units/activity.h"
#include "units/activity_prayer_event.h"
#include "units/creature_senses.h"
#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "world/tiletype.h"
#include "world/plant.h"
#include "world/passability.h"
#include "render/mapview/graphics_job_markers.h"
#include "render/designation_priority_view.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/units_menu.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/screen.h"
#include "render/text_map_tile.h"
#include "units/actions/behaviour_ram.h"
#include "units/personality.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/material_reference.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/memory_glyph.h"
#include "world/world.h"
#include "world/world_records.h"

// Units counted per screen cell. An entry belongs to the current frame only when it is at least
// unitprintstack_start; the count is then entry - start + 1. Smaller values are left over from
// earlier frames and mean an empty cell.
int32_t unitprintstack[UNIT_PRINT_STACK_CELLS];
// Starts as a copy of the cell's final count and is lowered by one for each unit that asks for its
// turn, which gives the units of one cell different places in the cycle.
int32_t unitprintstack_cur[UNIT_PRINT_STACK_CELLS];
// The base of the current frame's counts. Raising it makes older entries stale without clearing
// the arrays.
int32_t unitprintstack_start = 0;
// Asks the next advance_unit_stack_base to zero the counts and restart the base at 1.
bool unitprintstack_clear = false;

namespace {

constexpr uint32_t UNIT_FLAGS1_SKIP_INACTIVE = 1u << 1;
constexpr uint32_t UNIT_FLAGS1_GROUNDED = 1u << 15;
constexpr uint32_t UNIT_FLAGS1_THROWN = 1u << 16;
constexpr uint32_t UNIT_FLAGS1_SKIP = 1u << 25;
constexpr uint32_t DESIG_IN_SIGHT = 1u << 3;

bool bit(uint32_t word, int n) { return (word >> n) & 1u; }

// The screen cell the cursor rests on, in the stacking arrays' layout; -1
// outside them.
int32_t cursor_cell() {
  // Cells are numbered column by column, so neighbours in a column are adjacent. The range test
  // matters because callers use the result as an array index, and -1 is turned away by the
  // counting and slot functions.
  const int32_t c = gps.cursor_column, r = gps.cursor_row;
  if (c < 0 || c >= MAP_CELL_FLAG_COLUMNS || r < 0 || r >= MAP_CELL_FLAG_ROWS) return -1;
  return c * MAP_CELL_FLAG_ROWS + r;
}

// Rests the cursor on a map tile, with the row offset passed before the column offset. The view
// may be rotated, so callers read the resulting cell back from gps rather than working it out from
// x and y.
void place_cursor(int16_t x, int16_t y, const map_viewportst &view) {
  set_screen_cursor_rotated((int16_t)(y - view.origin_y), (int16_t)(x - view.origin_x), view);
}

bool guarded_here(const map_view_scratchst &scratch) {
  return cell_blink_guarded(scratch, gps.cursor_column, gps.cursor_row);
}

void print(uint8_t ch, int8_t fore, int8_t back, bool bright) {
  gps.set_color(fore, back, bright);
  gps.put_char(ch, 1);
}

// Units the passes never draw: out of play, or inactive and not thrown.
bool unit_skipped(const unitst &u) {
  // The thrown flag lifts only the inactive test; a unit with UNIT_FLAGS1_SKIP stays out even
  // while thrown.
  return (u.flags1 & UNIT_FLAGS1_SKIP) || ((u.flags1 & UNIT_FLAGS1_SKIP_INACTIVE) && !(u.flags1 & UNIT_FLAGS1_THROWN));
}

bool unit_is_wagon(const unitst &u) { return u.has_special_state_bit10(); }

// The item a cage or trap shows in its slice of the first half second, or the
// unit; neither when the cage itself shows.
bool contained_slice(itemst &container, uint32_t ms, bool units_too, itemst *&item, unitst *&unit) {
  // Both results are cleared before any return, so a caller may test them whatever the answer.
  // False means the container draws its own character.
  item = nullptr;
  unit = nullptr;
  if (ms % 1000 >= 500) return false;
  std::vector<general_refst *> shown;
  for (general_refst *ref : container.general_refs) {
    if (!ref) continue;
    const int32_t kind = ref->get_type();
    // An animal trap passes units_too as false and so shows the items in it but not a unit.
    if (kind == GENERAL_REF_CONTAINS_ITEM || (units_too && kind == GENERAL_REF_CONTAINS_UNIT)) shown.push_back(ref);
  }
  if (shown.empty()) return false;
  const uint32_t slice = 500 / (uint32_t)shown.size();
  // The references share the first 500 ms equally. With three, a slice is 166 ms: at 400 ms the
  // index is 2, and at 499 ms it is 3, which the next line pulls back to 2 because the division
  // dropped a remainder.
  size_t at = (ms % 1000) / slice;
  if (at >= shown.size()) at = shown.size() - 1;
  item = shown[at]->get_item();
  unit = shown[at]->get_unit();
  // A reference may resolve to neither an item nor a unit; the container then shows itself for
  // that slice.
  return item != nullptr || unit != nullptr;
}

// Designation bits of what the adventurer remembers on a tile: one of them
// set, the others cleared.
constexpr uint32_t DESIG_REMEMBERS_ITEM = 1u << 6;
constexpr uint32_t DESIG_REMEMBERS_UNIT = 1u << 7;
constexpr uint32_t DESIG_REMEMBERS_MASK = (1u << 5) | DESIG_REMEMBERS_ITEM | DESIG_REMEMBERS_UNIT;

// Here bit is a ready-made mask, not a bit number, and hides the helper function of the same name.
// A tile without a block has nowhere to keep the memory and is passed over.
void remember_on_tile(int16_t x, int16_t y, int16_t z, uint32_t bit) {
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  uint32_t &d = block->designation[x & 15][y & 15];
  d = (d & ~DESIG_REMEMBERS_MASK) | bit;
}

}  // namespace

// Must run once a frame before any unit is counted. Each step of 20000 leaves the last frame's
// entries below the new base as long as no cell held more than 20000 units. The limit forces a
// clear after about 100000 frames, well before the 32-bit sum could overflow, and restarting at 1
// keeps the zeroed entries below the base.
void advance_unit_stack_base() {
  if (unitprintstack_start > 1999999999 || unitprintstack_clear) {
    std::memset(unitprintstack, 0, sizeof unitprintstack);
    unitprintstack_clear = false;
    unitprintstack_start = 1;
  } else {
    unitprintstack_start += 20000;
  }
}

// Tells whether a mark owns the cell at this moment, so that things under it should not be drawn.
// Each flag group has its own period and holds the cell for the first half of it. At 1700 ms bit 2
// is off (500 of 600) and bits 1 and 4 are off (700 of 1000), but bit 8 still holds the cell (200
// of 500). Cells outside the array are never held.
bool cell_blink_guarded(const map_view_scratchst &scratch, int32_t column, int32_t row) {
  if (column < 0 || column >= MAP_CELL_FLAG_COLUMNS || row < 0 || row >= MAP_CELL_FLAG_ROWS) return false;
  const uint8_t f = scratch.cell_flags[0][column * MAP_CELL_FLAG_ROWS + row];
  const uint32_t ms = scratch.frame_ms;
  if ((f & 2) && ms % 600 < 300) return true;
  if ((f & 5) && ms % 1000 < 500) return true;
  if ((f & 8) && ms % 500 < 250) return true;
  return false;
}

// The first unit of a frame finds a stale entry and sets it to the base; later ones add one. With
// base 20000, three units leave 20002 in both arrays. The copy is rewritten each time, so it ends
// equal to the full count.
void count_unit_in_cell(int32_t cell) {
  if (cell < 0 || cell >= UNIT_PRINT_STACK_CELLS) return;
  int32_t &n = unitprintstack[cell];
  n = n >= unitprintstack_start ? n + 1 : unitprintstack_start;
  unitprintstack_cur[cell] = n;
}

// Decides whether the calling unit has the cell now. Counting for the whole frame must be finished
// first, since the cycle length depends on the total, and each unit may ask only once because
// asking uses up a turn. A lone unit or a cell outside the arrays is shown without taking turns.
bool unit_stack_slot(int32_t cell, uint32_t frame_ms, uint8_t &spinner) {
  spinner = 0;
  if (cell < 0 || cell >= UNIT_PRINT_STACK_CELLS) return true;
  const int64_t base = unitprintstack_start;
  const int64_t n = (int64_t)unitprintstack[cell] - base + 1;
  if (n <= 1) return true;
  const int64_t cur = unitprintstack_cur[cell]--;
  // Each of n units gets 2000 ms of a cycle of n * 2000 ms. With base 20000 and three units, the
  // first caller has cur 20002 and s = t - 4000, so it shows from 4000 to 5999 ms; the second
  // shows from 2000 and the last caller from 0.
  const int64_t s = (base - cur) * 2000 + (int64_t)(frame_ms % (uint32_t)(n * 2000));
  if (s < 0 || s >= 2000) return false;
  // The first 200 ms of a turn show a turning bar, 50 ms a step, to signal the change of unit. At
  // s = 120 the step is 2, the backslash.
  if (s < 200) {
    static constexpr uint8_t SPIN[4] = {'/', '-', '\\', 179};
    spinner = SPIN[s / 50];
  }
  return true;
}

// Amounts below 10 keep the creature's own character; 10 to 49, 50 to 999 and 1000 or more each
// get a denser one.
uint8_t vermin_character(int32_t amount, uint8_t own) {
  if (amount >= 1000) return 178;
  if (amount >= 50) return 177;
  if (amount >= 10) return 176;
  return own;
}

// Picks the mark that replaces the unit's character at time m, setting the colour and ch and
// returning true. The order of the tests is the priority: the first condition whose time window is
// open wins. Conditions with the same window hide those below them, while ones with separate
// windows take turns. On false the caller draws the unit itself.
bool unit_status_mark(const unitst &u, uint32_t m, uint8_t &ch) {
  const auto mark = [&](uint8_t c, int8_t fore, int8_t back, bool bright) {
    ch = c;
    gps.set_color(fore, back, bright);
    return true;
  };
  // A thrown unit can be drawn while inactive, but it gets no mark.
  if (bit(u.flags1, 1)) return false;
  // A syndrome's flashing symbol, in its own colours while it is on.
  if (u.effect_flash[0] != 0 && u.effect_flash_period > 0 &&
      m % uint32_t(u.effect_flash_period) < uint32_t(std::max(u.effect_flash_time, 0)))
    return mark(u.effect_flash[0], int8_t(u.effect_flash[1] & 7), int8_t(u.effect_flash[2] & 7), u.effect_flash[3] != 0);
  // True for 100 ms of each half second: 1050 ms passes with a remainder of 50, 1100 ms does not.
  const bool first_tenth = m % 500 <= 99;
  const bool resting = u.current_job && (u.current_job->job_type == JOB_SLEEP || u.current_job->job_type == JOB_REST);
  // Lying unconscious counts as sleep only with a sleep or rest job; otherwise the unit gets the X
  // of a faint further down instead of the Z.
  const bool sleeping = u.unconscious > 0 && resting;
  if (bit(u.flags2, 22) && m % 2000 < 500) return mark('X', 6, 0, true);
  if (sleeping && m % 1000 >= 300 && m % 1000 <= 499) return mark('Z', 0, 0, true);
  if (u.unconscious > 0 && !sleeping && first_tenth) return mark('X', 7, 0, true);
  if (u.paralysis >= 100 && first_tenth) return mark(15, 3, 0, true);
  if (u.nausea > 0 && first_tenth) return mark('X', 2, 0, true);
  if ((u.stunned > 0 || u.dizziness > 0) && first_tenth) return mark('X', 3, 0, true);
  if (u.winded > 0 && first_tenth) return mark('X', 7, 0, false);
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  const bool member = keepstead && u.is_player_civ_member();
  // Wounds are looked up for the player's own civilisation members, or for any unit in adventure
  // mode. The worse state blinks four times a second against twice for the lesser.
  if (member || gamemode == GAMEMODE_ADVENTURE) {
    bool badly = false, hurt = false;
    u.check_hurt(badly, hurt);
    if (badly && m % 250 < 50) return mark('+', 4, 7, true);
    if (hurt && first_tenth) return mark('+', 6, 7, true);
  }
  if (u.fever > 0 && first_tenth) return mark('X', 4, 7, true);
  if (member) {
    // The windows for thirst (500 to 699), hunger (0 to 199) and drowsiness (300 to 499) do not
    // overlap, so a unit suffering from all three shows each in turn within one second. Changing
    // one window can hide another mark.
    const uint32_t s = m % 1000;
    if (u.thirst_timer >= 25000 && s >= 500 && s <= 699) return mark(25, 1, 0, true);
    if (u.hunger_timer >= 50000 && s < 200) return mark(25, 6, 0, false);
    if (u.sleepiness_timer >= 57600 && s >= 300 && s <= 499) return mark(25, 7, 0, false);
    // Stress and lost focus are shown only for a unit with a soul and in no mood, since moods have
    // marks of their own below.
    if (u.current_soul && u.mood == -1 && u.soldier_mood == -1) {
      personalityst &p = u.current_soul->personality;
      if (p.stress >= 10000 && m % 600 < 200) return mark(25, 4, 0, true);
      if (p.get_focus_percent() <= 80 && m % 1200 < 500) return mark(25, 6, 0, true);
    }
  }
  if (u.soldier_mood >= 0 && m % 1000 <= 499) {
    static constexpr int8_t FORE[5] = {2, 4, 6, 6, 3};
    static constexpr bool BRIGHT[5] = {true, false, true, false, false};
    // The tables end at 4. A higher value still shows the mark but sets no colour, so it appears
    // in whatever colour was set last.
    if (u.soldier_mood <= 4) return mark('!', FORE[u.soldier_mood], 0, BRIGHT[u.soldier_mood]);
    ch = '!';
    return true;
  }
  // A citizen whose path to a goal more than a step away is gone.
  if (member && u.path_goal.x != -30000 && u.path_x.empty() &&
      (std::abs(u.path_goal.x - u.pos.x) > 1 || std::abs(u.path_goal.y - u.pos.y) > 1) && m % 500 < 250)
    return mark('?', u.current_job ? 4 : 3, 0, true);
  // Mood 8 gets this mark only together with bit 25 of flags2. That bit also lets a unit with mood
  // -1 in, which has no table entry and takes the fixed colour below.
  if (((u.mood != -1 && u.mood != 8) || bit(u.flags2, 25)) && m % 1500 < 750) {
    static constexpr int8_t FORE[10] = {7, 7, 5, 0, 5, 1, 3, 4, 1, 2};
    static constexpr bool BRIGHT[10] = {true, false, true, true, false, true, true, true, false, false};
    if (u.mood >= 0 && u.mood <= 9) return mark('!', FORE[u.mood], 0, BRIGHT[u.mood]);
    return mark('!', 1, 0, false);
  }
  for (const unit_status_counterst *c : u.status_counters)
    if (c && c->kind == 7 && m % 500 < 250) return mark('X', 0, 0, true);
  // Reached only when nothing above gave a mark, so the music counts made in unit_activity_mark
  // are skipped for a unit whose earlier mark is showing.
  return unit_activity_mark(u, m, ch);
}

namespace {

// Prayer, socialising, worship, performance, research, pondering, discussion,
// reading, service orders, writing, copying and teaching.
bool social_event_kind(int32_t kind) { return kind >= ACTIVITY_EVENT_PRAYER && kind <= ACTIVITY_EVENT_TEACH_TOPIC; }

// A player (role 2) or dancer (role 3) seen on the map. From the fifth in a
// frame the music asks for a performance piece, unless one played less than
// an hour and a half ago.
void count_performer(int32_t role, uint32_t ms) {
  ++musicsound.performer_count;
  if (musicsound.performer_count < 5) return;
  // A stamp ahead of the clock counts as expired, so a clock that starts over does not block the
  // request. The sum is taken in 64 bits because a late stamp plus 5400000 could wrap in 32.
  if (ms < musicsound.event_stamp_ms || uint64_t(ms) >= uint64_t(musicsound.event_stamp_ms) + 5400000u) {
    // Each performer from the fifth on rewrites the request, so the role of the last one counted
    // decides which piece is asked for.
    musicsound.requested_event = role == 2 ? 4 : 5;
    musicsound.pending_events |= 1u;
  }
}

// A performance still under way, with its record.
bool performance_running(const activity_eventst &e) {
  // The cast is unchecked: callers must first make sure the event's type is
  // ACTIVITY_EVENT_PERFORMANCE.
  const auto &p = static_cast<const activity_event_performancest &>(e);
  return !(p.flags & ACTIVITY_EVENT_FINISHED) && !p.is_over() && p.performance_type != -1;
}

}  // namespace

bool unit_activity_mark(const unitst &u, uint32_t m, uint8_t &ch) {
  // Every event is counted for the music even after a mark is chosen; the
  // first mark is the one shown.
  bool marked = false;
  const auto mark = [&](uint8_t c, int8_t fore) {
    if (marked) return;
    marked = true;
    ch = c;
    gps.set_color(fore, 0, true);
  };
  for (int32_t id : u.activities) {
    if (id == -1) continue;
    const activity_entryst *activity = find_in_id_vector_bisect(world.activities, id);
    if (!activity) continue;
    for (activity_eventst *e : activity->events) {
      if (!e) continue;
      const int32_t kind = e->get_type();
      // Counted per unit and event, before the performance test, so a finished performance still
      // adds here although it gives neither a mark nor a performer.
      if (social_event_kind(kind)) ++musicsound.activity_unit_count;
      if (kind == ACTIVITY_EVENT_PERFORMANCE) {
        if (!performance_running(*e)) continue;
        for (const performance_participantst *r : static_cast<const activity_event_performancest *>(e)->roles) {
          if (!r || r->unit_id != u.id) continue;
          // Storytellers and reciters speak in the first half of each
          // second and a half; players and dancers perform in it.
          if (r->role == 0 || r->role == 1 || r->role == 6) {
            if (m % 1500 <= 749) mark(34, r->role == 0 ? 1 : r->role == 1 ? 3 : 2);
          } else if (r->role == 2 || r->role == 3) {
            if (m % 1500 < 750) mark(r->role == 2 ? 14 : 13, 3);
            // Outside the blink test on purpose of the count: a performer is counted in the dark
            // half of the cycle too, which keeps the total steady from frame to frame.
            count_performer(r->role, m);
          }
        }
      } else if (kind == ACTIVITY_EVENT_MAKE_BELIEVE) {
        const activity_participantsst *who = e->get_participants();
        if (who && std::find(who->unit_ids.begin(), who->unit_ids.end(), u.id) != who->unit_ids.end() &&
            m % 1500 <= 749)
          mark(34, 5);
      }
    }
  }
  return marked;
}

// Makes the same counts as unit_activity_mark without choosing a mark. Running both for one unit
// in one frame would count its events twice.
void count_unit_music_activity(const unitst &u, uint32_t ms) {
  bool linked = false;
  for (int32_t id : u.activities) {
    if (id == -1) continue;
    // Set before the lookup, so even an id whose activity is no longer found keeps the unit from
    // being counted by its job below.
    linked = true;
    const activity_entryst *activity = find_in_id_vector_bisect(world.activities, id);
    if (!activity) continue;
    for (activity_eventst *e : activity->events) {
      if (!e || !social_event_kind(e->get_type())) continue;
      ++musicsound.activity_unit_count;
      if (e->get_type() != ACTIVITY_EVENT_PERFORMANCE || !performance_running(*e)) continue;
      for (const performance_participantst *r : static_cast<const activity_event_performancest *>(e)->roles)
        if (r && r->unit_id == u.id && (r->role == 2 || r->role == 3)) count_performer(r->role, ms);
    }
  }
  if (linked || !u.current_job) return;
  for (general_refst *ref : u.current_job->general_refs)
    if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER) {
      if (ref->get_building()) ++musicsound.job_count;
      // The first building holder reference settles the matter, so a job adds at most one.
      break;
    }
}

void draw_text_noises(map_view_scratchst &scratch, const map_viewportst &view) {
  if (gamemode != GAMEMODE_ADVENTURE) return;
  // From the entry after the head round to the head, so the newest is last.
  for (int32_t k = 1; k <= NOISE_RING_SIZE; ++k) {
    const noise_recordst &n = adventure.noises[(adventure.next_noise + k) % NOISE_RING_SIZE];
    if (n.kind < 0 || !(n.flags & 2) || n.countdown <= 0) continue;
    if (!view.tile_in_view(n.shown_x, n.shown_y, n.shown_z, 0, false, false)) continue;
    // A noise is drawn only on tiles out of the adventurer's sight.
    if (get_tile_designation(world, n.shown_x, n.shown_y, n.shown_z) & DESIG_IN_SIGHT) continue;
    place_cursor(n.shown_x, n.shown_y, view);
    // Keeps the kind inside the nine-entry colour table; negative kinds were dropped above.
    if (n.kind > 8) continue;
    static constexpr int8_t FORE[9] = {6, 4, 3, 2, 1, 3, 3, 3, 2};
    gps.set_color(FORE[n.kind], 0, n.countdown >= 75);
    uint8_t ch;
    switch (n.kind) {
      case 4: case 5: case 8: ch = 34; break;
      case 6: ch = 14; break;
      case 7: ch = 13; break;
      default: ch = n.loudness < 10 ? '!' : 19; break;
    }
    gps.put_char(ch, 1);
  }
  (void)scratch;
}

void draw_text_waves(map_view_scratchst &scratch, const map_viewportst &view) {
  // Walked from the back, so where waves share a cell the earliest in the list is printed last and
  // stays.
  for (size_t k = world.waves.size(); k-- > 0;) {
    const wavest *w = world.waves[k];
    if (!w || !w->active || w->step_countdown > 60) continue;
    if (!view.tile_in_view(w->x, w->y, w->z, 1, true, true)) continue;
    place_cursor(w->x, w->y, view);
    // Only the 600 ms flag holds a wave back, unlike cell_blink_guarded, so waves print through
    // the other blinking marks.
    const uint8_t *f = scratch.cell_flag(gps.cursor_column, gps.cursor_row);
    if (f && (*f & 2) && scratch.frame_ms % 600 < 300) continue;
    print('~', w->step_countdown < 1 ? 7 : 1, 0, true);
  }
}

// Draws loose items in list order, so the last item on a tile is the one left showing. Each item's
// colour is built up in steps, with later settings replacing earlier ones: its own colour, then
// fire, then the highlight of the open menu mode.
void draw_text_items(map_view_scratchst &scratch, const map_viewportst &view) {
  const bool adventure_mode = gamemode == GAMEMODE_ADVENTURE;
  const uint32_t ms = scratch.frame_ms;
  for (itemst *item : world.items.all_items) {
    if (!item || !(item->flags & ITEM_FLAG_ON_GROUND)) continue;
    const int16_t x = item->pos.x, y = item->pos.y, z = item->pos.z;
    if (!view.tile_in_view(x, y, z, 1, true, true)) continue;
    // Hidden items are left out in keepstead mode except in menu modes 32 and 33, which highlight
    // them further down. Adventure mode ignores the flag.
    if (!adventure_mode && (item->flags & ITEM_FLAG_HIDDEN) && scratch.menu_mode != 32 && scratch.menu_mode != 33)
      continue;
    // The item's ground is the background it is drawn on.
    int8_t ground = 0;
    place_cursor(x, y, view);
    if (guarded_here(scratch)) continue;
    // The adventurer remembers an item here rather than a creature.
    if (adventure_mode) remember_on_tile(x, y, z, DESIG_REMEMBERS_ITEM);
    uint8_t ch = item->get_display_char();
    const int16_t type = item->get_type();
    itemst *shown_item = nullptr;
    unitst *shown_unit = nullptr;
    // A cage always tries to show its contents, an animal trap only when flagged as holding
    // something. Outside the first half second, or when nothing is found, the container falls
    // through and is drawn as an ordinary item.
    if ((type == ITEM_TYPE_CAGE || type == ITEM_TYPE_ANIMALTRAP) &&
        (type == ITEM_TYPE_CAGE || (item->flags & ITEM_FLAG_HAS_CONTENTS)) &&
        contained_slice(*item, ms, type == ITEM_TYPE_CAGE, shown_item, shown_unit)) {
      if (shown_item) {
        shown_item->set_display_color(0);
        ch = shown_item->get_display_char();
      } else {
        shown_unit->select_display_colors(0);
        ch = shown_unit->get_display_char();
      }
      gps.put_char(ch, 1);
      // What was shown is what is remembered, so the memory may hold the contents' character
      // rather than the cage's.
      if (adventure_mode) set_memory_glyph(world, x, y, z, ch);
      continue;
    }
    if (type == ITEM_TYPE_CORPSE)
      item->set_display_color(4);
    else
      item->set_display_color(ground);
    // The coin is flipped again at each drawing, which makes a burning item flicker between the
    // two colours.
    if (item->flags & ITEM_FLAG_BURNING) gps.set_color(random_coin_flip() ? 4 : 6, ground, true);
    const int32_t m = scratch.menu_mode;
    // Each pair of menu modes highlights one flag. The pairs do not overlap, so at most one of
    // these four lines applies. Foreground and background share a colour number and only
    // brightness tells the character apart.
    if ((m == 26 || m == 27) && (item->flags & ITEM_FLAG_FORBID)) gps.set_color(2, 2, true);
    if ((m == 30 || m == 31) && (item->flags & ITEM_FLAG_DUMP)) gps.set_color(5, 5, true);
    if ((m == 28 || m == 29) && (item->flags & ITEM_FLAG_MELT)) gps.set_color(4, 4, true);
    if ((m == 32 || m == 33) && (item->flags & ITEM_FLAG_HIDDEN)) gps.set_color(3, 3, true);
    gps.put_char(ch, 1);
    if (adventure_mode) set_memory_glyph(world, x, y, z, ch);
  }
}

void draw_text_vermin(map_view_scratchst &scratch, const map_viewportst &view) {
  creature_handlerst &creatures = world.raws.creatures;
  for (verminst *v : world.vermin) {
    // Colonies are left to draw_text_hives, which walks a list of their own.
    if (!v || !v->active || (v->flags & VERMIN_FLAG_COLONY)) continue;
    if (!is_tiletype_class_at(world, v->x, v->y, v->z)) continue;
    if (!view.tile_in_view(v->x, v->y, v->z, 1, true, true)) continue;
    place_cursor(v->x, v->y, view);
    if (guarded_here(scratch)) continue;
    creatures.apply_color(v->race, v->caste, 0);
    gps.put_char(vermin_character(v->count, creatures.get_tile(v->race, v->caste, true, false)), 1);
  }
}

// Works in two rounds over the active units: the first counts how many will share each cell, the
// second draws. They cannot be merged, because a unit's turn depends on the full count of its
// cell.
void draw_text_units(map_view_scratchst &scratch, const map_viewportst &view) {
  const uint32_t ms = scratch.frame_ms;
  advance_unit_stack_base();
  for (unitst *u : world.units_active) {
    if (!u || unit_skipped(*u) || unit_is_wagon(*u)) continue;
    // The tests here must agree with those of the drawing round. A unit drawn without being
    // counted, or counted without asking for a slot, would upset the turns of its cell. Wagons are
    // left out of both, as draw_text_wagons draws them over nine tiles.
    bool shown = !u->is_hidden_from_player() && view.tile_in_view(u->pos.x, u->pos.y, u->pos.z, 2, true, false);
    creature_sense_symbolst sense;
    if (!shown && gamemode == GAMEMODE_ADVENTURE && world.adventurer &&
        view.tile_in_view(u->pos.x, u->pos.y, u->pos.z, 0, true, false))
      shown = get_creature_sense_symbol(*world.adventurer, *u, sense);
    if (!shown) continue;
    place_cursor(u->pos.x, u->pos.y, view);
    count_unit_in_cell(cursor_cell());
  }
  // Walked by index because modeunit names the chosen unit by its place in this list.
  for (size_t index = 0; index < world.units_active.size(); ++index) {
    unitst *u = world.units_active[index];
    if (!u || unit_skipped(*u)) continue;
    const int16_t x = u->pos.x, y = u->pos.y, z = u->pos.z;
    const bool hidden = u->is_hidden_from_player();
    uint8_t spinner = 0;
    // Splits units not plainly visible into three cases: hidden ones and wagons are dropped, dimly
    // seen ones are drawn without status marks or special backgrounds, and the rest appear only if
    // the adventurer senses them.
    if (!view.tile_in_view(x, y, z, 1, true, true) || hidden) {
      // Dimly seen: only where lights are seen, as a plain creature character;
      // or sensed by the adventurer, as the sense shows it.
      if (!hidden && !unit_is_wagon(*u) && !view.tile_in_view(x, y, z, 2, true, false)) {
        creature_sense_symbolst sense;
        if (gamemode != GAMEMODE_ADVENTURE || !world.adventurer || !view.tile_in_view(x, y, z, 0, true, false) ||
            !get_creature_sense_symbol(*world.adventurer, *u, sense))
          continue;
        place_cursor(x, y, view);
        if (guarded_here(scratch) || !unit_stack_slot(cursor_cell(), ms, spinner)) continue;
        if (spinner) {
          print(spinner, 2, 0, true);
          continue;
        }
        print(sense.symbol, int8_t(sense.foreground), int8_t(sense.background), sense.bright != 0);
        continue;
      }
      if (hidden || unit_is_wagon(*u)) continue;
      place_cursor(x, y, view);
      if (guarded_here(scratch) || !unit_stack_slot(cursor_cell(), ms, spinner)) continue;
      if (spinner) {
        print(spinner, 2, 0, true);
        continue;
      }
      u->select_display_colors(0);
      gps.put_char(u->get_display_char(), 1);
      continue;
    }
    if (unit_is_wagon(*u)) continue;
    // Done before the guard and the turn test, so a unit's move indicators are recorded even while
    // another unit or a mark has its cell.
    if (scratch.adventurer_in_conflict) record_move_indicators(scratch, *u, view, nullptr);
    place_cursor(x, y, view);
    if (guarded_here(scratch) || !unit_stack_slot(cursor_cell(), ms, spinner)) continue;
    if (spinner) {
      print(spinner, 2, 0, true);
      continue;
    }
    // Comes after the turn test, so the tile remembers the unit now showing. The unit's own
    // character is stored even when a mark or hauled item is about to be drawn instead.
    if (gamemode == GAMEMODE_ADVENTURE && u != world.adventurer) {
      remember_on_tile(x, y, z, DESIG_REMEMBERS_UNIT);
      set_memory_glyph(world, x, y, z, u->get_display_char());
    }
    // The unit chosen in the units menu blinks a mark while the menu is open.
    if (gamemode == GAMEMODE_KEEPSTEAD && scratch.menu_mode == MAIN_MENU_MODE_UNITS && modeunit >= 0 &&
        size_t(modeunit) == index && ms % 250 < 125) {
      print('+', 2, 0, true);
      continue;
    }
    // Tested before the status marks, so a hauler's marks can appear only in the second half of
    // each second. One that blinks at 0 and 500 ms is then seen once a second instead of twice.
    if (itemst *hauled = u->get_hauled_item(); hauled && ms % 1000 < 500) {
      hauled->set_display_color(hauled->get_type() == ITEM_TYPE_CORPSE ? 4 : 0);
      gps.put_char(hauled->get_display_char(), 1);
      continue;
    }
    uint8_t ch = 0;
    if (unit_status_mark(*u, ms, ch)) {
      gps.put_char(ch, 1);
      continue;
    }
    // The background shows one state by rank: thrown, holding, webbed, grounded. The holding
    // colour lasts half of its blink, and in the other half a webbed or grounded state shows
    // through.
    int8_t back = 0;
    if (u->flags1 & UNIT_FLAGS1_THROWN) back = 3;
    else if (!u->holds.empty() && ms % 500 < 250) back = 5;
    else if (u->webbed >= 10) back = 7;
    else if (u->flags1 & UNIT_FLAGS1_GROUNDED) back = 6;
    u->select_display_colors(back);
    gps.put_char(u->get_display_char(), 1);
  }
}

// Gives the look of a flow of density d, or false when it is not to be drawn. The general
// character steps up above 25, 50 and 75; several kinds replace it with their own.
bool text_flow_look(int16_t kind, int16_t d, uint8_t &ch, int8_t &fore, bool &bright) {
  const uint8_t density_ch = d > 75 ? 219 : d > 50 ? 178 : d > 25 ? 177 : 176;
  ch = density_ch;
  bright = false;
  switch (kind) {
    case 0:
      if (gamemode != GAMEMODE_KEEPSTEAD) return false;
      fore = 5;
      return true;
    case 1: case 2: fore = 7; bright = true; return true;
    case 4: fore = 6; bright = true; return true;
    case 5: fore = 0; bright = true; return true;
    case 6: case 7:
      // Colour, brightness and character change at different densities: 20 is dim 4 with 176, 30
      // is bright 4 with 177, and 60 is bright 6 with 177.
      fore = d < 51 ? 4 : 6;
      bright = d > 25;
      ch = d <= 25 ? 176 : d <= 75 ? 177 : 178;
      return true;
    case 8: fore = 7; ch = 15; return true;
    // The material flows show in a plain light grey until materials give
    // their colours by state.
    case 3: case 9: case 10: case 13: fore = 7; bright = true; return true;
    case 11: fore = d > 10 ? 1 : 7; bright = d <= 10; ch = 247; return true;
    case 12: fore = 7; bright = true; ch = d > 49 ? 247 : d < 25 ? 248 : 236; return true;
    default: return false;
  }
}

void draw_text_flows(map_view_scratchst &scratch, const map_viewportst &view, bool sea_flows) {
  for (const flowst *f : world.flows) {
    if (!f) continue;
    const bool sea = f->type == 11 || f->type == 12;
    // Types 11 and 12 are drawn in one call and the other types in another, so the caller can put
    // the two groups at different depths without drawing a flow twice.
    if (sea != sea_flows) continue;
    if (!view.tile_in_view(f->x, f->y, f->z, 1, true, true)) continue;
    if (get_tile_designation(world, f->x, f->y, f->z) & DESIG_HIDDEN) continue;
    uint8_t ch = 0;
    int8_t fore = 7;
    bool bright = false;
    if (!text_flow_look(f->type, f->density, ch, fore, bright)) continue;
    place_cursor(f->x, f->y, view);
    if (guarded_here(scratch)) continue;
    print(ch, fore, 0, bright);
  }
}

// Holds one picture and turns the coordinates instead of keeping four. The lighter cells are the
// centre and one neighbour: below it for facing 0, to the right for 1, to the left for 2 and above
// for 3. For facing 1, cell (2, 1) maps to sc = 1, sr = 2 and gives 176.
uint8_t wagon_picture_cell(int32_t facing, int32_t c, int32_t r) {
  int32_t sc = c, sr = r;
  switch (facing) {
    case 1: sc = r, sr = c; break;
    case 2: sc = 2 - r, sr = 2 - c; break;
    case 3: sr = 2 - r; break;
    default: break;
  }
  // Facing south, the box is open down the middle column's two lower cells.
  return sc == 1 && sr >= 1 ? 176 : 178;
}

void draw_text_wagons(map_view_scratchst &scratch, const map_viewportst &view) {
  for (unitst *u : world.units_active) {
    if (!u || unit_skipped(*u) || !unit_is_wagon(*u)) continue;
    if (!view.tile_in_view(u->pos.x, u->pos.y, u->pos.z, 1, true, true)) continue;
    for (int32_t c = 0; c < 3; ++c)
      for (int32_t r = 0; r < 3; ++r) {
        // The unit's position is the middle of the three by three box. Each tile is tested against
        // the view on its own, so a wagon at the edge is drawn in part, but one whose middle is
        // out of view was dropped above.
        const int16_t x = int16_t(u->pos.x - 1 + c), y = int16_t(u->pos.y - 1 + r);
        if (!view.tile_in_view(x, y, u->pos.z, 1, true, true)) continue;
        place_cursor(x, y, view);
        if (guarded_here(scratch)) continue;
        print(wagon_picture_cell(u->facing_quarter & 3, c, r), 6, 0, false);
      }
  }
}

namespace {
namespace job_marks {

bool is_dig_kind(int16_t type) { return (type >= 5 && type <= 10) || type == 13 || type == 200; }

// Tiles a dig mark takes a coloured background on.
bool dark_on_designation_colour(int32_t t, int16_t x, int16_t y, int16_t z) {
  switch (t) {
    case 34: case 389: case 91: case 92: case 131: case 132: case 215: case 261: case 327: case 331: case 436:
      return true;
    default: break;
  }
  return tiletype_is_tree_subclass(t) || tiletype_is_stair(t) || is_tiletype_family_e(t) ||
         get_building_footprint_kind(world, x, y, z, true) != 0;
}

// The tile's own character under a job mark (219, or a blank for a flashing
// job, where the tile cannot be seen) with the colours the tile choice gave.
uint8_t tile_character(const map_view_scratchst &scratch, const map_viewportst &view, int16_t x, int16_t y,
                       int16_t z, bool flashing, uint8_t &fore, uint8_t &back, uint8_t &bright) {
  // This fallback stays when the tile cannot be seen, with all colours 0.
  uint8_t ch = flashing ? ' ' : 219;
  fore = back = bright = 0;
  if (view.tile_in_view(x, y, z, 1, true, true)) {
    uint8_t covered = (get_tile_designation(world, x, y, z) & (1u << 14)) ? 0 : 1, scratch_flags = 0;
    select_text_map_tile(world, x, y, z, covered, ch, fore, back, bright, scratch.frame_ms,
                         int16_t(scratch.animation_tick), view.is_adventure ? 1 : 0, -1, 0, &scratch_flags, 0);
  }
  return ch;
}

// A dig job's tile character, coloured for the mark.
void own_character(const map_view_scratchst &scratch, const map_viewportst &view, int16_t x, int16_t y, int16_t z,
                   bool flashing, int8_t c) {
  // A flashing mark is bright unless the tile already looks exactly like that, bright c on black;
  // it then turns dim so that the flash can still be seen. A steady mark either recolours the
  // character or, on the tiles listed above, prints it black on the mark's colour.
  uint8_t fore, back, bright;
  const uint8_t ch = tile_character(scratch, view, x, y, z, flashing, fore, back, bright);
  if (flashing)
    print(ch, c, 0, !(fore == uint8_t(c) && back == 0 && bright != 0));
  else if (dark_on_designation_colour(world.get_tiletype(x, y, z), x, y, z))
    print(ch, 0, c, false);
  else
    print(ch, c, 0, false);
}

// Returns 0, which the caller takes as nothing to draw, for no direction or for any bit outside
// TRACK_MASK. North and south together give index 12, whose entry 4 is NS in the settings' order.
uint8_t track_character(uint32_t directions) {
  if (directions == 0 || (directions & ~uint32_t(TRACK_MASK)) != 0) return 0;
  const bool n = directions & TRACK_N, s = directions & TRACK_S, e = directions & TRACK_E, w = directions & TRACK_W;
  // The settings' order: N, S, E, W, NS, NE, NW, SE, SW, EW, NSE, NSW, NEW,
  // SEW, NSEW; indexed here by N S E W as bits 3-0.
  static constexpr int8_t ENTRY[16] = {-1, 3, 2, 9, 1, 8, 7, 13, 0, 6, 5, 12, 4, 11, 10, 14};
  const int8_t entry = ENTRY[(n ? 8 : 0) | (s ? 4 : 0) | (e ? 2 : 0) | (w ? 1 : 0)];
  return entry < 0 ? 0 : d_init.track_tiles[entry];
}

}  // namespace job_marks
}  // namespace

// Walks the job list and marks the tiles of jobs that have a map mark. For each it chooses a
// background, flags the cell, and then prints one of three things: the priority digit, the tile's
// own character in the mark's colour, or the job's symbol.
void draw_text_job_marks(map_view_scratchst &scratch, const map_viewportst &view) {
  if (gamemode != GAMEMODE_KEEPSTEAD) return;
  const uint32_t ms = scratch.frame_ms;
  const bool priority_display = map_priority_display(scratch.menu_mode);
  for (const job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    const jobst *job = link->item;
    if (!job) continue;
    const int16_t type = job->job_type, x = job->pos.x, y = job->pos.y, z = job->pos.z;
    if (!view.tile_in_view(x, y, z, 1, true, false)) continue;
    const bool flashing = job->has_kind19_reference();
    // Flashing jobs are drawn in the first 250 ms of each half second and leave the cell alone
    // otherwise.
    if (flashing && ms % 500 > 249) continue;
    const bool second = (world.get_occupancy(x, y, z) & OCC_DESIGNATION_SECOND_MARK) != 0;
    const int8_t c = second ? 2 : 6;
    const bool blink_on = priority_display && ms % 1000 <= 499;
    // Doubles as the decision to draw: a job type not listed below keeps -1 and is dropped before
    // the cell is flagged.
    int8_t b = -1;  // the priority's background; -1 when the job draws nothing now
    switch (type) {
      case 0: b = blink_on ? 4 : -1; break;
      case 3: case 4: b = blink_on ? 7 : -1; break;
      case 5: case 6: case 7: case 8: case 9: case 10: case 13: case 200: b = c; break;
      case 11: b = 6; break;
      case 12: b = (job->item_category & 1) ? -1 : 6; break;
      case 225: b = priority_display && ms % 1000 < 500 ? 7 : -1; break;
      default: break;
    }
    if (b < 0) continue;
    place_cursor(x, y, view);
    uint8_t *flags = scratch.cell_flag(gps.cursor_column, gps.cursor_row);
    const bool stair_or_channel = (type >= 6 && type <= 10) || type == 13;
    // Set before anything is printed, so the cell counts as marked even when a case below ends up
    // drawing nothing, such as type 11 with no plant on the tile.
    if (flags) *flags |= stair_or_channel ? MAP_CELL_MARKED : MAP_CELL_DIG_MARKED;
    // The digit has the first second of every two, and type 5 shows it all the time. A priority of
    // 0 falls through to the ordinary mark. The character is made by adding to '0', so the
    // priority must stay within 1 to 9.
    if (!flashing && (ms % 2000 < 1000 || type == 5)) {
      const int32_t p = shown_designation_priority(world, x, y, z, priority_display ? 1 : 0);
      if (p != 0) {
        print(uint8_t('0' + p), 0, b, false);
        continue;
      }
    }
    // A flashing dig job shows its mark only in the first half of each second.
    if (job_marks::is_dig_kind(type) && (type == 5 || type == 200 || (flashing && ms % 1000 > 499))) {
      job_marks::own_character(scratch, view, x, y, z, flashing, c);
      continue;
    }
    switch (type) {
      case 0: print(206, 4, 0, true); break;
      case 3: print(206, get_building_footprint_kind(world, x, y, z, true) != 0 ? 3 : 7, 0, true); break;
      case 4: print(197, is_tiletype_family_f(world.get_tiletype(x, y, z)) ? 3 : 7, 0, flashing); break;
      case 6: print('<', 0, c, false); break;
      case 7: print('>', 0, c, false); break;
      case 8: print('X', 0, c, false); break;
      case 9: print(30, 0, c, false); break;
      case 10: print('_', 0, 6, false); break;
      case 13: print('C', 0, 6, false); break;
      case 11:
        if (!find_plant_at(world, x, y, z)) break;
        if (flashing) {
          print('/', 6, 0, true);
          break;
        }
        [[fallthrough]];
      case 12: {
        uint8_t fore, back, bright;
        print(job_marks::tile_character(scratch, view, x, y, z, false, fore, back, bright), 0, 6, false);
        break;
      }
      case 225: {
        // The job's directions are joined with those already carved in the tile, so the mark shows
        // the track as it will be when the job is done.
        const uint32_t directions = job->item_category | tiletype_track_directions(world.get_tiletype(x, y, z));
        if (const uint8_t ch = job_marks::track_character(directions))
          print(ch, 7, 7, true);
        break;
      }
      default: break;
    }
  }
}

// Prints engravings over their tiles, in colours worked out from what the terrain choice gives for
// the same tile. It therefore asks for that choice first and then adjusts it.
void draw_text_engravings(map_view_scratchst &scratch, const map_viewportst &view) {
  constexpr int32_t ENGRAVING_OBSCURED = 1 << 5;
  constexpr uint32_t OCC_MARKED_FOR_WORK = 1u << 7;
  const auto engravable_floor = [](int32_t t) {
    return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489;
  };
  for (engravingst *e : world.engravings) {
    if (!e || !view.tile_in_view(e->x, e->y, e->z, 1, true, true)) continue;
    place_cursor(e->x, e->y, view);
    const uint8_t *f = scratch.cell_flag(gps.cursor_column, gps.cursor_row);
    if (f && (*f & 2) && scratch.frame_ms % 600 < 300) continue;
    uint8_t covered = (get_tile_designation(world, e->x, e->y, e->z) & (1u << 14)) ? 0 : 1;
    uint8_t ch = 0, fore = 0, back = 0, bright = 0, scratch_flags = 0;
    select_text_map_tile(world, e->x, e->y, e->z, covered, ch, fore, back, bright, scratch.frame_ms,
                         int16_t(scratch.animation_tick), view.is_adventure ? 1 : 0, 0, 0, &scratch_flags, 0);
    const int32_t t = world.get_tiletype(e->x, e->y, e->z);
    if (world.get_occupancy(e->x, e->y, e->z) & OCC_MARKED_FOR_WORK) {
      gps.set_color(2, 2, true);
    } else if (e->flags & ENGRAVING_OBSCURED) {
      // A black background becomes 7. If the foreground is then the same, brightness keeps the
      // character visible: 7 on 0 turns into bright 7 on 7. The floor case below avoids the clash
      // by using 0 on 7 instead.
      const uint8_t b = back == 0 ? 7 : back;
      gps.set_color(int8_t(fore), int8_t(b), bright != 0 || fore == b);
    } else if (engravable_floor(t)) {
      const uint8_t b = back == 0 ? 7 : back;
      gps.set_color(fore == b ? 0 : int8_t(fore), int8_t(b), false);
    } else {
      gps.set_color(int8_t(fore), int8_t(back), true);
    }
    // An obscured engraving keeps the terrain's character. Otherwise the engraving's own glyph is
    // used, and one with no art chunk yet has its image made before the glyph is read.
    if (!(e->flags & ENGRAVING_OBSCURED)) {
      if (e->art_chunk_id == -1) e->make_art_image();
      ch = e->glyph;
    }
    gps.put_char(ch, 1);
  }
}

void draw_text_hives(map_view_scratchst &scratch, const map_viewportst &view) {
  creature_handlerst &creatures = world.raws.creatures;
  // Walked from the back, so the earliest colony in the list is the one left showing on a shared
  // cell.
  for (size_t k = world.vermin_colonies.size(); k-- > 0;) {
    const verminst *v = world.vermin_colonies[k];
    if (!v || !v->active || !is_tiletype_class_at(world, v->x, v->y, v->z)) continue;
    if (!view.tile_in_view(v->x, v->y, v->z, 1, true, true)) continue;
    place_cursor(v->x, v->y, view);
    if (guarded_here(scratch)) continue;
    // The hive shows in its makers' colours until tiles give their
    // material's colour here.
    creatures.apply_color(v->race, v->caste, 0);
    gps.put_char(9, 1);
  }
}

void draw_text_projectiles(const map_viewportst &view) {
  for (const proj_list_linkst *link = world.proj_list.next; link; link = link->next) {
    const projst *p = link->projectile;
    // Units in flight are left to draw_text_units, which draws thrown units with a background of
    // their own.
    if (!p || p->get_kind() == PROJECTILE_UNIT || (p->flags & PROJ_FLAG_REMOVE_NOW)) continue;
    p->draw_text(view);
  }
}

void draw_text_falling_marks(map_view_scratchst &scratch, const map_viewportst &view) {
  for (const effect_recordst *e : world.effects) {
    if (!e || e->kind != 2 || !view.tile_in_view(e->x, e->y, e->z, 1, true, true)) continue;
    place_cursor(e->x, e->y, view);
    if (guarded_here(scratch)) continue;
    // The character depends on the timer alone: below 34, 34 to 66, and 67 or more.
    print(e->timer < 34 ? 250 : e->timer < 67 ? 249 : 254, e->foreground, e->background, e->bright);
  }
}

// Part 0 is the head, with one character per direction. The other parts need only the axis, so
// directions 1 and 3 share one character and 0 and 2 the other.
uint8_t ram_character(int32_t direction, int32_t part) {
  static constexpr uint8_t HEAD[4] = {210, 181, 208, 198};
  if (part == 0) return HEAD[direction & 3];
  return (direction & 1) ? 205 : 186;
}

void draw_text_rams(map_view_scratchst &scratch, const map_viewportst &view) {
  // The head in its material's display colour (grey when it names none), the
  // body in its own (brown when it names none), both on black.
  const auto colour_of = [](int16_t type, int32_t index, int8_t plain, int8_t &fore, bool &bright) {
    const materialst *m = type == -1 ? nullptr : decode_material(world, type, index);
    fore = m ? int8_t(m->color_f) : plain;
    bright = m && m->color_br != 0;
  };
  for (const auto &ram : plotinfo.invasions.ram_crews) {
    // An x of -30000 marks a crew whose ram has no place on the map.
    if (!ram || ram->x == -30000) continue;
    int16_t xs[3], ys[3];
    ram_part_tiles(ram->direction, ram->x, ram->y, xs, ys);
    for (int32_t part = 0; part < 3; ++part) {
      // The three parts are tested one by one, so a ram partly out of view still shows the rest.
      if (!view.tile_in_view(xs[part], ys[part], ram->z, 1, true, true)) continue;
      place_cursor(xs[part], ys[part], view);
      if (guarded_here(scratch)) continue;
      int8_t fore = 0;
      bool bright = false;
      if (part == 0) colour_of(ram->head_mat_type, ram->head_mat_index, 7, fore, bright);
      else colour_of(ram->body_mat_type, ram->body_mat_index, 6, fore, bright);
      print(ram_character(ram->direction, part), fore, 0, bright);
    }
  }
}

// The trail of a unit whose guts hang out: "~" on its last two tiles, seen
// in grey, or sensed by the adventurer in the sense's colours.
void draw_text_guts_marks(map_view_scratchst &scratch, const map_viewportst &view) {
  for (unitst *u : world.units_active) {
    if (!u || !(u->flags2 & UNIT_FLAGS2_GUTS_SPILLED)) continue;
    // A hidden unit's trail is never drawn as seen, but the adventurer may still sense it. The
    // choice is made for each remembered tile, so one trail can appear partly in grey and partly
    // in the sense's colours.
    const bool hidden = u->is_hidden_from_player();
    for (const auto &p : u->remembered_pos) {
      if (!hidden && view.tile_in_view(p.x, p.y, p.z, 1, true, true)) {
        place_cursor(p.x, p.y, view);
        if (!guarded_here(scratch)) print('~', 7, 0, false);
        continue;
      }
      creature_sense_symbolst sense;
      if (gamemode != GAMEMODE_ADVENTURE || !world.adventurer || !view.tile_in_view(p.x, p.y, p.z, 0, true, false) ||
          !get_creature_sense_symbol(*world.adventurer, *u, sense))
        continue;
      place_cursor(p.x, p.y, view);
      if (!guarded_here(scratch)) print('~', int8_t(sense.foreground), int8_t(sense.background), sense.bright != 0);
    }
  }
}

void draw_text_tracks(map_view_scratchst &scratch, const map_viewportst &view) {
  if (gamemode != GAMEMODE_ADVENTURE || !show_tracks(adventure)) return;
  // Found positions are in world tiles, with 48 to a region step across and one per level. With
  // region_x at 10 the offset is 480, so a found x of 500 is local tile 20.
  const int32_t ox = world.region_x * 48, oy = world.region_y * 48, oz = world.region_z;
  const auto &found = tracked_positions(adventure);
  for (int32_t i = 0; i < ADVENTURE_TRIPLE_COUNT; ++i) {
    const int32_t lx = found[0][i] - ox, ly = found[1][i] - oy, lz = found[2][i] - oz;
    // Rejects positions off the loaded map before they are narrowed to 16 bits, where a far one
    // could wrap into a valid tile.
    if (lx < 0 || ly < 0 || lz < 0 || lx >= world.map_size_x || ly >= world.map_size_y || lz >= world.map_size_z)
      continue;
    const auto x = int16_t(lx), y = int16_t(ly), z = int16_t(lz);
    const map_blockst *block = world.get_map_block(x, y, z);
    if (!block || !(block->designation[x & 15][y & 15] & DESIG_IN_SIGHT) || !view.tile_in_view(x, y, z, 1, true, true))
      continue;
    place_cursor(x, y, view);
    if (guarded_here(scratch)) continue;
    // A creature standing there takes the cell every other second.
    const int32_t cell = cursor_cell();
    // Reads the counts left by draw_text_units, so that pass must have run this frame and the base
    // must not have moved since. An entry at or above the base means that a unit was counted in
    // the cell.
    if (cell >= 0 && unitprintstack[cell] >= unitprintstack_start && scratch.frame_ms % 2000 <= 999) continue;
    const block_square_event_spoorst *spoor = block->find_spoor_at(int16_t(x & 15), int16_t(y & 15));
    if (!spoor) continue;
    const uint16_t flags = spoor->flag_word[x & 15][y & 15];
    const uint8_t kind = spoor->kind[x & 15][y & 15];
    static constexpr uint8_t CHARACTERS[4] = {34, '!', '[', '%'};
    // Guards the four-entry character table against larger kinds.
    if (kind > 3) continue;
    if ((flags & 0x20) || kind == 3)
      print(CHARACTERS[kind], 0, 2, false);
    else
      print(CHARACTERS[kind], 6, 2, true);
  }
}
