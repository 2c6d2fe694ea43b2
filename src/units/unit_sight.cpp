// Whether one unit sees another (0 not, 1 at the edge of vision, 2
// clearly): line of sight alone in keepstead mode; in adventure mode the
// light and weather at the viewer's tile, its facing and the vision arcs of
// its caste, read from a cached cone near by and by the arcs further out.
#include "units/unit_sight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_facing.h"
#include "world/line_of_sight.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The cached cone covers 10 tiles each way, so a side is 21 and the whole grid 441 cells.
constexpr int32_t CONE_REACH = 10;
constexpr int32_t CONE_SIDE = 2 * CONE_REACH + 1;
// Also the offset into the distance table: a difference of -26 to 26 becomes an index of 0 to 52.
constexpr int32_t SIGHT_REACH = 26;
constexpr int32_t MAX_RANGE = 25;
constexpr int32_t INDOOR_LIGHT = 3;
constexpr uint32_t OCCUPANCY_LIT = 1u << 23;
constexpr int32_t LIT_LIGHT = 15;
constexpr uint32_t FLAGS3_SEVERAL_EYES = 1u << 24;

// `first` is the arc of clear sight and `second` the peripheral one. The cosines are compared in
// arc_grade with values multiplied by 100.
struct arcsst {
  int32_t first = 0, second = 0;  // degrees
  int32_t cos_first = 0, cos_second = 0;
  double facing_length = 0;
};

// Sight that is not tied to the facing: ghosts, animated bodies, equipment
// and EXTRAVISION see all around; MULTIPART_FULL_VISION with eyes on two
// parts does as well.
bool sees_all_around(unitst &u)
{
  if ((u.flags3 & (UNIT_FLAGS3_GHOST | UNIT_FLAGS3_EQUIPMENT)) || u.undead_info) return true;
  if (u.has_caste_flag(CASTE_RAW_FLAG_EXTRAVISION)) return true;
  if (!u.has_caste_flag(CASTE_RAW_FLAG_MULTIPART_FULL_VISION)) return false;
  // The flag read next is brought up to date first, which is why this function takes a non-const
  // unit.
  u.update_body_capability_flags();
  return (u.flags3 & FLAGS3_SEVERAL_EYES) != 0;
}

arcsst arcs_of(const unitst &u)
{
  arcsst a;
  if (const caste_rawst *c = world.raws.creatures.get_caste(u.race, u.caste)) {
    a.first = std::clamp<int32_t>(c->vision_arc_full, 0, 360);
    a.second = std::clamp<int32_t>(c->vision_arc_peripheral, 0, 360);
  }
  const auto &t = world.geometry_tables;
  // The arc is centred on the facing, so half of it lies to each side: an arc of 120 degrees looks
  // up the cosine of 60.
  a.cos_first = (int32_t)t.cosine[a.first / 2];
  a.cos_second = (int32_t)t.cosine[a.second / 2];
  const int32_t fx = std::abs(u.facing_x), fy = std::abs(u.facing_y);
  // Short facings read their length from the root table, which is indexed here only up to 10;
  // longer ones are computed.
  a.facing_length = fx < 11 && fy < 11 ? t.root[fx][fy] : std::sqrt((double)fx * fx + (double)fy * fy);
  return a;
}

// The grade of an offset by the arcs alone (not all around).
uint8_t arc_grade(const unitst &u, const arcsst &a, int32_t dx, int32_t dy)
{
  const double length = std::sqrt((double)dx * dx + (double)dy * dy);
  // The viewer's own tile has no direction to compare and counts as clearly seen.
  if (length == 0) return 2;
  const int64_t t = (int64_t)(length * a.facing_length);
  // Compares the dot product with the cosine times both lengths, which avoids an inverse cosine.
  // Facing (1,0) and offset (3,4) give p = 300 and t = 5; a cosine of 50, for a 120 degree arc,
  // needs 250, so the grade is 2. Height plays no part.
  const int64_t p = ((int64_t)dx * u.facing_x + (int64_t)dy * u.facing_y) * 100;
  if (p >= (int64_t)a.cos_first * t) return 2;
  if (p >= (int64_t)a.cos_second * t) return 1;
  return 0;
}

int32_t line_flags(unitst &viewer)
{
  switch (viewer.get_sight_kind()) {
  case 2: return 2;  // blind: nothing passes
  case 1: return 1;  // deep magma blocks
  default: return 0;
  }
}

