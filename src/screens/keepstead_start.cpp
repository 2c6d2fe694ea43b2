// The start of a keepstead game from the preparation screen: the chosen
// skills and the default work details, the expedition made ready, the site
// founded or reclaimed, then the arrival on the map and the keepstead's main
// screen.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/converters/material_choice.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/world_raws.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material.h"
#include "defs/entity_vocab.h"
#include "defs/plant_raw.h"
#include "defs/material/material_registry.h"
#include "history/entity.h"
#include "history/entity_equipment.h"
#include "history/entity_material_choice.h"
#include "history/entity_outfit_makers.h"
#include "history/entity_keepstead_uniforms.h"
#include "history/entity_site_government.h"
#include "history/entity_symbol.h"
#include "history/history_event_sites.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/arrival_places.h"
#include "keepstead/default_work_details.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "keepstead/work_details.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "screens/new_game_helpers.h"
#include "screens/profession_from_skills.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/world_gen_param.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_naming.h"
#include "units/unit_soul_setup.h"
#include "units/vehicle.h"
#include "world/calendar.h"
#include "world/standing.h"
#include "world/unit_pair_cache.h"
#include "world/loaded_area.h"
#include "world/material_reference.h"
#include "world/reclaim_map.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

constexpr int64_t WAGON_VOLUME = 8400000;
constexpr int32_t KIT_STACK_LIMIT = 5;
constexpr int32_t TRAINING_DOMESTICATED = 7;
constexpr int16_t STATUS_COUNTER_MILK = 50;
constexpr int32_t MILK_TIMER_START = 100800;
constexpr uint32_t SITE_FLAG_KEEPSTEAD = 1u << 3;
constexpr uint32_t SITE_FLAG_RECLAIMED = 1u << 6;
constexpr uint32_t SITE_FLAG_ABSORBED = 1u << 7;
constexpr uint32_t KEEPSTEAD_FLAG_TUTORIAL = 1u << 3;
// Of the civilisation's animal lists, the two its wagon animals come from.
constexpr int32_t ENTITY_ANIMALS_WAGON = 1, ENTITY_ANIMALS_PULLER = 3;

// Where a piece split off the expedition's goods is filed.
void file_kit_item(viewscreen_setupstoutlinggamest &screen, itemst *item)
{
  screen.kit_items[get_equipment_category(*item)].push_back(item);
}

bool in_assigned(const std::vector<work_detailst *> &details, int32_t unit_id)
{
  for (const work_detailst *detail : details)
    if (std::find(detail->assigned.begin(), detail->assigned.end(), unit_id) != detail->assigned.end()) return true;
  return false;
}

void assign_to_detail(work_detailst &detail, int32_t unit_id)
{
  const auto at = std::lower_bound(detail.assigned.begin(), detail.assigned.end(), unit_id);
  if (at == detail.assigned.end() || *at != unit_id) detail.assigned.insert(at, unit_id);
}

// The digging, woodcutting and fishing details left empty each take one
// settler: first one skilled in the work, then anyone not in a detail yet.
void fill_empty_gathering_details(viewscreen_setupstoutlinggamest &screen)
{
  std::vector<work_detailst *> &details = plotinfo.standing_orders.work_details;
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (work_detailst *detail : details) {
      const bool mine = detail->labors[LABOR_MINE], wood = detail->labors[LABOR_CUTWOOD],
                 fish = detail->labors[LABOR_FISH];
      if (!detail->assigned.empty() || !(mine || wood || fish)) continue;
      for (unitst *unit : screen.units) {
        if (!unit->can_learn() || in_assigned(details, unit->id)) continue;
        if (pass == 0 && ((mine && unit->get_effective_skill(SKILL_MINING) == 0) ||
                          (wood && unit->get_effective_skill(SKILL_WOODCUTTING) == 0) ||
                          (fish && unit->get_effective_skill(SKILL_FISH) == 0)))
          continue;
        assign_to_detail(*detail, unit->id);
        apply_work_details_to_unit(*unit);
        break;
      }
    }
  }
}

