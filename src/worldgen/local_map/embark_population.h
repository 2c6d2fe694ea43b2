#pragma once
// The population pass of a full embark tile build: what the rest of the world
// says is on the tile (constructions, site content, lost artifacts, the
// tile's remembered changes, spoor, drinks, armies, inhabitants) and the
// replays of the tile's persistent record.

#include <cstdint>

#include "world/calendar.h"

struct creation_zone_pwg_alterationst;
struct embark_tile_requestst;
struct item_body_componentst;
struct midmap_tile_recordst;
struct unitst;
struct world_datast;
struct world_sitest;
struct worldst;

inline constexpr int32_t BURN_UNITS_PER_TICK = 144;

// Relights the record's campfires that still burn after the time since the
// record was stored, leaves ashes where they have burnt down, and empties the
// record's campfire list. Positions in the record are absolute tiles.
void replay_tile_campfires(worldst &world, midmap_tile_recordst &record);

// Merges the world's pending spoor of the embark tile whose blocks are
// tx..tx + 2 by ty..ty + 2 (travel units) into its map blocks: a block with
// no spoor takes the pending event as it is; newer pending tracks replace
// the block's, their times moved to its base; pending spoor older than the
// block's, or for a level or block not on the map, is dropped. Every entry of
// the tile leaves the pending list.
void merge_pending_spoor(worldst &world, int32_t tx, int32_t ty);

// Puts the artifacts lost in the tile without a remembered level, whose
// remembered position is the tile's absolute origin (abs_x, abs_y), on a
// passable tile of it, and forgets their position. An artifact for which no
// passable tile exists keeps its record as it is (one error-log line).
void place_lost_artifacts(worldst &world, int32_t x0, int32_t y0, int32_t abs_x, int32_t abs_y);

// Puts the record's stored items back: into their container or building when
// it still exists (or an actual building centred on their tile), else on the
// ground; an artifact that is now remembered elsewhere is dropped from the
// record. Empties the record's stored item list; true when an item was put on
// the ground.
bool replay_stored_items(worldst &world, midmap_tile_recordst &record);

// The dead figures of the record's alterations that have no record of their
// own get one, with a unit, under one generator seeded from the first of them.
void raise_dead_figures(worldst &world, const midmap_tile_recordst &record);
// Takes away again the buildings this build made anew whose site building
// numbers the record lists as gone.
void remove_taken_buildings(worldst &world, const midmap_tile_recordst &record, int32_t tile_index);
// Everything the record replays, in order: dead figures, alterations, taken
// buildings and items, campfires, stored buildings and items. The serial
// lists and the alterations stay for the next build.
void replay_tile_record(worldst &world, midmap_tile_recordst &record, const embark_tile_requestst &request);

// Takes away again the items this build made anew (tagged with the tile
// index) whose numbers the record lists as gone from the tile.
void remove_taken_items(worldst &world, const midmap_tile_recordst &record, int32_t tile_index);

// Fills the empty barrels standing in the zones of inn and tavern locations
// with a stack of one of the site owner's drinks each, chosen per barrel.
void stock_tavern_drinks(worldst &world);

// Whether a body stored in year `stored_year` counts as old now (five years
// or more).
bool corpse_is_aged(int32_t stored_year);
// Brings the bodies waiting for it up to the state of the unit they came
// from; a body whose unit is gone only stops waiting.
void update_pending_corpses(worldst &world);

// Services of the site and body code that the population pass calls; they do
// nothing until that code exists.
void place_site_content_in_tile(world_datast &data, const embark_tile_requestst &request, world_sitest &site);
void apply_creation_zone_alteration(creation_zone_pwg_alterationst &alteration, const embark_tile_requestst &request);
void update_corpse_body_state(worldst &world, bool aged, int16_t race, unitst &unit, item_body_componentst &corpse,
                              unitst *second_unit);
