/*
 * Carries out a site's plans on the loaded map with items found there, one job for each plan
 * built. The first job goes to the pending removals if any of them takes effect; after that each
 * pass picks the smallest order still untried and works on its plans until one is built. Units and
 * items in the way are held in workst, where later builds may use the items, so they are put back
 * only after the last job. The marks in `tried`, cleared at the start, keep a plan that failed
 * from being tried again in the same call.
 */
#include "history/site_plans.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/item_types.h"
#include "history/site_block_plan.h"
#include "history/world_site.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "persist/site_files.h"
#include "units/actions/situation_scan.h"
#include "units/unit.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace site_plan_work {

constexpr int32_t TRIED_CONSTRUCTION = 1, TRIED_BUILDING = 2;
// These bits belong to pending_removals and the ones above to tried; the values are equal but the
// words are not interchangeable.
constexpr int32_t REMOVE_CONSTRUCTION = 1, REMOVE_BUILDING = 2;
constexpr int16_t NOWHERE = -30000;
constexpr int32_t PLACEMENT_TRIES = 1000;
// Tool uses that make a tool a piece of furniture.
constexpr int16_t TOOL_USE_BOOKCASE = 21, TOOL_USE_DISPLAY_OBJECT = 22, TOOL_USE_PLACE_OFFERING = 23;
// Unit flag bits of the units a construction moves aside: not dead, gone,
// riding, flying or carried, nor out of play by the third word.
constexpr uint32_t UNIT_FLAGS1_NOT_STANDING = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE |
                                              UNIT_FLAGS1_CAGED;
constexpr uint32_t UNIT_FLAGS3_OUT_OF_PLAY = (1u << 19) | (1u << 20);

// A kind that stands in the way less: it may take the looser ground test.
bool takes_second_ground_test(int32_t type)
{
  switch (type) {
    case BUILDING_TYPE_WELL:
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_ANIMALTRAP:
    case BUILDING_TYPE_CONSTRUCTION:
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_FLOOR:
      return true;
    default:
      return false;
  }
}

// The item list a plan takes its item from, and the tool use it must carry
// (-1 none); false for a kind no item builds.
bool plan_item_source(int32_t type, int16_t &item_type, int16_t &tool_use)
{
  // Set before the switch so that every kind but the tools leaves with -1. On a false return
  // item_type keeps the caller's value.
  tool_use = -1;
  switch (type) {
    case BUILDING_TYPE_CONSTRUCTION:
    case BUILDING_TYPE_WORKSHOP: item_type = ITEM_TYPE_WOOD; return true;
    case BUILDING_TYPE_CHAIR: item_type = ITEM_TYPE_CHAIR; return true;
    case BUILDING_TYPE_BED: item_type = ITEM_TYPE_BED; return true;
    case BUILDING_TYPE_TABLE: item_type = ITEM_TYPE_TABLE; return true;
    case BUILDING_TYPE_COFFIN: item_type = ITEM_TYPE_COFFIN; return true;
    case BUILDING_TYPE_DOOR: item_type = ITEM_TYPE_DOOR; return true;
    case BUILDING_TYPE_CABINET: item_type = ITEM_TYPE_CABINET; return true;
    case BUILDING_TYPE_HATCH: item_type = ITEM_TYPE_HATCH_COVER; return true;
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_GRATE_FLOOR: item_type = ITEM_TYPE_GRATE; return true;
    case BUILDING_TYPE_BOOKCASE: item_type = ITEM_TYPE_TOOL; tool_use = TOOL_USE_BOOKCASE; return true;
    case BUILDING_TYPE_DISPLAY_FURNITURE: item_type = ITEM_TYPE_TOOL; tool_use = TOOL_USE_DISPLAY_OBJECT; return true;
    case BUILDING_TYPE_OFFERING_PLACE: item_type = ITEM_TYPE_TOOL; tool_use = TOOL_USE_PLACE_OFFERING; return true;
    default: return false;
  }
}

// What trying one plan came to: passed over, marked tried, or built.
enum class outcomest { passed, marked, built };

// The state of one call. Between clear_footprint and put_back_displaced a displaced unit has no
// position and a displaced item is off the ground, so a workst must not be dropped before they are
// put back.
struct workst {
  worldst &world;
  world_sitest &site;
  int32_t race;
  site_local_areast area;
  std::vector<unitst *> displaced_units;
  std::vector<itemst *> displaced_items;  // ascending by id, each once
  bool changed = false;

