// The placement tile test, the footprint of each kind and the items each kind
// is built from.

#include "objects/building_placement.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "defs/misc/building_def.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/build_req_choice.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_world_lists.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/support_columns.h"
#include "world/tiletype.h"
#include "world/world.h"

// The one shared placement request. can_place_building_tile reads the building type and subtype
// from it, and get_building_extents reads the dragged size, so it must describe the wanted kind
// before either is called.
buildreqst buildreq;

// ground_passes uses this to turn away tiles that is_tiletype_class_at would let through. All six
// types also appear in tiletype_is_wall_for_door, so a door may still be anchored against them.
bool is_fortification_type(int32_t t)
{
  return t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490;
}

namespace {

// These are the same subtype numbers that construction_name in building_names.cpp turns into
// words, so the two must stay in step.
constexpr int32_t CONSTRUCTION_FORTIFICATION = 0, CONSTRUCTION_WALL = 1, CONSTRUCTION_UP_STAIR = 3,
                  CONSTRUCTION_RAMP = 6, CONSTRUCTION_REINFORCED_WALL = 37;

// Wider than tiletype_is_wall: it also takes the column class, the fortification types and the
// further numbers listed here. One such neighbour is enough to hold a door.
bool tiletype_is_wall_for_door(int32_t t)
{
  if ((t >= 79 && t <= 83) || t == 215 || t == 327 || t == 331 || t == 360 || t == 436 || t == 491) return true;
  if (t == 65 || t == 322 || t == 323 || (t >= 356 && t <= 359) || t == 432 || t == 490 || t == 261) return true;
  return tiletype_is_column_class(t) || tiletype_is_wall(t);
}

bool open_space_at(int16_t x, int16_t y, int16_t z)
{
  return tiletype_is_open_space(world.get_tiletype(x, y, z));
}

// Looks at the four orthogonal neighbours only. Diagonals and the tile itself play no part, and a
// single neighbour that is not open makes it false.
bool open_on_four_sides(int16_t x, int16_t y, int16_t z)
{
  return open_space_at(x, (int16_t)(y - 1), z) && open_space_at(x, (int16_t)(y + 1), z) &&
         open_space_at((int16_t)(x - 1), y, z) && open_space_at((int16_t)(x + 1), y, z);
}

bool tile_has_construction(int16_t x, int16_t y, int16_t z)
{
  return get_construction(world, x, y, z) != nullptr;
}

// A tile above the ground of a column whose block was never made counts as
// ground the way open air does.
bool above_unmade_ground(int16_t x, int16_t y, int16_t z)
{
  // Where a block exists, its real tile type decides and this shortcut does not apply.
  if (world.get_map_block(x, y, z) || world.column_index.empty()) return false;
  // Columns are 16 by 16 tiles and stored x first. With block_count_y 12, tile (35, 20) lies in
  // column (2, 1), which is entry 2 * 12 + 1 = 25.
  const size_t at = (size_t)(x >> 4) * (size_t)world.block_count_y + (size_t)(y >> 4);
  if (at >= world.column_index.size()) return false;
  const map_block_columnst *column = world.column_index[at];
  // Ground levels are in world height, so the map's own z is shifted by region_z first. The
  // comparison is strict: a tile exactly at ground level does not count. Tile (35, 20) reads cell
  // [3][4] of its column.
  return column && z + world.region_z > column->ground_level[x & 15][y & 15];
}

// Step 3 of the tile test: whether the ground suits the mode.
bool ground_passes(int16_t x, int16_t y, int16_t z, int32_t ground_mode)
{
  // Mode 0 is the strictest about the tile itself. Modes 1 and 2 run the same tests here and also
  // accept unmade ground and some tiles nobody can stand on. Modes 3 and 4 add a demand on the
  // level below.
  const int32_t t = world.get_tiletype(x, y, z);
  if (ground_mode == 0)
    return can_stand_at(world, x, y, z, false, 0) && !tiletype_is_stair(t) && !is_tiletype_family_e(t);
  // Mode 4 takes these two types outright, before the stair test below can refuse them.
  if (ground_mode == 4 && (t == 1 || t == 32)) return true;
  // The fortification test guards only the third way in. A tile that can be stood on passes
  // whatever its type.
  const bool acceptable = can_stand_at(world, x, y, z, false, 0) || above_unmade_ground(x, y, z) ||
                          (is_tiletype_class_at(world, x, y, z) && !is_fortification_type(t));
  if (!acceptable) return false;
  // The tile below must have a stair that leads up, either an up stair or an up/down stair. A down
  // stair alone does not count.
  if (ground_mode == 3 || ground_mode == 4) {
    const int32_t below = world.get_tiletype(x, y, (int16_t)(z - 1));
    return tiletype_is_up_stair(below) || tiletype_is_up_down_stair(below);
  }
  return true;
}

// Walks the whole in-play list, so its caller reaches it only for constructions on tiles that
// already hold a building.
bool construction_centred_on(int16_t x, int16_t y, int16_t z)
{
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY])
    if (b->get_type() == BUILDING_TYPE_CONSTRUCTION && b->centerx == x && b->centery == y && b->z == z) return true;
  return false;
}

