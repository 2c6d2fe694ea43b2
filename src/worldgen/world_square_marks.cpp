// The visit generation of searches over the world squares.
#include "history/world_history.h"
#include "worldgen/world_data.h"

void world_datast::next_square_mark(int32_t span)
{
  if (!square_mark_reset_pending && square_mark_generation < VISIT_MARK_LIMIT) {
    // Adds the span given by the previous call, whose search used the marks; this call's span
    // waits for the next one.
    square_mark_generation += square_mark_step;
    square_mark_step = span;
    return;
  }
  // At the limit all marks go back to 0, below the restarted generation of 1.
  square_mark_reset_pending = true;
  for (int32_t x = 0; x < width && x < (int32_t)squares.size(); ++x)
    for (int32_t y = 0; y < height && y < (int32_t)squares[size_t(x)].size(); ++y)
      squares[size_t(x)][size_t(y)].spread_mark = 0;
  square_mark_reset_pending = false;
  square_mark_generation = 1;
  square_mark_step = 0;
}