  workst(worldst &w, world_sitest &s, int32_t r) : world(w), site(s), race(r), area(site_local_area(w, s)) {}

  // The local map position of a plan's tile; false off the map.
  bool local_position(const site_block_planst &plan, int32_t index, int16_t &x, int16_t &y, int16_t &z) const
  {
    // The index holds x times 16 plus y, so dividing gives x and the remainder y. With block_x 10,
    // index 35 and region_x 3 the local x is 160 + 2 - 144 = 18; with block_y 9 and region_y 3 the
    // local y is 144 + 3 - 144 = 3.
    const int32_t lx = plan.block_x * 16 + index / 16 - world.region_x * 48;
    const int32_t ly = plan.block_y * 16 + index % 16 - world.region_y * 48;
    const int32_t lz = plan.block_z - world.region_z;
    if (lx < 0 || ly < 0 || lz < 0 || lx >= world.map_size_x || ly >= world.map_size_y || lz >= world.map_size_z)
      return false;
    x = int16_t(lx);
    y = int16_t(ly);
    z = int16_t(lz);
    return true;
  }

  void displace_item(itemst *item)
  {
    // The search needs the list in ascending id order, which inserting at the found place keeps.
    auto at = std::lower_bound(displaced_items.begin(), displaced_items.end(), item,
                               [](const itemst *a, const itemst *b) { return a->id < b->id; });
    if (at != displaced_items.end() && *at == item) return;
    displaced_items.insert(at, item);
  }

  // The first item of the plan's list that matches it and either waits among
  // the displaced items (it leaves them) or lies on the ground of this site.
  itemst *usable_item(int32_t type, int32_t mat_type, int32_t mat_index)
  {
    int16_t item_type = -1, tool_use = -1;
    if (!plan_item_source(type, item_type, tool_use)) return nullptr;
    const std::vector<itemst *> *list = world.items.list(item_type_list_number(item_type));
    if (!list) return nullptr;
    // Only the low 16 bits of the planned material type are compared. With -1 any material will
    // do, and the material index is then ignored too.
    const int16_t wanted_type = int16_t(mat_type & 0xFFFF);
    // The first match in list order is taken, not the nearest one.
    for (itemst *item : *list) {
      if (!item || (item->flags & ITEM_FLAG_REMOVED)) continue;
      if (mat_type != -1 && (item->get_mat_type() != wanted_type || item->get_mat_index() != mat_index)) continue;
      if (tool_use != -1) {
        const auto *tool = dynamic_cast<const item_toolst *>(item);
        if (!tool || !tool->has_tool_use(tool_use)) continue;
      }
      // A displaced item has left the ground, so it is looked for here before the ground test
      // below. Taking it out of the list keeps put_back_displaced from moving it out of the
      // building it goes into.
      auto displaced = std::find(displaced_items.begin(), displaced_items.end(), item);
      if (displaced != displaced_items.end()) {
        displaced_items.erase(displaced);
        return item;
      }
      if ((item->flags & ITEM_FLAG_ON_GROUND) &&
          find_site_at(world, item->pos.x, item->pos.y, item->pos.z) == site.id)
        return item;
    }
    return nullptr;
  }