// A linear search that needs no ordering by id, but the list may hold no null entries. Callers
// must handle a null result.
const building_defst *find_custom_def(const std::vector<building_defst *> &defs, int32_t id)
{
  for (const building_defst *def : defs)
    if (def->id == id) return def;
  return nullptr;
}

// Splits the definition's size around its work tile. A width of 5 with work_x 2 gives west 2 and
// east 5 - 2 - 1 = 2, so west + 1 + east is always the width. Without a definition the footprint
// is 3 by 3.
void extents_from_def(const building_defst *def, int16_t &west, int16_t &north, int16_t &east, int16_t &south)
{
  if (!def) {
    west = north = east = south = 1;
    return;
  }
  west = (int16_t)def->work_x;
  north = (int16_t)def->work_y;
  east = (int16_t)(def->width - def->work_x - 1);
  south = (int16_t)(def->height - def->work_y - 1);
}

}  // namespace

int32_t check_door_placement_tile(int16_t x, int16_t y, int16_t z)
{
  // The two arrays are read as pairs: north, south, west, east. Diagonal walls do not hold a door.
  const int16_t nx[4] = {x, x, (int16_t)(x - 1), (int16_t)(x + 1)};
  const int16_t ny[4] = {(int16_t)(y - 1), (int16_t)(y + 1), y, y};
  for (int i = 0; i < 4; ++i)
    if (tiletype_is_wall_for_door(world.get_tiletype(nx[i], ny[i], z))) return PLACEMENT_OK;
  return PLACEMENT_NEEDS_WALL;
}

// Refused only when all four sides are open. One side that is not open is enough to carry the
// cover.
int32_t check_floor_cover_placement_tile(int16_t x, int16_t y, int16_t z)
{
  return open_on_four_sides(x, y, z) ? PLACEMENT_SURROUNDED_BY_SPACE : PLACEMENT_OK;
}

// The well's own tile must be open space, while at least one side must not be.
int32_t check_well_placement_tile(int16_t x, int16_t y, int16_t z)
{
  if (!open_space_at(x, y, z)) return PLACEMENT_NEEDS_OPEN_SPACE;
  return open_on_four_sides(x, y, z) ? PLACEMENT_SURROUNDED_BY_SPACE : PLACEMENT_OK;
}

