#pragma once
// Placing a building: the placement record `buildreq` (the kind being placed
// and its item requirements), the test of one footprint tile with the problem
// code it answers, the footprint of a kind around its centre, and the items a
// kind is built from.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/job_item.h"

struct itemst;
struct build_req_choicest;

// One item requirement of a building being placed: the search criteria and
// how many matching items are needed.
struct build_req_itemst : item_match_criteriast {
  std::vector<itemst *> found_items;  // the candidates, nearest first
  std::vector<int32_t> found_distance;  // each candidate's distance from the building
  std::vector<uint8_t> chosen;          // one mark per candidate
  int16_t chosen_count = 0;
  int16_t min_count = 1;
  int16_t max_count = 0;  // 0: exactly min_count
};

// Bits of the criteria words the requirements use.
enum : uint32_t {
  BUILD_REQ_FLAG1_EMPTY = 0x400,
  BUILD_REQ_FLAG2_SCREW = 0x20,
  BUILD_REQ_FLAG2_BUILDING_MATERIAL = 0x40,
  BUILD_REQ_FLAG2_FIRE_SAFE = 0x80,
  BUILD_REQ_FLAG2_MAGMA_SAFE = 0x100,
  BUILD_REQ_FLAG2_NON_ECONOMIC = 0x800,
  BUILD_REQ_FLAG2_FOR_BUILDING = 0x2000,  // set on every building requirement
  BUILD_REQ_FLAG2_NO_LYE_OR_MILK = 0x8000000,
  BUILD_REQ_FLAG3_METAL = 0x100,
};

// The building being placed.
struct buildreqst {
  int32_t building_type = -1;
  int16_t building_subtype = -1;
  int32_t custom_type = -1;
  // A pressure plate's triggers: bit 0 creatures, 1 water, 2 magma, 3
  // citizens too, 4 resets after triggering, 5 minecarts.
  int32_t plate_flags = 0;
  int8_t plate_water_min = 1, plate_water_max = 7;
  int8_t plate_magma_min = 1, plate_magma_max = 7;
  int32_t plate_track_weight_min = 1, plate_track_weight_max = 2000;
  std::vector<int32_t> plate_track_weight_steps;  // ascending
  int32_t plate_unit_weight_min = 5000, plate_unit_weight_max = 200000;
  // The creature list: a race per row (-1 none) and the row's weight.
  std::vector<int16_t> plate_creature_races;
  std::vector<int32_t> plate_creature_weights;
  int32_t plate_list_scroll = 0;
  uint8_t plate_list_dragging = 0;
  int32_t roller_speed = 50000;
  int32_t stop_friction = 50000;
  int32_t stop_dump_flags = 0;  // bit 0: the track stop dumps its cart
  int32_t stop_dump_dx = 0, stop_dump_dy = 0;
  // The size of an area kind (stockpile, zone, road, bridge ...) being drawn.
  int32_t area_width = 1, area_height = 1;
  std::vector<build_req_itemst *> requirements;  // owned
  int32_t current_requirement = 0;
  // The material choices of the current requirement, in shown order (owned).
  std::vector<build_req_choicest *> choices;
  // Where the building was confirmed (x, y, z).
  int16_t position[3] = {-30000, -30000, -30000};
  // Why the building cannot stand where it was last checked, and the
  // warnings beside; empty problems mean it can.
  std::vector<std::string> problems;
  std::vector<std::string> notes;
  // The first corner of a kind placed by its corners; x -30000 while unset.
  int16_t first_corner[3] = {-30000, -30000, -30000};
  int32_t direction = 0;  // the orientation setting
  uint8_t use_closest_material = 0;
  uint8_t use_last_material = 0;
  uint8_t last_material_known = 0;
  uint8_t keep_building = 0;  // stay placing after a placement
  // The requirement the last building's material was chosen for, and what
  // that material was.
  build_req_itemst last_material;
  struct {
    int16_t item_type = -1, item_subtype = -1, mat_type = -1;
    int32_t mat_index = -1;
  } last_material_item;

