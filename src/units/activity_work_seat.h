#pragma once
// What reading and writing a work share: the item tagged to the event that
// the creature fetches and takes in hand, the free chair it sits on in a
// room of the location, how the event stands for the unit, and what a
// finished sitting leaves in a visitor's agenda and in its figure's memory
// of the place.

#include <cstdint>

class activity_eventst;
struct activity_tagged_itemst;
struct buildingst;
struct building_civzonest;
struct itemst;
struct unitst;

// The first tagged item of the role; null when there is none.
activity_tagged_itemst *first_tagged_item(activity_eventst &event, int32_t role);
// The item of the world by id; null for -1 or an item that is gone.
itemst *find_work_item(int32_t id);
// Whether the unit holds the item in its hands: only the first thing held
// there counts, and something else held there goes to a grasp instead.
bool holds_work_item(unitst &unit, int32_t item_id);
// Where the item is: x -30000 when it is out of play or nowhere; else its
// own tile or that of what holds it (an item, a unit or a building).
void work_item_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z);
// The unit picks up the item lying on its tile: what the item holds stays
// on the tile, the item's old links go, the tagged entry takes its id and is
// no longer pending, and the item, linked to the event and in use, is in
// the unit's hands.
void take_work_item_in_hand(activity_eventst &event, activity_tagged_itemst &entry, unitst &unit, itemst &item);

// A chair or table that is built, usable and used by nobody.
bool work_furniture_is_free(buildingst &building);
// A free table whose centre is at most one step (in x plus y) from the tile.
buildingst *free_table_beside(int32_t x, int32_t y, int32_t z);
// The unit becomes a user of the building (with the use kind) and the event
// keeps the claim (with its role) for its dismissal to release.
void claim_work_building(activity_eventst &event, buildingst &building, int32_t role, int16_t use, int32_t unit_id);
// The best free chair in a room of the site's location (a bedroom never) is
// claimed for the unit: the nearest one for a reader; for a writer a chair
// beside a free table counts a tenth of its distance less ten (not below 0).
// The first of equal scores wins; with no free chair nothing is claimed.
void choose_work_seat(activity_eventst &event, int32_t site_id, int32_t location_id, unitst &unit, int16_t ux,
                      int16_t uy, int16_t uz, bool writer);

// How a reading or writing event stands for the unit: 1 once dismissed, 6
// without a unit; while the zone is still given to the location, 0 with an
// item tagged and else (the event is dismissed) 19; in any other case the
// event is dismissed and 18.
int32_t work_event_status(activity_eventst &event, int32_t zone_id, int32_t site_id, int32_t location_id,
                          const unitst *unit);
// After a sitting that read or wrote a work, for a unit with a visit agenda:
// its figure remembers the zone's location by how fine the zone is for it,
// and the agenda's study step advances by one sitting.
void credit_work_sitting(unitst &unit, building_civzonest &zone);