void apply_chosen_skills(viewscreen_setupstoutlinggamest &screen)
{
  for (size_t i = 0; i < screen.units.size() && i < screen.unit_setups.size(); ++i) {
    unitst &unit = *screen.units[i];
    const character_setupst &setup = *screen.unit_setups[i];
    for (int16_t skill = 0; skill < SETUP_SKILL_COUNT; ++skill)
      if (setup.skill_levels[skill] > 0) unit.set_skill_rating(skill, setup.skill_levels[skill], false, true);
    unit.profession = profession_from_skill_levels(setup.skill_levels);
    unit.update_profession(false);
    unit.profession2 = unit.profession;
    add_to_profession_work_details(unit);
    apply_work_details_to_unit(unit);
    // A settler's labors are always shown afresh, changed or not.
    unit.refresh_flags |= UNIT_REFRESH_LABORS;
  }
  fill_empty_gathering_details(screen);
}

// The player's group: the civilisation's new government of the site, under
// the name the player chose, with the default squad uniforms and what its
// civilisation knows. Without a civilisation the keepstead has no group.
void found_player_group(const viewscreen_setupstoutlinggamest &screen, world_sitest &site)
{
  plotinfo.group_id = -1;
  plotinfo.site_government = nullptr;
  historical_entityst *civ = find_player_civilisation();
  if (!civ) {
    errorlog_write_string("Keepstead start: civilisation " + std::to_string(plotinfo.civ_id) +
                          " does not exist; the keepstead has no group");
    return;
  }
  historical_entityst *group = create_site_government(*civ, site, false, false, false, false);
  // A group founded here has no emblem of its own yet for the design to go on.
  if (!screen.group_symbol.elements.empty()) ensure_group_emblem(*group);
  apply_designed_symbol(*group, screen.group_symbol);
  namest_copy(group->name, screen.group_name);
  plotinfo.group_id = group->id;
  plotinfo.site_government = group;
  make_default_keepstead_uniforms(*group);
  ensure_creature_table(*group);
  copy_entity_knowledge(*group, *civ);
}

// The hunters are told to take 25 rounds of each ammunition the group makes;
// a reclaim adds to what the keepstead already asks for.
void add_hunter_ammunition()
{
  const historical_entityst *group = plotinfo.site_government;
  if (!group) return;
  for (int16_t subtype : group->ammo_types) {
    auto *ammo = new ammunition_specst();
    ammo->item_type = ITEM_TYPE_AMMO;
    ammo->item_subtype = subtype;
    ammo->amount = 25;
    ammo->flags = 3;
    plotinfo.hunter_ammunition.push_back(ammo);
  }
}

// The new keepstead's site record, filed in the world data and its square.
world_sitest *found_new_site(world_datast &data, const viewscreen_setupstoutlinggamest &screen)
{
  const embark_locationst &at = screen.location;
  auto *site = new world_sitest();
  site->type = 0;
  site->seeds[0] = int32_t(random_draw());
  site->seeds[1] = int32_t(random_draw());
  site->growth_stage = 0;
  site->growth_stage_limit = 4;
  namest_copy(site->name, screen.keepstead_name);
  site->pos_x = at.region_x;
  site->pos_y = at.region_y;
  // Sites are kept sorted by id: the next id follows the last.
  site->id = data.sites.empty() ? 0 : data.sites.back()->id + 1;
  site->local_min_x = int16_t(at.rect_x1 - 16 * at.region_x);
  site->local_max_x = int16_t(at.rect_x2 - 16 * at.region_x);
  site->local_min_y = int16_t(at.rect_y1 - 16 * at.region_y);
  site->local_max_y = int16_t(at.rect_y2 - 16 * at.region_y);
  site->global_x1 = at.rect_x1;
  site->global_x2 = at.rect_x2;
  site->global_y1 = at.rect_y1;
  site->global_y2 = at.rect_y2;
  site->flags |= SITE_FLAG_KEEPSTEAD;
  if (data.in_map(site->pos_x, site->pos_y)) data.square(site->pos_x, site->pos_y).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  data.sites.push_back(site);
  data.list_site_in_square(*site);
  return site;
}

