#pragma once
// The play screens' departure pass, `remove_departed_units`: the units that
// walked off the local map are taken out of play and handed back to the
// world. Not to be confused with `remove_departing_units`
// (units/unit_store.h), its last step, which detaches each of them.

struct site_realizationst;
struct unitst;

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
