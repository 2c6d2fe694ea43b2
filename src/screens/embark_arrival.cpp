// The expedition's arrival on the local map: where visitors will later come
// in from the edges, the settlers and animals placed around the embark point,
// the wagons built near it and loaded with the goods (or the goods laid down
// when no wagon found room), and the races the keepstead counts as its own.
#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_material_choice.h"
#include "history/entity_site_government.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/occupation_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/elections.h"
#include "keepstead/keepstead_statistics.h"
#include "objects/definition_statistics.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "keepstead/arrival_places.h"
#include "keepstead/location_value.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/side_menu_columns.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_move_into_container.h"
#include "objects/item_world_lists.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_derived_state.h"
#include "world/map_floods.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/weather_state.h"
#include "world/world.h"

namespace {

constexpr int32_t CASTE_FLAG_NOT_A_MEMBER_A = 54, CASTE_FLAG_NOT_A_MEMBER_B = 55;
// The low eleven bits of the keepstead's update requests: every list the
// periodic updates keep.
constexpr uint32_t UPDATE_EVERY_LIST = 0x7ff;
// A figure's whereabouts: settled at a site.
constexpr int16_t STATE_SETTLED = 1;

void note_edge_tile(map_edge_squarest &square, int16_t x, int16_t y, int16_t z, bool listed)
{
  get_region_square_of_tile(world, square.x, square.y, x, y, z);
  if (!listed || z == -30000 || !can_stand_at(world, x, y, z, false, 0)) return;
  plotinfo.edge_x.push_back(x);
  plotinfo.edge_y.push_back(y);
  plotinfo.edge_z.push_back(z);
}

void record_map_edges()
{
  plotinfo.edge_x.clear();
  plotinfo.edge_y.clear();
  plotinfo.edge_z.clear();
  const int16_t last_x = int16_t(world.map_size_x - 1), last_y = int16_t(world.map_size_y - 1);
  for (int16_t x = 0; x < world.map_size_x && x < MAP_EDGE_TABLE_SIZE; ++x) {
    note_edge_tile(plotinfo.edge_north[x], x, 0, lowest_open_air_level(x, 0), true);
    note_edge_tile(plotinfo.edge_south[x], x, last_y, lowest_open_air_level(x, last_y), true);
  }
  // The corners were listed with the north and south edges.
  for (int16_t y = 0; y < world.map_size_y && y < MAP_EDGE_TABLE_SIZE; ++y) {
    const bool listed = y > 0 && y < last_y;
    note_edge_tile(plotinfo.edge_west[y], 0, y, lowest_open_air_level(0, y), listed);
    note_edge_tile(plotinfo.edge_east[y], last_x, y, lowest_open_air_level(last_x, y), listed);
  }
}

void spot_near_embark_point(int16_t &x, int16_t &y, int16_t &z)
{
  find_clear_spot_near(world, x, y, z, int16_t(plotinfo.embark_x), int16_t(plotinfo.embark_y),
                       int16_t(plotinfo.embark_z), 5, 0);
}

void place_units(std::vector<unitst *> &units)
{
  for (unitst *unit : units) unit->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
  for (unitst *unit : units) {
    int16_t x = 0, y = 0, z = 0;
    spot_near_embark_point(x, y, z);
    unit->pos.x = x;
    unit->pos.y = y;
    unit->pos.z = z;
    unit->target_pos.x = x;
    unit->target_pos.y = y;
    unit->target_pos.z = z;
    unit->target_kind = gamemode == GAMEMODE_ADVENTURE ? 0 : 3;
    unit->target_param = -1;
    // A mount or rider goes where its partner goes.
    if (unitst *partner = unit->mount_link_id == -1 ? nullptr : find_unit_by_id(world.units_all, unit->mount_link_id)) {
      partner->target_pos = unit->target_pos;
      partner->target_kind = unit->target_kind;
      partner->target_param = -1;
    }
    unit->add_to_active_list();
    unit->refresh_squad_equipment(true);
  }
  for (unitst *unit : units) {
    if (unit->flags1 & UNIT_FLAGS1_INACTIVE) continue;
    // The party does not all grow thirsty on the same day.
    unit->thirst_timer = int32_t(random_draw() / 429497u);
    if (unit->flags1 & UNIT_FLAGS1_CAGED) continue;
    map_blockst *block = world.get_map_block(unit->pos.x, unit->pos.y, unit->pos.z);
    if (!block) continue;
    uint32_t &occupancy = block->occupancy[unit->pos.x & 15][unit->pos.y & 15];
    // Two settlers on one tile: the second lies down beside the first.
    if (occupancy & OCC_UNIT) unit->knock_down();
    else occupancy |= OCC_UNIT;
  }
  // What the settlers carry is found by the kind of thing it is.
  for (unitst *unit : units) {
    if (unit->flags1 & UNIT_FLAGS1_INACTIVE) continue;
    for (auto it = unit->inventory.rbegin(); it != unit->inventory.rend(); ++it)
      if (*it && (*it)->item) register_kind_lists(*(*it)->item);
  }
  for (unitst *unit : units) {
    if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) || !unit->is_resident()) continue;
    // The settlers belong to the new group and live at the new site; their
    // animals come along but belong to nobody's people.
    if (plotinfo.site_government) unit->add_figure_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.site_government->id, 100);
    history_figurest *figure = world.history.find_figure(unit->hist_figure_id);
    if (figure && plotinfo.site) figure->change_state(STATE_SETTLED, plotinfo.site->id, -1, -1, -1, -1, plotinfo.site);
  }
}

