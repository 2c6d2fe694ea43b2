/*
 * Holds the global play record and brings it to a known starting state. plotinfo_new_game_reset
 * runs plotinfo_core_reset first and then clears what the core leaves alone, such as invasions,
 * caravans and the running meeting. The core also rebuilds the tables indexed by inorganic and
 * copies the path costs, so the raws and the init settings must be loaded before it runs. The
 * remaining code sizes item tallies to the price lists and ages timed markers.
 */
#include "keepstead/plotinfo.h"

#include <algorithm>

#include "defs/d_init.h"
#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/crime.h"
#include "history/entity.h"
#include "keepstead/game.h"
#include "keepstead/meeting_script.h"
#include "keepstead/visit_records.h"
#include "objects/farm_seasons.h"
#include "platform/tick.h"
#include "world/world.h"

plotinfost plotinfo;

namespace {

// The item type of seeds, as the item code numbers its kinds.
constexpr int16_t ITEM_TYPE_SEEDS = 53;
constexpr int32_t ECONOMIC_MAX_EDGE = 10000;

// Leaves one value per inorganic, 0 unless the civilisation's raw gives another. Only the shorter
// of the two lengths is copied: with 300 inorganics and 250 source values, the last 50 stay 0.
// Without a civilisation or its raw, all stay 0.
void rebuild_currency_values(plotinfost &p)
{
  const size_t count = world.raws.inorganics.inorganics.size();
  p.currency_value.assign(count, 0);
  if (p.civ_id == -1) return;
  const historical_entityst *civ = get_from_global_id_vector(p.civ_id, world.entities);
  if (!civ || !civ->entity_raw) return;
  const std::vector<int32_t> &source = civ->entity_raw->currencymat;
  const size_t n = std::min(source.size(), p.currency_value.size());
  std::copy_n(source.begin(), n, p.currency_value.begin());
}

// Any one test is enough: an inorganic that smelts to nothing and serves no reaction still counts
// if it is threadable or its max_edge is 10000 or more; 9999 does not pass.
bool inorganic_is_economic(const inorganic_rawst &inorganic)
{
  return !inorganic.smelt_inorganic.index.empty() || !inorganic.involved_reaction.empty() ||
         inorganic.flags.is_set(INORGANIC_THREADABLE) || inorganic.material.max_edge >= ECONOMIC_MAX_EDGE;
}

void rebuild_economic_stone(plotinfost &p)
{
  const auto &inorganics = world.raws.inorganics.inorganics;
  p.economic_stone.resize(inorganics.size(), 0);
  // Writes all entries, so flags kept by the resize do not survive; an empty raw slot counts as
  // not economic.
  for (size_t i = inorganics.size(); i-- > 0;)
    p.economic_stone[i] = inorganics[i] && inorganic_is_economic(*inorganics[i]) ? 1 : 0;
}

// Plantable seeds start out kept from the kitchen.
void reseed_kitchen_exclusions(plotinfost &p)
{
  const auto &plants = world.raws.plants.plants;
  for (size_t i = 0; i < plants.size(); ++i) {
    const plant_rawst *plant = plants[i];
    if (!plant || !plant->flags.is_set(PLANT_SEED)) continue;
    bool seasons[4];
    plant_season_test((int32_t)i, seasons);
    // A plant that passes the test in none of the four seasons gets no exclusion here.
    if (!(seasons[0] || seasons[1] || seasons[2] || seasons[3])) continue;
    // The five lists are parallel: one exclusion is the same position in all of them, so they must
    // be extended and cleared together.
    p.kitchen_item_types.push_back(ITEM_TYPE_SEEDS);
    p.kitchen_item_subtypes.push_back(-1);
    p.kitchen_mat_types.push_back(plant->material_types[PLANT_MAT_SEED]);
    p.kitchen_mat_indices.push_back(plant->material_indexes[PLANT_MAT_SEED]);
    p.kitchen_exc_types.push_back(KITCHEN_EXCLUDE_COOKING);
  }
}

void clear_kitchen_exclusions(plotinfost &p)
{
  p.kitchen_item_types.clear();
  p.kitchen_item_subtypes.clear();
  p.kitchen_mat_types.clear();
  p.kitchen_mat_indices.clear();
  p.kitchen_exc_types.clear();
}

}  // namespace

plotinfost::plotinfost() = default;