// Returns the first problem met, so the order of the tests decides which message the player sees
// when several apply. The position comes in as arguments, but the kind is read from buildreq.
int32_t can_place_building_tile(int16_t x, int16_t y, int16_t z, bool type_rules, int32_t ground_mode,
                                bool site_rules, bool ignore_buildings)
{
  const int32_t X = world.map_size_x, Y = world.map_size_y, Z = world.map_size_z;
  const int32_t type = buildreq.building_type;
  const int32_t subtype = buildreq.building_subtype;
  if (type_rules) {
    // Bridges, roads and constructions other than fortifications and the two walls may come right
    // up to the map edge.
    const bool edge_exempt =
        type == BUILDING_TYPE_BRIDGE || type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_ROAD_PAVED ||
        (type == BUILDING_TYPE_CONSTRUCTION && subtype != CONSTRUCTION_FORTIFICATION &&
         subtype != CONSTRUCTION_WALL && subtype != CONSTRUCTION_REINFORCED_WALL);
    // Keeps a margin of 5 tiles above ground. On a map 96 wide, x may run from 5 to 90.
    // Subterranean tiles have no such margin.
    if (site_rules && !edge_exempt && !(get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN) &&
        (x < 5 || x >= X - 5 || y < 5 || y >= Y - 5))
      return PLACEMENT_TOO_CLOSE_TO_EDGE;
    // On the topmost level only these five subtypes are refused. Floors, down stairs,
    // fortifications and tracks pass on to the later tests.
    if (type == BUILDING_TYPE_CONSTRUCTION && z == Z - 1 &&
        (subtype == CONSTRUCTION_WALL || subtype == CONSTRUCTION_UP_STAIR || subtype == CONSTRUCTION_UP_DOWN_STAIR ||
         subtype == CONSTRUCTION_RAMP || subtype == CONSTRUCTION_REINFORCED_WALL))
      return PLACEMENT_HIGHEST_LEVEL;
  }
  // Must stay ahead of the ground, liquid and occupancy tests below, which use the coordinates to
  // read the map.
  if (x < 0 || y < 0 || z < 0 || x >= X || y >= Y || z >= Z) return PLACEMENT_OFF_MAP;
  // When the ground fails, a construction on the tile is reported as the thing to remove, instead
  // of a plain "blocked".
  if (!ground_passes(x, y, z, ground_mode))
    return tile_has_construction(x, y, z) ? PLACEMENT_REMOVE_CONSTRUCTION : PLACEMENT_BLOCKED;
  // Water of depth 1 is tolerated, but magma of any depth is not.
  if (world.get_water_level(x, y, z) >= 2) return PLACEMENT_WATER;
  if (world.get_magma_level(x, y, z) > 0) return PLACEMENT_MAGMA;
  // A construction may be asked for on a tile already taken by another construction building,
  // provided that one is centred exactly here. Other kinds need `ignore_buildings` to get past an
  // occupied tile.
  if (world.get_building_occupancy(x, y, z) != 0 && !ignore_buildings &&
      !(type == BUILDING_TYPE_CONSTRUCTION && construction_centred_on(x, y, z)))
    return PLACEMENT_BUILDING_PRESENT;
  // Without type_rules only the tests common to every kind have run. The edge margin and the top
  // level test were skipped as well.
  if (!type_rules) return PLACEMENT_OK;
  switch (type) {
    case BUILDING_TYPE_CHAIR: case BUILDING_TYPE_BED: case BUILDING_TYPE_TABLE: case BUILDING_TYPE_COFFIN:
    case BUILDING_TYPE_SHOP: case BUILDING_TYPE_TRACTION_BENCH:
      if (site_rules && (get_tile_designation(world, x, y, z) & DESIG_OUTSIDE)) return PLACEMENT_MUST_BE_INSIDE;
      return PLACEMENT_OK;
    case BUILDING_TYPE_TRADEDEPOT:
      // The depot's wider margin applies to each tile tested, underground ones included. Since its
      // footprint reaches 2 tiles each way, on a map 96 wide its centre must lie between 12 and
      // 83.
      if (site_rules && (x < 10 || x >= X - 10 || y < 10 || y >= Y - 10)) return PLACEMENT_TOO_CLOSE_TO_EDGE;
      return PLACEMENT_OK;
    case BUILDING_TYPE_DOOR: return check_door_placement_tile(x, y, z);
    case BUILDING_TYPE_WELL: return check_well_placement_tile(x, y, z);
    case BUILDING_TYPE_CONSTRUCTION: {
      if (!tile_has_construction(x, y, z)) return PLACEMENT_OK;
      const int32_t t = world.get_tiletype(x, y, z);
      // Finished constructions of these tile types can be built over by any construction subtype.
      if ((t >= 473 && t <= 476) || t == 489 || t == 514 || (t >= 590 && t <= 604) || (t >= 680 && t <= 694))
        return PLACEMENT_OK;
      // These types accept only an up/down stair on top. On type 478 that stair is allowed, while
      // a wall is told to remove the construction first.
      if ((t >= 477 && t <= 479) || (t >= 511 && t <= 513))
        return subtype == CONSTRUCTION_UP_DOWN_STAIR ? PLACEMENT_OK : PLACEMENT_REMOVE_CONSTRUCTION;
      return PLACEMENT_REMOVE_CONSTRUCTION;
    }
    case BUILDING_TYPE_HATCH: case BUILDING_TYPE_GRATE_FLOOR: case BUILDING_TYPE_BARS_FLOOR:
      return check_floor_cover_placement_tile(x, y, z);
    default:
      return PLACEMENT_OK;
  }
}

int32_t building_route_tile_check(int16_t x, int16_t y, int16_t z, int32_t ground_mode)
{
  return can_place_building_tile(x, y, z, true, ground_mode, true, false);
}