// Whether a 3 x 3 wagon may stand centred on the tile.
bool wagon_fits(int16_t x, int16_t y, int16_t z)
{
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy)
      if (can_place_building_tile(int16_t(x + dx), int16_t(y + dy), z, false, 0, false, false) != 0) return false;
  return true;
}

// A wagon of three logs of the civilisation's wood centred on the tile,
// built and standing; none when the civilisation has no wood to build with.
buildingst *build_wagon(int16_t x, int16_t y, int16_t z)
{
  const historical_entityst *civ = find_player_civilisation();
  if (!civ) return nullptr;
  int16_t wood_type = -1;
  int32_t wood_index = -1;
  pick_entity_material(civ, wood_type, wood_index, ENTITY_MATERIAL_WOOD, false);
  if (wood_type == -1) return nullptr;
  buildingst *wagon = building_handlerst_create_building(BUILDING_TYPE_WAGON);
  if (!wagon) return nullptr;
  itemst *logs[3] = {};
  for (itemst *&log : logs) {
    log = item_handlerst_create_item(ITEM_TYPE_WOOD, -1, wood_type, wood_index, plotinfo.civ_id, false);
    log->flags |= ITEM_FLAG_SITE_FURNISHING;
    log->add_to_world_lists(true);
  }
  wagon->mat_type = logs[0]->get_mat_type();
  wagon->mat_index = logs[0]->get_mat_index();
  wagon->x1 = x - 1;
  wagon->x2 = x + 1;
  wagon->y1 = y - 1;
  wagon->y2 = y + 1;
  wagon->centerx = (wagon->x1 + wagon->x2) / 2;
  wagon->centery = (wagon->y1 + wagon->y2) / 2;
  wagon->z = z;
  attach_building_to_zones(*wagon);
  for (itemst *log : logs)
    if (building_itemst *entry = wagon->add_contained_item(log)) entry->use_mode = 2;
  wagon->set_stage(wagon->get_stage_count());
  wagon->apply_footprint_occupancy();
  id_vector_insert(wagon, world.building_handler.lists[BUILDING_LIST_WAGON]);
  return wagon;
}

