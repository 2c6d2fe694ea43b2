/*
 * Tests a building's bounding rectangle tile by tile against a fixed table of tile type ranges and
 * stops at the first tile that fails.
 */
#include "objects/building_foundation.h"

#include <cstdint>

#include "objects/building.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

struct type_ranget {
  int16_t first, last;
};

// The tile types a building may stand on, as inclusive ranges.
constexpr type_ranget FLOOR_TYPES[] = {
    {2, 6},     {19, 19},   {25, 27},   {34, 34},   {36, 41},   {43, 47},   {49, 63},   {70, 70},
    {72, 73},   {75, 76},   {89, 91},   {107, 115}, {117, 117}, {127, 131}, {134, 134}, {147, 155},
    {157, 157}, {167, 170}, {175, 184}, {218, 225}, {227, 227}, {229, 241}, {254, 258}, {260, 260},
    {263, 263}, {332, 355}, {361, 368}, {377, 380}, {383, 386}, {388, 412}, {437, 445}, {465, 479},
    {489, 489}, {511, 694},
};

// Both ends of a range count: 26 lies in {25, 27} and passes, while 28 falls in the gap before
// {34, 34} and fails.
bool floor_type(int32_t type) {
  for (const type_ranget &range : FLOOR_TYPES)
    if (type >= range.first && type <= range.last) return true;
  return false;
}

}  // namespace

bool footprint_all_floor_types(const buildingst &building) {
  for (int32_t x = building.x1; x <= building.x2; ++x)
    for (int32_t y = building.y1; y <= building.y2; ++y) {
      // The block test comes first, so a tile without a map block fails whatever get_tiletype
      // would answer for it.
      if (!world.get_map_block(int16_t(x), int16_t(y), int16_t(building.z))) return false;
      if (!floor_type(world.get_tiletype(int16_t(x), int16_t(y), int16_t(building.z)))) return false;
    }
  return true;
}
