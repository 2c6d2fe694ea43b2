#pragma once
// The name an arena creature gets: its kind and how many of its race the
// arena has made so far ("Ghostly Goblin 2", "Dwarf Zombie Corpse 3"). The
// count is the world's one tally per race, shared by summoned creatures and
// those the arena's creature tool places.

struct creature_rawst;
struct unitst;
struct worldst;

// Counts the unit in its natural race's tally and names it; runs the unit's
// wound effects on the way, since a changed display name is part of it.
void name_arena_creature(worldst &world, unitst &unit, const creature_rawst &creature);
