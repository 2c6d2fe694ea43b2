// The building kind table, from which the factory and the loader make every
// kind, and the lookup of a building by id.

#include <array>
#include <vector>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "world/world.h"

namespace {

// Ties each building type number to its class, its maker and the handler lists it belongs to. The
// table is indexed directly by type, and a compile-time check holds its rows in that order.
// Creating and loading both go through a row's make function, differing in the loading flag.
// Joining and leaving lists both go through kind_lists_of, which adds lists for the furnace,
// workshop or zone subtype to those of the row. That state must therefore be the same when a
// building leaves its lists as when it joined them. The lists themselves live in the world's
// building handler.
struct building_kind_rowst {
  int16_t type;
  const char *class_name;
  buildingst *(*make)(bool loading);
  // The kind's own list and the lists it shares with other kinds, in the
  // order it joins them; -1 for none.
  std::array<int32_t, 4> lists;
};

// One instance per class gives the table a plain function pointer with a common signature, since a
// constructor's address cannot be taken. The caller owns the new object.
template <class T>
buildingst *make_building_of(bool loading)
{
  return new T(loading);
}

// Takes variable arguments because braces do not shield commas from the preprocessor. The
// parentheses of the LISTS call do, so the whole list reaches ROW as one argument.
#define LISTS(...) std::array<int32_t, 4> __VA_ARGS__
// The class name is written once and used twice, as the text in class_name and as the type to
// make, so the two cannot drift apart.
#define ROW(type, cls, lists) building_kind_rowst{type, #cls, &make_building_of<cls>, lists}

// A new type needs its row at the position of its number. A kind with more than four lists would
// need a wider array in the row; a kind with no list of its own holds four times -1 and still
// joins the lists that do not come from the table.
constexpr std::array<building_kind_rowst, BUILDING_TYPE_COUNT> building_kind_table = {{
    ROW(BUILDING_TYPE_CHAIR, building_chairst, LISTS({BUILDING_LIST_CHAIR, -1, -1, -1})),
    ROW(BUILDING_TYPE_BED, building_bedst, LISTS({BUILDING_LIST_BED, BUILDING_LIST_STORAGE_FURNITURE_OR_BED, BUILDING_LIST_BED_OR_TRACTION_BENCH, -1})),
    ROW(BUILDING_TYPE_TABLE, building_tablest, LISTS({BUILDING_LIST_TABLE, -1, -1, -1})),
    ROW(BUILDING_TYPE_COFFIN, building_coffinst, LISTS({BUILDING_LIST_COFFIN, -1, -1, -1})),
    ROW(BUILDING_TYPE_FARMPLOT, building_farmplotst, LISTS({BUILDING_LIST_FARM_PLOT, -1, -1, -1})),
    ROW(BUILDING_TYPE_FURNACE, building_furnacest, LISTS({BUILDING_LIST_FURNACE_ANY, -1, -1, -1})),
    ROW(BUILDING_TYPE_TRADEDEPOT, building_tradedepotst, LISTS({BUILDING_LIST_TRADE_DEPOT, -1, -1, -1})),
    ROW(BUILDING_TYPE_SHOP, building_shopst, LISTS({BUILDING_LIST_SHOP, -1, -1, -1})),
    ROW(BUILDING_TYPE_DOOR, building_doorst, LISTS({BUILDING_LIST_DOOR, -1, -1, -1})),
    ROW(BUILDING_TYPE_FLOODGATE, building_floodgatest, LISTS({BUILDING_LIST_FLOODGATE, -1, -1, -1})),
    ROW(BUILDING_TYPE_BOX, building_boxst, LISTS({BUILDING_LIST_BOX, BUILDING_LIST_BOX_OR_CABINET, BUILDING_LIST_STORAGE_FURNITURE, BUILDING_LIST_STORAGE_FURNITURE_OR_BED})),
    ROW(BUILDING_TYPE_WEAPONRACK, building_weaponrackst, LISTS({BUILDING_LIST_WEAPON_RACK, BUILDING_LIST_STORAGE_FURNITURE, BUILDING_LIST_STORAGE_FURNITURE_OR_BED, -1})),
    ROW(BUILDING_TYPE_ARMORSTAND, building_armorstandst, LISTS({BUILDING_LIST_ARMOR_STAND, BUILDING_LIST_STORAGE_FURNITURE, BUILDING_LIST_STORAGE_FURNITURE_OR_BED, -1})),
    ROW(BUILDING_TYPE_WORKSHOP, building_workshopst, LISTS({BUILDING_LIST_WORKSHOP_ANY, -1, -1, -1})),
    ROW(BUILDING_TYPE_CABINET, building_cabinetst, LISTS({BUILDING_LIST_CABINET, BUILDING_LIST_BOX_OR_CABINET, BUILDING_LIST_STORAGE_FURNITURE, BUILDING_LIST_STORAGE_FURNITURE_OR_BED})),
    ROW(BUILDING_TYPE_STATUE, building_statuest, LISTS({BUILDING_LIST_STATUE, -1, -1, -1})),
    ROW(BUILDING_TYPE_WINDOW_GLASS, building_window_glassst, LISTS({BUILDING_LIST_WINDOW, -1, -1, -1})),
    ROW(BUILDING_TYPE_WINDOW_GEM, building_window_gemst, LISTS({BUILDING_LIST_WINDOW, -1, -1, -1})),
    ROW(BUILDING_TYPE_WELL, building_wellst, LISTS({BUILDING_LIST_WELL, -1, -1, -1})),
    ROW(BUILDING_TYPE_BRIDGE, building_bridgest, LISTS({BUILDING_LIST_BRIDGE, -1, -1, -1})),
    ROW(BUILDING_TYPE_ROAD_DIRT, building_road_dirtst, LISTS({BUILDING_LIST_ROAD, -1, -1, -1})),
    ROW(BUILDING_TYPE_ROAD_PAVED, building_road_pavedst, LISTS({BUILDING_LIST_ROAD, -1, -1, -1})),
    ROW(BUILDING_TYPE_SIEGEENGINE, building_siegeenginest, LISTS({-1, -1, -1, -1})),
    ROW(BUILDING_TYPE_TRAP, building_trapst, LISTS({BUILDING_LIST_TRAP, -1, -1, -1})),
    ROW(BUILDING_TYPE_ANIMALTRAP, building_animaltrapst, LISTS({-1, -1, -1, -1})),
    ROW(BUILDING_TYPE_SUPPORT, building_supportst, LISTS({BUILDING_LIST_SUPPORT, -1, -1, -1})),
    ROW(BUILDING_TYPE_ARCHERYTARGET, building_archerytargetst, LISTS({BUILDING_LIST_ARCHERY_TARGET, -1, -1, -1})),
    ROW(BUILDING_TYPE_CHAIN, building_chainst, LISTS({BUILDING_LIST_CHAIN, -1, -1, -1})),
    ROW(BUILDING_TYPE_CAGE, building_cagest, LISTS({BUILDING_LIST_CAGE, -1, -1, -1})),
    ROW(BUILDING_TYPE_STOCKPILE, building_stockpilest, LISTS({BUILDING_LIST_STOCKPILE, -1, -1, -1})),
    ROW(BUILDING_TYPE_CIVZONE, building_civzonest, LISTS({BUILDING_LIST_ACTIVITY_ZONE, -1, -1, -1})),
    ROW(BUILDING_TYPE_WEAPON, building_weaponst, LISTS({BUILDING_LIST_WEAPON, -1, -1, -1})),
    ROW(BUILDING_TYPE_WAGON, building_wagonst, LISTS({BUILDING_LIST_WAGON, -1, -1, -1})),
    ROW(BUILDING_TYPE_SCREW_PUMP, building_screw_pumpst, LISTS({BUILDING_LIST_SCREW_PUMP, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_CONSTRUCTION, building_constructionst, LISTS({-1, -1, -1, -1})),
    ROW(BUILDING_TYPE_HATCH, building_hatchst, LISTS({BUILDING_LIST_HATCH, -1, -1, -1})),
    ROW(BUILDING_TYPE_GRATE_WALL, building_grate_wallst, LISTS({BUILDING_LIST_GRATE_WALL, -1, -1, -1})),
    ROW(BUILDING_TYPE_GRATE_FLOOR, building_grate_floorst, LISTS({BUILDING_LIST_GRATE_FLOOR, -1, -1, -1})),
    ROW(BUILDING_TYPE_BARS_VERTICAL, building_bars_verticalst, LISTS({BUILDING_LIST_BARS_VERTICAL, -1, -1, -1})),
    ROW(BUILDING_TYPE_BARS_FLOOR, building_bars_floorst, LISTS({BUILDING_LIST_BARS_FLOOR, -1, -1, -1})),
    ROW(BUILDING_TYPE_GEAR_ASSEMBLY, building_gear_assemblyst, LISTS({BUILDING_LIST_GEAR_ASSEMBLY, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_AXLE_HORIZONTAL, building_axle_horizontalst, LISTS({BUILDING_LIST_AXLE_HORIZONTAL, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_AXLE_VERTICAL, building_axle_verticalst, LISTS({BUILDING_LIST_AXLE_VERTICAL, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_WATER_WHEEL, building_water_wheelst, LISTS({BUILDING_LIST_WATER_WHEEL, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_WINDMILL, building_windmillst, LISTS({BUILDING_LIST_WINDMILL, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_TRACTION_BENCH, building_traction_benchst, LISTS({BUILDING_LIST_TRACTION_BENCH, BUILDING_LIST_BED_OR_TRACTION_BENCH, -1, -1})),
    ROW(BUILDING_TYPE_SLAB, building_slabst, LISTS({BUILDING_LIST_SLAB, -1, -1, -1})),
    ROW(BUILDING_TYPE_NEST, building_nestst, LISTS({BUILDING_LIST_NEST, -1, -1, -1})),
    ROW(BUILDING_TYPE_NEST_BOX, building_nest_boxst, LISTS({BUILDING_LIST_NEST_BOX, -1, -1, -1})),
    ROW(BUILDING_TYPE_HIVE, building_hivest, LISTS({BUILDING_LIST_HIVE, -1, -1, -1})),
    ROW(BUILDING_TYPE_ROLLERS, building_rollersst, LISTS({BUILDING_LIST_ROLLERS, BUILDING_LIST_MACHINE_COMPONENT, -1, -1})),
    ROW(BUILDING_TYPE_INSTRUMENT, building_instrumentst, LISTS({BUILDING_LIST_INSTRUMENT, -1, -1, -1})),
    ROW(BUILDING_TYPE_BOOKCASE, building_bookcasest, LISTS({BUILDING_LIST_BOOKCASE, BUILDING_LIST_STORAGE_FURNITURE, -1, -1})),
    ROW(BUILDING_TYPE_DISPLAY_FURNITURE, building_display_furniturest, LISTS({BUILDING_LIST_DISPLAY_FURNITURE, -1, -1, -1})),
    ROW(BUILDING_TYPE_OFFERING_PLACE, building_offering_placest, LISTS({BUILDING_LIST_OFFERING_PLACE, -1, -1, -1})),
}};

#undef ROW
#undef LISTS

// Catches a swapped row, and also a missing one: the array then ends in a zeroed row whose type 0
// does not match its index. Without this, a lookup by type would quietly make the wrong class.
constexpr bool building_rows_in_type_order()
{
  for (size_t i = 0; i < building_kind_table.size(); ++i)
    if (building_kind_table[i].type != (int16_t)i) return false;
  return true;
}
static_assert(building_rows_in_type_order(), "every building type is its row");

// The lists of a furnace kind (0..7) and of a workshop kind (0..24), after
// FURNACE_ANY or WORKSHOP_ANY.
const std::vector<int32_t> &furnace_type_lists(int16_t furnace_type)
{
  // A kind may be in a general and a special list at once: kind 4 joins the smelter list and then
  // the magma smelter list. Kinds 5 and 6 share the lists of kinds 2 and 3, so those lists do not
  // tell the two apart.
  static const std::vector<int32_t> by_type[8] = {
      {BUILDING_LIST_FURNACE_WOOD},
      {BUILDING_LIST_FURNACE_SMELTER},
      {BUILDING_LIST_FURNACE_GLASS},
      {BUILDING_LIST_FURNACE_KILN},
      {BUILDING_LIST_FURNACE_SMELTER, BUILDING_LIST_FURNACE_MAGMA_SMELTER},
      {BUILDING_LIST_FURNACE_GLASS},
      {BUILDING_LIST_FURNACE_KILN},
      {BUILDING_LIST_FURNACE_CUSTOM},
  };
  static const std::vector<int32_t> none;
  // An unknown kind gets the shared empty list. It is static because the function returns a
  // reference, which must outlive the call.
  return furnace_type >= 0 && furnace_type < 8 ? by_type[furnace_type] : none;
}

const std::vector<int32_t> &workshop_type_lists(int16_t workshop_type)
{
  // The position is the workshop kind, so entries must not be moved. Kind 6 joins the magma forge
  // list and the plain forge list; kinds 17 and 22 share the mill list, and kind 22 is a machine
  // component as well.
  static const std::vector<int32_t> by_type[25] = {
      {BUILDING_LIST_WORKSHOP_CARPENTER},
      {BUILDING_LIST_WORKSHOP_FARMER},
      {BUILDING_LIST_WORKSHOP_STONEWORKER},
      {BUILDING_LIST_WORKSHOP_CRAFTSMAN},
      {BUILDING_LIST_WORKSHOP_JEWELER},
      {BUILDING_LIST_WORKSHOP_FORGE},
      {BUILDING_LIST_WORKSHOP_MAGMA_FORGE, BUILDING_LIST_WORKSHOP_FORGE},
      {BUILDING_LIST_WORKSHOP_BOWYER},
      {BUILDING_LIST_WORKSHOP_MECHANIC},
      {BUILDING_LIST_WORKSHOP_SIEGE},
      {BUILDING_LIST_WORKSHOP_BUTCHER},
      {BUILDING_LIST_WORKSHOP_LEATHER},
      {BUILDING_LIST_WORKSHOP_TANNER},
      {BUILDING_LIST_WORKSHOP_CLOTHIER},
      {BUILDING_LIST_WORKSHOP_FISHERY},
      {BUILDING_LIST_WORKSHOP_STILL},
      {BUILDING_LIST_WORKSHOP_LOOM},
      {BUILDING_LIST_WORKSHOP_MILL, BUILDING_LIST_WORKSHOP_QUERN},
      {BUILDING_LIST_WORKSHOP_VERMIN_CATCHER},
      {BUILDING_LIST_WORKSHOP_KITCHEN},
      {BUILDING_LIST_WORKSHOP_ASHERY},
      {BUILDING_LIST_WORKSHOP_DYER},
      {BUILDING_LIST_WORKSHOP_MILL, BUILDING_LIST_WORKSHOP_MILLSTONE, BUILDING_LIST_MACHINE_COMPONENT},
      {BUILDING_LIST_WORKSHOP_CUSTOM},
      {BUILDING_LIST_WORKSHOP_TOOL},
  };
  static const std::vector<int32_t> none;
  return workshop_type >= 0 && workshop_type < 25 ? by_type[workshop_type] : none;
}

constexpr int32_t LAST_ZONE_TYPE = 97;
// A gap inside the range 79 to 97: a zone of this type still joins its own type list but not the
// keepstead one.
constexpr int32_t NOT_A_KEEPSTEAD_ZONE_TYPE = 81;

// Every list the building's kind, subtype and zone type name (IN_PLAY and
// LOCATION_ZONE apart), in the order it joins them.
std::vector<int32_t> kind_lists_of(const buildingst &b)
{
  std::vector<int32_t> out;
  const int16_t type = b.get_type();
  // Keeps the table index in range; a building of unknown type belongs to no list, not even the
  // actual one.
  if (type < 0 || type >= BUILDING_TYPE_COUNT) return out;
  if (b.is_actual()) out.push_back(BUILDING_LIST_ACTUAL);
  for (int32_t list : building_kind_table[(size_t)type].lists)
    if (list >= 0) out.push_back(list);
  // Stays null for kinds without subtype lists. Pointing at the static lists avoids a copy before
  // the insert.
  const std::vector<int32_t> *more = nullptr;
  if (type == BUILDING_TYPE_FURNACE) more = &furnace_type_lists(b.get_subtype());
  if (type == BUILDING_TYPE_WORKSHOP) more = &workshop_type_lists(b.get_subtype());
  if (more) out.insert(out.end(), more->begin(), more->end());
  if (type == BUILDING_TYPE_CIVZONE) {
    const int32_t zone = static_cast<const building_civzonest &>(b).type;
    // Bounds the offset added below, so a stray zone type cannot reach a list beyond the zone
    // ones.
    if (zone >= 0 && zone <= LAST_ZONE_TYPE) {
      if (zone >= 79 && zone != NOT_A_KEEPSTEAD_ZONE_TYPE) out.push_back(BUILDING_LIST_ACTIVITY_ZONE_KEEPSTEAD_TYPE);
      // The zone type lists lie in one run, so the type is simply an offset. A zone of type 84
      // ends up in the activity zone, keepstead type and ZONE_TYPE_0 + 84 lists; one of type 50
      // skips the keepstead list.
      out.push_back(BUILDING_LIST_ZONE_TYPE_0 + zone);
    }
  }
  return out;
}

}  // namespace

// Pass enter_play as false for a building that should be found by kind without counting as in
// play. The handler's list of all buildings is not touched here.
void buildingst::add_to_kind_lists(bool enter_play)
{
  building_handlerst &handler = world.building_handler;
  if (enter_play) id_vector_insert(this, handler.lists[BUILDING_LIST_IN_PLAY]);
  // A zone without a location, marked by -1, stays out of the location list.
  if (get_type() == BUILDING_TYPE_CIVZONE && location_id != -1)
    id_vector_insert(this, handler.lists[BUILDING_LIST_LOCATION_ZONE]);
  for (int32_t list : kind_lists_of(*this)) id_vector_insert(this, handler.lists[list]);
}

// The counterpart of add_to_kind_lists. It frees nothing and leaves the handler's list of all
// buildings alone.
void buildingst::remove_from_kind_lists()
{
  building_handlerst &handler = world.building_handler;
  remove_pointer_from_vector(this, handler.lists[BUILDING_LIST_IN_PLAY]);
  // Tried for a zone whatever its location_id is now, since the location may have been cleared
  // after the zone joined. The in-play list is likewise tried without knowing whether the building
  // was in it.
  if (get_type() == BUILDING_TYPE_CIVZONE) remove_pointer_from_vector(this, handler.lists[BUILDING_LIST_LOCATION_ZONE]);
  for (int32_t list : kind_lists_of(*this)) remove_pointer_from_vector(this, handler.lists[list]);
}

// Returns null for a type outside the table. The new building has joined no list yet; that is a
// separate call to add_to_kind_lists.
buildingst *building_handlerst_create_building(int16_t type)
{
  if (type < 0 || type >= BUILDING_TYPE_COUNT) return nullptr;
  return building_kind_table[(size_t)type].make(false);
}

building_civzonest *new_building_civzone()
{
  // The static cast holds because the row for this type makes exactly this class; the trap and
  // workshop helpers rest on the same pairing.
  return static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
}

building_trapst *new_building_trap()
{
  return static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
}

building_workshopst *new_building_workshop()
{
  return static_cast<building_workshopst *>(building_handlerst_create_building(BUILDING_TYPE_WORKSHOP));
}

// Reads the type number that stands ahead of the building's record and makes an empty object of
// that class. The record itself is still unread, so the caller goes on with read_file.
// buildingst::write_file does not write the type, so the saver must put it in front as 32 bits.
buildingst *create_building_for_load(compressed_filest &file)
{
  int32_t type = -1;
  if (!file.read_int32(type)) return nullptr;
  // The number comes from the file, so it is checked before it becomes a table index. Null is
  // returned here as for a failed read, but this case also marks the file as damaged.
  if (type < 0 || type >= BUILDING_TYPE_COUNT) {
    file.fail_damaged("building type " + std::to_string(type) + " unknown");
    return nullptr;
  }
  return building_kind_table[(size_t)type].make(true);
}

const char *building_class_name(int16_t type)
{
  // Gives an empty text and not null for an unknown type, so the result can go straight into a
  // message.
  if (type < 0 || type >= BUILDING_TYPE_COUNT) return "";
  return building_kind_table[(size_t)type].class_name;
}

// Searches the handler's list of all buildings, so a building must already be in that list to be
// found. An id of -1 means no building and skips the search.
buildingst *find_building(int32_t id)
{
  const std::vector<buildingst *> &all = world.building_handler.all;
  if (id == -1 || all.empty()) return nullptr;
  return get_from_global_id_vector(id, all);
}
