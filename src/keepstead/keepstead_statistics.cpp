/*
 * Walks the world's items, buildings, map blocks, engravings, units and features and adds them up
 * into two shared records, the play state's statistics and the global keepstead_counts. Each count
 * zeroes its own fields before it accumulates, so running one twice does not double its figures.
 * The small tests in the unnamed namespace decide who and what is counted. Refreshing the entity's
 * report counts nothing itself: it copies the play state's record as it stands, so the counts must
 * be run before it.
 */
#include "keepstead/keepstead_statistics.h"

#include <algorithm>
#include <cstdint>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "defs/attributes.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "defs/histfig_vocab.h"
#include "history/nemesis.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_features.h"

keepstead_countsst keepstead_counts;

namespace {

// Items out of play, claimed, hidden in a building or otherwise not stock.
constexpr uint32_t NOT_STOCK_MASK = 0xe98fb0;
// Items that are not the keepstead's wealth at all (removed, building parts,
// webs, traders' goods).
constexpr uint32_t NOT_WEALTH_MASK = 0x8310;

bool counted_unit(const unitst *unit)
{
  return unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->is_player_civ_member();
}

// Returns a pointer into the record, so the caller adds to the chosen field directly. The default
// case takes every type not listed, negative ones included, so the result is never null and each
// item lands in exactly one category.
int32_t *wealth_category(entity_activity_statisticsst &s, int16_t type)
{
  switch (type) {
  case ITEM_TYPE_DOOR: case ITEM_TYPE_FLOODGATE: case ITEM_TYPE_BED: case ITEM_TYPE_CHAIR: case ITEM_TYPE_WINDOW:
  case ITEM_TYPE_CAGE: case ITEM_TYPE_TABLE: case ITEM_TYPE_COFFIN: case ITEM_TYPE_STATUE: case ITEM_TYPE_BOX:
  case ITEM_TYPE_ARMORSTAND: case ITEM_TYPE_WEAPONRACK: case ITEM_TYPE_CABINET: case ITEM_TYPE_ANVIL:
  case ITEM_TYPE_HATCH_COVER: case ITEM_TYPE_GRATE: case ITEM_TYPE_QUERN: case ITEM_TYPE_MILLSTONE:
  case ITEM_TYPE_TRACTION_BENCH: case ITEM_TYPE_SLAB: return &s.wealth_furniture;
  case ITEM_TYPE_WEAPON: case ITEM_TYPE_AMMO: return &s.wealth_weapons;
  case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES:
  case ITEM_TYPE_PANTS: return &s.wealth_armour;
  default: return &s.wealth_other;
  }
}

// Goods brought from outside that a stranger carries are his, not the
// keepstead's.
bool carried_by_stranger(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return false;
  const unitst *holder = item.get_ref_unit(GENERAL_REF_UNIT_HOLDER);
  return holder && !holder->is_player_civ_member();
}

// What an engraving adds to the structures: 10 for a plain one, ten for each
// step of quality above that, and a masterwork doubled.
int32_t engraving_value(int16_t quality)
{
  if (quality <= 0) return 10;
  // Quality 4 gives (4 + 1) * 10 = 50, while quality 5 gives 60 and is doubled to 120.
  const int32_t value = (quality + 1) * 10;
  return quality == 5 ? value * 2 : value;
}

// A unit of the counted population: the stress band of its soul.
int32_t stress_band(int32_t stress)
{
  // The limits are exclusive: a stress of 19999 is band 0, 20000 is band 1, and anything negative
  // is band 0. The result indexes the four stress_levels counters, so it must stay within 0 to 3.
  if (stress < 20000) return 0;
  if (stress < 50000) return 1;
  if (stress < 100000) return 2;
  return 3;
}

// Whether the member the group lists is alive (or a ghost) and away from the
// map: its unit is missing or not in play.
bool absent_member(const nemesis_recordst *record)
{
  if (!record || !record->figure) return false;
  const history_figurest &figure = *record->figure;
  if (figure.died_year != -1 && !figure.flags.is_set(HISTFIG_FLAG_GHOST)) return false;
  // The record's own unit pointer is used when set; only without it is the full list searched by
  // id. If neither yields a unit, the member counts as absent.
  const unitst *unit = record->unit ? record->unit : find_unit_by_id(world.units_all, record->unit_id);
  return !unit || !(unit->flags1 & UNIT_FLAGS1_IMPORTANT);
}

// The combat skills whose best rating stands for a fighter's weapon.
bool is_fighting_skill(int16_t skill)
{
  // The first test is a range, so it depends on the order of the skill numbers: a skill inserted
  // between SKILL_AXE and SKILL_SPEAR would become a fighting skill too.
  return (skill >= SKILL_AXE && skill <= SKILL_SPEAR) || skill == SKILL_CROSSBOW || skill == SKILL_BOW ||
         skill == SKILL_BLOWGUN || skill == SKILL_WHIP || skill == SKILL_WRESTLING || skill == SKILL_BITE ||
         skill == SKILL_GRASP_STRIKE || skill == SKILL_STANCE_STRIKE;
}

}  // namespace