// Gives the number of tiles on each side of the cursor tile, which is not counted itself. For
// kinds sized by the player the numbers come from buildreq's area, not from the arguments.
void get_building_extents(int32_t type, int16_t subtype, int32_t custom_type, int16_t &west, int16_t &north,
                          int16_t &east, int16_t &south)
{
  // Kinds without a case below keep these zeros and cover a single tile.
  west = north = east = south = 0;
  // An even size puts its extra tile before the cursor, to the west or north. Size 4 gives 2
  // before and 1 after, size 5 gives 2 and 2, size 1 gives 0 and 0.
  auto span = [](int32_t size, int16_t &before, int16_t &after) {
    before = (int16_t)(size >> 1);
    after = (int16_t)((size & 1) ? before : before - 1);
  };
  auto each_way = [&](int16_t n) { west = north = east = south = n; };
  switch (type) {
    case BUILDING_TYPE_FARMPLOT: case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_ROAD_DIRT:
    case BUILDING_TYPE_ROAD_PAVED: case BUILDING_TYPE_STOCKPILE: case BUILDING_TYPE_CIVZONE:
    case BUILDING_TYPE_SCREW_PUMP: case BUILDING_TYPE_CONSTRUCTION: case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_WATER_WHEEL: case BUILDING_TYPE_ROLLERS:
      span(buildreq.area_width, west, east);
      span(buildreq.area_height, north, south);
      return;
    case BUILDING_TYPE_FURNACE:
      if (subtype == 7) extents_from_def(find_custom_def(world.raws.building_defs.furnace_defs, custom_type), west, north, east, south);
      else each_way(1);
      return;
    case BUILDING_TYPE_WORKSHOP:
      // Subtypes 9 and 18 cover 5 by 5. The quern (17), the millstone (22), 24 and any number
      // outside the table take one tile, and 23 follows its definition. The rest are 3 by 3.
      if (subtype == 9 || subtype == 18) each_way(2);
      else if (subtype == 17 || subtype == 22 || subtype == 24 || subtype > 23 || subtype < 0) each_way(0);
      else if (subtype == 23)
        extents_from_def(find_custom_def(world.raws.building_defs.workshop_defs, custom_type), west, north, east, south);
      else each_way(1);
      return;
    case BUILDING_TYPE_SIEGEENGINE: case BUILDING_TYPE_WAGON: case BUILDING_TYPE_WINDMILL:
      each_way(1);
      return;
    case BUILDING_TYPE_TRADEDEPOT: case BUILDING_TYPE_SHOP:
      each_way(2);
      return;
    default:
      return;
  }
}

// The request owns the objects in both lists, so nothing else may delete them.
buildreqst::~buildreqst()
{
  clear_choices();
  clear_requirements();
}

void buildreqst::clear_choices() { clear_owned_pointer_list(choices); }

void buildreqst::clear_requirements() { clear_owned_pointer_list(requirements); }

