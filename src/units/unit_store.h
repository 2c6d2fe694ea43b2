#pragma once
// The unit store: every unit of a running game lives in a slot of one pooled
// store (core/record_pool.h) whose chunks never move. The store hands out the
// lowest free slot and builds a fresh unit there; a slot comes free when its
// unit is released or no longer listed in the world's unit list, and the old
// unit is destroyed only when the slot is handed out again or the store is
// cleared. Also the departure of the units a world reset marks.

#include <cstdint>
#include <vector>

#include "core/record_pool.h"

struct unitst;

inline constexpr int64_t UNIT_POOL_SMALLEST_CHUNK = 250;

using unit_poolst = record_poolst<raw_record_slotst<unitst>, unitst>;
unit_poolst &unit_pool();

// A newly constructed unit in the lowest free slot (destroying the slot's old
// unit first); never null. Growth adds the larger of 250 and the total.
unitst *unit_pool_take_slot();
void unit_pool_grow(int64_t count);
// Frees, for later destruction, every slot that no unit of the world's unit
// list occupies.
void unit_pool_reclaim();
// Makes room for at least n units, growing to at least twice the total.
void unit_pool_reserve(int64_t n);
// Puts a slot back with its unit still in it; a free slot stays as it is.
void unit_pool_release_slot(uint64_t slot);
// Takes the unit out of the world's lists and puts its slot back; a unit made
// outside the store is destroyed and deleted at once.
void unit_pool_release_unit(unitst *unit);
// Destroys the unit of every live or released slot and frees every chunk.
void unit_pool_clear();

// Forgets old dead units once the list holds at least CULL_DEAD_UNITS_AT
// (clamped to 0..50000): a dead unit without a figure that is neither the
// player's nor a visitor, whose death incident is gone or closed, leaves the
// list (its store slot is reclaimed later).
void cull_dead_units(std::vector<unitst *> &units);

// Every unit marked as leaving (flags2 bit 8, not yet bit 10) is detached
// from play (`unitst::detach_from_play`, which settles the thefts and
// kidnappings of what it carries away) and leaves the active list; the marks
// of the pass are cleared at the end. The last step of the play screens'
// `remove_departed_units` (units/unit_departures.h), which first hands the
// departed units back to the world.
void remove_departing_units();
// The world's departure pass: the departures above, then every unit marked
// for release (flags2 bit 9) goes back to the store, last first.
void process_departed_units();