  // Pending removals of every record: buildings first, then constructions.
  bool remove_pending()
  {
    // All removals of all blocks are done in one go, and the caller charges a single job for them.
    // The result is true only if something was really taken away.
    bool removed = false;
    for (site_block_planst *plan : site.block_plans)
      for (int32_t i = 0; i < site_block_planst::TILES; ++i) {
        int32_t &pending = plan->pending_removals[size_t(i)];
        if (!(pending & REMOVE_BUILDING)) continue;
        // Cleared before anything is checked: a removal that lies off the map or finds no building
        // is dropped, not kept for later.
        pending &= ~REMOVE_BUILDING;
        int16_t x = 0, y = 0, z = 0;
        if (!local_position(*plan, i, x, y, z)) continue;
        for (buildingst *building : world.building_handler.all) {
          const int16_t type = building->get_type();
          // Zones and stockpiles also cover tiles, but a planned removal is meant for the building
          // that stands there.
          if (type == BUILDING_TYPE_CIVZONE || type == BUILDING_TYPE_STOCKPILE) continue;
          if (building->z != z || !building->covers_tile(x, y)) continue;
          building->remove_from_world(false, false, false);
          removed = true;
          // The walk must end here, since removing a building can change the list being walked;
          // one removal takes away one building.
          break;
        }
      }
    for (site_block_planst *plan : site.block_plans)
      for (int32_t i = 0; i < site_block_planst::TILES; ++i) {
        int32_t &pending = plan->pending_removals[size_t(i)];
        if (!(pending & REMOVE_CONSTRUCTION)) continue;
        pending &= ~REMOVE_CONSTRUCTION;
        int16_t x = 0, y = 0, z = 0;
        if (!local_position(*plan, i, x, y, z) || !tiletype_is_construction(world.get_tiletype(x, y, z))) continue;
        // A floor riding on the construction below goes with that one.
        const constructionst *record = get_construction(world, x, y, z);
        if (record && (record->flags & CONSTRUCTION_TOP_OF_BELOW)) continue;
        deconstruct_tile(world, x, y, z, x, y, z);
        let_items_settle(x, y, z);
        // The tile may have carried what lies one level up, so the items there are let fall too,
        // unless this is the top level.
        if (z + 1 < world.map_size_z) let_items_settle(x, y, int16_t(z + 1));
        mark_block_update_around(world, x, y, z);
        update_column_outside_flags(world, x, y, true);
        update_block_column_at(world, x, y);
        // Neighbouring walls take their shape from what stands round them, so the 5 x 5 tiles
        // about the gap are shaped anew.
        fix_wall_shapes_in_box(world, int16_t(x - 2), int16_t(x + 2), int16_t(y - 2), int16_t(y + 2), z, z);
        removed = true;
      }
    return removed;
  }