  buildreqst() = default;
  ~buildreqst();
  buildreqst(const buildreqst &) = delete;
  buildreqst &operator=(const buildreqst &) = delete;

  // A new building of the kind: no texts, no corner, the options at their
  // start values.
  void start_building_kind(int32_t type, int16_t subtype, int32_t custom);
  // Refills the problems and notes for the building anchored at the tile
  // (its footprint from the first corner to the tile when one is set).
  void check_placement(int16_t x, int16_t y, int16_t z, int32_t dir);
  // Appends the requirements of the kind; callers fill an empty list.
  void fill_item_requirements();
  void clear_requirements();
  void clear_choices();
};

extern buildreqst buildreq;

// Problem codes of a placement tile.
enum : int32_t {
  PLACEMENT_OK = 0,
  PLACEMENT_BLOCKED = 6,
  PLACEMENT_NEEDS_WALL = 8,
  PLACEMENT_OFF_MAP = 9,
  PLACEMENT_WATER = 10,
  PLACEMENT_MAGMA = 11,
  PLACEMENT_BUILDING_PRESENT = 12,
  PLACEMENT_MUST_BE_INSIDE = 13,
  PLACEMENT_TOO_CLOSE_TO_EDGE = 14,
  PLACEMENT_NEEDS_OPEN_SPACE = 16,
  PLACEMENT_SURROUNDED_BY_SPACE = 17,
  PLACEMENT_HIGHEST_LEVEL = 18,
  PLACEMENT_REMOVE_CONSTRUCTION = 19,
};

// Whether two requirements ask for the same items, field by field.
bool requirement_equals(const build_req_itemst &a, const build_req_itemst &b);
// Whether "use last material" may be offered: a last material is known and
// the building has one requirement, equal to the last one.
bool last_material_offered(const buildreqst &req);

// Construction subtypes the placement treats apart.
inline constexpr int16_t CONSTRUCTION_UP_DOWN_STAIR = 5;
inline constexpr int16_t CONSTRUCTION_TRACK_NSEW = 21;

// The kinds placed by two corners: farm plots, bridges, roads, constructions,
// horizontal axles and rollers.
bool is_area_placed_building(int32_t type);
// The shown text of a placement problem code; empty for 0 and codes that
// name none.
const char *placement_problem_text(int32_t code);

// Whether a building of the kind in `buildreq` may stand on the tile: 0, or
// the first problem found. `type_rules` adds the map edge, top level and
// per-kind rules, `site_rules` within them the edge margins and the inside
// rule; `ground_mode` 0 wants a standable floor, 1, 2 and 5 accept more, 3
// and 4 want stairs below.
int32_t can_place_building_tile(int16_t x, int16_t y, int16_t z, bool type_rules, int32_t ground_mode,
                                bool site_rules, bool ignore_buildings);
// The tile test a line construction's route asks of the building being
// placed, in one ground mode: the full test with the type and site rules.
int32_t building_route_tile_check(int16_t x, int16_t y, int16_t z, int32_t ground_mode);
// The tiles a kind reaches west, north, east and south of its centre; area
// kinds from the width and height being drawn in `buildreq`.
void get_building_extents(int32_t type, int16_t subtype, int32_t custom_type, int16_t &west, int16_t &north,
                          int16_t &east, int16_t &south);
// The fortification tile types no building or scattered item may take.
bool is_fortification_type(int32_t tiletype);
int32_t check_door_placement_tile(int16_t x, int16_t y, int16_t z);
int32_t check_floor_cover_placement_tile(int16_t x, int16_t y, int16_t z);
int32_t check_well_placement_tile(int16_t x, int16_t y, int16_t z);

// Whether the player's people may run the reaction at their workshops: their
// civilisation knows it, or it is open to every keepstead; false for an index
// outside the world's reactions.
bool reaction_available_to_player(int32_t reaction_index);