// Adds to the totals it is given and never resets them, so the caller zeroes them once and then
// passes block after block. Three worked tiles raise the wealth by 15 and the count by 3.
void add_worked_tile_wealth(const map_blockst &block, int32_t &wealth, int32_t &count)
{
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y) {
      const uint16_t type = block.tiletype[x][y];
      // The tests are joined into one condition so that a tile meeting several of them is still
      // counted once.
      if (tiletype_is_construction(type) || tiletype_is_smooth_floor(type) ||
          (block.designation[x][y] & DESIG_SMOOTH)) {
        wealth += WORKED_TILE_VALUE;
        ++count;
      }
    }
}

bool needs_food(const unitst &unit)
{
  // The test against -1 matters: without it a mount link and a carrier id both at -1 would compare
  // equal, and the unit would pass as riding its carrier.
  if (unit.mood == 8 && (unit.flags1 & UNIT_FLAGS1_RIDING) && unit.mount_link_id != -1 &&
      unit.mount_link_id == unit.carried_by_id)
    return false;
  if (unit.undead_info || (unit.flags3 & UNIT_FLAGS3_GHOST)) return false;
  return !unit.has_caste_flag(CASTE_RAW_FLAG_NO_EAT);
}

bool is_worker(const unitst &unit)
{
  if (!unit.can_learn()) return false;
  const int16_t p = unit.profession;
  return (p >= 0 && p <= 73) || (p >= 75 && p <= 97) || p == 102 || (p >= 111 && p <= 134);
}

int32_t get_fighting_value(const unitst &unit)
{
  // Starting from 0 keeps a negative skill from lowering the result; shield and armour are floored
  // the same way. With a best skill of 10, shield 4 and armour 6 the skills give (10 + 4 + 6) * 5
  // = 100.
  int32_t best = 0;
  for (int16_t skill = 0; skill < JOB_SKILL_COUNT; ++skill)
    if (is_fighting_skill(skill)) best = std::max(best, unit.get_effective_skill(skill));
  int32_t value = (best + std::max(0, unit.get_effective_skill(SKILL_SHIELD)) +
                   std::max(0, unit.get_effective_skill(SKILL_ARMOR))) * 5;
  // Each attribute is divided on its own, so its remainder is lost: five attributes of 1250 add 12
  // each, 60 in all rather than 62. A unit without a soul gets nothing for willpower.
  for (int32_t a : {PHYSICAL_ATTRIBUTE_STRENGTH, PHYSICAL_ATTRIBUTE_AGILITY, PHYSICAL_ATTRIBUTE_TOUGHNESS,
                    PHYSICAL_ATTRIBUTE_ENDURANCE})
    value += unit.get_physical_attribute(a) / 100;
  if (unit.current_soul) value += unit.current_soul->mental_attrs[MENTAL_ATTRIBUTE_WILLPOWER].value / 100;
  return value;
}