std::vector<buildingst *> build_wagons(int32_t count)
{
  std::vector<buildingst *> wagons;
  for (int32_t w = 0; w < count; ++w) {
    for (int32_t attempt = 0; attempt < 200; ++attempt) {
      int16_t x = 0, y = 0, z = 0;
      find_clear_spot_near(world, x, y, z, int16_t(plotinfo.embark_x), int16_t(plotinfo.embark_y),
                           int16_t(plotinfo.embark_z), int16_t(attempt / 10 + 1), 1);
      if (x == -30000 || !wagon_fits(x, y, z)) continue;
      if (buildingst *wagon = build_wagon(x, y, z)) wagons.push_back(wagon);
      break;
    }
  }
  if (!wagons.empty()) {
    const buildingst &last = *wagons.back();
    plotinfo.embark_x = last.centerx;
    plotinfo.embark_y = last.centery;
    plotinfo.embark_z = last.z;
    // The keepstead opens looking at its wagon, with no cursor.
    menuposition[0] = menuposition[1] = 3;
    center_view_on(last.centerx, last.centery, last.z, 0);
    cursor.x = cursor.y = cursor.z = -30000;
  }
  return wagons;
}

// Every good enters the world. One that needs a container goes into the
// first container made so far of the wanted type with room for it, else into
// a new one of a material the civilisation chooses; a good whose container
// has no material stays loose. Answers the loose goods and the containers.
std::vector<itemst *> pack_goods(std::vector<itemst *> (&kit_items)[EQUIPMENT_CATEGORY_COUNT])
{
  const historical_entityst *civ = find_player_civilisation();
  std::vector<itemst *> loose, containers;
  for (std::vector<itemst *> &list : kit_items) {
    for (itemst *item : list) {
      item->add_to_world_lists(true);
      // A statue or figurine brought along shows a picture of its people's choosing.
      item->create_art_image(nullptr, civ, nullptr, true, false, nullptr);
      int16_t container_type = -1;
      int32_t material_kind = 0;
      item->get_container_kind(container_type, material_kind);
      if (container_type == -1) {
        loose.push_back(item);
        continue;
      }
      const int32_t volume = get_item_stack_volume(*item);
      itemst *into = nullptr;
      for (itemst *container : containers)
        if (container->get_type() == container_type && container->get_free_capacity(false) >= volume) {
          into = container;
          break;
        }
      if (!into) {
        int16_t mat_type = -1;
        int32_t mat_index = -1;
        pick_entity_material(civ, mat_type, mat_index, int16_t(material_kind), true);
        if (mat_type == -1) {
          loose.push_back(item);
          continue;
        }
        into = item_handlerst_create_item(container_type, -1, mat_type, mat_index, plotinfo.civ_id, false);
        if (!into) {
          loose.push_back(item);
          continue;
        }
        into->flags |= ITEM_FLAG_SITE_FURNISHING;
        into->add_to_world_lists(true);
        containers.push_back(into);
        loose.push_back(into);
      }
      move_item_into_container(*item, *into);
    }
    list.clear();
  }
  return loose;
}

// The loose goods go into the wagon carrying least so far (the first on a
// tie), or, without a wagon, onto the ground around the embark point.
void load_goods(const std::vector<itemst *> &goods, std::vector<buildingst *> &wagons)
{
  std::vector<int64_t> loads(wagons.size(), 0);
  for (itemst *item : goods) {
    if (!wagons.empty()) {
      const size_t lightest = size_t(std::min_element(loads.begin(), loads.end()) - loads.begin());
      wagons[lightest]->add_contained_item(item);
      loads[lightest] += item->get_total_weight();
      continue;
    }
    int16_t x = 0, y = 0, z = 0;
    spot_near_embark_point(x, y, z);
    item->move_to_ground(x, y, z);
  }
}

void rebuild_player_races()
{
  plotinfo.player_races.clear();
  const auto &creatures = world.raws.creatures.creatures;
  for (const unitst *unit : world.units_all) {
    if (!unit || !unit->is_player_civ_member()) continue;
    if (unit->race < 0 || size_t(unit->race) >= creatures.size() || !creatures[size_t(unit->race)]) continue;
    const creature_rawst &creature = *creatures[size_t(unit->race)];
    if (unit->caste >= 0 && size_t(unit->caste) < creature.caste.size()) {
      const caste_rawst &caste = *creature.caste[size_t(unit->caste)];
      if (caste.caste_flags.is_set(CASTE_FLAG_NOT_A_MEMBER_A) || caste.caste_flags.is_set(CASTE_FLAG_NOT_A_MEMBER_B))
        continue;
    }
    const auto at = std::lower_bound(plotinfo.player_races.begin(), plotinfo.player_races.end(), unit->race);
    if (at == plotinfo.player_races.end() || *at != unit->race) plotinfo.player_races.insert(at, unit->race);
  }
}