// The sight range and the light range at the viewer's tile.
void viewer_ranges(const unitst &u, int32_t &range, int32_t &light)
{
  range = MAX_RANGE;
  light = INDOOR_LIGHT;
  const int16_t x = u.pos.x, y = u.pos.y, z = u.pos.z;
  const map_blockst *b = world.get_map_block(x, y, z);
  // A lit tile is tested first, so its light stays at 15 even outdoors and weather does not
  // shorten the range.
  if (b && (world.get_occupancy(x, y, z) & OCCUPANCY_LIT)) {
    light = LIT_LIGHT;
  } else if (b && (b->designation[x & 15][y & 15] & DESIG_OUTSIDE)) {
    light = MAX_RANGE;
    if (world.world_data) {
      int16_t sx, sy;
      get_region_square_of_tile(world, sx, sy, x, y, z);
      // Weather limits the range and daylight the light; the caller takes the smaller. Without
      // world data both stay at the maximum.
      range = std::min(world.world_data->get_weather_visibility(sx, sy), MAX_RANGE);
      light = world.world_data->get_daylight_level(sx, 0, sx, sy);
    }
    if (light >= MAX_RANGE) {
      light = MAX_RANGE;
      return;
    }
  }
  // A ghost needs no light, but a range shortened by weather still holds for it.
  if (u.flags3 & UNIT_FLAGS3_GHOST) {
    light = MAX_RANGE;
    return;
  }
  if (const caste_rawst *c = world.raws.creatures.get_caste(u.race, u.caste))
    light = low_light_range(light, c->low_light_vision);
}

bool spotted(const unitst &viewer, const unitst &target)
{
  // The stored count is clamped so the search never runs past 200 entries or backwards.
  const int32_t n = std::clamp(viewer.seen_unit_count, 0, 200);
  return std::find(viewer.seen_unit_ids, viewer.seen_unit_ids + n, target.id) != viewer.seen_unit_ids + n;
}

}  // namespace

// Raises the light by a percentage, by at least 1 and to no more than 25. Light 3 with vision 10
// gives 3 after rounding down, so it becomes 4; light 15 with vision 100 gives 30 and is cut to
// 25. Zero or negative vision changes nothing.
int32_t low_light_range(int32_t light, int32_t low_light_vision)
{
  if (low_light_vision <= 0) return light;
  const int64_t raised = (int64_t)light * (100 + low_light_vision) / 100;
  return (int32_t)std::min<int64_t>(std::max<int64_t>(raised, light + 1), MAX_RANGE);
}

// Only a real change raises the flag, so a repeated facing doesn't cost a new cone; can_see_unit
// rebuilds it on the next look.
void unitst::set_facing(int32_t x, int32_t y)
{
  if (x == facing_x && y == facing_y) return;
  facing_x = x;
  facing_y = y;
  flags3 |= UNIT_FLAGS3_FACING_CHANGED;
}

// Fills the grid of grades around the unit and clears the changed flag. Corner cells further than
// 10 stay 0; can_see_unit doesn't read them, as it turns to the arcs beyond that distance.
void unitst::update_vision_cone()
{
  vision_cone.assign(CONE_SIDE * CONE_SIDE, 0);
  flags3 &= ~UNIT_FLAGS3_FACING_CHANGED;
  const bool all_around = sees_all_around(*this);
  const arcsst a = arcs_of(*this);
  const auto &distance = world.geometry_tables.distance;
  for (int32_t dx = -CONE_REACH; dx <= CONE_REACH; ++dx) {
    for (int32_t dy = -CONE_REACH; dy <= CONE_REACH; ++dy) {
      if (distance[dx + SIGHT_REACH][dy + SIGHT_REACH] > CONE_REACH) continue;
      uint8_t grade;
      // can_see_unit repeats this choice for distant targets. The two must agree, or a target's
      // grade would jump when it crosses distance 10.
      if (all_around || a.first >= 360)
        grade = 2;
      else if (a.second >= 360 && a.first == 0)
        grade = 1;
      else
        grade = arc_grade(*this, a, dx, dy);
      vision_cone[(dx + CONE_REACH) * CONE_SIDE + (dy + CONE_REACH)] = grade;
    }
  }
}