plotinfost::~plotinfost()
{
  clear_owned_pointer_list(caravans);
  clear_owned_pointer_list(diplomat_meetings);
  clear_owned_pointer_list(meeting_scripts);
  clear_owned_pointer_list(meeting_texts);
  clear_owned_pointer_list(recenter_names);
  clear_owned_pointer_list(stolen_objects);
  clear_owned_pointer_list(thefts);
  clear_owned_pointer_list(animal_assignments);
  clear_owned_pointer_list(hunter_ammunition);
  clear_owned_pointer_list(punishments);
  clear_owned_pointer_list(dead_citizens);
  // These containers hold raw pointers, so destroying the member alone would leak the pairs,
  // delivery requests and visit records.
  meeting_state_reset(meeting);
}

void plotinfo_core_reset(plotinfost &p)
{
  game.start_tick = get_tick_count();

  p.save_screen.reset();
  p.unit_offload_pending = 0;
  p.unit_offload_state.clear();
  p.followed_unit = -1;
  p.followed_item = -1;
  p.keepstead_lost = 0;
  p.keepstead_flags = 0;
  p.records_progress = 0;
  p.bookkeeper_precision = 1;
  p.manager_call_timer = p.bookkeeper_call_timer = 0;
  p.status_clear_unit_ids.clear();
  p.heists.clear();
  p.civ_alerts.clear();
  p.current_civ_alert = -1;
  p.mood_artifact_count = 0;
  clear_owned_pointer_list(p.dead_citizens);
  p.citizens_lost_recent = p.citizens_lost_total = 0;
  p.citizens_lost_by_profession.clear();
  p.marker_list_1 = timed_marker_listst{};
  p.marker_list_2 = timed_marker_listst{};
  p.dated_entry_values.clear();
  p.dated_entry_years.clear();
  p.dated_entry_ticks.clear();

  for (recenter_slotst &slot : p.recenter) {
    slot.name.clear();
    slot.x = -1;
  }
  clear_owned_pointer_list(p.recenter_names);

  std::copy(std::begin(d_init.path_cost), std::end(d_init.path_cost), p.path_cost);

  plotinfo_clear_plain_records(p.owned_records);

  plotinfo_clear_waypoints(p.waypoints);
  plotinfo_clear_burrows(p.burrows);
  plotinfo_clear_name_lists(p.name_lists);
  plotinfo_clear_item_kind_lists(p.item_kind_lists);

  clear_owned_pointer_list(p.animal_assignments);
  plotinfo_clear_owned_records(p.hauling_routes);
  plotinfo_clear_labor_settings(p.standing_orders);

  p.petitions.clear();
  p.petitions_pending.clear();
  p.known_materials = known_materialsst{};
  p.tax_collection = tax_collectionst{};
  p.excluded_citizen_ids.clear();
  clear_owned_pointer_list(p.thefts);
  clear_owned_pointer_list(p.stolen_objects);
  p.tracked_items.clear();
  p.guard_members.clear();
  for (auto &list : p.intrigue_travellers) list.clear();
  p.autosave_rotation.clear();
  for (auto &list : p.arrival_lists) list.clear();

  p.view_value = 0;
  p.selected_id = -1;
  p.strange_mood_cooldown = 1000;
  p.strange_mood_count = 0;

  // The same stores with which the season change arms a seasonal autosave.
  if (d_init.play_flag(D_INIT_PLAY_INITIAL_SAVE)) {
    p.autosave_pending = 1;
    p.autosave_delay = 5;
    p.autosave_scratch.reset();
  } else {
    p.autosave_pending = 0;
  }

  p.progress_flags = PLOTINFO_PROGRESS_RESET;
  p.discovery_flags = 0;
  p.known_inorganics.clear();
  p.marker = 1;
  p.keepstead_rank = 0;
  std::fill(std::begin(p.rank_values), std::end(p.rank_values), int16_t(0));
  p.level_value = 3;
  p.is_capital = 0;
  p.capital_spare = 0;
  p.flag_byte = 0;
  p.trees_removed = 0;
  p.status_bytes[0] = p.status_bytes[1] = 0;
  p.embark_minima[0] = p.embark_minima[1] = EMBARK_MINIMUM_NONE;
  std::fill(std::begin(p.counter_block), std::end(p.counter_block), 0);

  // Uses the civ_id already in the record, which this reset does not change; it has to be set
  // beforehand to get that civilisation's currency.
  rebuild_currency_values(p);

  p.small_value = 0;
  clear_kitchen_exclusions(p);

  rebuild_economic_stone(p);

  p.spare_value = 0;
  p.building_side.clear();
  p.update_requests = 0;
  p.planted_crop_plants.clear();
  p.planted_crop_seasons.clear();
  p.room_building_ids.clear();
  clear_owned_pointer_list(p.punishments);

  p.leading_list.clear();
  std::fill(std::begin(p.leading_values), std::end(p.leading_values), int64_t(0));

  p.ruler_present = 0;
  // The tables are reached through plain pointers that carry no length, so all four must hold
  // MAP_EDGE_TABLE_SIZE squares.
  for (map_edge_squarest *table : {p.edge_north, p.edge_south, p.edge_west, p.edge_east})
    std::fill(table, table + MAP_EDGE_TABLE_SIZE, map_edge_squarest{});
  p.edge_x.clear();
  p.edge_y.clear();
  p.edge_z.clear();
  for (int32_t k = 0; k < plotinfost::LAYER_ENTRY_LISTS; ++k) {
    p.layer_entry_x[k].clear();
    p.layer_entry_y[k].clear();
    p.layer_entry_z[k].clear();
  }
  p.engraving_image_choices.clear();
  p.embark_x = p.embark_y = p.embark_z = -30000;
  p.player_races.clear();
  p.resident_races.clear();
  plotinfo_clear_alerts(p.squad_alerts);
  plotinfo_clear_routines(p.squad_routines);
  clear_owned_pointer_list(p.hunter_ammunition);
  // The braces hold addresses because a braced list of the vectors themselves would hold copies,
  // and clearing those would leave the record unchanged.
  for (auto *list : {&p.equipment_claim_items, &p.equipment_claim_units, &p.hunting_claim_items,
                     &p.hunting_claim_units, &p.squad_weapon_items, &p.squad_quiver_items})
    list->clear();
  for (auto &table : p.squad_equipment_items)
    for (std::vector<int32_t> &list : table) list.clear();
  p.civ_knowledge = known_materialsst{};
}

