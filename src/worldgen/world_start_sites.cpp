// The world data's questions of adventurer creation: where a character may
// start, where a retired character lives, which region a force permeates,
// which breed has an id, and the map marks of its lists.
#include <algorithm>
#include <climits>

#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Bit of historical_entityst::flags marking an entity that no longer exists.
constexpr uint32_t ENTITY_FLAG_DEAD = 1u << 4;

// An entity of type 0 stands for itself; for any other the parent is returned, and the caller
// tests that result for null.
const historical_entityst *civilization_of(const historical_entityst &entity)
{
  if (entity.type == 0) return &entity;
  return entity.get_parent_civilization();
}

bool site_is_inhabited(const world_sitest &site)
{
  if (!site.resident_nemesis_ids.empty()) return true;
  for (const site_population_entryst &entry : site.population_entries)
    if (entry.count > 0) return true;
  return false;
}

}  // namespace

void world_datast::clear_square_marks()
{
  for (std::vector<world_squarest> &column : squares)
    for (world_squarest &square : column) {
      square.flags.clear_flag(WORLD_SQUARE_IN_VIEW);
      square.flags.clear_flag(WORLD_SQUARE_IN_FAR_VIEW);
    }
  marked_square = -1;
}

// Keeps a site only when its owner leads to a civilization that is not flagged dead, matches
// civ_id and has a raw with all main populations controllable. Sites without an owner drop out
// here.
void world_datast::get_start_sites(std::vector<world_sitest *> &out, int32_t civ_id, bool inhabited_first) const
{
  out.clear();
  for (world_sitest *site : sites) {
    if (!site) continue;
    const historical_entityst *owner = get_site_owner(*site);
    const historical_entityst *civ = owner ? civilization_of(*owner) : nullptr;
    if (!civ || (civ->flags & ENTITY_FLAG_DEAD)) continue;
    if (civ_id != START_SITES_ANY_CIV && civ->id != civ_id) continue;
    if (!civ->entity_raw || !civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_ALL_MAIN_POPS_CONTROLLABLE)) continue;
    out.push_back(site);
  }
  // When the filter leaves nothing, every site is offered instead, even unowned ones and those of
  // civilizations other than civ_id.
  if (out.empty()) {
    for (world_sitest *site : sites)
      if (site) out.push_back(site);
  }
  if (inhabited_first)
    std::stable_partition(out.begin(), out.end(), [](const world_sitest *site) { return site_is_inhabited(*site); });
}

// Needs each site's resident_nemesis_ids in ascending order, or the binary search can miss an id.
world_sitest *world_datast::find_site_of_nemesis(int32_t nemesis_id) const
{
  for (world_sitest *site : sites)
    if (site && std::binary_search(site->resident_nemesis_ids.begin(), site->resident_nemesis_ids.end(), nemesis_id))
      return site;
  return nullptr;
}

world_regionst *world_datast::find_region_of_force(int32_t figure_id) const
{
  // Runs from the back, so the last region in the list wins when several hold the figure.
  for (size_t i = regions.size(); i-- > 0;) {
    world_regionst *region = regions[i];
    if (region && std::binary_search(region->forces.begin(), region->forces.end(), figure_id)) return region;
  }
  return nullptr;
}

breedst *world_datast::find_breed(int32_t id) const
{
  // Halve while many remain, then look through the rest one by one.
  size_t lo = 0, hi = breeds.size();
  // Needs breeds sorted by ascending id. lo moves to mid itself, not past it, because mid may be
  // the match: 200 breeds shrink to 100, then 50, which are scanned.
  while (hi - lo > 64) {
    const size_t mid = lo + (hi - lo) / 2;
    if (id >= breeds[mid]->id) lo = mid;
    else hi = mid;
  }
  for (size_t i = lo; i < hi; ++i)
    if (breeds[i]->id == id) return breeds[i].get();
  return nullptr;
}

void world_datast::rebuild_reclaim_sites()
{
  reclaim_site_ids.clear();
  reclaim_site_x.clear();
  reclaim_site_y.clear();
  // The three lists are filled in step, so one index means the same site in each.
  for (const world_sitest *site : sites) {
    if (!site || site->type != 0) continue;
    reclaim_site_ids.push_back(site->id);
    reclaim_site_x.push_back(site->pos_x);
    reclaim_site_y.push_back(site->pos_y);
  }
}

void world_datast::get_temperature_bounds(int32_t x, int32_t y, int32_t &low, int32_t &high) const
{
  // Both bounds stay at 60001 when the square is off the map or no squares exist.
  low = high = 60001;
  if (!in_map(x, y) || squares.empty()) return;
  uint16_t l = 0, h = 0;
  get_temperature_range(x, y, l, h);
  low = l;
  high = h;
}

bool world_datast::square_opens_onto_land(int32_t x, int32_t y) const
{
  if (!in_map(x, y)) return false;
  auto ordinary = [this](int32_t sx, int32_t sy) {
    if (!in_map(sx, sy)) return false;
    const int32_t e = value(sx, sy, WORLD_SQUARE_ELEVATION);
    return e >= 100 && e < 150 && !flag(sx, sy, WORLD_SQUARE_IS_LAKE);
  };
  if (ordinary(x, y)) return true;
  // A square that is not ordinary itself needs an ordinary neighbour and must be passable with
  // WORLD_PASS_MOUNTAINS. At elevation 160 beside a dry 120, the answer rests on the passability
  // of the 160 square, not of its neighbour.
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      if ((dx || dy) && ordinary(x + dx, y + dy) && is_world_square_passable(x, y, WORLD_PASS_MOUNTAINS))
        return true;
  return false;
}

// Spreads breadth first from the square, leaving spread_base plus the step count on each square
// reached. A negative step_limit means no limit, and 0 marks the start alone.
void world_datast::set_region_information(int32_t x, int32_t y, int32_t step_limit)
{
  if (!in_map(x, y) || squares.empty()) return;
  // Each spread reaches at most every square once, so a base raised past the
  // map's size leaves every older mark below it.
  const int32_t span = width * height + 1;
  // Leaves room for this run's base and its largest step count without overflow. Zeroed marks lie
  // below the next base, so they read as unreached.
  if (spread_base > INT32_MAX - 2 * span) {
    for (std::vector<world_squarest> &column : squares)
      for (world_squarest &square : column) square.spread_mark = 0;
    spread_base = 0;
  }
  spread_base += span;
  std::vector<std::pair<int32_t, int32_t>> frontier{{x, y}}, next;
  square(x, y).spread_mark = spread_base;
  for (int32_t steps = 1; !frontier.empty() && (step_limit < 0 || steps <= step_limit); ++steps) {
    next.clear();
    for (const auto &[fx, fy] : frontier)
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t nx = fx + dx, ny = fy + dy;
          if ((!dx && !dy) || !is_world_square_passable(nx, ny, 0)) continue;
          world_squarest &n = square(nx, ny);
          // A mark at or above the base was set in this run, by a path no longer than this one.
          if (n.spread_mark >= spread_base) continue;
          n.spread_mark = spread_base + steps;
          next.emplace_back(nx, ny);
        }
    frontier.swap(next);
  }
}
