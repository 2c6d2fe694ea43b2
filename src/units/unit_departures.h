#pragma once
// The play screens' departure pass, `remove_departed_units`: the units that
// walked off the local map are taken out of play and handed back to the
// world. Not to be confused with `remove_departing_units`
// (units/unit_store.h), its last step, which detaches each of them.

struct army_controllerst;
struct armyst;
struct nemesis_recordst;
struct site_realizationst;
struct unitst;
struct world_sitest;
struct worldst;

// Collects every unit marked gone (flags1 bit 8), adults first and babies
// after them, hands artifacts a unit cannot keep to a companion of its
// civilisation who can, marks each as left (tied to the player's side in the
// keepstead when it belongs there) and merged, and finishes the departures.
void remove_departed_units();

// What the world keeps of a departing unit: the units that followed it stop
// following it. The flag is the departure pass's own mark.
void record_departure(unitst &unit, bool flag);
// The unit leaves every activity of its occupations (the occupation kind of
// its first activity list); defined beside the other activity leaving in
// units/unit_update.cpp.
void leave_occupation_activities(unitst &unit);
// The unit leaves the activity: every unfinished event of it lets the unit
// go (the activity's id stays in the unit's lists for the caller to drop).
void leave_activity(unitst &unit, int32_t activity_id);

// Files a departed unit with a group of the site it went to; the unit is
// marked merged (flags2 bit 9) only when it was filed.
bool merge_into_site_groups(unitst &unit, site_realizationst &site, int32_t destination, int32_t x, int32_t y);

// What a departed unit becomes off the map, shared with the code that takes
// units out of play when the local map is put away (persist/out_of_play.cpp).
//
// A site's inhabitant (a unit with a site membership and a home there) is
// counted back into that site's groups: it joins the group of its home
// building nearest where it left; a full list still keeps it with the
// site's nearest group. False when it has no such site or nothing took it.
bool count_back_into_site(worldst &world, unitst &unit);
// A figure's unit with a home at the site takes a free group entry of its
// own there (the entry names its off-map record); false when the unit has
// no home at this site, the site is not laid out or its list is full.
bool file_as_inhabitant(worldst &world, const unitst &unit, const nemesis_recordst &record, world_sitest &site);
// The army the controller's creatures travel in: the world's army under the
// same controller, or a new one at the unit's travel position (a unit
// nowhere on the map counts as standing at the map's corner) filed with the
// controller's entity.
armyst *army_of_controller(worldst &world, army_controllerst &controller, const unitst &unit);
// A creature of an army goes on as one more head of the army's unnamed
// group of its kind.
void count_in_army(worldst &world, unitst &unit, army_controllerst &controller);
// The unit's army controller, through its id when the pointer is not set.
army_controllerst *controller_of_unit(worldst &world, const unitst &unit);