namespace {

// A short form of one requirement, which fill_item_requirements expands into a build_req_itemst.
// The helpers below fill it by position, so adding or moving a field means changing each of them
// and the literal rows in requirements_of.
struct req_wantedst {
  int16_t item_type = -1;
  int32_t list = -1;  // -1: the item type's own list
  uint32_t flags1 = 0, flags2 = 0, flags3 = 0;
  int16_t tool_use = -1;
  // max_count is left at 0 except for trap weapons and upright spikes, which ask for 1 to 10.
  int16_t min_count = 1, max_count = 0;
};

constexpr uint32_t BUILDING_MATERIAL = BUILD_REQ_FLAG2_BUILDING_MATERIAL | BUILD_REQ_FLAG2_NON_ECONOMIC;

req_wantedst item(int16_t type, int16_t count = 1) { return {type, -1, 0, 0, 0, -1, count, 0}; }
// The item type stays -1, so the list has to be named here: there is no type from which
// fill_item_requirements could derive it.
req_wantedst material(uint32_t extra = 0, int16_t count = 1)
{
  return {-1, WORLD_ITEM_LIST_PLAY, 0, BUILDING_MATERIAL | extra, 0, -1, count, 0};
}
req_wantedst empty_item(int16_t type) { return {type, -1, BUILD_REQ_FLAG1_EMPTY, 0, 0, -1, 1, 0}; }
req_wantedst goods(int16_t type, int16_t count = 1) { return {type, WORLD_ITEM_LIST_SMALL_GOODS, 0, 0, 0, -1, count, 0}; }
req_wantedst clean_bucket() { return {ITEM_TYPE_BUCKET, -1, 0, BUILD_REQ_FLAG2_NO_LYE_OR_MILK, 0, -1, 1, 0}; }
req_wantedst tool(int16_t use) { return {ITEM_TYPE_TOOL, -1, 0, 0, 0, use, 1, 0}; }

// Gives the fixed requirements in the order they will be listed. `triggers` matters only for
// pressure plates. Kinds such as farm plots and dirt roads give an empty list and need no items.
std::vector<req_wantedst> requirements_of(int32_t type, int16_t subtype, uint8_t triggers)
{
  switch (type) {
    case BUILDING_TYPE_CHAIR: return {item(ITEM_TYPE_CHAIR)};
    case BUILDING_TYPE_BED: return {item(ITEM_TYPE_BED)};
    case BUILDING_TYPE_TABLE: return {item(ITEM_TYPE_TABLE)};
    case BUILDING_TYPE_COFFIN: return {item(ITEM_TYPE_COFFIN)};
    case BUILDING_TYPE_FURNACE:
      // Subtypes 4 to 6 are the magma furnaces and need magma-safe material. The others need
      // fire-safe material.
      if (subtype >= 4 && subtype <= 6) return {material(BUILD_REQ_FLAG2_MAGMA_SAFE)};
      return {material(BUILD_REQ_FLAG2_FIRE_SAFE)};
    case BUILDING_TYPE_TRADEDEPOT: case BUILDING_TYPE_SHOP: return {material(0, 3)};
    case BUILDING_TYPE_DOOR: return {item(ITEM_TYPE_DOOR)};
    case BUILDING_TYPE_FLOODGATE: return {item(ITEM_TYPE_FLOODGATE)};
    case BUILDING_TYPE_BOX: return {empty_item(ITEM_TYPE_BOX)};
    case BUILDING_TYPE_WEAPONRACK: return {item(ITEM_TYPE_WEAPONRACK)};
    case BUILDING_TYPE_ARMORSTAND: return {item(ITEM_TYPE_ARMORSTAND)};
    case BUILDING_TYPE_WORKSHOP:
      switch (subtype) {
        // The heat demand is put on the anvil as well as on the building material, and the magma
        // forge below does the same.
        case 5: return {{ITEM_TYPE_ANVIL, -1, 0, BUILD_REQ_FLAG2_FIRE_SAFE, 0, -1, 1, 0}, material(BUILD_REQ_FLAG2_FIRE_SAFE)};
        case 6: return {{ITEM_TYPE_ANVIL, -1, 0, BUILD_REQ_FLAG2_MAGMA_SAFE, 0, -1, 1, 0}, material(BUILD_REQ_FLAG2_MAGMA_SAFE)};
        case 9: return {material(0, 3)};
        case 17: return {item(ITEM_TYPE_QUERN)};
        case 20: return {goods(ITEM_TYPE_BLOCKS), empty_item(ITEM_TYPE_BARREL), clean_bucket()};
        case 21: return {empty_item(ITEM_TYPE_BARREL), clean_bucket()};
        case 22: return {item(ITEM_TYPE_MILLSTONE), item(ITEM_TYPE_TRAPPARTS)};
        default: return {material()};
      }
    case BUILDING_TYPE_CABINET: return {item(ITEM_TYPE_CABINET)};
    case BUILDING_TYPE_STATUE: return {item(ITEM_TYPE_STATUE)};
    case BUILDING_TYPE_WINDOW_GLASS: return {item(ITEM_TYPE_WINDOW)};
    case BUILDING_TYPE_WINDOW_GEM: return {goods(ITEM_TYPE_SMALLGEM, 3)};
    case BUILDING_TYPE_WELL:
      return {goods(ITEM_TYPE_BLOCKS), clean_bucket(), item(ITEM_TYPE_CHAIN), item(ITEM_TYPE_TRAPPARTS)};
    case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_ROAD_PAVED: case BUILDING_TYPE_SUPPORT:
    case BUILDING_TYPE_ARCHERYTARGET:
      return {material()};
    case BUILDING_TYPE_SIEGEENGINE:
      if (subtype == 0) return {item(ITEM_TYPE_CATAPULTPARTS, 3)};
      if (subtype == 1) return {item(ITEM_TYPE_BALLISTAPARTS, 3)};
      if (subtype == 2)
        return {item(ITEM_TYPE_BOLT_THROWER_PARTS), item(ITEM_TYPE_TRAPPARTS), item(ITEM_TYPE_CHAIN),
                empty_item(ITEM_TYPE_BIN)};
      return {};
    case BUILDING_TYPE_TRAP:
      switch (subtype) {
        case 0: case 2: case 3: return {item(ITEM_TYPE_TRAPPARTS)};
        case 1: {
          int16_t n = 0;
          // One mechanism for each of these four trigger bits that is set, and at least one in
          // all. Flags 22 have bits 1, 2 and 4 set, so two mechanisms are asked for, as bit 4 is
          // not counted. The default of 16 counts none and gives one.
          for (int bit : {0, 1, 2, 5})
            if (triggers & (1u << bit)) ++n;
          return {item(ITEM_TYPE_TRAPPARTS, n ? n : 1)};
        }
        case 4: return {item(ITEM_TYPE_TRAPPARTS), {-1, WORLD_ITEM_LIST_TRAP_WEAPONS, 0, 0, 0, -1, 1, 10}};
        case 5: return {material()};
        default: return {};
      }
    case BUILDING_TYPE_ANIMALTRAP: return {empty_item(ITEM_TYPE_ANIMALTRAP)};
    case BUILDING_TYPE_CHAIN: return {item(ITEM_TYPE_CHAIN)};
    case BUILDING_TYPE_CAGE: return {item(ITEM_TYPE_CAGE)};
    case BUILDING_TYPE_WEAPON: return {{-1, WORLD_ITEM_LIST_SPIKES, 0, 0, 0, -1, 1, 10}};
    case BUILDING_TYPE_SCREW_PUMP:
      return {goods(ITEM_TYPE_BLOCKS),
              {ITEM_TYPE_TRAPCOMP, WORLD_ITEM_LIST_TRAP_WEAPONS, 0, BUILD_REQ_FLAG2_SCREW, 0, -1, 1, 0},
              item(ITEM_TYPE_PIPE_SECTION)};
    case BUILDING_TYPE_CONSTRUCTION:
      if (subtype == 37)
        return {material(0, 2), {ITEM_TYPE_BAR, WORLD_ITEM_LIST_SMALL_GOODS, 0, 0, BUILD_REQ_FLAG3_METAL, -1, 1, 0}};
      return {material()};
    case BUILDING_TYPE_HATCH: return {item(ITEM_TYPE_HATCH_COVER)};
    case BUILDING_TYPE_GRATE_WALL: case BUILDING_TYPE_GRATE_FLOOR: return {item(ITEM_TYPE_GRATE)};
    case BUILDING_TYPE_BARS_VERTICAL: case BUILDING_TYPE_BARS_FLOOR:
      // Written out instead of using goods(), because it must ask for building material. It leaves
      // out the non-economic bit that material() would add.
      return {{ITEM_TYPE_BAR, WORLD_ITEM_LIST_SMALL_GOODS, 0, BUILD_REQ_FLAG2_BUILDING_MATERIAL, 0, -1, 1, 0}};
    case BUILDING_TYPE_GEAR_ASSEMBLY: return {item(ITEM_TYPE_TRAPPARTS)};
    case BUILDING_TYPE_AXLE_HORIZONTAL: case BUILDING_TYPE_AXLE_VERTICAL: return {item(ITEM_TYPE_WOOD)};
    case BUILDING_TYPE_WATER_WHEEL: return {item(ITEM_TYPE_WOOD, 3)};
    case BUILDING_TYPE_WINDMILL: return {item(ITEM_TYPE_WOOD, 4)};
    case BUILDING_TYPE_TRACTION_BENCH: return {item(ITEM_TYPE_TRACTION_BENCH)};
    case BUILDING_TYPE_SLAB: return {item(ITEM_TYPE_SLAB)};
    case BUILDING_TYPE_NEST_BOX: return {tool(TOOL_USE_NEST_BOX)};
    case BUILDING_TYPE_HIVE: return {tool(TOOL_USE_HIVE)};
    case BUILDING_TYPE_ROLLERS: return {item(ITEM_TYPE_TRAPPARTS), item(ITEM_TYPE_CHAIN)};
    case BUILDING_TYPE_INSTRUMENT: return {{-1, WORLD_ITEM_LIST_BUILDING_INSTRUMENTS, 0, 0, 0, -1, 1, 0}};
    case BUILDING_TYPE_BOOKCASE: return {tool(TOOL_USE_BOOKCASE)};
    case BUILDING_TYPE_DISPLAY_FURNITURE: return {tool(TOOL_USE_DISPLAY_OBJECT)};
    case BUILDING_TYPE_OFFERING_PLACE: return {tool(TOOL_USE_PLACE_OFFERING)};
    default: return {};
  }
}

}  // namespace