// Every older site of the square whose rectangle shares a tile with the new
// one; the new site grows to cover them all.
std::vector<world_sitest *> take_in_overlapping_sites(world_datast &data, world_sitest &site)
{
  std::vector<world_sitest *> absorbed;
  for (size_t i = data.sites.size(); i-- > 0;) {
    world_sitest *other = data.sites[i];
    if (!other || other == &site || other->pos_x != site.pos_x || other->pos_y != site.pos_y) continue;
    if (other->local_max_x < site.local_min_x || other->local_min_x > site.local_max_x ||
        other->local_max_y < site.local_min_y || other->local_min_y > site.local_max_y)
      continue;
    absorbed.push_back(other);
  }
  for (const world_sitest *other : absorbed) {
    site.local_min_x = std::min(site.local_min_x, other->local_min_x);
    site.local_min_y = std::min(site.local_min_y, other->local_min_y);
    site.local_max_x = std::max(site.local_max_x, other->local_max_x);
    site.local_max_y = std::max(site.local_max_y, other->local_max_y);
  }
  site.global_x1 = 16 * site.pos_x + site.local_min_x;
  site.global_x2 = 16 * site.pos_x + site.local_max_x;
  site.global_y1 = 16 * site.pos_y + site.local_min_y;
  site.global_y2 = 16 * site.pos_y + site.local_max_y;
  return absorbed;
}

// The new keepstead: its site founded, the local map made of the site's
// rectangle, and the sites it took in marked.
world_sitest *start_new_site(viewscreen_setupstoutlinggamest &screen)
{
  world_datast *data = world.world_data;
  if (!data) return nullptr;
  world_sitest *site = found_new_site(*data, screen);
  plotinfo.site_id = site->id;
  plotinfo.site = site;
  found_player_group(screen, *site);
  // The founding is dated at the start of the current year.
  record_site_created(world.history, plotinfo.civ_id, plotinfo.group_id, site->id)->seconds = 0;
  const std::vector<world_sitest *> absorbed = take_in_overlapping_sites(*data, *site);
  // The map is built from fresh region details.
  delete_all_region_details(*data);
  const int32_t window[4] = {site->global_x1, site->global_x2, site->global_y1, site->global_y2};
  update_loaded_area(world, window, false);
  for (world_sitest *other : absorbed) other->flags |= SITE_FLAG_ABSORBED;
  world.unit_pair_cache.reset();
  if (const historical_entityst *civ = find_player_civilisation()) fill_civ_knowledge(*civ, plotinfo.civ_knowledge);
  size_value_tables(plotinfo);
  return site;
}

void take_reclaimed_site(world_sitest &site)
{
  if (site.type == 0) return;
  site.type = 0;
  if (site.flags & SITE_FLAG_KEEPSTEAD) return;
  site.flags |= SITE_FLAG_KEEPSTEAD;
  if (site.pending_growth > 0) {
    --site.pending_growth;
    ++site.growth_steps;
    site.growth_threshold = site.growth_steps * 100 + site.growth_threshold_base;
  }
  site.flags |= SITE_FLAG_RECLAIMED;
}

// The reclaimed site's area is loaded from fresh region details and readied
// for the new keepstead, which learns what its civilisation knows and sizes
// its value tables as a new one does.
void load_reclaimed_map(const world_sitest &site)
{
  delete_all_region_details(*world.world_data);
  const int32_t window[4] = {site.global_x1, site.global_x2, site.global_y1, site.global_y2};
  update_loaded_area(world, window, false);
  prepare_reclaim_map(world);
  if (const historical_entityst *civ = find_player_civilisation()) fill_civ_knowledge(*civ, plotinfo.civ_knowledge);
  size_value_tables(plotinfo);
}

void make_squad_routines_and_alert(bool only_when_empty)
{
  if (!only_when_empty || plotinfo.squad_routines.list.empty())
    for (const char *name : {"Off duty", "Staggered training", "Constant training", "Ready"})
      plotinfo.squad_routines.create_routine(name);
  if (!only_when_empty || plotinfo.squad_alerts.list.empty())
    plotinfo.squad_alerts.create_alert()->name = "No alert";
}

// The expedition arrives at the centre of the loaded map, on its highest
// standable level.
void place_embark_point_at_centre()
{
  const int16_t x = int16_t(world.map_size_x / 2), y = int16_t(world.map_size_y / 2);
  plotinfo.embark_x = x;
  plotinfo.embark_y = y;
  plotinfo.embark_z = -30000;
  for (int32_t z = world.map_size_z - 1; z >= 0; --z)
    if (tile_is_standable(x, y, int16_t(z))) {
      plotinfo.embark_z = z;
      break;
    }
}

