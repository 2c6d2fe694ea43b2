#pragma once
// The marks of the keepstead's standing orders on the graphics map: the patrol
// route being edited (its points and the lines between them), and the orders
// of the squads chosen in the squads panel (station orders, patrol routes and
// the creatures picked as targets), each to the top layer of the view's first
// layer buffer over tiles the view shows.

#include <cstdint>

struct map_layer_bufferst;
struct map_viewportst;

// While the route panel edits a route: its lines, then its points.
void draw_patrol_route_editor(map_layer_bufferst &buffer, const map_viewportst &view);

// While the squads panel is open: the targets being picked, or the orders of
// the selected squads (of the selected members, when one squad takes orders
// member by member). `ms` steps the three-frame indicators.
void draw_squad_order_marks(map_layer_bufferst &buffer, const map_viewportst &view, uint32_t ms);
