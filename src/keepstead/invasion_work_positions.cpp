#include "keepstead/invasion_work_positions.h"

#include <algorithm>

#include "keepstead/plotinfo_records.h"
#include "world/calendar.h"

void record_group_work_position(invasionst &group, int16_t x, int16_t y, int16_t z)
{
  // The ring's next index and its count in use follow its places in the
  // record; a damaged save may hold either out of range.
  int32_t &next = group.values27[0], &count = group.values27[1];
  count = std::clamp(count, 0, invasionst::TABLE26);
  if (next < 0 || next >= invasionst::TABLE26) next = 0;
  for (int32_t i = 0; i < count; ++i) {
    const size_t e = size_t(i);
    if (group.t26_x[e] != x || group.t26_y[e] != y || group.t26_z[e] != z) continue;
    group.t26_first[e] = year;
    group.t26_second[e] = season_count;
    return;
  }
  const size_t e = size_t(next);
  group.t26_x[e] = x;
  group.t26_y[e] = y;
  group.t26_z[e] = z;
  group.t26_first[e] = year;
  group.t26_second[e] = season_count;
  if (count < invasionst::TABLE26) ++count;
  next = (next + 1) % invasionst::TABLE26;
}
