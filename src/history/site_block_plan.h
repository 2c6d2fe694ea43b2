#pragma once
// site_block_planst: what a site means to build on one map block of 16 x 16
// tiles. The adventurer's site plan draws these records (adventure/site_plan.h)
// and the site keeps them in `world_sitest::block_plans`, where the labour of
// groups staying there carries them out (history/site_plans.h). Per tile
// (index (x mod 16) x 16 + (y mod 16)) a construction plan, a building plan
// and the removals still to be done.

#include <array>
#include <cstdint>

class compressed_filest;

struct site_block_planst {
  static constexpr int32_t TILES = 256;
  // The block: world tile x / 16, world tile y / 16 and the absolute level.
  int32_t block_x = -1, block_y = -1, block_z = -1;

  // The construction plan: a building type (34 a construction; -1 none), the
  // construction kind (0 fortification, 1 wall, 2 floor, 3-5 stairs, 6 ramp,
  // 37 reinforced wall), the material (type in the low 16 bits; -1 any), the
  // plan the adventurer drew it in and its order (lower is built first).
  std::array<int32_t, TILES> construction;
  std::array<int32_t, TILES> construction_kind;
  std::array<int32_t, TILES> construction_mat_type;
  std::array<int32_t, TILES> construction_mat_index;
  std::array<int32_t, TILES> construction_plan;
  std::array<int32_t, TILES> construction_order;
  // The building plan: its building type (-1 none) and subtype, material,
  // plan and order as above.
  std::array<int32_t, TILES> building_type;
  std::array<int32_t, TILES> building_subtype;
  std::array<int32_t, TILES> building_mat_type;
  std::array<int32_t, TILES> building_mat_index;
  std::array<int32_t, TILES> building_plan;
  std::array<int32_t, TILES> building_order;
  // Bit 0: take the construction on the tile away; bit 1: the building.
  std::array<int32_t, TILES> pending_removals;
  // Transient, within one round of work: bit 0 the construction plan was
  // tried, bit 1 the building plan.
  std::array<int32_t, TILES> tried;
  // Only for drawing the plan, not saved: the tile's part of its building (0
  // at the anchor) and the zone marks (bits 0 and 1).
  std::array<int32_t, TILES> building_part;
  std::array<uint32_t, TILES> zone_flags;

  site_block_planst()
  {
    for (auto *list : {&construction, &construction_kind, &construction_mat_type, &construction_mat_index,
                       &construction_plan, &construction_order, &building_type, &building_subtype,
                       &building_mat_type, &building_mat_index, &building_plan, &building_order, &building_part})
      list->fill(-1);
    pending_removals.fill(0);
    tried.fill(0);
    zone_flags.fill(0);
  }
  static int32_t tile_index(int32_t x, int32_t y) { return (x & 15) * 16 + (y & 15); }

  // No plan and no removal left on any tile.
  bool is_empty() const;

  // The block's three coordinates, then per tile the six building-plan
  // values, the six construction-plan values and the removal word.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};
