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

// Files a departed unit with a group of the site it went to; the unit is
// marked merged (flags2 bit 9) only when it was filed.
bool merge_into_site_groups(unitst &unit, site_realizationst &site, int32_t destination, int32_t x, int32_t y);
