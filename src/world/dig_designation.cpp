// Whether a tile's dig designation can still be carried out, and the warm and
// damp stone warnings when a hidden tile is revealed.

#include "core/game_mode.h"
#include "keepstead/announcement.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/standing_orders.h"
#include "world/tiletype.h"

namespace {

enum dig_kind : uint32_t {
  DIG_NONE = 0,
  DIG_OUT = 1,
  DIG_UP_DOWN_STAIR = 2,
  DIG_CHANNEL = 3,
  DIG_RAMP = 4,
  DIG_DOWN_STAIR = 5,
  DIG_UP_STAIR = 6,
};

}  // namespace

// Clears the tile's dig bits unless the designated kind still fits the tile. With check_warm_damp,
// a warm or damp tile loses them with an announcement, and the fit is not examined.
void map_blockst::check_dig_designation(int16_t x, int16_t y, bool check_warm_damp)
{
  if (gamemode != GAMEMODE_KEEPSTEAD) return;
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  uint32_t kind = (designation[x][y] & DESIG_DIG) >> DESIG_DIG_SHIFT;
  uint16_t t = tiletype[x][y];
  // On a tree the plain dig value means felling, so the wall tests below must not cancel it.
  if (kind == DIG_OUT && (tiletype_is_tree_subclass(t) || t == 34)) return;

  bool valid = false;
  bool announced = false;
  if (check_warm_damp) {
    // Warmth is tested first and a warm tile skips the damp test, so at most one announcement is
    // made. If warm stone is being ignored, the damp test still runs.
    if (temperature[x][y] >= TEMPERATURE_BESIDE_MAGMA && !standingorder_ignore_warm_stone) {
      if (kind != DIG_NONE) {
        announce_at_tile(51, "Digging designation cancelled: warm stone located.", wx, wy, wz);
        announced = true;
      }
    } else if (kind != DIG_NONE && !standingorder_ignore_damp_stone && tile_is_damp(world, wx, wy, wz)) {
      announce_at_tile(52, "Digging designation cancelled: damp stone located.", wx, wy, wz);
      announced = true;
    }
  }
  if (!announced) {
    // With 10 levels `top` is 9: ramps and upward stairs need a level above, so z is at most 8;
    // channels and downward stairs need z of at least 1; up-down stairs need both.
    int32_t top = world.map_size_z - 1;
    switch (kind) {
      case DIG_OUT:
        valid = tile_is_wall_like(world, wx, wy, wz, false, true) || tile_is_wall_like(world, wx, wy, wz, true, false);
        break;
      case DIG_UP_DOWN_STAIR:
        valid = (tile_is_wall_like(world, wx, wy, wz, true, false) || tiletype_is_up_stair(t)) && wz > 0 && wz < top;
        break;
      case DIG_CHANNEL:
        valid = get_tile_work_block_reason(world, wx, wy, wz, 1) == 0 && wz > 0;
        break;
      case DIG_RAMP:
      case DIG_UP_STAIR:
        valid = tile_is_wall_like(world, wx, wy, wz, true, false) && wz < top;
        break;
      case DIG_DOWN_STAIR:
        valid = get_tile_work_block_reason(world, wx, wy, wz, 1) == 0 && wz > 0 && !tiletype_is_up_down_stair(t) &&
                !tiletype_is_down_stair(t);
        break;
      default:
        valid = false;
    }
    if (valid) return;
  }
  designation[x][y] &= ~DESIG_DIG;
}
