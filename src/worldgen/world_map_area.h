#pragma once
// The text-mode world map of an area: one screen cell per world square (or
// per block of squares in the whole-world overview) showing, over the
// terrain, the sites, the peaks and volcanoes, lakes, rivers sized by their
// flow, roads, armies, clouds and fog on the travel map, the sites of chosen
// civilisations on the whole-world overview, the owners of the land, the
// keepstead's political map and claims, and the blinking cursor, by the view
// mode of the calling screen. The map picture export takes its cells from
// here too.

#include <cstddef>
#include <cstdint>
#include <vector>

struct entity_presence_grid;
struct historical_entityst;
struct world_datast;
struct world_sitest;

// The callers' view modes.
enum world_map_view_mode : int32_t {
  WORLD_MAP_VIEW_FINISHED = 1,       // the world creation screen, the world made
  WORLD_MAP_VIEW_GENERATING = 2,     // the world creation screen while generating
  WORLD_MAP_VIEW_ADVENTURE_SETUP = 3,
  WORLD_MAP_VIEW_OVERVIEW = 4,       // the whole world, a cell per block of squares
  WORLD_MAP_VIEW_EMBARK = 5,
  WORLD_MAP_VIEW_TRAVEL = 7,
  WORLD_MAP_VIEW_ADVENTURE_LOG = 8,
  WORLD_MAP_VIEW_EXPORT = 18,
  WORLD_MAP_VIEW_KEEPSTEAD = 23,
  WORLD_MAP_VIEW_POLITICAL = 24,
};

// One drawn cell.
struct world_map_cellst {
  bool drawn = false;
  uint8_t character = 0;
  int8_t foreground = 7, background = 0, bright = 0;
};

// A travel path in world squares.
struct world_map_pathst {
  int32_t x[64] = {}, y[64] = {};
  int32_t count = 0;
};

// Lines and single points a travel screen lays over the map, in world
// squares, at most 1000 of each.
struct world_map_linesst {
  static constexpr size_t CAPACITY = 1000;
  struct linest {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t end_character = 0, foreground = 7, background = 0, bright = 0;
  };
  struct pointst {
    int32_t x = 0, y = 0;
    uint8_t character = 0, foreground = 7, background = 0, bright = 0;
  };
  std::vector<linest> lines;
  std::vector<pointst> points;

  // False, nothing added, when the list is full.
  bool add_line(const linest &line);
  bool add_point(const pointst &point);
};

enum world_map_option_flag : uint8_t {
  WORLD_MAP_OPTION_PARCHMENT = 1,     // the drawn style, and the owners' symbols
  WORLD_MAP_OPTION_OWNER_CIVILISATIONS = 2,  // owners shown as their civilisations
  WORLD_MAP_OPTION_LISTED_SITES_ONLY = 4,    // only the owner source's sites are drawn
  WORLD_MAP_OPTION_MAP_MARKS = 8,
  WORLD_MAP_OPTION_CLAIMS = 16,       // the squares' site scores as green or red X
};

// Who holds the land: a grid of owner bits in 16 x 16-square cells (the
// shape of the world data's presence grids) and the sites a map may limit
// itself to, ascending ids.
struct world_map_owner_sourcest {
  const entity_presence_grid *grid = nullptr;
  std::vector<int32_t> site_ids;
};

// The owners of the world as it stands: the entities' held squares (the
// world data's territory grid) and every site that has an owner.
world_map_owner_sourcest make_world_owner_source(const world_datast &data);

// Up to 20 entity ids, ascending, without repeats.
struct world_map_id_setst {
  static constexpr int32_t CAPACITY = 20;
  int32_t ids[CAPACITY] = {};
  int32_t count = 0;
};

// Puts the id in its place; -1 when it is there already or the set is full,
// else its index.
int32_t insert_sorted_id(int32_t id, world_map_id_setst &set);
// Adds the ids whose bit the grid sets for square (x, y).
void collect_square_owners(const entity_presence_grid &grid, int32_t x, int32_t y, world_map_id_setst &set);

// An entity's sign on the map: one of its map symbols that is not left out
// (the same one every frame, so the map does not flicker), or an X on red.
world_map_cellst get_entity_symbol(const historical_entityst &entity);

// The caller's overlays.
struct world_map_draw_optionsst {
  const world_map_owner_sourcest *owner_source = nullptr;
  uint8_t flags = 0;  // world_map_option_flag bits
  const std::vector<world_map_pathst> *paths = nullptr;
  int32_t current_path = -1;   // later paths are not drawn
  int32_t current_point = 0;   // the current path is drawn up to here
  const world_map_linesst *travel_lines = nullptr;
  // The whole-world overview: the civilisations whose sites are marked,
  // ascending ids.
  const std::vector<int32_t> *civilisation_ids = nullptr;
  // The political map lists here each civilisation whose symbol it drew.
  static constexpr int32_t DRAWN_OWNER_CAPACITY = 50;
  int32_t drawn_owners[DRAWN_OWNER_CAPACITY] = {};
  int32_t drawn_owner_count = 0;
};

// The sign a site shows on the world map: its kind's character, white
// (yellow for the player's own site) or dark on the drawn parchment style;
// nothing drawn for a kind without a sign.
world_map_cellst draw_site_map_character(const world_sitest &site, bool parchment, int32_t mode);

// What the map shows for square (x, y) in the mode, before the cursor:
// nothing for a square the mode hides or a pool. tick is the millisecond
// count the blinking and fog follow; (focus_x, focus_y) the focus square.
world_map_cellst world_map_square_cell(const world_datast &data, int32_t x, int32_t y, int32_t mode, bool parchment,
                                       bool early_generation, uint32_t tick, int32_t focus_x, int32_t focus_y);
// The same with the caller's overlays (claims, owners, the sites listed);
// options may be null.
world_map_cellst world_map_square_cell(const world_datast &data, int32_t x, int32_t y, int32_t mode, bool parchment,
                                       bool early_generation, uint32_t tick, int32_t focus_x, int32_t focus_y,
                                       world_map_draw_optionsst *options);

// Draws width x height cells from screen cell (x0, y0) around the focus
// square (cx, cy) (its top-left square in modes 18 and 23). Cells over no
// square are left as they were. options may be null; with them, after the
// squares: the world's map marks (blinking, flag 8), the travel paths, the
// travel lines with a pulse of three dots running from start to end, and
// the single points. Marks, lines and points spare the cursor's cell.
void draw_world_map_area(const world_datast &data, int16_t cx, int16_t cy, int32_t x0, int32_t y0, int32_t width,
                         int32_t height, bool no_cursor, int32_t mode, bool early_generation,
                         world_map_draw_optionsst *options);
