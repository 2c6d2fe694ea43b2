// The tiles a unit may jump to, which the map view also marks for the
// adventurer.

#include <cstdlib>

#include "units/unit.h"

namespace {
// Decides whether a jump may land on a tile of the unit's own level: a unit moving fast enough
// gets tiles ahead of it, farther with speed, and any other gets the ring exactly two tiles away.
constexpr uint8_t HEAD_NORTH = 1, HEAD_SOUTH = 2, HEAD_EAST = 4, HEAD_WEST = 8;
}

bool unitst::can_jump_to(int16_t x, int16_t y, int16_t z) {
  if (z != pos.z) return false;
  const int32_t dx = std::abs(x - pos.x), dy = std::abs(y - pos.y);
  const uint8_t heading = step_direction & (HEAD_NORTH | HEAD_SOUTH | HEAD_EAST | HEAD_WEST);
  if (heading != 0 && momentum > 0) {
    // A delay of 400 gives 1000000 / 500 = 2000, the slowest running jump, with reach 3; 300 gives
    // 2500 and reach 4.
    const int32_t speed = 1000000 / (get_move_delay(false, true, nullptr) + 100);
    if (speed >= 2000) {
      if (dx <= 1 && dy <= 1) return false;
      const int32_t reach = speed >= 3000 ? 5 : speed >= 2500 ? 4 : 3;
      if (dx > reach || dy > reach) return false;
      const int vertical = (heading & HEAD_SOUTH) ? HEAD_SOUTH : (heading & HEAD_NORTH) ? HEAD_NORTH : 0;
      const int horizontal = (heading & HEAD_WEST) ? HEAD_WEST : (heading & HEAD_EAST) ? HEAD_EAST : 0;
      if (horizontal == 0) {
        // Heading north, 2 across and 3 up is allowed, 3 across and 2 up is not.
        if (vertical == HEAD_NORTH) return y <= pos.y && dy >= dx;
        if (vertical == HEAD_SOUTH) return y >= pos.y && dy >= dx;
        return false;
      }
      const bool ahead = horizontal == HEAD_EAST ? x >= pos.x : x <= pos.x;
      if (vertical == 0) return ahead && dx >= dy;
      if (vertical == HEAD_NORTH) return ahead && y <= pos.y;
      return ahead && y >= pos.y;
    }
  }
  return (dx > dy ? dx : dy) == 2;
}
