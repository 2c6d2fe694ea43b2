#pragma once
// The keepstead's patrol routes as the route panel edits them: the points
// being drawn (three parallel coordinate lists), storing them as a route of
// the keepstead's list, and deleting a route with every order that walks it.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/abstract_interface.h"

struct plotinfo_waypointsst;
struct patrol_routest;
struct squadst;
struct worldst;

// The tiles strictly between one point of a route and the next, the last
// point joined back to the first: what the map draws as the route's line.
struct route_segmentst {
  std::vector<int16_t> x, y, z;
};

// The points of the route being drawn, in patrol order, and their lines.
struct patrol_route_draftst {
  std::vector<int16_t> x, y, z;
  std::vector<route_segmentst> segments;  // one per point while there are two or more

  int32_t size() const { return int32_t(x.size()); }
  // Lays one segment per point from the world's 3-D line between it and the
  // next point (the line buffer is overwritten).
  void rebuild_route_segments(worldst &world);
};

// The patrol route panel of the squads screen: browsing the stored routes,
// or editing the points of one (a new one while `route_id` is -1). Its open
// flag leads the record, as with every panel.
struct squad_route_panelst {
  uint8_t open = 0;
  int32_t context = 0;
  int32_t scroll = 0;  // first shown route, or point while editing
  bool scroll_drag = false;
  bool editing = false;
  std::string name;
  bool name_entry = false;  // typed text goes to `name`
  patrol_route_draftst points;
  int32_t route_id = -1;
  bool points_changed = false;
};

// Adds a clicked tile. The first point is always taken; later, a tile equal
// to the last or the first point adds nothing (the loop closes by itself).
// True when the point was added.
bool add_patrol_route_point(patrol_route_draftst &draft, int16_t x, int16_t y, int16_t z);

// Removes point `index`, then the second of any two equal neighbours, then a
// last point equal to the first. An index out of range changes nothing and
// answers false.
bool delete_patrol_route_point(patrol_route_draftst &draft, int32_t index);

// Stores the draft (two points or more; otherwise nothing is stored and the
// answer is null). A listed route of `route_id` takes `name` and, when
// `points_changed`, new points under new ids, its old points destroyed; any
// other id (-1, or a route that is gone) makes a new route with the next
// route id, named "Route " and its id + 1 when `name` is empty. Points drawn
// here show as a grey 'X'.
patrol_routest *store_patrol_route(plotinfo_waypointsst &routes, int32_t route_id, const std::string &name,
                                   const patrol_route_draftst &draft, bool points_changed);

// Destroys the route and its points, then every patrol order on it: in each
// squad's own orders, in its positions' orders and in its routines' months.
// False when no route has the id.
bool delete_patrol_route(plotinfo_waypointsst &routes, std::vector<squadst *> &squads, int32_t route_id);

struct game_interfacest;
struct main_input_framest;
enum main_input_result : int32_t;

// The squads screen's patrol button: resets the panel and opens it, editing a
// new route at once when no route is stored yet.
void open_patrol_route_panel(game_interfacest &gi, const plotinfo_waypointsst &routes);

// The panel's input of a frame (the keepstead's routes and squads): leaving,
// the point list while editing, the route list while browsing, then the
// panel swallows clicks on its rectangle.
main_input_result patrol_route_panel_link(main_input_framest &frame, ui_key_set &keys);

// Draws the open panel beside the squads screen (20 columns further left
// while a squad's routine is edited), from the area's right column: the
// route list under "Select or create a route.", or the point list of the
// route being edited with its name box and "Confirm".
void render_patrol_route_panel(const squad_route_panelst &panel, int32_t right, uint32_t now);

// A map click while the panel edits: adds the tile (x, y on the shown level
// z) as the route's next point. True when the click was taken.
bool patrol_route_map_click(game_interfacest &gi, worldst &world, bool tile_valid, int32_t x, int32_t y, int32_t z);