// "Play now!" takes two of the first animal that can be trained to hunt and
// two of the first vermin hunter; the same animal may be taken by both.
void buy_hunting_animals(viewscreen_setupstoutlinggamest &screen)
{
  const kit_optionsst &offered = screen.available_items;
  const auto &creatures = world.raws.creatures.creatures;
  for (int16_t flag : {int16_t(CASTE_RAW_FLAG_TRAINABLE_HUNTING), int16_t(CASTE_RAW_FLAG_HUNTS_VERMIN)}) {
    for (size_t option = 0; option < offered.animal_races.size() && option < screen.animal_counts.size(); ++option) {
      const int32_t race = offered.animal_races[option];
      const int16_t caste = offered.animal_castes[option];
      if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) continue;
      const creature_rawst &creature = *creatures[size_t(race)];
      if (caste < 0 || size_t(caste) >= creature.caste.size()) continue;
      if (!creature.caste[size_t(caste)]->caste_flags.is_set(flag)) continue;
      if (offered.animal_professions[option] != PROFESSION_STANDARD) continue;
      screen.animal_counts[option] = 2;
      screen.points -= 2 * get_embark_animal_cost(offered.animal_professions[option], race, caste);
      break;
    }
  }
}

// What "Play now!" buys is made for the group: the civilisation's
// improvements (not on a plant), one to a stack (fifteen plants), filed,
// styled and paid for.
void finish_bought_item(viewscreen_setupstoutlinggamest &screen, historical_entityst &civ, itemst &item,
                        bool spares_plants)
{
  const bool plant = item.get_type() == ITEM_TYPE_PLANT;
  if (!plant) item.add_default_improvements(&civ);
  item.flags |= ITEM_FLAG_SITE_FURNISHING;
  item.set_stack_size(plant ? 15 : 1);
  file_kit_item(screen, &item);
  style_item(civ, &item, 0);
  if (spares_plants && is_plant_material_type(item.get_mat_type())) item.flags2 |= ITEM_FLAG2_GROWN;
  screen.points -= get_item_base_value(item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index()) *
                   item.get_stack_size();
}

// Fifteen of the cheapest seed-bearing plant the civilisation eats, when the
// points cover them (ties drawn at random).
void buy_seed_crop(viewscreen_setupstoutlinggamest &screen, historical_entityst &civ, bool spares_plants)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  const entity_material_listst &list = civ.resources.edible_plant_materials;
  std::vector<int32_t> cheapest;
  int32_t lowest = 0;
  for (size_t i = 0; i < list.mat_type.size() && i < list.mat_index.size(); ++i) {
    const int32_t plant = list.mat_index[i];
    if (plant < 0 || size_t(plant) >= plants.size() || !plants[size_t(plant)]) continue;
    if (!plants[size_t(plant)]->flags.is_set(PLANT_SEED)) continue;
    const int32_t weight = get_item_base_value(ITEM_TYPE_PLANT, -1, list.mat_type[i], plant);
    if (cheapest.empty() || weight < lowest) {
      cheapest.clear();
      lowest = weight;
    }
    if (weight == lowest) cheapest.push_back(plant);
  }
  if (cheapest.empty()) return;
  const int32_t chosen = cheapest.size() == 1 ? cheapest[0] : cheapest[random_below(uint32_t(cheapest.size()))];
  const plant_rawst &def = *plants[size_t(chosen)];
  const int16_t mat_type = def.material_types[PLANT_MAT_BASIC];
  const int32_t mat_index = def.material_indexes[PLANT_MAT_BASIC];
  const int64_t unit_value = get_item_base_value(ITEM_TYPE_PLANT, -1, mat_type, mat_index);
  if (int64_t(screen.points) < 15 * unit_value) return;
  itemst *crop = item_handlerst_create_item(ITEM_TYPE_PLANT, -1, mat_type, mat_index, civ.id, false);
  if (!crop) return;
  finish_bought_item(screen, civ, *crop, spares_plants);
}