// Residents know the traps already standing.
void learn_standing_traps()
{
  const std::vector<buildingst *> &traps = world.building_handler.lists[BUILDING_LIST_TRAP];
  for (unitst *unit : world.units_active) {
    if (!unit || !(unit->flags2 & UNIT_FLAGS2_RESIDENT)) continue;
    for (const buildingst *trap : traps) {
      if (!trap) continue;
      std::vector<int32_t> &known = unit->known_building_ids;
      const auto at = std::lower_bound(known.begin(), known.end(), trap->id);
      if (at == known.end() || *at != trap->id) known.insert(at, trap->id);
    }
  }
}

// The stones of the site's own layers are no longer kept for economic use.
void clear_layer_stone_marks()
{
  world_datast *data = world.world_data;
  if (!data) return;
  const world_sitest *site = data->find_site(plotinfo.site_id);
  if (!site) return;
  const region_detailsst *details = find_region_details(*data, site->pos_x, site->pos_y);
  if (!details) return;
  for (int32_t mx = site->local_min_x; mx <= site->local_max_x; ++mx)
    for (int32_t my = site->local_min_y; my <= site->local_max_y; ++my) {
      int16_t sx = site->pos_x, sy = site->pos_y;
      get_midmap_effective_coords(*data, *details, sx, sy, mx, my);
      if (!data->in_map(sx, sy)) continue;
      const int16_t geology = data->square(sx, sy).geo_biome_index;
      if (geology < 0 || size_t(geology) >= data->geo_biomes.size() || !data->geo_biomes[size_t(geology)]) continue;
      for (const world_geo_layerst *layer : data->geo_biomes[size_t(geology)]->layers)
        if (layer && layer->material >= 0 && size_t(layer->material) < plotinfo.economic_stone.size())
          plotinfo.economic_stone[size_t(layer->material)] = 0;
    }
}

}  // namespace

void viewscreen_setupstoutlinggamest::set_up_arrival()
{
  record_map_edges();
  // An unretired keepstead keeps the entry places it had.
  if (gametype != START_UNRETIRE) build_layer_entry_lists();
  cur_rain_counter = 0;
  cur_snow_counter = 0;
  refresh_weather_state();
  if (gametype != START_UNRETIRE) place_units(units);
  reset_definition_statistics(world);
  if (gametype != START_UNRETIRE) {
    units.clear();
    // The group counts the members who came and opens the offices their
    // number calls for.
    if (plotinfo.site_government) {
      int32_t members = 0;
      for (const unitst *unit : world.units_active)
        if (unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->is_player_civ_member()) ++members;
      update_positions_by_population(*plotinfo.site_government, members);
    }
    // The settlers choose who fills the offices no other office appoints.
    hold_elections(true);
    const std::vector<itemst *> goods = pack_goods(kit_items);
    // The world holds the goods now.
    for (std::vector<itemst *> &list : kit_items) list.clear();
    std::vector<buildingst *> wagons = build_wagons(wagon_count);
    load_goods(goods, wagons);
  }
  refresh_derived_map_state(world);
  learn_standing_traps();
  // The first figures visitors and migrants will judge the new keepstead by.
  count_wealth(plotinfo);
  count_goods(plotinfo);
  count_population(plotinfo);
  count_discovered_features(plotinfo);
  // The civilisation and the group learn of the keepstead from those figures.
  if (historical_entityst *civ = get_from_global_id_vector(plotinfo.civ_id, world.entities))
    refresh_entity_report(*civ, plotinfo);
  if (plotinfo.site_government) refresh_entity_report(*plotinfo.site_government, plotinfo);
  // Every screen that keeps its own lists builds them afresh.
  plotinfo.update_requests |= UPDATE_EVERY_LIST;
  clear_layer_stone_marks();
  rebuild_player_races();
  // A reclaimed site's temples and halls are worth what their zones hold.
  refresh_site_location_zones();
  // The records bound to units come back to the units that hold them.
  rebuild_occupation_lists(world);
}
