/*
 * Weighs each offered tile against the best so far, testing reachability only for a tile that
 * would win.
 */
#include "units/tile_chooser.h"

#include <cmath>
#include <cstdlib>

#include "units/unit.h"

bool tile_chooserst::offer(int16_t tx, int16_t ty, int16_t tz, int32_t priority)
{
  if (!unit) return false;
  const double dx = tx - unit->pos.x, dy = ty - unit->pos.y;
  // Offsets of 3 and 4 with 2 levels between give 5 + 2 = 7.
  const int32_t distance = (int32_t)std::sqrt(dx * dx + dy * dy) + std::abs(tz - unit->pos.z);
  const bool better = x == -30000 || priority > best_priority || (priority == best_priority && distance < best_distance);
  if (!better || !unit->can_reach_tile(tx, ty, tz, use_burrows)) return false;
  best_distance = distance;
  best_priority = priority;
  x = tx;
  y = ty;
  z = tz;
  return true;
}
