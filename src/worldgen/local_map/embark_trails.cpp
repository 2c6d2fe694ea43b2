// The trails of travelling groups across a newly built embark tile become
// footprints on it.
#include "worldgen/local_map/embark_trails.h"

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/army_tracking.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "units/spoor_maker.h"
#include "world/map_block.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

constexpr uint8_t SPOOR_KIND_FOOTPRINT = 1;

// Returns the coordinate unchanged once it matches, so a walk that steps both axes goes diagonally
// until one is reached and then straight: from (0, 0) toward (7, 3) it passes (3, 3) and then (4,
// 3).
int32_t step_toward(int32_t from, int32_t to) { return from < to ? from + 1 : (from > to ? from - 1 : from); }

// State of one trail step's path through a block. The previous tile outlives a call of walk, so
// the second leg joins the first at the centre without a gap.
struct walkerst {
  worldst &world;
  const army_tracking_infost &trail;
  uint8_t flags;
  int32_t figure;
  int16_t race, caste;
  bool has_previous = false;
  int16_t px = 0, py = 0, pz = 0;

  // From (x, y) toward the target, laying each tile but the target.
  void walk(int32_t x, int32_t y, int32_t tx, int32_t ty)
  {
    while (x != tx || y != ty) {
      const int16_t z = get_ground_level(world, int16_t(x), int16_t(y));
      // The first tile of the path has no predecessor to take a direction from, so it is only
      // remembered.
      if (has_previous)
        lay_spoor_step(world, trail, flags, figure, race, caste, int16_t(x), int16_t(y), z, px, py, pz);
      px = int16_t(x), py = int16_t(y), pz = z;
      has_previous = true;
      x = step_toward(x, tx);
      y = step_toward(y, ty);
    }
  }
};

}  // namespace

void lay_spoor_step(worldst &world, const army_tracking_infost &, uint8_t, int32_t figure_id, int16_t race,
                    int16_t caste, int16_t x, int16_t y, int16_t z, int16_t px, int16_t py, int16_t)
{
  if (!world.raws.creatures.get_caste(race, caste)) return;
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  spoor_makerst maker;
  // The direction code joins bit 0 in the same flag word, so the caller must pass the true
  // previous tile.
  maker.flags = uint16_t(1 | step_direction_code(px, py, x, y));
  maker.kind = SPOOR_KIND_FOOTPRINT;
  maker.values[0] = figure_id, maker.values[1] = race, maker.values[2] = caste;
  // The low four bits give the place within the 16 x 16 block: x = 119 becomes 7.
  block->add_spoor(int16_t(x & 15), int16_t(y & 15), maker);
}

void lay_tile_trails(worldst &world, int32_t tx, int32_t ty, int32_t x0, int32_t y0)
{
  for (army_tracking_infost *trail : world.army_tracking_info) {
    // Compares the trail's bounding box with the three by three blocks of the tile, which spares
    // the step loop for trails that never come near.
    if (!trail || trail->min_x > tx + 2 || trail->min_y > ty + 2 || trail->max_x < tx || trail->max_y < ty) continue;
    int32_t race = -1, caste = -1, figure = -1;
    if (!trail->army_ids.empty()) {
      // Only the first army id is looked up. If it finds no figure the race stays -1 and the trail
      // is skipped, without trying the member lists.
      const nemesis_recordst *nemesis = find_in_id_vector_or_null(world.nemesis.all, trail->army_ids[0]);
      if (nemesis && nemesis->figure)
        race = nemesis->figure->race, caste = nemesis->figure->caste, figure = nemesis->figure->global_id;
    } else if (!trail->member_second_ids.empty()) {
      race = trail->member_second_ids[0];
      caste = trail->member_spare_ids.empty() ? -1 : trail->member_spare_ids[0];
    }
    if (race == -1) continue;
    if (caste == -1) caste = 0;
    const int32_t count = std::min(trail->step_count, ARMY_TRACKING_MAX_STEPS);
    for (int32_t i = 0; i < count; ++i) {
      uint8_t &flags = trail->step_flags[i];
      if (!(flags & TRACK_STEP_NOT_LAID)) continue;
      const int32_t px = trail->step_x[i], py = trail->step_y[i];
      // Steps in other tiles keep their mark, so the build of their own tile can still lay them.
      // Step 0 has no earlier step to show where it was entered from.
      if (px < tx || px > tx + 2 || py < ty || py > ty + 2 || i == 0) continue;
      const int32_t qx = trail->step_x[i - 1], qy = trail->step_y[i - 1];
      if (px == qx && py == qy) continue;
      // Cleared through the reference before the next test, so a step that leaves no tracks is
      // also settled for good.
      flags &= uint8_t(~TRACK_STEP_NOT_LAID);
      if (!(flags & TRACK_STEP_LEAVES_TRACKS)) continue;
      // With px = tx + 1 and x0 = 96 the block spans 112 to 127 and its centre is 119.
      const int32_t min_x = (px - tx) * 16 + x0, max_x = min_x + 15, centre_x = min_x + 7;
      const int32_t min_y = (py - ty) * 16 + y0, max_y = min_y + 15, centre_y = min_y + 7;
      // Only the sign of the move counts: coming from a smaller x enters at min_x, and an
      // unchanged x enters at the centre line.
      const int32_t entry_x = qx < px ? min_x : (qx > px ? max_x : centre_x);
      const int32_t entry_y = qy < py ? min_y : (qy > py ? max_y : centre_y);
      // Each pair indexes xs and ys below, 0 for the low edge, 1 for the centre and 2 for the high
      // edge; {1, 0} is the middle of the north edge. The edge code must stay within 0..7.
      static const int32_t exits[8][2] = {{1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 1}, {0, 0}, {2, 2}, {0, 2}};
      const int32_t *exit = exits[track_step_edge(flags)];
      const int32_t xs[3] = {min_x, centre_x, max_x}, ys[3] = {min_y, centre_y, max_y};
      walkerst walker{world, *trail, flags, figure, int16_t(race), int16_t(caste)};
      walker.walk(entry_x, entry_y, centre_x, centre_y);
      walker.walk(centre_x, centre_y, xs[exit[0]], ys[exit[1]]);
    }
  }
}