// A digging tool of the metal that digs best for its price.
void buy_digging_tool(viewscreen_setupstoutlinggamest &screen, historical_entityst &civ, bool spares_plants)
{
  if (screen.points <= 0) return;
  itemst *tool = make_digger(civ);
  if (!tool) return;
  int16_t type = -1;
  int32_t index = -1;
  pick_digging_metal(civ, type, index);
  tool->set_mat_type(type);
  tool->set_mat_index(index);
  finish_bought_item(screen, civ, *tool, spares_plants);
}

// Weapons of the civilisation's skills, bows, crossbows and blowguns aside,
// while the points last.
void buy_weapons(viewscreen_setupstoutlinggamest &screen, historical_entityst &civ, bool spares_plants)
{
  for (int32_t tries = 0; tries < 1000 && screen.points > 0; ++tries) {
    const std::vector<int16_t> &skills = civ.weapon_skills;
    if (skills.empty()) return;
    const int16_t skill = skills.size() == 1 ? skills[0] : skills[random_below(uint32_t(skills.size()))];
    if (skill == SKILL_CROSSBOW || skill == SKILL_BOW || skill == SKILL_BLOWGUN) continue;
    itemst *weapon = make_weapon_for_skill(civ, skill);
    if (!weapon) continue;
    if (auto *made = dynamic_cast<item_craftedst *>(weapon)) made->maker_race = civ.race;
    const auto &defs = world.raws.itemdefs.weapons;
    const int16_t subtype = weapon->get_subtype();
    const auto *def = subtype >= 0 && size_t(subtype) < defs.size() ? dynamic_cast<const itemdef_weaponst *>(defs[size_t(subtype)]) : nullptr;
    int16_t type = -1;
    int32_t index = -1;
    pick_entity_material(&civ, type, index,
                         def && !def->ammo_token.empty() ? ENTITY_MATERIAL_RANGED_WEAPON : ENTITY_MATERIAL_WEAPON, false);
    weapon->set_mat_type(type);
    weapon->set_mat_index(index);
    finish_bought_item(screen, civ, *weapon, spares_plants);
  }
}

// Up to five more animals while the points last.
void buy_extra_animals(viewscreen_setupstoutlinggamest &screen)
{
  const kit_optionsst &offered = screen.available_items;
  const size_t options = std::min(offered.animal_races.size(), screen.animal_counts.size());
  int32_t added = 0;
  for (int32_t tries = 0; tries < 1000 && added < 5 && screen.points > 0 && options > 0; ++tries) {
    const size_t option = options == 1 ? 0 : size_t(random_below(uint32_t(options)));
    const int32_t cost = get_embark_animal_cost(offered.animal_professions[option], offered.animal_races[option],
                                                offered.animal_castes[option]);
    if (screen.points < cost) continue;
    ++screen.animal_counts[option];
    screen.points -= cost;
    ++added;
  }
}

// An unretired keepstead is its civilisation's capital when its flags say
// so or the civilisation's link to the site is a capital's.
void check_capital()
{
  if (plotinfo.keepstead_flags & ((1u << 4) | (1u << 5))) {
    plotinfo.is_capital = 1;
    return;
  }
  const historical_entityst *civ = find_player_civilisation();
  if (!civ) return;
  for (const entity_site_linkst *link : civ->site_links)
    if (link && link->site_id == plotinfo.site_id && (link->flags & 2)) plotinfo.is_capital = 1;
}

}  // namespace

int32_t wagons_for_volume(int64_t total_volume)
{
  return int32_t((total_volume - 1) / WAGON_VOLUME + 1);
}