int32_t unitst::can_see_unit(unitst &target)
{
  if (target.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) return 0;
  int32_t grade = 0;
  if (gamemode != GAMEMODE_ADVENTURE) {
    // Outside adventure mode neither distance, light nor facing counts, and the result is never 1.
    if (!has_line_of_sight(world, target.pos.x, target.pos.y, target.pos.z, pos.x, pos.y, pos.z, line_flags(*this)))
      return 0;
    grade = 2;
  } else if (this == world.adventurer) {
    // The player's unit goes by what the map has marked as seen at the target's tile. It returns
    // here, so the spotting test at the end doesn't apply to it.
    if (target.is_hidden_from_player()) return 0;
    const map_blockst *b = world.get_map_block(target.pos.x, target.pos.y, target.pos.z);
    return b && (b->designation[target.pos.x & 15][target.pos.y & 15] & DESIG_SEEN) ? 2 : 0;
  } else {
    int32_t range, light;
    viewer_ranges(*this, range, light);
    int32_t sight = std::min(light, range);
    const bool all_around = sees_all_around(*this);
    const arcsst a = arcs_of(*this);
    // Without a facing, as reset_living_state leaves it, the unit sees nothing, even if it could
    // see all around.
    if (facing_x == 0 && facing_y == 0) return 0;
    if (vision_cone.empty() || (flags3 & UNIT_FLAGS3_FACING_CHANGED)) update_vision_cone();
    // A glowing target is visible without light at the viewer's tile, though weather still limits
    // how far.
    if (target.get_glow_glyph() != 0) sight = range;
    const int32_t dx = target.pos.x - pos.x, dy = target.pos.y - pos.y;
    // Keeps both indices into the distance table within bounds.
    if (std::abs(dx) > SIGHT_REACH || std::abs(dy) > SIGHT_REACH) return 0;
    const int32_t d = world.geometry_tables.distance[dx + SIGHT_REACH][dy + SIGHT_REACH];
    // The limit itself is out of sight: with a sight of 25 the furthest visible distance is 24.
    if (d >= sight) return 0;
    if (!has_line_of_sight(world, target.pos.x, target.pos.y, target.pos.z, pos.x, pos.y, pos.z, line_flags(*this)))
      return 0;
    if (d <= CONE_REACH)
      grade = vision_cone[(dx + CONE_REACH) * CONE_SIDE + (dy + CONE_REACH)];
    else if (all_around || a.first >= 360)
      grade = 2;
    else if (a.second >= 360 && a.first == 0)
      grade = 1;
    else
      grade = arc_grade(*this, a, dx, dy);
    if (grade == 0) return 0;
  }
  // A sneaking unit is seen only once the viewer spotted it.
  if ((target.flags1 & UNIT_FLAGS1_HIDDEN) && !spotted(*this, target)) return 0;
  return grade;
}

// Gives the look under which this unit senses the target, taken from the first of its sensed
// classes that the target's caste belongs to. When it returns false the output values are left as
// they were.
bool unitst::get_sensed_appearance(const unitst &target, uint8_t &tile, uint8_t &fg, uint8_t &bg,
                                   uint8_t &bright) const
{
  if (target.flags3 & UNIT_FLAGS3_GHOST) return false;
  const caste_rawst *mine = world.raws.creatures.get_caste(race, caste);
  const caste_rawst *theirs = world.raws.creatures.get_caste(target.race, target.caste);
  if (!mine || !theirs) return false;
  // The five lists run in parallel, so the shortest one sets how many entries are complete.
  const size_t n = std::min({mine->sense_creature_class.size(), mine->sense_creature_class_tile.size(),
                             mine->sense_creature_class_fg.size(), mine->sense_creature_class_bg.size(),
                             mine->sense_creature_class_bright.size()});
  for (size_t i = 0; i < n; ++i) {
    const std::string &cls = mine->sense_creature_class[i];
    if (std::find(theirs->creature_class.begin(), theirs->creature_class.end(), cls) == theirs->creature_class.end())
      continue;
    tile = mine->sense_creature_class_tile[i];
    fg = uint8_t(mine->sense_creature_class_fg[i]);
    bg = uint8_t(mine->sense_creature_class_bg[i]);
    bright = uint8_t(mine->sense_creature_class_bright[i]);
    return true;
  }
  // Senses that syndromes grant are not kept with their class yet.
  return false;
}