void count_goods(plotinfost &p)
{
  entity_activity_statisticsst &s = p.activity_statistics;
  s.food = s.meat = s.fish = s.other_food = s.seeds = s.plants = s.drinks = 0;
  for (const itemst *item : world.items.all_items) {
    if (!item || (item->flags & NOT_STOCK_MASK)) continue;
    const int16_t type = item->get_type();
    const int32_t n = item->get_stack_size();
    // The food total is kept beside the kinds below, not summed from them: an edible stack of 5
    // meat adds 5 to food and 5 to meat. Seeds and vermin never reach the total, even when edible.
    if (type != ITEM_TYPE_SEEDS && type != ITEM_TYPE_VERMIN && item->is_edible(-1)) s.food += n;
    switch (type) {
    case ITEM_TYPE_MEAT: s.meat += n; break;
    case ITEM_TYPE_FISH: s.fish += n; break;
    case ITEM_TYPE_SEEDS: s.seeds += n; break;
    case ITEM_TYPE_DRINK: s.drinks += n; break;
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH:
      // A plant that fails this test is dropped from the kinds altogether; it does not go to
      // other_food.
      if (item->is_edible(0)) s.plants += n;
      break;
    default:
      if (item->is_food_item(false)) s.other_food += n;
      break;
    }
  }
}

void count_wealth(plotinfost &p)
{
  // Leaves before anything is zeroed, so in the arena the earlier figures stay as they were.
  if (gametype == GAMETYPE_ARENA) return;
  entity_activity_statisticsst &s = p.activity_statistics;
  s.wealth_weapons = s.wealth_armour = s.wealth_furniture = s.wealth_other = 0;
  s.wealth_structures = s.wealth_carried = s.wealth_marked = s.created_wealth = s.outside_items = 0;
  keepstead_countsst &c = keepstead_counts;
  for (int32_t &n : c.item_counts) n = 0;
  const size_t weapon_kinds = world.raws.itemdefs.weapons.size();
  if (c.weapon_counts.size() < weapon_kinds) c.weapon_counts.resize(weapon_kinds);
  for (int32_t &n : c.weapon_counts) n = 0;
  c.worked_tiles = 0;
  for (const itemst *item : world.items.all_items) {
    if (!item || (item->flags & NOT_WEALTH_MASK)) continue;
    // These goods go to outside_items only; the continue at the end of the branch keeps them out
    // of the item counts and the wealth categories.
    if (item->flags & ITEM_FLAG_SITE_FURNISHING) {
      if (carried_by_stranger(*item)) continue;
      int16_t x = -30000, y = -30000, z = -30000;
      item->get_map_position(x, y, z);
      if (x == -30000) continue;
      if (!(get_tile_designation(world, x, y, z) & DESIG_HIDDEN)) s.outside_items += item->get_value(nullptr);
      continue;
    }
    const int32_t value = item->get_value(nullptr);
    const int16_t type = item->get_type();
    if (type >= 0 && type < COUNTED_ITEM_TYPES) c.item_counts[type] += item->get_stack_size();
    *wealth_category(s, type) += value;
    if (type == ITEM_TYPE_WEAPON) {
      const int16_t subtype = item->get_subtype();
      if (subtype >= 0 && size_t(subtype) < c.weapon_counts.size()) ++c.weapon_counts[size_t(subtype)];
    }
    // The value has already gone to the item's category, and created_wealth sums both, so a table
    // worth 100 with this flag adds 200 there.
    if (item->flags & ITEM_FLAG_IN_BUILDING) s.wealth_marked += value;
  }
  for (const buildingst *b : world.building_handler.all) {
    if (!b) continue;
    const int16_t type = b->get_type();
    if (type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_ROAD_PAVED) continue;
    // Only the centre tile decides. A building whose centre has no map block is not judged hidden
    // and is still valued.
    if (world.get_map_block(int16_t(b->centerx), int16_t(b->centery), int16_t(b->z)) &&
        (get_tile_designation(world, int16_t(b->centerx), int16_t(b->centery), int16_t(b->z)) & DESIG_HIDDEN))
      continue;
    s.wealth_structures += b->get_value();
  }
  for (size_t i = world.map_blocks.size(); i-- > 0;)
    if (const map_blockst *block = world.map_blocks[i]) add_worked_tile_wealth(*block, s.wealth_structures, c.worked_tiles);
  for (const engravingst *e : world.engravings) {
    if (!e || (get_tile_designation(world, e->x, e->y, e->z) & DESIG_HIDDEN)) continue;
    s.wealth_structures += engraving_value(e->quality);
  }
  for (const unitst *unit : world.units_active) {
    if (!counted_unit(unit)) continue;
    for (const unit_inventory_itemst *held : unit->inventory) {
      if (!held || !held->item) continue;
      if (held->item->flags & (ITEM_FLAG_SITE_FURNISHING | ITEM_FLAG_TRADER)) continue;
      if (held->mode == 0 || held->mode == 6 || held->mode == 9) continue;
      s.wealth_carried += held->item->get_value(nullptr);
    }
  }
  s.created_wealth = s.wealth_other + s.wealth_furniture + s.wealth_armour + s.wealth_weapons + s.wealth_carried +
                     s.wealth_structures + s.wealth_marked;
}

