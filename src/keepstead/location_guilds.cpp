/*
 * Connects locations to the entities of the world: it turns a profession into spheres, finds the
 * guild of a profession and reaches the per-location entries an entity keeps for a site. The
 * sphere table stands alone, while the lookups build on each other: the guild search uses the site
 * link search to prefer a guild tied to plotinfo.site_id, and a link found that way holds the
 * sorted entries that get_or_add_id_entry extends. Nothing is cached here, so the entity list is
 * searched again on each call. The pointers handed out remain owned by the data they point into.
 */
#include "keepstead/location_guilds.h"

#include <algorithm>

#include "defs/professions.h"
#include "defs/spheres.h"
#include "history/entity.h"
#include "history/entity_site_government.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Guild profession pairs carry a kind first; the second number is compared as a profession only
// under this kind.
constexpr int32_t GUILD_PROFESSION_ENTRY = 0;

}  // namespace

std::vector<int16_t> guild_spheres(int16_t profession)
{
  switch (profession) {
    case PROFESSION_MINER: return {SPHERE_MINERALS, SPHERE_MOUNTAINS, SPHERE_CAVERNS};
    case PROFESSION_WOODWORKER: case PROFESSION_CARPENTER: case PROFESSION_WOODCRAFTER:
      return {SPHERE_CRAFTS, SPHERE_TREES};
    case PROFESSION_BOWYER: return {SPHERE_WAR, SPHERE_HUNTING};
    case PROFESSION_WOODCUTTER: case PROFESSION_POTASH_MAKER: case PROFESSION_LYE_MAKER: case PROFESSION_WOOD_BURNER:
      return {SPHERE_TREES};
    case PROFESSION_STONEWORKER: case PROFESSION_STONECUTTER: case PROFESSION_STONE_CARVER: case PROFESSION_ENGRAVER:
    case PROFESSION_MASON:
      return {SPHERE_MINERALS, SPHERE_MOUNTAINS};
    case PROFESSION_RANGER: case PROFESSION_ANIMAL_CARETAKER: case PROFESSION_ANIMAL_TRAINER: case PROFESSION_HUNTER:
    case PROFESSION_TRAPPER: case PROFESSION_ANIMAL_DISSECTOR:
      return {SPHERE_HUNTING};
    case PROFESSION_METALSMITH: return {SPHERE_METALS};
    case PROFESSION_FURNACE_OPERATOR: return {SPHERE_METALS, SPHERE_MINERALS};
    case PROFESSION_WEAPONSMITH: return {SPHERE_METALS, SPHERE_WAR};
    case PROFESSION_ARMORER: return {SPHERE_METALS, SPHERE_KEEPSTEADS};
    case PROFESSION_BLACKSMITH: case PROFESSION_METALCRAFTER: return {SPHERE_METALS, SPHERE_CRAFTS};
    case PROFESSION_JEWELER: case PROFESSION_GEM_CUTTER: case PROFESSION_GEM_SETTER: return {SPHERE_JEWELS};
    case PROFESSION_CRAFTSMAN: case PROFESSION_WEAVER: case PROFESSION_CLOTHIER: case PROFESSION_GLASSMAKER:
    case PROFESSION_POTTER: case PROFESSION_GLAZER: case PROFESSION_WAX_WORKER: case PROFESSION_SPINNER:
    case PROFESSION_CLERK: case PROFESSION_ADMINISTRATOR: case PROFESSION_TRADER:
      return {SPHERE_CRAFTS};
    case PROFESSION_STONECRAFTER: return {SPHERE_CRAFTS, SPHERE_MINERALS};
    case PROFESSION_LEATHERWORKER: return {SPHERE_CRAFTS, SPHERE_ANIMALS};
    case PROFESSION_BONE_CARVER: return {SPHERE_CRAFTS, SPHERE_DEATH};
    case PROFESSION_STRAND_EXTRACTOR: return {SPHERE_CRAFTS, SPHERE_METALS};
    case PROFESSION_FISHERY_WORKER: case PROFESSION_FISHERMAN: case PROFESSION_FISH_DISSECTOR:
    case PROFESSION_FISH_CLEANER:
      return {SPHERE_FISH, SPHERE_OCEANS, SPHERE_RIVERS, SPHERE_LAKES};
    case PROFESSION_FARMER: case PROFESSION_THRESHER: case PROFESSION_MILLER: case PROFESSION_PLANTER:
    case PROFESSION_HERBALIST: case PROFESSION_PRESSER:
      return {SPHERE_FOOD, SPHERE_AGRICULTURE};
    case PROFESSION_CHEESE_MAKER: case PROFESSION_MILKER: case PROFESSION_BUTCHER:
      return {SPHERE_FOOD, SPHERE_ANIMALS, SPHERE_AGRICULTURE};
    case PROFESSION_COOK: return {SPHERE_FOOD};
    case PROFESSION_TANNER: case PROFESSION_SHEARER: return {SPHERE_ANIMALS};
    case PROFESSION_DYER: case PROFESSION_SOAP_MAKER: return {SPHERE_AGRICULTURE};
    case PROFESSION_BREWER: return {SPHERE_FESTIVALS};
    case PROFESSION_BEEKEEPER: return {SPHERE_FOOD, SPHERE_ANIMALS};
    case PROFESSION_ENGINEER: case PROFESSION_MECHANIC: case PROFESSION_SIEGE_ENGINEER: case PROFESSION_SIEGE_OPERATOR:
    case PROFESSION_PUMP_OPERATOR:
      return {SPHERE_KEEPSTEADS};
    case PROFESSION_DOCTOR: case PROFESSION_DIAGNOSER: case PROFESSION_BONE_SETTER: case PROFESSION_SUTURER:
    case PROFESSION_SURGEON:
      return {SPHERE_HEALING, SPHERE_LONGEVITY};
    // Unlisted professions split at the surgeon: those after it count as crafts, while those
    // before it, and -1, get an empty list.
    default: return profession > PROFESSION_SURGEON ? std::vector<int16_t>{SPHERE_CRAFTS} : std::vector<int16_t>{};
  }
}