void prepare_expedition(viewscreen_setupstoutlinggamest &screen)
{
  int64_t total_volume = 0;
  int32_t pieces_split[ITEM_TYPE_COUNT] = {};
  for (int32_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c) {
    for (size_t i = screen.kit_items[c].size(); i-- > 0;) {
      itemst *item = screen.kit_items[c][i];
      const int16_t type = item->get_type();
      if (!item_type_is_stackable(type, item->get_mat_type())) {
        auto *gloves = type == ITEM_TYPE_GLOVES ? static_cast<item_glovesst *>(item) : nullptr;
        if (gloves) gloves->handedness = 1;
        while (item->get_stack_size() > 1) {
          itemst *piece = item->split_off(1, false);
          if (!piece) break;
          int32_t &count = pieces_split[type];
          if (auto *piece_gloves = type == ITEM_TYPE_GLOVES ? static_cast<item_glovesst *>(piece) : nullptr)
            piece_gloves->handedness = count % 2 == 0 ? 2 : 1;
          ++count;
          if (type == ITEM_TYPE_TOOL && item->get_vehicle_id() != -1) {
            auto *tool = static_cast<item_toolst *>(piece);
            vehiclest *vehicle = new_world_object_record();
            vehicle->item_id = tool->id;
            tool->vehicle_id = vehicle->id;
          }
          file_kit_item(screen, piece);
        }
      } else {
        while (item->get_stack_size() > KIT_STACK_LIMIT) {
          itemst *piece = item->split_off(KIT_STACK_LIMIT, false);
          if (!piece) break;
          file_kit_item(screen, piece);
        }
      }
      total_volume += get_item_stack_volume(*item);
    }
  }
  screen.wagon_count = wagons_for_volume(total_volume);

  // The wagons come pulled: one animal of each of the civilisation's wagon
  // lists that can live here, as many as there are wagons.
  if (const historical_entityst *civ = find_player_civilisation()) {
    const auto &creatures = world.raws.creatures.creatures;
    for (int32_t list : {ENTITY_ANIMALS_WAGON, ENTITY_ANIMALS_PULLER}) {
      std::vector<int32_t> races;
      std::vector<int16_t> castes;
      filter_climate_fit_creatures(races, castes, civ->resources.animals[list].race, civ->resources.animals[list].caste,
                                   plotinfo.embark_minima[0], plotinfo.embark_minima[1], screen.location.region_x,
                                   screen.location.region_y);
      if (races.empty()) continue;
      const size_t chosen = races.size() == 1 ? 0 : size_t(random_below(uint32_t(races.size())));
      const int32_t race = races[chosen];
      const int16_t caste = castes[chosen];
      // A definition gone since the civilisation listed it pulls nothing.
      if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)] || caste < 0 ||
          size_t(caste) >= creatures[size_t(race)]->caste.size())
        continue;
      kit_optionsst &offered = screen.available_items;
      offered.animal_races.push_back(race);
      offered.animal_castes.push_back(caste);
      offered.animal_professions.push_back(PROFESSION_STANDARD);
      screen.animal_counts.resize(offered.animal_races.size() - 1, 0);
      screen.animal_counts.push_back(int16_t(std::min<int32_t>(screen.wagon_count, INT16_MAX)));
    }
  }

  for (size_t option = 0; option < screen.animal_counts.size(); ++option) {
    const kit_optionsst &offered = screen.available_items;
    if (option >= offered.animal_races.size()) break;
    for (; screen.animal_counts[option] > 0; --screen.animal_counts[option]) {
      unitst *animal = unitst::create();
      if (!animal) break;
      animal->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
      animal->civ_id = plotinfo.civ_id;
      animal->profession = offered.animal_professions[option];
      animal->set_race_and_caste(offered.animal_races[option], offered.animal_castes[option], false);
      animal->create_soul();
      animal->flags1 |= UNIT_FLAGS1_TAME;
      animal->training_level = TRAINING_DOMESTICATED;
      animal->set_status_counter(STATUS_COUNTER_MILK, MILK_TIMER_START);
      animal->profession2 = animal->profession;
      unit_set_up_appearance(*animal);
      unit_set_up_soul_contents(*animal, false, false, false);
      if (unit_should_get_name(*animal)) unit_generate_name(*animal);
      animal->remove_status_entry(STATUS_COUNTER_NEWLY_MADE);
      screen.units.push_back(animal);
    }
  }
}

