// Bridge anchoring and the collapse of bridges left hanging (see
// building_bridge_anchoring.h).

#include "objects/building_bridge_anchoring.h"

#include <algorithm>
#include <vector>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Gathers the bridges afresh on each call for both the collapse check and the liquid recheck. Null
// entries and other kinds are skipped, which is what makes the static_cast valid.
std::vector<building_bridgest *> bridges_in_list()
{
  std::vector<building_bridgest *> out;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_BRIDGE])
    if (b && b->get_type() == BUILDING_TYPE_BRIDGE) out.push_back(static_cast<building_bridgest *>(b));
  return out;
}

// Overlapping footprints, or footprints sharing an edge; meeting only at a
// corner does not count, as for anchoring.
bool bridges_touch(const buildingst &a, const buildingst &b)
{
  if (a.z != b.z) return false;
  // A gap of 0 or less means the spans overlap, and 1 means they are neighbours. Spans 3..5 and
  // 6..8 give max(6 - 5, 3 - 8) = 1, which counts only if the other axis overlaps; 1 on both axes
  // is a corner.
  const int32_t gap_x = std::max(b.x1 - a.x2, a.x1 - b.x2);
  const int32_t gap_y = std::max(b.y1 - a.y2, a.y1 - b.y2);
  return (gap_x <= 0 && gap_y <= 1) || (gap_y <= 0 && gap_x <= 1);
}

bool holds_liquid(int16_t x, int16_t y, int16_t z) { return map_get_liquid_depth(world, x, y, z) > 0; }

}  // namespace

void building_bridgest::update_anchored_flag()
{
  for (int32_t x = x1 - 1; x <= x2 + 1; ++x) {
    const bool edge_column = x == x1 - 1 || x == x2 + 1;
    for (int32_t y = y1 - 1; y <= y2 + 1; ++y) {
      // Skips the four corners of the ring around the footprint, so ground that meets the bridge
      // only diagonally does not anchor it.
      if (edge_column && (y == y1 - 1 || y == y2 + 1)) continue;
      if (!tiletype_is_open_space(world.get_tiletype(int16_t(x), int16_t(y), int16_t(z)))) {
        bridge_flags |= BRIDGE_FLAG_ANCHORED;
        return;
      }
    }
  }
  // Reached only when every tile looked at is open space, so a bridge that has lost its last
  // support loses the flag here.
  bridge_flags &= ~BRIDGE_FLAG_ANCHORED;
}

void collapse_unanchored_bridges()
{
  const std::vector<building_bridgest *> bridges = bridges_in_list();
  // The marks are kept apart from the flags until they settle, so that a
  // bridge already marked for removal for another reason keeps its mark.
  std::vector<char> hanging(bridges.size());
  for (size_t i = 0; i < bridges.size(); ++i) hanging[i] = !(bridges[i]->bridge_flags & BRIDGE_FLAG_ANCHORED);
  // Support spreads from held bridges until a pass changes nothing. With C, B, A in list order and
  // only A anchored, the first pass clears B, the second clears C through B, and the third ends
  // the loop.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < bridges.size(); ++i) {
      if (!hanging[i]) continue;
      for (size_t j = 0; j < bridges.size(); ++j) {
        if (hanging[j] || !bridges_touch(*bridges[i], *bridges[j])) continue;
        hanging[i] = 0;
        changed = true;
        break;
      }
    }
  }
  for (size_t i = 0; i < bridges.size(); ++i)
    if (hanging[i]) bridges[i]->bridge_flags |= BRIDGE_FLAG_REMOVE;
}

void check_bridges_near_liquid(int16_t x, int16_t y, int16_t z)
{
  bool near = false;
  for (int32_t dx = -2; dx <= 2 && !near; ++dx)
    for (int32_t dy = -2; dy <= 2 && !near; ++dy) near = holds_liquid(int16_t(x + dx), int16_t(y + dy), z);
  if (near) world.building_handler.check_bridges = true;
  for (building_bridgest *bridge : bridges_in_list()) {
    if (bridge->z != z) continue;
    bool wet = false;
    // The tiles around the position are clipped to the footprint. For x = 10 and a bridge starting
    // at x1 = 12 the range runs from 12 to 11, so that bridge is passed over.
    for (int32_t tx = std::max(x - 1, bridge->x1); tx <= std::min(x + 1, bridge->x2) && !wet; ++tx)
      for (int32_t ty = std::max(y - 1, bridge->y1); ty <= std::min(y + 1, bridge->y2) && !wet; ++ty)
        wet = holds_liquid(int16_t(tx), int16_t(ty), z);
    if (wet) bridge->update_anchored_flag();
  }
}
