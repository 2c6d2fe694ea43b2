/*
 * Appends a spoken direction to the caller's text. Small offsets get a fixed word; larger ones
 * read the marks of a spread, which must have been run from the speaker's place beforehand.
 * Without a usable mark the levels alone choose the phrase.
 */
#include "worldgen/travel_direction.h"

#include <cstdlib>

#include "worldgen/world_data.h"

namespace {

// The distance word of a target square reached `steps` steps from the
// spread's start.
const char *distance_word(int32_t steps)
{
  if (steps > 10) return "far";
  if (steps >= 8) return "a day's travel";
  if (steps >= 6) return "nearly a day's travel";
  if (steps >= 3) return "a half day's travel";
  return "a short walk";
}

}  // namespace

void describe_travel_direction(const world_datast *data, std::string &out, int32_t from_x, int32_t from_y,
                               int32_t from_level, int32_t to_x, int32_t to_y, int32_t to_level)
{
  const int32_t dx = std::abs(int32_t(int16_t(from_x - to_x)));
  const int32_t dy = std::abs(int32_t(int16_t(from_y - to_y)));
  if (dx == 0 && dy == 0) {
    out += "very near";
    return;
  }
  const char *distance = nullptr;
  if (dx < 3 && dy < 3) {
    distance = "just";
  } else {
    const int32_t sx = to_x / 48, sy = to_y / 48;
    if (data && data->in_map(sx, sy) && !data->squares.empty()) {
      // A mark below spread_base counts as not reached. Base 500 and mark 507 make 7 steps, nearly
      // a day's travel.
      const int32_t mark = data->square(sx, sy).spread_mark;
      if (mark >= data->spread_base) distance = distance_word(mark - data->spread_base);
    }
  }
  if (!distance) {
    if (from_level < to_level || (from_level == to_level && from_level >= 1))
      out += "in the depths";
    else if (from_level > to_level)
      out += "aboveground";
    else
      out += "inaccessible from here";
    return;
  }
  out += distance;
  out += " to the ";
  const bool west = to_x < from_x, north = to_y < from_y;
  // An axis stands alone when it is more than twice the other: 10 by 4 is plain west or east, 10
  // by 5 a diagonal.
  if (dx > 2 * dy)
    out += west ? "west" : "east";
  else if (dy > 2 * dx)
    out += north ? "north" : "south";
  else
    out += std::string(north ? "north" : "south") + (west ? "west" : "east");
}
