#pragma once
// The time a site's items spent while nobody was there: they age and wear
// out, the remains of small creatures are gone, and organic things rot.
// Items on a lair's marked tiles keep their state, except at a shrine. Run by
// the site refresh right after the depth fill.

#include <cstdint>

struct site_local_areast;
struct worldst;

// `elapsed` is site time (tens of ticks) since the last visit.
void age_site_items(worldst &world, const site_local_areast &area, int32_t elapsed, bool shrine);
