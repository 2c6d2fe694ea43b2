#pragma once
// The text-mode site construction view of adventure mode: while the site
// plan menu is open the local map frame is drawn from the terrain, the
// buildings and the adventurer's site plan (planned constructions and
// buildings, laid-out areas and the zone grid) instead of the ordinary passes.

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;
struct site_planst;

// Whether the frame of this view is the site construction view.
bool site_plan_view_open(const map_viewportst &view);

// Draws the whole frame over the view's cells; the caller has reset the
// scratch record and set the frame clock.
void draw_site_plan_view(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view,
                         const site_planst &plan);