// Appends without clearing, so a second call would double the list unless clear_requirements ran
// first. Custom workshops and furnaces take their needs from the definition, and other kinds from
// requirements_of.
void buildreqst::fill_item_requirements()
{
  if (building_type < 0 || building_type >= BUILDING_TYPE_COUNT) return;
  const bool custom_workshop = building_type == BUILDING_TYPE_WORKSHOP && building_subtype == 23;
  const bool custom_furnace = building_type == BUILDING_TYPE_FURNACE && building_subtype == 7;
  if (custom_workshop || custom_furnace) {
    const building_def_listst &defs = world.raws.building_defs;
    const building_defst *def = find_custom_def(custom_workshop ? defs.workshop_defs : defs.furnace_defs, custom_type);
    // An unknown custom definition leaves the list empty.
    if (!def) return;
    for (const building_def_itemst *source : def->build_items) {
      auto *req = new build_req_itemst();
      req->candidates = WORLD_ITEM_LIST_PLAY;
      req->item_type = source->item_type;
      req->item_subtype = source->item_subtype;
      req->mat_type = source->mat_type;
      req->mat_index = source->mat_index;
      // The use_ fields tell whether a criterion applies at all. A material index of -1 or an
      // empty class in the definition means no restriction, so the flag stays false.
      req->use_mat_index = source->mat_index != -1;
      req->reaction_class = source->reaction_class;
      req->use_reaction_class = !source->reaction_class.empty();
      req->has_material_reaction_product = source->reaction_product_class;
      req->use_reaction_product = !source->reaction_product_class.empty();
      req->flags1 = source->flags.flags1;
      req->flags2 = source->flags.flags2 | BUILD_REQ_FLAG2_FOR_BUILDING;
      req->use_flags2 = true;
      req->metal_ore = source->metal_ore;
      req->use_metal_ore = source->metal_ore != -1;
      req->min_dimension = source->min_dimension;
      req->has_tool_use = source->has_tool_use;
      req->min_count = (int16_t)source->quantity;
      requirements.push_back(req);
    }
    return;
  }
  // The plate flags are read only at this point. If they change later, the requirements have to be
  // cleared and filled again for the mechanism count to follow.
  for (const req_wantedst &wanted : requirements_of(building_type, building_subtype, plate_flags)) {
    auto *req = new build_req_itemst();
    req->item_type = wanted.item_type;
    // A list named in the row wins, otherwise the item type's own list is used.
    req->candidates = wanted.list >= 0 ? wanted.list : item_type_list_number(wanted.item_type);
    req->flags1 = wanted.flags1;
    req->flags2 = wanted.flags2 | BUILD_REQ_FLAG2_FOR_BUILDING;
    req->use_flags2 = true;
    req->flags3 = wanted.flags3;
    // flags2 always holds at least the for-building bit and is always compared, whereas flags3 is
    // compared only when the row sets something in it.
    req->use_flags3 = wanted.flags3 != 0;
    req->has_tool_use = wanted.tool_use;
    req->min_count = wanted.min_count;
    req->max_count = wanted.max_count;
    requirements.push_back(req);
  }
}