void start_keepstead_game(viewscreen_setupstoutlinggamest &screen, bool tutorial)
{
  if (gametype == START_RECLAIM && !(world.world_data && world.world_data->find_site(screen.location.site_id))) {
    // The site went while the expedition was prepared: the chosen ground is
    // settled afresh rather than left without a keepstead.
    errorlog_write_string("Reclaim: site " + std::to_string(screen.location.site_id) +
                          " no longer exists; a new keepstead is founded instead");
    gametype = START_NEW_KEEPSTEAD;
  }
  if (gametype != START_UNRETIRE) {
    copy_difficulty(plotinfo.difficulty, screen.difficulty);
    plotinfo.keepstead_flags &= ~((1u << 4) | (1u << 5) | (1u << 6));
    if (gametype == START_NEW_KEEPSTEAD) plotinfo.keepstead_flags &= ~((1u << 7) | (1u << 8));
    plotinfo.is_capital = 0;
    plotinfo.ruler_present = 0;
    create_default_work_details(plotinfo);
    apply_chosen_skills(screen);
    prepare_expedition(screen);

    world_sitest *site = nullptr;
    if (gametype == START_RECLAIM) {
      site = world.world_data->find_site(screen.location.site_id);
      plotinfo.site_id = site->id;
      plotinfo.site = site;
      take_reclaimed_site(*site);
      load_reclaimed_map(*site);
      found_player_group(screen, *site);
      record_site_reclaimed(world.history, plotinfo.civ_id, plotinfo.group_id, site->id, false);
    } else {
      site = start_new_site(screen);
    }
    plotinfo.site_id = site ? site->id : -1;
    plotinfo.site = site;
    add_hunter_ammunition();
    choose_wagon_arrival_location();
    make_squad_routines_and_alert(gametype == START_RECLAIM);
    if (gametype == START_RECLAIM)
      for (burrowst *burrow : plotinfo.burrows.list) burrow->units.clear();
  }

  place_embark_point_at_centre();
  screen.set_up_arrival();
  if (tutorial) plotinfo.keepstead_flags |= KEEPSTEAD_FLAG_TUTORIAL;
  if (gametype == START_UNRETIRE) check_capital();
  push_keepstead_screen(false);
  switch (gametype) {
  case START_UNRETIRE: gamelog_write("** Unretiring Outpost **"); break;
  case START_RECLAIM: gamelog_write("** Starting Reclaim **"); break;
  default: gamelog_write("** Starting New Outpost **"); break;
  }
  screen.state = VIEWSCREEN_REMOVE;
}

void play_now_start(viewscreen_setupstoutlinggamest &screen, bool tutorial)
{
  struct skill_setst {
    std::initializer_list<std::pair<job_skill, int32_t>> skills;
  };
  const skill_setst sets[7] = {
      {{{SKILL_MINING, 5}, {SKILL_APPRAISAL, 4}, {SKILL_JUDGING_INTENT, 1}}},
      {{{SKILL_PLANT, 5}, {SKILL_RECORD_KEEPING, 5}}},
      {{{SKILL_WOODCUTTING, 3}, {SKILL_CARPENTRY, 5}, {SKILL_WOOD_BURNING, 1}, {SKILL_BOWYER, 1}}},
      {{{SKILL_METALCRAFT, 5}}},
      {{{SKILL_FISH, 5}, {SKILL_MELEE_COMBAT, 5}}},
      {{{SKILL_MASONRY, 5}, {SKILL_CUT_STONE, 2}, {SKILL_CARVE_STONE, 2}, {SKILL_ENGRAVE_STONE, 1}}},
      {{{SKILL_ORGANIZATION, 2}, {SKILL_PERSUASION, 2}, {SKILL_NEGOTIATION, 2}, {SKILL_LYING, 1},
        {SKILL_INTIMIDATION, 1}, {SKILL_CONVERSATION, 2}}},
  };
  for (size_t k = 0; k < 7 && k < screen.unit_setups.size(); ++k) {
    int32_t *levels = screen.unit_setups[k]->skill_levels;
    for (const auto &[skill, level] : sets[k].skills) levels[skill] = level;
    if (k == 3) {
      if (random_draw() % 2147483647u < 1073741824u) {
        levels[SKILL_CUTGEM] = 3;
        levels[SKILL_ENCRUSTGEM] = 2;
      } else {
        levels[SKILL_STONECRAFT] = 5;
      }
    }
  }
  buy_hunting_animals(screen);
  historical_entityst *civ = find_player_civilisation();
  const bool spares_plants = civ && civ_spares_plants(*civ);
  if (civ) {
    buy_digging_tool(screen, *civ, spares_plants);
    buy_seed_crop(screen, *civ, spares_plants);
  }
  buy_extra_animals(screen);
  if (civ) buy_weapons(screen, *civ, spares_plants);
  start_keepstead_game(screen, tutorial);
}
