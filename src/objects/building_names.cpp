/*
 * Builds display names from numbers alone, so no building has to exist yet. get_building_type_name
 * sends the types that have variants to their own tables or helpers, chosen by subtype, and takes
 * the rest from one flat table. Custom furnaces and workshops are looked up in the world's
 * definitions, and some workshops borrow the race's own word for a profession, so those names
 * depend on what world.raws holds at the time of the call. A subtype outside its table gives a
 * generic word such as "Trap". Zone kinds have a separate table, read by get_civzone_type_name.
 */
#include "objects/building_names.h"

#include <vector>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/misc/building_def.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "objects/building_kinds.h"
#include "world/world.h"

namespace {

// Indexed directly by building type, so the order must follow the type numbers. A null slot must
// have its own case in get_building_type_name, because assigning a null pointer to a std::string
// is undefined.
const char *const fixed_type_names[BUILDING_TYPE_COUNT] = {
    "Seat", "Bed", "Table", "Burial Receptacle", "Farm Plot", nullptr, "Trade Depot", "Shop", "Door", "Floodgate",
    "Container", "Weapon Rack", "Armor Stand", nullptr, "Cabinet", "Statue", "Glass Window", "Gem Window", "Well",
    "Bridge", "Dirt Road", "Paved Road", nullptr, nullptr, "Animal Trap", "Support", "Archery Target", "Restraint",
    "Cage", "Stockpile", "Zone", "Upright Spear/Spike", "Wagon", "Screw Pump", nullptr, "Floor Hatch", "Wall Grate",
    "Floor Grate", "Vertical Bars", "Floor Bars", "Gear Assembly", "Horizontal Axle", "Vertical Axle", "Water Wheel",
    "Windmill", "Traction Bench", "Slab", "Nest", "Nest Box", "Hive", "Rollers", "Instrument", "Bookcase",
    "Display Furniture", "Offering Place"};

// Indexed by furnace subtype 0 to 6. CUSTOM_FURNACE doubles as the bound of this table, so a new
// fixed furnace would have to move that constant too.
const char *const furnace_names[] = {"Wood Furnace", "Smelter",    "Glass Furnace", "Kiln",
                                     "Magma Smelter", "Magma Glass Furnace", "Magma Kiln"};
constexpr int16_t CUSTOM_FURNACE = 7;
// Row 23 of workshop_names only keeps the numbering in step. This subtype is caught before the
// table is read.
constexpr int16_t CUSTOM_WORKSHOP = 23;

// Shared by the flat tracks and the track ramps, which each take 15 consecutive construction
// subtypes in this order.
const char *const track_directions[15] = {"N",   "S",   "E",   "W",   "NS",  "NE",  "NW",  "SE",
                                          "SW",  "EW",  "NSE", "NSW", "NEW", "SEW", "NSEW"};

// A workshop named by the race's word for its profession: the profession, the
// default word and the suffix. Profession -1 marks a workshop with a fixed name.
struct workshop_name_rowst {
  // Index into the creature's `singular` names.
  int16_t profession;
  // The whole name on a fixed row, otherwise the word used when the race has none of its own.
  const char *word;
  // Read only on rows with a profession, since fixed rows return `word` alone.
  const char *suffix;
};

// Indexed by workshop subtype, so rows may not be reordered. Subtype 5, for example, gives
// "Metalsmith's Forge" unless the race has another word for the profession.
const workshop_name_rowst workshop_names[25] = {
    {-1, "Carpenter's Workshop", ""},
    {-1, "Farmer's Workshop", ""},
    {PROFESSION_STONEWORKER, "Stoneworker", "'s Workshop"},
    {PROFESSION_CRAFTSMAN, "Craftsman", "'s Workshop"},
    {PROFESSION_JEWELER, "Jeweler", "'s Workshop"},
    {PROFESSION_METALSMITH, "Metalsmith", "'s Forge"},
    {-1, "Magma Forge", ""},
    {PROFESSION_BOWYER, "Bowyer", "'s Workshop"},
    {PROFESSION_MECHANIC, "Mechanic", "'s Workshop"},
    {-1, "Siege Workshop", ""},
    {PROFESSION_BUTCHER, "Butcher", "'s Shop"},
    {-1, "Leather Works", ""},
    {PROFESSION_TANNER, "Tanner", "'s Shop"},
    {PROFESSION_CLOTHIER, "Clothier", "'s Shop"},
    {-1, "Fishery", ""},
    {-1, "Still", ""},
    {-1, "Loom", ""},
    {-1, "Quern", ""},
    {-1, "Vermin Catcher's Shop", ""},
    {-1, "Kitchen", ""},
    {-1, "Ashery", ""},
    {PROFESSION_DYER, "Dyer", "'s Shop"},
    {-1, "Millstone", ""},
    {-1, "Workshop", ""},  // custom, named by its definition
    {-1, "Tool", ""},
};

// The custom definition's name, or `fallback` when there is none.
std::string custom_name(const std::vector<building_defst *> &defs, int32_t id, const char *fallback)
{
  const building_defst *def = id == -1 ? nullptr : get_from_global_id_vector(id, defs);
  // A definition that is found but has an empty name gives that empty name, not the fallback.
  return def ? def->name : fallback;
}

// Reads the creature's singular name for the profession and capitalises it. The profession is used
// as an index without a check, so it must come from a valid table row.
std::string profession_word(int16_t race, int16_t profession, const char *fallback)
{
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  // The range tests come first because the last test already indexes the vector. A race of -1 ends
  // here.
  if (race < 0 || race >= (int16_t)creatures.size() || !creatures[(size_t)race]) return fallback;
  std::string word = creatures[(size_t)race]->singular[profession];
  if (word.empty()) return fallback;
  // Raises only a first letter from a to z, so "mason" becomes "Mason". Any other first byte is
  // left as it is.
  if (word[0] >= 'a' && word[0] <= 'z') word[0] = (char)(word[0] - 'a' + 'A');
  return word;
}

std::string construction_name(int16_t subtype)
{
  static const char *const basic[] = {"Fortification", "Wall", "Floor", "Up Stair", "Down Stair", "Up/Down Stair",
                                      "Ramp"};
  if (subtype >= 0 && subtype <= 6) return basic[subtype];
  // Subtypes 7 to 21 map to directions 0 to 14, so 12 reads entry 5 and gives "Track (NE)".
  if (subtype >= 7 && subtype <= 21) return std::string("Track (") + track_directions[subtype - 7] + ")";
  // The same 15 directions shifted by 22, so 25 reads entry 3 and gives "Track/Ramp (W)".
  if (subtype >= 22 && subtype <= 36) return std::string("Track/Ramp (") + track_directions[subtype - 22] + ")";
  if (subtype == 37) return "Reinforced Wall";
  return "Construction";
}

}  // namespace

