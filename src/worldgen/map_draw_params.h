#pragma once
// map_draw_paramst: what a screen asks the map drawings to draw besides the
// terrain: marks and views, the view centres, the embark rectangle, the
// site finder's criteria, the site to blink and the adventure log's marks.
// Built on the caller's stack and given its start values by init_view_record.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Bits of map_draw_paramst::flags.
enum map_draw_flag : uint32_t {
  MAP_DRAW_POPULATION_OVERRIDE = 0x4,  // population_override is used
  MAP_DRAW_EMBARK_CHOOSER = 0x8,       // set by the embark site chooser; read by no drawing
  MAP_DRAW_SHOW_FINDER_RESULTS = 0x10,
  MAP_DRAW_SHOW_EXISTING_SITES = 0x20,
  MAP_DRAW_RELIEF_VIEW = 0x40,
  MAP_DRAW_ELEVATION_VIEW = 0x80,
  MAP_DRAW_TRAVEL_SCALE = 0x100,
  MAP_DRAW_BLINK_SITE_AREA = 0x200,
};

inline constexpr int32_t MAP_FINDER_CRITERIA_COUNT = 22;

struct world_map_pathst;

// The lines and targets of a planned attack, in world squares: at most
// 1000 lines and 1500 targets.
struct world_map_attack_planst {
  static constexpr size_t LINE_CAPACITY = 1000, TARGET_CAPACITY = 1500;
  struct linest {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  std::vector<linest> lines;
  std::vector<std::pair<int32_t, int32_t>> targets;
};

// Site ids and their populations, in parallel.
struct map_population_overridest {
  std::vector<int32_t> site_ids;
  std::vector<int32_t> populations;
};

struct map_draw_paramst {
  const map_population_overridest *population_override = nullptr;
  uint32_t flags = 0;
  // The mission paths of the keepstead's world screen: those up to
  // path_index are drawn, that one up to path_progress.
  const std::vector<world_map_pathst> *paths = nullptr;
  int32_t path_index = -1, path_progress = -1;
  const world_map_attack_planst *attack_plan = nullptr;
  // View centre at region scale (mid-level tiles over the whole world) and at
  // travel scale (3 travel units a tile).
  int32_t centre_x = 0, centre_y = 0;
  int32_t travel_x = 0, travel_y = 0;
  int32_t view_level = 0;  // 0 the surface, 1 or more a layer below
  // Inclusive; embark_x_min -1 means no rectangle.
  int32_t embark_x_min = -1, embark_x_max = -1, embark_y_min = -1, embark_y_max = -1;
  int32_t finder_criteria[MAP_FINDER_CRITERIA_COUNT] = {};
  const std::vector<int32_t> *required_metals = nullptr, *excluded_metals = nullptr;
  int32_t blink_site_id = -1;
  int32_t traveller_x = -1, traveller_y = -1, target_x = -1, target_y = -1;
  bool show_route = false;
  // Sites to mark: those of the listed entities' civilisations or, with
  // marks_are_sites, the listed sites themselves. Null marks nothing.
  const std::vector<int32_t> *marked_ids = nullptr;
  bool marks_are_sites = false;

  // True when the record asks for an embark rectangle.
  bool has_embark_rectangle() const { return embark_x_min != -1; }
};

// The start values: no pointers, no flags, no path, the surface, no embark
// rectangle, no blinking site and no adventure-log marks.
inline void init_view_record(map_draw_paramst &record) { record = map_draw_paramst(); }