// These kinds are stretched between two corners. Stockpiles, zones, screw pumps and water wheels
// also take their size from the request's area in get_building_extents, but check_placement does
// not stretch them.
bool is_area_placed_building(int32_t type)
{
  switch (type) {
    case BUILDING_TYPE_FARMPLOT: case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_ROAD_DIRT:
    case BUILDING_TYPE_ROAD_PAVED: case BUILDING_TYPE_CONSTRUCTION: case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_ROLLERS:
      return true;
    default:
      return false;
  }
}

const char *placement_problem_text(int32_t code)
{
  // Holds 17 texts for codes 5 to 21 in the order of the codes, so code 8 reads entry 3, "Needs
  // adjacent wall". A new code must extend this table, the range test below and the `seen` array
  // in check_placement.
  static const char *const texts[] = {
      "Needs to be anchored on edge", "Blocked at this location", "Hidden, cannot build at this location",
      "Needs adjacent wall", "Off map", "Water at this location", "Lava/Magma at this location", "Building present",
      "Must be inside", "Too close to edge", "Must be outside", "Needs open space", "Surrounded by empty space",
      "Cannot build at highest level", "Must remove construction", "Need soil or mud at location",
      "Need soil at location"};
  if (code < 5 || code > 21) return "";
  return texts[code - 5];
}

// Resets the request for a new kind. The type, subtype, custom id and plate flags have to be set
// before the final fill_item_requirements, which reads all of them.
void buildreqst::start_building_kind(int32_t type, int16_t subtype, int32_t custom)
{
  building_type = type;
  building_subtype = subtype;
  custom_type = custom;
  problems.clear();
  notes.clear();
  current_requirement = 0;
  // -30000 marks that no first corner is set. check_placement tests only the first of the three
  // numbers.
  first_corner[0] = first_corner[1] = first_corner[2] = -30000;
  area_width = area_height = 1;
  direction = (type == BUILDING_TYPE_AXLE_HORIZONTAL || type == BUILDING_TYPE_WATER_WHEEL) ? 1 : 0;
  roller_speed = 50000;
  stop_friction = 50000;
  stop_dump_flags = 0;
  stop_dump_dx = stop_dump_dy = 0;
  // Sets bit 4 alone, which is none of the bits that cost an extra mechanism, so a fresh pressure
  // plate asks for one.
  plate_flags = 16;
  plate_water_min = plate_magma_min = 1;
  plate_water_max = plate_magma_max = 7;
  plate_track_weight_min = 1;
  plate_track_weight_max = 2000;
  plate_unit_weight_min = 5000;
  plate_unit_weight_max = 200000;
  // Trap subtype 1 is the pressure plate. For other kinds these lists are left as they were.
  if (type == BUILDING_TYPE_TRAP && subtype == 1) {
    plate_list_scroll = 0;
    plate_list_dragging = 0;
    plate_track_weight_steps.assign(1, 1);
    // Gives the steps 1, 50, 100 and so on to 2000, which is 41 entries.
    for (int32_t w = 50; w <= 2000; w += 50) plate_track_weight_steps.push_back(w);
    plate_creature_weights.clear();
    for (int32_t w = 1000; w <= 200000; w += 1000) plate_creature_weights.push_back(w);
    // Runs parallel to the 200 weights from 1000 to 200000, with -1 for no race, so both vectors
    // must keep the same length.
    plate_creature_races.assign(plate_creature_weights.size(), -1);
  }
  clear_choices();
  clear_requirements();
  fill_item_requirements();
}

