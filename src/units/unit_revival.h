#pragma once
// A dead unit brought back into play: its corpse animated, its remains
// raised to life, or the unit returned as a ghost; and the fresh start of a
// living unit that these share with the reset on leaving play
// (units/unit_raising.cpp, units/unit_reset.cpp).

#include <cstdint>

struct unitst;

// What a return from death undoes: the unit counts as present and lying,
// the records of its undeath, its home and its army's orders go, and so do
// its group's route, the child it carried, its fights, meetings and
// parleys, its needs, moods and passing conditions; a spilled-guts trail
// starts where it rises. The caller takes the unit out of the active list
// first.
//
// The corpse's revival keeps the status its animation rests on (kind 14)
// and leaves the fights still going on.
void revive_corpse_unit(unitst &unit);
// The revival of remains raised to life, maybe after loading the unit from
// its chunk file.
void revive_remains_unit(unitst &unit);

// Brings a dead unit back into play lying at the tile as a ghost: its figure
// turns ghost and drops its assumed identity and what curses did to it; its
// wounds and syndromes go. A first return takes the ghost kind the
// keepstead's record of the death keeps (a troublesome poltergeist without
// one) and remembers the tile; a unit that was a ghost before keeps its
// record, marked returned, as kind 0. Either way it is restless for a year.
void return_as_ghost(unitst &unit, int16_t x, int16_t y, int16_t z);

// A living unit coming back into play starts afresh: its passing
// conditions, tiredness, curses, speed effects, facing and step go, its
// blood is whole and it lets go of what it climbed.
void reset_living_state(unitst &unit);
