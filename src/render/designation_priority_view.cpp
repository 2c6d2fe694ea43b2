/*
 * Looks up the tile's priority event, indexes it by the low four bits of x and y, and truncates to
 * thousands: 4500 gives 4.
 */
#include "render/designation_priority_view.h"

#include "keepstead/game.h"
#include "world/block_square_events.h"
#include "world/burrow_masks.h"

int32_t shown_designation_priority(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t show_priorities)
{
  if (!show_priorities || !game.main_interface.show_designation_priorities) return 0;
  const block_square_event_designation_priorityst *event = get_designation_priority_event(world, x, y, z);
  if (event == nullptr) return 0;
  return event->priority[x & 15][y & 15] / 1000;
}
