// The building kind table, from which the factory and the loader make every
// kind, and the lookup of a building by id.

#include <array>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/world.h"

namespace {

struct building_kind_rowst {
  int16_t type;
  const char *class_name;
  buildingst *(*make)(bool loading);
};

template <class T>
buildingst *make_building_of(bool loading)
{
  return new T(loading);
}

#define ROW(type, cls) building_kind_rowst{type, #cls, &make_building_of<cls>}

constexpr std::array<building_kind_rowst, BUILDING_TYPE_COUNT> building_kind_table = {{
    ROW(BUILDING_TYPE_CHAIR, building_chairst),
    ROW(BUILDING_TYPE_BED, building_bedst),
    ROW(BUILDING_TYPE_TABLE, building_tablest),
    ROW(BUILDING_TYPE_COFFIN, building_coffinst),
    ROW(BUILDING_TYPE_FARMPLOT, building_farmplotst),
    ROW(BUILDING_TYPE_FURNACE, building_furnacest),
    ROW(BUILDING_TYPE_TRADEDEPOT, building_tradedepotst),
    ROW(BUILDING_TYPE_SHOP, building_shopst),
    ROW(BUILDING_TYPE_DOOR, building_doorst),
    ROW(BUILDING_TYPE_FLOODGATE, building_floodgatest),
    ROW(BUILDING_TYPE_BOX, building_boxst),
    ROW(BUILDING_TYPE_WEAPONRACK, building_weaponrackst),
    ROW(BUILDING_TYPE_ARMORSTAND, building_armorstandst),
    ROW(BUILDING_TYPE_WORKSHOP, building_workshopst),
    ROW(BUILDING_TYPE_CABINET, building_cabinetst),
    ROW(BUILDING_TYPE_STATUE, building_statuest),
    ROW(BUILDING_TYPE_WINDOW_GLASS, building_window_glassst),
    ROW(BUILDING_TYPE_WINDOW_GEM, building_window_gemst),
    ROW(BUILDING_TYPE_WELL, building_wellst),
    ROW(BUILDING_TYPE_BRIDGE, building_bridgest),
    ROW(BUILDING_TYPE_ROAD_DIRT, building_road_dirtst),
    ROW(BUILDING_TYPE_ROAD_PAVED, building_road_pavedst),
    ROW(BUILDING_TYPE_SIEGEENGINE, building_siegeenginest),
    ROW(BUILDING_TYPE_TRAP, building_trapst),
    ROW(BUILDING_TYPE_ANIMALTRAP, building_animaltrapst),
    ROW(BUILDING_TYPE_SUPPORT, building_supportst),
    ROW(BUILDING_TYPE_ARCHERYTARGET, building_archerytargetst),
    ROW(BUILDING_TYPE_CHAIN, building_chainst),
    ROW(BUILDING_TYPE_CAGE, building_cagest),
    ROW(BUILDING_TYPE_STOCKPILE, building_stockpilest),
    ROW(BUILDING_TYPE_CIVZONE, building_civzonest),
    ROW(BUILDING_TYPE_WEAPON, building_weaponst),
    ROW(BUILDING_TYPE_WAGON, building_wagonst),
    ROW(BUILDING_TYPE_SCREW_PUMP, building_screw_pumpst),
    ROW(BUILDING_TYPE_CONSTRUCTION, building_constructionst),
    ROW(BUILDING_TYPE_HATCH, building_hatchst),
    ROW(BUILDING_TYPE_GRATE_WALL, building_grate_wallst),
    ROW(BUILDING_TYPE_GRATE_FLOOR, building_grate_floorst),
    ROW(BUILDING_TYPE_BARS_VERTICAL, building_bars_verticalst),
    ROW(BUILDING_TYPE_BARS_FLOOR, building_bars_floorst),
    ROW(BUILDING_TYPE_GEAR_ASSEMBLY, building_gear_assemblyst),
    ROW(BUILDING_TYPE_AXLE_HORIZONTAL, building_axle_horizontalst),
    ROW(BUILDING_TYPE_AXLE_VERTICAL, building_axle_verticalst),
    ROW(BUILDING_TYPE_WATER_WHEEL, building_water_wheelst),
    ROW(BUILDING_TYPE_WINDMILL, building_windmillst),
    ROW(BUILDING_TYPE_TRACTION_BENCH, building_traction_benchst),
    ROW(BUILDING_TYPE_SLAB, building_slabst),
    ROW(BUILDING_TYPE_NEST, building_nestst),
    ROW(BUILDING_TYPE_NEST_BOX, building_nest_boxst),
    ROW(BUILDING_TYPE_HIVE, building_hivest),
    ROW(BUILDING_TYPE_ROLLERS, building_rollersst),
    ROW(BUILDING_TYPE_INSTRUMENT, building_instrumentst),
    ROW(BUILDING_TYPE_BOOKCASE, building_bookcasest),
    ROW(BUILDING_TYPE_DISPLAY_FURNITURE, building_display_furniturest),
    ROW(BUILDING_TYPE_OFFERING_PLACE, building_offering_placest),
}};

#undef ROW

constexpr bool building_rows_in_type_order()
{
  for (size_t i = 0; i < building_kind_table.size(); ++i)
    if (building_kind_table[i].type != (int16_t)i) return false;
  return true;
}
static_assert(building_rows_in_type_order(), "every building type is its row");

}  // namespace

buildingst *building_handlerst_create_building(int16_t type)
{
  if (type < 0 || type >= BUILDING_TYPE_COUNT) return nullptr;
  return building_kind_table[(size_t)type].make(false);
}

buildingst *create_building_for_load(compressed_filest &file)
{
  int32_t type = -1;
  if (!file.read_int32(type)) return nullptr;
  if (type < 0 || type >= BUILDING_TYPE_COUNT) {
    file.fail_damaged("building type " + std::to_string(type) + " unknown");
    return nullptr;
  }
  return building_kind_table[(size_t)type].make(true);
}

const char *building_class_name(int16_t type)
{
  if (type < 0 || type >= BUILDING_TYPE_COUNT) return "";
  return building_kind_table[(size_t)type].class_name;
}

buildingst *find_building(int32_t id)
{
  const std::vector<buildingst *> &all = world.building_handler.all;
  if (id == -1 || all.empty()) return nullptr;
  return get_from_global_id_vector(id, all);
}
