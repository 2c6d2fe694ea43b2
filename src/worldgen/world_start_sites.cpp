// The world data's questions of adventurer creation: where a character may
// start, where a retired character lives, which region a force permeates,
// which breed has an id, and the map marks of its lists.
#include <algorithm>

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
  if (out.empty()) {
    for (world_sitest *site : sites)
      if (site) out.push_back(site);
  }
  if (inhabited_first)
    std::stable_partition(out.begin(), out.end(), [](const world_sitest *site) { return site_is_inhabited(*site); });
}

world_sitest *world_datast::find_site_of_nemesis(int32_t nemesis_id) const
{
  for (world_sitest *site : sites)
    if (site && std::binary_search(site->resident_nemesis_ids.begin(), site->resident_nemesis_ids.end(), nemesis_id))
      return site;
  return nullptr;
}

world_regionst *world_datast::find_region_of_force(int32_t figure_id) const
{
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
  while (hi - lo > 64) {
    const size_t mid = lo + (hi - lo) / 2;
    if (id >= breeds[mid]->id) lo = mid;
    else hi = mid;
  }
  for (size_t i = lo; i < hi; ++i)
    if (breeds[i]->id == id) return breeds[i].get();
  return nullptr;
}