namespace {

// The ground a kind's footprint tiles are tested against.
int32_t placement_ground_mode(int32_t type, int16_t subtype)
{
  // Kinds in mode 1 may go over tiles nobody can stand on. The magma forge and magma furnaces get
  // mode 2, which ground_passes treats like 1. The rest need ground to stand on.
  switch (type) {
    case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_WELL: case BUILDING_TYPE_ANIMALTRAP:
    case BUILDING_TYPE_CONSTRUCTION: case BUILDING_TYPE_HATCH: case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_FLOOR:
      return 1;
    case BUILDING_TYPE_WORKSHOP: return subtype == 6 ? 2 : 0;
    case BUILDING_TYPE_FURNACE: return subtype >= 4 && subtype <= 6 ? 2 : 0;
    default: return 0;
  }
}

}  // namespace

// Works out the footprint for the cursor tile and rebuilds the problem list from nothing. An empty
// list afterwards means no tile gave a problem that has a text.
void buildreqst::check_placement(int16_t x, int16_t y, int16_t z, int32_t dir)
{
  direction = dir;
  problems.clear();
  notes.clear();
  int32_t x1 = x, y1 = y, x2 = x, y2 = y;
  // The corners may be dragged in any direction. A first corner at x 10 with the cursor at x 4
  // covers 4 to 10. The level is always the cursor's.
  if (first_corner[0] != -30000 && is_area_placed_building(building_type)) {
    x1 = std::min<int32_t>(first_corner[0], x);
    x2 = std::max<int32_t>(first_corner[0], x);
    y1 = std::min<int32_t>(first_corner[1], y);
    y2 = std::max<int32_t>(first_corner[1], y);
  } else {
    int16_t west = 0, north = 0, east = 0, south = 0;
    get_building_extents(building_type, building_subtype, custom_type, west, north, east, south);
    x1 = x - west;
    x2 = x + east;
    y1 = y - north;
    y2 = y + south;
  }
  const int32_t ground = placement_ground_mode(building_type, building_subtype);
  // Each distinct problem is named once, in the order the tiles first show it.
  bool seen[22] = {};
  for (int32_t ty = y1; ty <= y2; ++ty)
    for (int32_t tx = x1; tx <= x2; ++tx) {
      const int32_t code = can_place_building_tile((int16_t)tx, (int16_t)ty, z, true, ground, true, false);
      // The bound of 22 matches the size of `seen`, whose last index, 21, is the highest code with
      // a text.
      if (code <= 0 || code >= 22 || seen[code]) continue;
      seen[code] = true;
      const char *text = placement_problem_text(code);
      if (*text) problems.emplace_back(text);
    }
}

// The counts are compared here in addition to whatever equals() covers, so the same material in
// another quantity is a different requirement.
bool requirement_equals(const build_req_itemst &a, const build_req_itemst &b)
{
  return a.equals(b) && a.min_count == b.min_count && a.max_count == b.max_count;
}

// Offered only for kinds with a single requirement. The size test must come before requirements[0]
// is read.
bool last_material_offered(const buildreqst &req)
{
  return req.last_material_known && req.requirements.size() == 1 &&
         requirement_equals(*req.requirements[0], req.last_material);
}

bool reaction_available_to_player(int32_t reaction_index)
{
  const std::vector<reactionst *> &reactions = world.raws.reactions.reactions;
  if (reaction_index < 0 || size_t(reaction_index) >= reactions.size() || !reactions[size_t(reaction_index)])
    return false;
  // Reactions with this flag are available whatever the civilisation, even when none is found.
  if (reactions[size_t(reaction_index)]->flags.is_set(REACTION_KEEPSTEAD_MODE_ENABLED)) return true;
  const historical_entityst *civ = get_entity_by_id(world.entities, plotinfo.civ_id);
  if (civ == nullptr) return false;
  // The crafts made for the civilisation itself (its instruments') count
  // beside those its definition permits.
  if (binary_vector_find(civ->reaction_indices, reaction_index).found) return true;
  // Both lookups are binary searches, so the two id lists must be kept sorted. A civilisation
  // without a definition has only its own reactions.
  return civ->entity_raw && binary_vector_find(civ->entity_raw->permitted_reaction_ids, reaction_index).found;
}
