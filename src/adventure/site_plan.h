#pragma once
// The adventurer's plan of a site (site_planst, on `adventure`): the site's
// rectangle, the planned constructions and buildings of each world block, the
// areas being laid out and the zone grid. The site construction view of the
// local map draws it; the interface that edits it fills it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "history/site_block_plan.h"

// The adventure menu of the site plan, under which the local map shows the
// site construction view.
inline constexpr int32_t ADVENTURE_MENU_SITE_CONSTRUCTION = 42;

// A rectangle laid out on one level; a cell is part of the area when its byte
// is not 0 (row by row, x fastest).
struct site_plan_areast {
  int16_t z = 0, x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> cells;

  bool covers(int32_t tx, int32_t ty) const;
};

struct site_planst {
  static constexpr int32_t ZONE_GRID_SIZE = 144;

  int16_t x1 = 0, x2 = -1, y1 = 0, y2 = -1;  // inclusive, local map tiles
  // By world block: (region x x 3 + x / 16, region y x 3 + y / 16, z + region z).
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::unique_ptr<site_block_planst>> blocks;
  int32_t current_plan_id = -1;  // its planned items are highlighted
  int32_t mode = 0;              // 0-6
  bool zone_marks = false;
  std::vector<site_plan_areast> areas;
  int32_t selected_area = -1;  // index into areas; -1 none
  int32_t edited_area = -1;    // index into areas; -1 none
  // (x - x1) x 144 + (y - y1): bit 0 part of a zone, bit 1 a special mark,
  // bit 2 a wall-like cell.
  std::vector<uint8_t> zone_grid = std::vector<uint8_t>(size_t(ZONE_GRID_SIZE) * ZONE_GRID_SIZE, 0);
  bool show_special_marks = false;

  bool in_site(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  // The plan record of the block holding local tile (x, y, z); null when
  // the block has none.
  const site_block_planst *block_at(int32_t x, int32_t y, int32_t z) const;
  site_block_planst &ensure_block_at(int32_t x, int32_t y, int32_t z);
  // The zone grid byte of local tile (x, y); 0 outside the grid.
  uint8_t zone_cell(int32_t x, int32_t y) const;
};
