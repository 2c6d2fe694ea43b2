#pragma once
// What the figure-unit link code offers beyond the link record's own
// operations (history/nemesis.h): the place in a unit chunk a new unit takes
// and the walk of a roaming unit to a place it has not been.

#include <cstdint>
#include <vector>

struct historical_entityst;
struct world_sitest;
struct itemst;
struct nemesis_recordst;
struct schedulest;
struct unitst;

// The next place of the unit chunk the pair fills: the record takes the
// chunk and the counted slot, and the hundredth slot handed out opens the next
// chunk number (from next_unitchunk_global_id) at slot 0. A pair without a
// chunk yet (-1) opens one first.
void nemesis_take_chunk_place(int32_t &chunk_id, int16_t &counter, nemesis_recordst &record);

// The inventory check of a unit taken out of its chunk slot, last entry
// first: an entry whose item was not stored with it in the slot is a stale
// duplicate and goes, with "Duplicate inventory removed: <item> from <unit>"
// in the error log; artifacts always stay.
void nemesis_drop_duplicate_inventory(unitst &unit, const std::vector<itemst *> &slot_items);

// Notes in the site's list of unit positions (kept by unit id) where the
// unit stood on the map, in world tiles, and the item it held (-1 none); a
// unit already listed is updated.
void record_unit_position_at_site(world_sitest &site, const unitst &unit, int32_t held_item_id);

// How deep take_item_into_keeping follows the items inside items.
inline constexpr int32_t KEEPING_CONTAINER_DEPTH = 64;

struct map_posst;
// The best of twenty candidates among the reached points (the first the
// highest one for a unit that seeks high ground, the others drawn): the one
// farthest from every remembered place (100000 when it remembers none), an
// upward step scoring double and a downward one half for a climber. Its
// score, 0 when no candidate scored; `best` is set only above 0.
int32_t wander_pick_place(const unitst &unit, const std::vector<map_posst> &points, map_posst &best);
// Walks the unit toward the best of the tiles it reaches within ten steps,
// remembering the place and handing the same target to the unit it leads;
// false, with its own tile as target, when no tile is better than staying.
bool wander_to_new_place(unitst &unit);

// A new empty daily schedule with the next schedule id, in the world's
// schedule list by id.
schedulest *new_unit_schedule();
// Appends an entry {kind, start, end, parameter} with its flag byte; times of
// day run from 0 to 2400.
void schedule_add_entry(schedulest &schedule, int16_t kind, int16_t start, int16_t end, int16_t parameter,
                        uint8_t flag = 0);

// The professions of agents that the history's pass sends about their work
// (scouts, criminals and peddlers; only scouts act on it).
bool is_agent_profession(int16_t profession);

// The history's pass over the figures staying at the site: each scholar gets
// a chance to visit each intact library there, each agent a chance to act.
void advance_figures_at_site(world_sitest &site);
// The same for the next site of the world in turn; nothing without a world.
void advance_figures_at_sites();