void get_building_type_name(std::string &out, int16_t type, int16_t subtype, int16_t race, int32_t custom_type)
{
  out.clear();
  // Guards the direct index into fixed_type_names in the default case.
  if (type < 0 || type >= BUILDING_TYPE_COUNT) return;
  switch (type) {
    case BUILDING_TYPE_FURNACE:
      if (subtype >= 0 && subtype < CUSTOM_FURNACE) out = furnace_names[subtype];
      else if (subtype == CUSTOM_FURNACE) out = custom_name(world.raws.building_defs.furnace_defs, custom_type, "Furnace");
      else out = "Furnace";
      return;
    case BUILDING_TYPE_WORKSHOP: {
      // The literal 24 is the last row of workshop_names and must grow with it.
      if (subtype < 0 || subtype > 24) {
        out = "Workshop";
      } else if (subtype == CUSTOM_WORKSHOP) {
        out = custom_name(world.raws.building_defs.workshop_defs, custom_type, "Workshop");
      } else {
        const workshop_name_rowst &row = workshop_names[subtype];
        // The + binds tighter than the ?:, so the suffix joins only the profession word.
        out = row.profession < 0 ? row.word : profession_word(race, row.profession, row.word) + row.suffix;
      }
      return;
    }
    case BUILDING_TYPE_SIEGEENGINE: {
      static const char *const engines[] = {"Catapult", "Ballista", "Bolt Thrower"};
      out = subtype >= 0 && subtype <= 2 ? engines[subtype] : "Siege Engine";
      return;
    }
    case BUILDING_TYPE_TRAP: {
      static const char *const traps[] = {"Lever", "Pressure Plate", "Cage Trap", "Stone-Fall Trap", "Weapon Trap",
                                          "Track Stop"};
      out = subtype >= 0 && subtype <= 5 ? traps[subtype] : "Trap";
      return;
    }
    case BUILDING_TYPE_CONSTRUCTION: out = construction_name(subtype); return;
    default: out = fixed_type_names[type]; return;
  }
}

