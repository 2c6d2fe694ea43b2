// A roaming unit's walk to a new place: among the tiles it reaches within ten
// steps it picks the one farthest from every place it remembers, remembers it
// and sets out.

#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/id_vector.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "world/flood_search.h"
#include "world/map_block.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr uint32_t WANDER_SEEKS_HIGH_GROUND = 1u << 18;  // flags2
constexpr int16_t WANDER_REACH = 10;
constexpr int32_t WANDER_CANDIDATES = 20;
constexpr int32_t WANDER_NO_PLACES_SCORE = 100000;
constexpr int16_t WANDER_GOAL_KIND = 5;
constexpr int32_t WANDER_TARGET_KIND = 3;
constexpr int16_t WANDER_TARGET_PARAM = 9;

// Tile types on which only the nearby search finds a way on.
bool wander_tile_forces_nearby_search(uint16_t t)
{
    return (t >= 7 && t <= 18) || (t >= 20 && t <= 23) || t == 31 || t == 33 || t == 48 || t == 64 || t == 66 ||
           t == 68 || t == 69 || t == 77 || t == 78 || (t >= 84 && t <= 88) || (t >= 91 && t <= 171) ||
           (t >= 175 && t <= 214) || (t >= 216 && t <= 226);
}

// The tiles the unit reaches within the reach, read from the flood's stamps
// level by level, row by row.
void wander_reached_tiles(unitst &unit, bool nearby, std::vector<map_posst> &out)
{
    // The flood marks tiles, and the box around the unit is then scanned for the marks; a stamp
    // below the generation read after the flood counts as not reached. The map test comes first so
    // that no stamp is read outside the map.
    out.clear();
    flood_search_optionsst options;
    options.climb = nearby;
    flood_search(world, map_posst{unit.pos.x, unit.pos.y, unit.pos.z}, WANDER_REACH,
                 unit.get_movement_flags(true, false), 0, options);
    const uint32_t generation = (uint32_t)world.tile_stamp_generation;
    for (int16_t dz = -WANDER_REACH; dz <= WANDER_REACH; ++dz)
        for (int16_t dy = -WANDER_REACH; dy <= WANDER_REACH; ++dy)
            for (int16_t dx = -WANDER_REACH; dx <= WANDER_REACH; ++dx) {
                const int16_t x = int16_t(unit.pos.x + dx), y = int16_t(unit.pos.y + dy),
                              z = int16_t(unit.pos.z + dz);
                if (!world.tile_in_map(x, y, z) || map_get_tile_stamp(world, x, y, z) < generation) continue;
                out.push_back(map_posst{x, y, z});
            }
}

}  // namespace

// A point's score is its distance to the nearest remembered place, and the highest score of the
// tries wins, the earlier one on a tie. `best` is written only with a score above 0, so a return
// of 0 leaves it untouched.
int32_t wander_pick_place(const unitst &unit, const std::vector<map_posst> &points, map_posst &best)
{
    int32_t best_score = 0;
    if (points.empty()) return 0;
    const bool seeks_high = (unit.flags2 & WANDER_SEEKS_HIGH_GROUND) != 0;
    // The coordinates lie in three parallel lists; the shortest length keeps every index valid in
    // all of them.
    const size_t known = std::min({unit.known_places.x.size(), unit.known_places.y.size(), unit.known_places.z.size()});
    for (int32_t n = 0; n < WANDER_CANDIDATES; ++n) {
        size_t at = 0;
        // The first try is spent on the highest point, and of equally high ones on the last in the
        // list. The other tries are random and may repeat a point.
        if (n == 0 && seeks_high) {
            at = points.size() - 1;
            for (size_t i = points.size(); i-- > 0;)
                if (points[i].z > points[at].z) at = i;
        } else {
            at = random_below((uint32_t)points.size());
        }
        const map_posst &p = points[at];
        int32_t score = WANDER_NO_PLACES_SCORE;
        for (size_t k = 0; k < known; ++k) {
            const float dx = float(p.x - unit.known_places.x[k]), dy = float(p.y - unit.known_places.y[k]),
                        dz = float(p.z - unit.known_places.z[k]);
            // Distances are cut to whole numbers: offsets 3, 4, 0 give 5, and 1, 1, 0 give 1, so
            // with these two places the score is 1.
            const int32_t d = (int32_t)std::sqrt(dx * dx + dy * dy + dz * dz);
            if (k == 0 || d < score) score = d;
        }
        // Leans the choice upward: a score of 5 becomes 10 above the unit and 2 below it. A score
        // of 1 below becomes 0 and can't win.
        if (seeks_high) {
            if (p.z < unit.pos.z) score >>= 1;
            else if (p.z > unit.pos.z) score <<= 1;
        }
        if (score > best_score) {
            best_score = score;
            best = p;
        }
    }
    return best_score;
}

// Makes one or two attempts. The second uses the nearby search in any case; a first attempt that
// already did so and found nothing ends the matter there. False means no path was set.
bool wander_to_new_place(unitst &unit)
{
    bool flying = unit.can_fly_now();
    if (!flying && unit.relationship_ids[8] != -1)
        if (unitst *followed = get_from_global_id_vector(unit.relationship_ids[8], world.units_all))
            flying = followed->can_fly_now();
    std::vector<map_posst> points;
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        const bool forced = (!flying && get_walk_group(world, unit.pos.x, unit.pos.y, unit.pos.z) == 0) ||
                            attempt == 1 ||
                            wander_tile_forces_nearby_search(world.get_tiletype(unit.pos.x, unit.pos.y, unit.pos.z));
        // The draw is made only when nothing forces the nearby search, so a forced attempt uses up
        // no random number.
        const bool nearby = forced || random_draw() < 21474837;
        wander_reached_tiles(unit, nearby, points);
        map_posst best;
        const int32_t score = points.empty() ? 0 : wander_pick_place(unit, points, best);
        // The unit's own tile may come out best; going there would be no move, so it counts as a
        // failure.
        if (score > 0 && !(best.x == unit.pos.x && best.y == unit.pos.y && best.z == unit.pos.z)) {
            unit.push_recent_position(best.x, best.y, best.z);
            unit.set_path_goal(best.x, best.y, best.z, WANDER_GOAL_KIND);
            unit.update_path();
            unit.set_target_position(best.x, best.y, best.z, WANDER_TARGET_KIND, WANDER_TARGET_PARAM);
            // The unit its follow link names keeps to the same destination.
            if (unit.relationship_ids[8] != -1)
                if (unitst *followed = get_from_global_id_vector(unit.relationship_ids[8], world.units_all))
                    followed->set_target_position(best.x, best.y, best.z, WANDER_TARGET_KIND, WANDER_TARGET_PARAM);
            return true;
        }
        if (nearby) {
            // On giving up, the target becomes the unit's own tile, with -1 in place of the usual
            // parameter.
            unit.set_target_position(unit.pos.x, unit.pos.y, unit.pos.z, WANDER_TARGET_KIND, -1);
            return false;
        }
    }
    return false;
}
