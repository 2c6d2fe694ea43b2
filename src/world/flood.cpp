/*
 * Runs the two-half tile queue and hands out the stamp generations that tell one flood's marks
 * from an older flood's.
 */
#include "world/flood.h"

#include <cstring>

#include "core/errorlog.h"
#include "world/map_block.h"

flood_queuest flood_queue;

namespace {

bool push(flood_queuest &q, int half, int16_t x, int16_t y, int16_t z)
{
  if (q.count[half] >= FLOOD_QUEUE_SIZE) {
    if (!q.overflowed) errorlog_write(q.overflow_text);
    q.overflowed = true;
    return false;
  }
  flood_queue_entryst &e = q.entries[half][q.count[half]++];
  e.x = x;
  e.y = y;
  e.z = z;
  return true;
}

}  // namespace

bool flood_queuest::push_next(int16_t x, int16_t y, int16_t z) { return push(*this, current ^ 1, x, y, z); }

bool flood_queuest::push_current(int16_t x, int16_t y, int16_t z) { return push(*this, current, x, y, z); }

bool flood_queuest::advance()
{
  // The walked half must be emptied before the flip, because it becomes the half that push_next
  // fills.
  count[current] = 0;
  current ^= 1;
  return count[current] > 0;
}

void clear_flood_marks(worldst &world)
{
  for (map_blockst *block : world.map_blocks) std::memset(block->flood_stamp, 0, sizeof block->flood_stamp);
}

int32_t start_flood(worldst &world, int32_t step)
{
  // Testing before adding keeps the counter within int32: with a step of 1250000 it peaks at
  // 2001249999, and the following call restarts at 1, above the cleared stamps.
  if (world.tile_stamp_generation >= FLOOD_GENERATION_LIMIT) world.tile_stamp_reset_pending = true;
  if (world.tile_stamp_reset_pending) {
    clear_flood_marks(world);
    world.tile_stamp_generation = 1;
    world.tile_stamp_reset_pending = false;
  } else {
    world.tile_stamp_generation += step;
  }
  return world.tile_stamp_generation;
}