  // Items left on a tile whose ground changed fall on when it is gone.
  void let_items_settle(int16_t x, int16_t y, int16_t z)
  {
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block || block->items.empty()) return;
    // Copied because an item that falls can leave the block's list while it is being walked.
    const std::vector<int32_t> ids = block->items;
    for (int32_t id : ids) {
      itemst *item = find_item_by_id(world.items.all_items, id);
      // The block lists the items of all its 256 tiles, so each position is compared to pick out
      // those on this one.
      if (!item || !(item->flags & ITEM_FLAG_ON_GROUND) || item->pos.x != x || item->pos.y != y || item->pos.z != z)
        continue;
      tile_reaction_to_arriving_item(*item, x, y, z);
    }
  }

  // Something solid beside the tile on its x sides, else a support below.
  bool supported(int16_t x, int16_t y, int16_t z)
  {
    // For a tile at 5, 5 this looks at x 4 and x 6, each with y 4 to 6. Any support class but -1
    // will do beside the tile, while the tile below must have class 0.
    for (int16_t dx : {int16_t(-1), int16_t(1)})
      for (int16_t dy = -1; dy <= 1; ++dy)
        if (get_support_class(world, int16_t(x + dx), int16_t(y + dy), z) != -1) return true;
    return z > 0 && get_support_class(world, x, y, int16_t(z - 1)) == 0;
  }

  // Tries the strict ground test, then the looser one for kinds that may take it, and for real
  // constructions a last test chosen by their kind; passing one is enough.
  bool construction_fits(int32_t type, int32_t kind, int16_t x, int16_t y, int16_t z)
  {
    const bool floor = kind == 2;
    if (can_place_building_tile(x, y, z, true, 0, false, floor) == PLACEMENT_OK) return true;
    if (takes_second_ground_test(type) && can_place_building_tile(x, y, z, true, 1, false, floor) == PLACEMENT_OK)
      return true;
    if (type != BUILDING_TYPE_CONSTRUCTION) return false;
    // Kind 4 is tested with mode 3 and kind 5 with mode 4. Kinds 0, 1 and 37 keep -1 and have no
    // further test, so they fail here.
    int32_t mode = -1;
    if (kind == 2 || kind == 4 || (kind >= 6 && kind <= 36)) mode = 3;
    else if (kind == 3 || kind == 5) mode = 4;
    return mode != -1 && can_place_building_tile(x, y, z, true, mode, false, false) == PLACEMENT_OK;
  }

  // Every tile of the footprint must pass: the tile alone for reach 0, 3 x 3 tiles for reach 1. A
  // workshop, the one kind given reach 1, is not among those with the looser test, so where that
  // test runs x, y is the whole footprint.
  bool building_fits(int32_t type, int16_t x, int16_t y, int16_t z, int16_t reach)
  {
    for (int16_t fx = int16_t(x - reach); fx <= x + reach; ++fx)
      for (int16_t fy = int16_t(y - reach); fy <= y + reach; ++fy) {
        if (can_place_building_tile(fx, fy, z, true, 0, false, false) == PLACEMENT_OK) continue;
        if (!takes_second_ground_test(type) || can_place_building_tile(x, y, z, true, 1, false, false) != PLACEMENT_OK)
          return false;
      }
    return true;
  }

  // Units and loose items off the footprint of a construction or workshop.
  void clear_footprint(int16_t x, int16_t y, int16_t z, int16_t reach, const itemst *chosen)
  {
    for (int16_t fx = int16_t(x - reach); fx <= x + reach; ++fx)
      for (int16_t fy = int16_t(y - reach); fy <= y + reach; ++fy) {
        map_blockst *block = world.get_map_block(fx, fy, z);
        if (!block) continue;
        // The occupancy bits are read first, so the list of active units is walked only for a tile
        // that shows somebody on it.
        if (block->occupancy[fx & 15][fy & 15] & (OCC_UNIT | OCC_UNIT_PRONE))
          for (unitst *unit : world.units_active) {
            if ((unit->flags1 & (UNIT_FLAGS1_NOT_STANDING)) || (unit->flags3 & UNIT_FLAGS3_OUT_OF_PLAY)) continue;
            if (unit->pos.x != fx || unit->pos.y != fy || unit->pos.z != z) continue;
            // remove_occupancy is given no position, so it must run while the unit's own still
            // names this tile.
            unit->remove_occupancy();
            unit->pos.x = unit->pos.y = unit->pos.z = NOWHERE;
            note_unit_moved(*unit);
            displaced_units.push_back(unit);
          }
        // Copied because leave_ground can change the block's list during the walk.
        const std::vector<int32_t> ids = block->items;
        for (int32_t id : ids) {
          itemst *item = find_item_by_id(world.items.all_items, id);
          // The item chosen for the building stays where it is; build takes it up itself, and it
          // must not end up among the displaced.
          if (!item || item == chosen || item->pos.x != fx || item->pos.y != fy || item->pos.z != z) continue;
          item->leave_ground(false, true);
          displace_item(item);
        }
      }
  }

  void build(int32_t type, int32_t subtype, int16_t x, int16_t y, int16_t z, itemst &item)
  {
    const bool construction = type == BUILDING_TYPE_CONSTRUCTION;
    const int16_t reach = type == BUILDING_TYPE_WORKSHOP ? 1 : 0;
    // Furniture and other single pieces are set up without moving anybody or anything aside.
    if (construction || type == BUILDING_TYPE_WORKSHOP) clear_footprint(x, y, z, reach, &item);
    buildingst *building = building_handlerst_create_building(int16_t(type));
    if (!building) return;
    building->race = int16_t(race);
    // The temporary building of a construction carries no material of its own; the material is
    // that of the item put into it.
    building->mat_type = construction ? -1 : item.get_mat_type();
    building->mat_index = construction ? -1 : item.get_mat_index();
    building->x1 = x - reach;
    building->x2 = x + reach;
    building->centerx = x;
    building->y1 = y - reach;
    building->y2 = y + reach;
    building->centery = y;
    building->z = z;
    if (!construction) attach_building_to_zones(*building);
    if (subtype != -1) building->set_subtype(int16_t(subtype));
    building->add_to_kind_lists(true);
    for (int16_t fx = int16_t(x - reach); fx <= x + reach; ++fx)
      for (int16_t fy = int16_t(y - reach); fy <= y + reach; ++fy) {
        if (map_blockst *block = world.get_map_block(fx, fy, z)) {
          uint32_t &occupancy = block->occupancy[fx & 15][fy & 15];
          // The building bits are cleared before 1 is set, so that no earlier value mixes with the
          // new one.
          occupancy = (occupancy & ~uint32_t(OCC_BUILDING)) | 1u;
        }
        wake_liquid_around(world, fx, fy, z);
      }
    // An item that came from the displaced list has already left the ground.
    if (item.flags & ITEM_FLAG_ON_GROUND) item.leave_ground(false, true);
    // The item goes in before complete_construction, which for a construction has only this item
    // to tell what it is made of.
    building->add_contained_item(&item);
    // Any other building is put at its last stage at once, so it stands finished without further
    // work.
    if (!construction) building->set_stage(building->get_stage_count());
    building->complete_construction(true);
    // The finished construction is its tiles; the building that made it goes.
    if (construction) building->remove_from_world(false, false, false);
    changed = true;
  }

  // A random surface tile of the site, else the map's centre column.
  void surface_tile(int16_t &x, int16_t &y, int16_t &z)
  {
    // The site may reach beyond the loaded map, so its area is cut to the map; if nothing is left,
    // the draws are skipped.
    const int32_t x1 = std::max(area.x1, 0), x2 = std::min(area.x2, world.map_size_x - 1);
    const int32_t y1 = std::max(area.y1, 0), y2 = std::min(area.y2, world.map_size_y - 1);
    if (x1 <= x2 && y1 <= y2)
      for (int32_t tries = 0; tries < PLACEMENT_TRIES; ++tries) {
        // Both ends can be drawn: from x1 10 and x2 25 the choice is among 16 columns.
        x = int16_t(x1 + random_below_int(x2 - x1 + 1));
        y = int16_t(y1 + random_below_int(y2 - y1 + 1));
        z = find_surface_z(world, x, y, true, 0);
        // A column with no surface, or with a tree there, costs one try; after 1000 tries the
        // centre column is used.
        if (z != NOWHERE && !tiletype_is_tree_class(world.get_tiletype(x, y, z))) return;
      }
    x = int16_t(world.map_size_x / 2);
    y = int16_t(world.map_size_y / 2);
    z = int16_t(world.map_size_z - 1);
    // Searches from the top down for an open tile with support and no building. If the column has
    // none, z stays at the top level.
    for (int16_t level = z; level >= 0; --level) {
      const uint16_t tile = world.get_tiletype(x, y, level);
      if (tiletype_is_open_cell(tile) && !tiletype_is_fortification(tile) &&
          !(world.get_occupancy(x, y, level) & OCC_BUILDING) && get_support_class(world, x, y, level) != -1) {
        z = level;
        return;
      }
    }
  }

  void put_back_displaced()
  {
    // Items that a later build used have left the list, so only those still homeless are set down.
    for (itemst *item : displaced_items) {
      int16_t x = 0, y = 0, z = 0;
      surface_tile(x, y, z);
      item->move_to_ground(x, y, z);
    }
    for (unitst *unit : displaced_units) {
      int16_t x = 0, y = 0, z = 0;
      surface_tile(x, y, z);
      unit->pos.x = x;
      unit->pos.y = y;
      unit->pos.z = z;
      note_unit_moved(*unit);
      map_blockst *block = world.get_map_block(x, y, z);
      if (!block) continue;
      uint32_t &occupancy = block->occupancy[x & 15][y & 15];
      // A tile has room for one standing unit: if somebody already stands there, or the unit was
      // prone before, it is put down lying.
      if ((occupancy & OCC_UNIT) || (unit->flags1 & UNIT_FLAGS1_PRONE)) unit->knock_down();
      else occupancy |= OCC_UNIT;
    }
  }

  // A plan that does not fit or finds no item is marked and left for the rest of the call. One
  // that merely lacks support is passed without a mark, so it can be tried again once something
  // beside or below it has been built.
  outcomest try_construction(site_block_planst &plan, int32_t i, int16_t x, int16_t y, int16_t z)
  {
    const size_t t = size_t(i);
    const int32_t type = plan.construction[t], kind = plan.construction_kind[t];
    buildreq.building_type = type;
    buildreq.building_subtype = int16_t(kind);
    if (!construction_fits(type, kind, x, y, z)) {
      plan.tried[t] |= TRIED_CONSTRUCTION;
      return outcomest::marked;
    }
    if (!supported(x, y, z) || type != BUILDING_TYPE_CONSTRUCTION) return outcomest::passed;
    itemst *item = usable_item(type, plan.construction_mat_type[t], plan.construction_mat_index[t]);
    if (!item) {
      plan.tried[t] |= TRIED_CONSTRUCTION;
      return outcomest::marked;
    }
    build(type, kind, x, y, z, *item);
    // The type alone marks a plan as open; the tile's other plan values may stay, as neither
    // work_pass nor is_empty asks for them.
    plan.construction[t] = -1;
    return outcomest::built;
  }

  outcomest try_building(site_block_planst &plan, int32_t i, int16_t x, int16_t y, int16_t z)
  {
    const size_t t = size_t(i);
    const int32_t type = plan.building_type[t], subtype = plan.building_subtype[t];
    buildreq.building_type = type;
    buildreq.building_subtype = int16_t(subtype);
    if (!building_fits(type, x, y, z, type == BUILDING_TYPE_WORKSHOP ? 1 : 0)) {
      plan.tried[t] |= TRIED_BUILDING;
      return outcomest::marked;
    }
    int16_t item_type = -1, tool_use = -1;
    // Lacking support, or being of a kind that no item builds, leaves the plan unmarked and open.
    if (!supported(x, y, z) || !plan_item_source(type, item_type, tool_use)) return outcomest::passed;
    itemst *item = usable_item(type, plan.building_mat_type[t], plan.building_mat_index[t]);
    if (!item) {
      plan.tried[t] |= TRIED_BUILDING;
      return outcomest::marked;
    }
    build(type, subtype, x, y, z, *item);
    plan.building_type[t] = -1;
    return outcomest::built;
  }

  // One pass over the plans of the smallest order not yet tried: whether one
  // was built, and whether any was marked tried; false in `any` when no plan
  // is left to try.
  outcomest work_pass(bool &any)
  {
    any = false;
    bool have = false, constructions = false;
    int32_t order = 0;
    for (const site_block_planst *plan : site.block_plans)
      for (size_t t = 0; t < size_t(site_block_planst::TILES); ++t) {
        // The smallest order wins, and on a tie constructions go before buildings: a building of
        // order 3 found first gives way to a construction of order 3, but not the other way round.
        if (plan->construction[t] != -1 && !(plan->tried[t] & TRIED_CONSTRUCTION) &&
            (!have || plan->construction_order[t] < order || (plan->construction_order[t] == order && !constructions))) {
          have = true;
          order = plan->construction_order[t];
          constructions = true;
        }
        if (plan->building_type[t] != -1 && !(plan->tried[t] & TRIED_BUILDING) &&
            (!have || plan->building_order[t] < order)) {
          have = true;
          order = plan->building_order[t];
          constructions = false;
        }
      }
    if (!have) return outcomest::passed;
    any = true;
    bool marked = false;
    for (site_block_planst *plan : site.block_plans)
      for (int32_t i = 0; i < site_block_planst::TILES; ++i) {
        const size_t t = size_t(i);
        const bool due = constructions
                             ? plan->construction[t] != -1 && !(plan->tried[t] & TRIED_CONSTRUCTION) &&
                                   plan->construction_order[t] == order
                             : plan->building_type[t] != -1 && !(plan->tried[t] & TRIED_BUILDING) &&
                                   plan->building_order[t] == order;
        int16_t x = 0, y = 0, z = 0;
        // A plan off the loaded map is neither marked nor built, so it stays in its record.
        if (!due || !local_position(*plan, i, x, y, z)) continue;
        const outcomest outcome = constructions ? try_construction(*plan, i, x, y, z) : try_building(*plan, i, x, y, z);
        // The pass ends with the first success, so it never uses more than one job, and the next
        // pass chooses the order afresh.
        if (outcome == outcomest::built) return outcome;
        if (outcome == outcomest::marked) marked = true;
      }
    return marked ? outcomest::marked : outcomest::passed;
  }
};

}  // namespace site_plan_work