// A linked guild wins at once. Otherwise the first match in list order is returned although it has
// no link to this site, so a caller that needs the link must still test for it.
historical_entityst *find_craft_guild(int16_t profession)
{
  historical_entityst *any = nullptr;
  for (historical_entityst *e : world.entities) {
    if (!e || e->type != ENTITY_TYPE_GUILD) continue;
    const bool serves = std::any_of(e->guild_professions.begin(), e->guild_professions.end(), [&](const auto &entry) {
      return entry.first == GUILD_PROFESSION_ENTRY && entry.second == profession;
    });
    if (!serves) continue;
    if (find_entity_site_link(*e, plotinfo.site_id)) return e;
    if (!any) any = e;
  }
  return any;
}

entity_site_linkst *find_entity_site_link(historical_entityst &entity, int32_t site_id)
{
  for (entity_site_linkst *link : entity.site_links)
    if (link && link->site_id == site_id) return link;
  return nullptr;
}

entity_site_linkst *get_site_link(historical_entityst &entity, int32_t site_id, bool create)
{
  if (entity_site_linkst *link = find_entity_site_link(entity, site_id)) return link;
  // The site is looked up only when a link may be made; an unknown site gives null even with
  // create set.
  world_sitest *site = create && world.world_data ? world.world_data->find_site(site_id) : nullptr;
  return site ? &site_link_for(entity, *site) : nullptr;
}

// Entries must already be sorted by id for the binary search to work, and inserting at the found
// place keeps them so: adding 9 to ids 3, 7 and 12 stops at 12 and gives 3, 7, 9, 12. The pointer
// goes into the vector, so a later insertion can leave it dangling.
std::pair<int32_t, int32_t> *get_or_add_id_entry(entity_site_linkst &link, int32_t id, bool create)
{
  auto &entries = link.pairs;
  auto at = std::lower_bound(entries.begin(), entries.end(), id,
                             [](const std::pair<int32_t, int32_t> &e, int32_t v) { return e.first < v; });
  if (at != entries.end() && at->first == id) return &*at;
  if (!create) return nullptr;
  return &*entries.insert(at, {id, 0});
}
