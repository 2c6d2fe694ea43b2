#pragma once
// What a keepstead location is worth: the zones that make it up, their
// summed room value, and the tier that value reaches against the
// difficulty's thresholds (a temple or temple complex, a guildhall or grand
// guildhall), kept in the location's contents for the panels, the zone
// pictures and the petitions to read.

#include <cstdint>

struct abstract_buildingst;
struct difficultyst;

// The tier the value reaches for a location of the kind: 2 past the higher
// threshold, 1 past the lower, else 0; always 0 for kinds without tiers.
int32_t location_tier_for_value(const difficultyst &difficulty, int32_t kind, int32_t value);
// Lists the location's zones (the keepstead's location zones naming it),
// sums their room values and sets its tier; nothing for a location without
// contents.
void refresh_location_contents(abstract_buildingst &location);
// The same for every location of the keepstead's site.
void refresh_site_location_zones();