void carry_out_site_plans(worldst &world, world_sitest *site, int32_t jobs, int32_t race)
{
  using namespace site_plan_work;
  if (!site || site->block_plans.empty()) return;
  workst work(world, *site, race);
  for (site_block_planst *plan : site->block_plans) plan->tried.fill(0);
  bool first = true;
  while (jobs > 0) {
    if (first) {
      first = false;
      // Tried once in a call. With 3 jobs, removals that take effect leave 2 for building; if
      // nothing was removed, the first job goes straight to building.
      if (work.remove_pending()) {
        work.changed = true;
        --jobs;
        continue;
      }
    }
    bool any = false;
    // A pass that only marked plans costs no job and is repeated. This ends because each such pass
    // marks at least one more plan.
    outcomest outcome = work.work_pass(any);
    while (any && outcome == outcomest::marked) outcome = work.work_pass(any);
    // If all plans of the smallest open order were merely passed over, work stops here, even when
    // plans of a later order could be built.
    if (outcome != outcomest::built) break;
    --jobs;
  }
  work.put_back_displaced();
  if (!work.changed) return;
  std::vector<site_block_planst *> &plans = site->block_plans;
  // Walked from the back so that erasing does not shift the records still to be looked at. The
  // site owns them, so each finished one is freed here.
  for (size_t i = plans.size(); i-- > 0;)
    if (plans[i]->is_empty()) {
      delete plans[i];
      plans.erase(plans.begin() + std::ptrdiff_t(i));
    }
  // Tiles may have become blocked or open, so the walk groups no longer match the map.
  world.walk_groups_dirty = true;
}