void count_population(plotinfost &p)
{
  entity_activity_statisticsst &s = p.activity_statistics;
  s.population = 0;
  s.position_holders = 0;
  keepstead_countsst &c = keepstead_counts;
  for (int16_t &n : c.profession_counts) n = 0;
  for (int32_t &n : c.stress_levels) n = 0;
  c.food_consumers[0] = c.food_consumers[1] = 0;
  c.trained_animals = c.other_tame = c.fighters = 0;
  c.fighting_value = 0;
  const int32_t group = p.site_government ? p.site_government->id : -1;
  for (const unitst *unit : world.units_active) {
    if (!counted_unit(unit)) continue;
    if (unit->current_soul) ++c.stress_levels[stress_band(unit->current_soul->personality.stress)];
    if (unit->can_learn()) {
      const history_figurest *figure = unit->get_historical_figure();
      // The else makes the two counts exclusive: an office holder raises position_holders and not
      // the profession's count, while population goes up for both. A profession outside the array
      // adds to population alone.
      if (group != -1 && figure && figure->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, group)) ++s.position_holders;
      else if (unit->profession >= 0 && unit->profession < COUNTED_PROFESSIONS) ++c.profession_counts[unit->profession];
      ++s.population;
    }
    if (needs_food(*unit)) ++c.food_consumers[unit->has_caste_flag(CASTE_RAW_FLAG_CARNIVORE) ? 0 : 1];
    if (unit->flags1 & UNIT_FLAGS1_TAME) {
      if (unit->profession == PROFESSION_TRAINED_HUNTER || unit->profession == PROFESSION_TRAINED_WAR) ++c.trained_animals;
      else ++c.other_tame;
    }
    if (is_worker(*unit)) {
      ++c.fighters;
      c.fighting_value += get_fighting_value(*unit);
    }
  }
  // Members away from the map still count among the keepstead's people.
  if (p.site_government)
    for (const nemesis_recordst *record : p.site_government->nemesis)
      if (absent_member(record)) ++s.population;
}

void count_discovered_features(plotinfost &)
{
  // The kinds overlap, so the counts do not sum to the number of features: a magma pool adds to
  // slots 1 and 3, a magma core layer to 1 and 4 but not 3.
  int16_t (&counts)[5] = keepstead_counts.discovered_features;
  for (int16_t &n : counts) n = 0;
  for (const feature_initst *feature : world.map_features.features) {
    if (!feature || !feature->flags.is_set(3)) continue;
    const int16_t kind = feature->get_type();
    const bool layer = kind == FEATURE_SUBTERRANEAN_FROM_LAYER || kind == FEATURE_MAGMA_CORE_FROM_LAYER ||
                       kind == FEATURE_UNDERWORLD_FROM_LAYER;
    const bool magma = kind == FEATURE_MAGMA_POOL || kind == FEATURE_VOLCANO;
    const bool underground = layer || magma || kind == FEATURE_CAVE || kind == FEATURE_PIT;
    // Stored as rivers, underground, other, magma, layers; no kind of
    // feature answers "other".
    if (kind == FEATURE_OUTDOOR_RIVER) ++counts[0];
    if (underground) ++counts[1];
    if (magma) ++counts[3];
    if (layer) ++counts[4];
  }
}

void refresh_entity_report(historical_entityst &entity, const plotinfost &p)
{
  // The record is created once and then reused. The assignment below copies all of it, so a figure
  // not recounted since goes over with its old value.
  if (!entity.statistics) entity.statistics = new entity_activity_statisticsst();
  *entity.statistics = p.activity_statistics;
  entity.statistics_season = int16_t(season);
  entity.statistics_year = ::year;
}