void plotinfo_new_game_reset(plotinfost &p)
{
  // Has to come first: it empties the kitchen lists, to which reseed_kitchen_exclusions only
  // appends. Run afterwards it would wipe the seed entries, and without it a second new game would
  // list them twice.
  plotinfo_core_reset(p);
  p.activity_statistics.clear();
  p.hints.clear();
  p.autosave_rotation.clear();
  plotinfo_clear_invasions(p.invasions);
  p.further_counters[0] = p.further_counters[1] = 0;
  p.mode = 4;
  meeting_state_reset(p.meeting);
  burrow_list_reset(p.burrows, p.burrow_editing);
  plotinfo_clear_name_lists(p.name_lists);
  p.schedule_value = 0;
  plotinfo_clear_item_kind_lists(p.item_kind_lists);
  p.item_kind_counter = 0;
  plotinfo_clear_owned_records(p.hauling_routes);
  plotinfo_clear_labor_settings(p.standing_orders);
  reseed_kitchen_exclusions(p);
  // The record does not own these two, so the links are dropped without deleting anything.
  p.site_government = nullptr;
  p.site = nullptr;
  // The apply call receives only the difficulty record, so the preset has to be stored there
  // first; the economy pair below works the same way.
  p.difficulty.enemy_preset = DIFFICULTY_ENEMY_NORMAL;
  apply_enemy_preset(p.difficulty);
  p.difficulty.economy_preset = DIFFICULTY_ECONOMY_NORMAL;
  apply_economy_preset(p.difficulty);
  p.event_id = -1;
  p.two_counters[0] = p.two_counters[1] = 0;
  p.section_values.clear();
  // The visits of the last game end with it.
  clear_owned_pointer_list(p.caravans);
  clear_owned_pointer_list(p.diplomat_meetings);
}

item_tallyst &item_tally_init(item_tallyst &tally, const plotinfost &p)
{
  // assign discards old counts as well as resizing, so a used tally can be passed again; if
  // price_factors[k] has 12 entries, lists[k] becomes 12 zeros.
  for (int k = 0; k < PRICE_LIST_COUNT; ++k) tally.lists[k].assign(p.price_factors[k].size(), 0);
  return tally;
}

void timed_marker_listst::age_one_step()
{
  // Keeps the loops inside the fixed arrays even if the stored count is out of range.
  count = std::clamp(count, 0, CAPACITY);
  for (int32_t i = 0; i < count;) {
    if (++age[i] < LIFETIME) {
      ++i;
      continue;
    }
    // Closes the gap and keeps the order. i stays where it is, because the entry moved into its
    // place has not aged yet: ages LIFETIME - 1, 0, LIFETIME - 1 end as a single entry of age 1,
    // with count going from 3 to 1.
    for (int32_t j = i; j + 1 < count; ++j) {
      std::copy(std::begin(values[j + 1]), std::end(values[j + 1]), values[j]);
      x[j] = x[j + 1];
      y[j] = y[j + 1];
      z[j] = z[j + 1];
      age[j] = age[j + 1];
    }
    --count;
  }
}