namespace {

// The display names of the zone kinds; null for the numbers that name none.
constexpr const char *civzone_type_names[98] = {
    "Home",
    "Depot",
    "Stockpile",
    "Noble quarters",
    "Shop",
    nullptr,
    nullptr,
    "Mead Hall",
    "Throneroom",
    nullptr,
    "Temple",
    "Kitchen",
    "Captive Room",
    "Tower Top",
    "Courtyard",
    "Treasury",
    "Guard post",
    "Entrance",
    "Secret Library",
    "Library",
    "Plot",
    "Market Stall",
    nullptr,
    "Campground",
    "Command Tent",
    "Tent",
    "Command Tent (Bld)",
    "Tent (Bld)",
    "Mechanism Room",
    "Dungeon Cell",
    "Animal Pit",
    "Cloth Pit",
    "Tanning Pit",
    "Cloth Clothing Pit",
    "Leather Clothing Pit",
    "Bone Carving Pit",
    "Gem Cutting Pit",
    "Weaponsmithing Pit",
    "Bowmaking Pit",
    "Blacksmithing Pit",
    "Armorsmithing Pit",
    "Metal Crafting Pit",
    "Leatherworking Pit",
    "Carpentry Pit",
    "Stoneworking Pit",
    "Forging Pit",
    "Fighting Pit",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Animal Workshop",
    "Cloth Workshop",
    "Tanning Workshop",
    "Cloth Clothing Workshop",
    "Leather Clothing Workshop",
    "Bone Carving Workshop",
    "Gem Cutting Workshop",
    "Weaponsmithing Workshop",
    "Bowmaking Workshop",
    "Blacksmithing Workshop",
    "Armorsmithing Workshop",
    "Metal Crafting Workshop",
    "Leatherworking Shop",
    "Carpentry Workshop",
    "Stoneworking Workshop",
    "Forging Workshop",
    "Counting House Offices",
    "Counting House Storage",
    "Guildhall Offices",
    "Guildhall Storage",
    "Tower Entrance",
    "Tower Feasthall",
    "Tower Bedroom",
    "Tower Treasury",
    "Tower Dungeon",
    "Tower Attic",
    "Dormitory",
    "Dining Hall",
    nullptr,
    "Water Source",
    "Dump",
    "Sand Collection",
    "Fishing Area",
    "Pond",
    "Meeting Hall",
    "Pen",
    "Clay Collection",
    "Animal Training",
    "Plant Gathering",
    "Bedroom",
    "Office",
    "Archery Range",
    "Barracks",
    "Dungeon",
    "Tomb",
};

}  // namespace

// Unlike get_building_type_name this appends, so a caller that reuses a string must clear it
// first.
void get_civzone_type_name(int32_t kind, std::string &out)
{
  const char *name = kind >= 0 && kind < 98 ? civzone_type_names[kind] : nullptr;
  out += name ? name : "Invalid Type";
}
