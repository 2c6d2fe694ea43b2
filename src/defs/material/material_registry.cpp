/*
 * Builds and frees the materials that need no definition file. A constant table holds one row per
 * filled slot; the build frees what the slots held, turns each row into a heap-allocated
 * materialst and stores its pointer under the row's slot number. Bits in the row's last column add
 * what the plain columns cannot express, such as strengths, glass values or ash's glaze. Colour
 * pattern indices and the glaze's inorganic index are looked up in the global world during the
 * build, so both lists must have their final order by then.
 */
#include "defs/material/material_registry.h"

#include <string>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Every field defaults to unset, so a row may stop early: {800} gives a specific heat and nothing
// else, while COAL's {409, NO_TEMP, 11440} skips the heat damage point to reach the ignition
// point. The rows fill the fields by position, so reordering them would silently change every row.
struct temperaturesst {
  uint16_t spec_heat = TEMPERATURE_NONE;
  uint16_t heatdam = TEMPERATURE_NONE;
  uint16_t ignite = TEMPERATURE_NONE;
  uint16_t melt = TEMPERATURE_NONE;
  uint16_t boil = TEMPERATURE_NONE;
  uint16_t fixed = TEMPERATURE_NONE;
};

constexpr uint16_t NO_TEMP = TEMPERATURE_NONE;
constexpr int32_t NO_DENSITY = MATERIAL_VALUE_NONE;

// Bits that a row may combine: AMBER carries 0x1 | 0x2 = 0x3 and so gets both the default
// strengths and the delicate flag.
enum builtin_extra : int32_t {
  EXTRA_NONE = 0,
  EXTRA_DEFAULT_STRENGTHS = 0x1,
  EXTRA_DELICATE = 0x2,
  EXTRA_GLASS = 0x4,
  EXTRA_WATER = 0x8,
  EXTRA_GLAZE = 0x10,
};

// One row of the table. Names are solid, powder, paste, pressed, then liquid
// and gas (empty for none); colours are colour-pattern identifiers for the
// solid states, the liquid and the gas.
struct builtin_rowst {
  // Index into builtin_materials, so it must stay below BUILTIN_MATERIAL_COUNT. It must also be
  // unique: a second row with the same slot would replace the first pointer without freeing it. It
  // is not the row's position, as the jump from 19 to 419 shows.
  int32_t slot;
  const char *token;
  const char *names[6];
  int32_t solid_density, liquid_density;
  temperaturesst temps;
  int32_t value;
  int16_t color_f, color_br;
  int16_t build_f, build_b, build_br;
  const char *solid_color, *liquid_color, *gas_color;
  int16_t diet_info;
  int32_t extra;
};

constexpr temperaturesst GLASS_TEMPS = {700, NO_TEMP, NO_TEMP, 13600, 16000, NO_TEMP};

// clang-format off
const builtin_rowst BUILTIN_ROWS[] = {
  {0, "INORGANIC", {"rock", "rock", "rock", "rock", "magma", "boiling magma"}, 2000, 2000,
   {1000, NO_TEMP, NO_TEMP, 11500, 13000, 12000}, 1, 7, 0, 7, 0, 0, "GRAY", "RED", "RED", -1, EXTRA_DEFAULT_STRENGTHS},
  {1, "AMBER", {"amber", "ground amber", "amber paste", "pressed amber", "", ""}, 1200, 1200,
   {1000, 11000}, 2, 6, 0, 6, 0, 0, "AMBER", "AMBER", "AMBER", -1, EXTRA_DEFAULT_STRENGTHS | EXTRA_DELICATE},
  {2, "CORAL", {"coral", "ground coral", "coral paste", "pressed coral", "", ""}, 1200, NO_DENSITY,
   {1000, 10600}, 2, 7, 1, 7, 0, 1, "WHITE", "WHITE", "WHITE", -1, EXTRA_DEFAULT_STRENGTHS | EXTRA_DELICATE},
  {3, "GLASS_GREEN", {"green glass", "ground green glass", "green glass paste", "pressed green glass",
   "molten green glass", "boiling green glass"}, 2600, 2240, GLASS_TEMPS, 2, 2, 0, 2, 0, 0,
   "DARK_GREEN", "RED", "RED", -1, EXTRA_GLASS},
  {4, "GLASS_CLEAR", {"clear glass", "ground clear glass", "clear glass paste", "pressed clear glass",
   "molten clear glass", "boiling clear glass"}, 2600, 2240, GLASS_TEMPS, 5, 3, 0, 3, 0, 0,
   "CLEAR", "RED", "RED", -1, EXTRA_GLASS},
  {5, "GLASS_CRYSTAL", {"crystal glass", "ground crystal glass", "crystal glass paste", "pressed crystal glass",
   "molten crystal glass", "boiling crystal glass"}, 2600, 2240, GLASS_TEMPS, 10, 7, 1, 7, 0, 1,
   "CLEAR", "RED", "RED", -1, EXTRA_GLASS},
  {6, "WATER", {"ice", "snow", "slush", "ice", "water", "steam"}, 920, 1000,
   {4181, NO_TEMP, NO_TEMP, 10000, 10180}, 1, 1, 0, 3, 0, 0, "WHITE", "CLEAR", "CLEAR", -1, EXTRA_WATER},
  {7, "COAL", {"coal", "coal powder", "coal slush", "pressed coal", "", ""}, 1346, NO_DENSITY,
   {409, NO_TEMP, 11440}, 2, 0, 1, 0, 0, 1, "BLACK", "BLACK", "BLACK", -1, EXTRA_NONE},
  {8, "POTASH", {"potash", "potash", "potash slush", "pressed potash", "", ""}, 1200, NO_DENSITY,
   {800}, 3, 7, 1, 7, 0, 1, "WHITE", "WHITE", "WHITE", -1, EXTRA_NONE},
  {9, "ASH", {"ash", "ash", "ash paste", "pressed ash", "", ""}, 1200, NO_DENSITY,
   {800}, 1, 7, 0, 7, 0, 0, "GRAY", "GRAY", "GRAY", -1, EXTRA_GLAZE},
  {10, "PEARLASH", {"pearlash", "pearlash", "pearlash paste", "pressed pearlash", "", ""}, 1200, NO_DENSITY,
   {800}, 4, 7, 1, 7, 0, 1, "WHITE", "WHITE", "WHITE", -1, EXTRA_NONE},
  {11, "LYE", {"frozen lye", "frozen lye powder", "lye slush", "frozen lye", "lye", "boiling lye"}, 920, 1000,
   {4181, NO_TEMP, NO_TEMP, 10000, 10180}, 2, 7, 0, 7, 0, 0, "CLEAR", "CLEAR", "CLEAR", -1, EXTRA_NONE},
  {12, "MUD", {"mud", "dirt", "mud", "pressed dirt", "", ""}, 1200, NO_DENSITY,
   {800}, 1, 6, 0, 6, 0, 0, "BROWN", "BROWN", "BROWN", -1, EXTRA_NONE},
  {13, "VOMIT", {"vomit", "vomit", "vomit", "pressed vomit", "", ""}, 1200, NO_DENSITY,
   {4181, 10180}, 1, 2, 0, 2, 0, 0, "DARK_GREEN", "DARK_GREEN", "DARK_GREEN", 2, EXTRA_NONE},
  {14, "SALT", {"salt", "salt", "salt", "salt", "molten salt", "boiling salt"}, 1200, 1200,
   {854, NO_TEMP, NO_TEMP, 11442, 12637}, 10, 7, 0, 7, 0, 1, "WHITE", "WHITE", "WHITE", -1, EXTRA_NONE},
  {15, "FILTH_B", {"filth", "filth", "filth", "pressed filth", "", ""}, 1200, NO_DENSITY,
   {4181, 10180}, 1, 6, 0, 6, 0, 0, "BROWN", "BROWN", "BROWN", 7, EXTRA_NONE},
  {16, "FILTH_Y", {"frozen filth", "frozen filth powder", "filth slush", "frozen filth", "filth", "boiling filth"},
   920, 1000, {4181, 10180, NO_TEMP, 10000, 10180}, 1, 6, 1, 6, 0, 1, "YELLOW", "YELLOW", "YELLOW", 7, EXTRA_NONE},
  {17, "UNKNOWN_SUBSTANCE", {"unknown frozen substance", "unknown frozen powder", "unknown slush",
   "unknown frozen substance", "unknown substance", "unknown boiling substance"}, 920, 1000,
   {4181, 10180, NO_TEMP, 10000, 10180}, 1, 7, 0, 7, 0, 0, "GRAY", "GRAY", "GRAY", 7, EXTRA_NONE},
  {18, "GRIME", {"grime", "grime", "grime paste", "pressed grime", "", ""}, 1200, NO_DENSITY,
   {800}, 1, 2, 0, 2, 0, 0, "BROWN", "BROWN", "BROWN", 6, EXTRA_NONE},
  {19, "CREATURE_1", {"unknown frozen creature substance", "unknown frozen creature powder",
   "unknown creature paste", "unknown pressed frozen creature substance", "unknown creature substance",
   "unknown boiling creature substance"}, 2000, 2000, {}, 1, 7, 0, 7, 0, 0, "GRAY", "GRAY", "GRAY", -1, EXTRA_NONE},
  {419, "PLANT_1", {"unknown frozen plant substance", "unknown frozen plant powder",
   "unknown frozen plant paste", "unknown pressed frozen plant substance", "unknown plant substance",
   "unknown boiling plant substance"}, 2000, 2000, {}, 1, 6, 0, 6, 0, 0, "BROWN", "BROWN", "BROWN", -1, EXTRA_NONE},
};
// clang-format on

// The names of the table run solid, powder, paste, pressed, liquid, gas.
constexpr int16_t NAME_STATES[6] = {MATERIAL_STATE_SOLID, MATERIAL_STATE_POWDER,  MATERIAL_STATE_PASTE,
                                    MATERIAL_STATE_PRESSED, MATERIAL_STATE_LIQUID, MATERIAL_STATE_GAS};

// Yield and fracture are set equal for each strain type: 1000000 for impact and compression, 33000
// for the other four. The elasticity numbers are listed in strain type order, so the two 2222
// entries belong to those same two hard types.
void set_glass_properties(materialst &m)
{
  const int32_t elasticity[STRAIN_TYPE_COUNT] = {47, 113, 113, 2222, 47, 2222};
  for (int32_t s = 0; s < STRAIN_TYPE_COUNT; ++s) {
    bool hard = s == STRAIN_TYPE_IMPACT || s == STRAIN_TYPE_COMPRESSIVE;
    m.yield[s] = m.fracture[s] = hard ? 1000000 : 33000;
    m.elasticity[s] = elasticity[s];
  }
  m.max_edge = 15000;
  m.flags.set_flag(MATERIAL_FLAG_ITEMS_HARD);
  m.flags.set_flag(MATERIAL_FLAG_IS_GLASS);
}

// Ash's glaze: the last inorganic called ASH_GLAZE, as a resolved product.
void add_glaze_product(materialst &m)
{
  const auto &inorganics = world.raws.inorganics.inorganics;
  // Walks backwards so that the last of several inorganics with this token wins. The test compares
  // before it decrements, so the unsigned index never wraps, and an empty list skips the loop; ash
  // then simply gets no product.
  for (size_t i = inorganics.size(); i-- > 0;) {
    if (!inorganics[i] || inorganics[i]->token != "ASH_GLAZE") continue;
    // The reaction product lists are parallel, so each one has to grow by exactly one entry here.
    // Leaving one out would shift the later products of that list against the others.
    m.reaction_product_class.push_back("GLAZE_MAT");
    m.reaction_product_item_type.push_back(-1);
    m.reaction_product_item_subtype.push_back(-1);
    // Type 0 means an inorganic and the index is its position in the world's list. It goes stale
    // if that list is reordered, until the table is built again.
    m.reaction_product_mat_type.push_back(0);
    m.reaction_product_mat_index.push_back(int32_t(i));
    // The same product in words: item, subtype, then three material words. They fill the string
    // lists to the same length as the resolved numbers above.
    const char *words[5] = {"NONE", "NONE", "INORGANIC", "ASH_GLAZE", ""};
    for (int w = 0; w < 5; ++w) m.reaction_product_str[w].push_back(words[w]);
    return;
  }
}

// Returns a new material that the caller owns. Fields that neither the row nor its extra bits set
// keep the values the materialst constructor gave them.
materialst *make_builtin(const builtin_rowst &row)
{
  const descriptor_listsst &descriptors = world.raws.descriptors;
  auto *m = new materialst();
  m->token = row.token;
  // NAME_STATES translates the column to the state number, so the names need not follow the order
  // of the states. Each name also serves as the adjective, and an empty one is stored as an empty
  // string.
  for (int i = 0; i < 6; ++i) {
    m->state_name[NAME_STATES[i]] = row.names[i];
    m->state_adj[NAME_STATES[i]] = row.names[i];
  }
  m->solid_density = row.solid_density;
  m->liquid_density = row.liquid_density;
  // Glass takes three values from the shared constant, and its heat damage, ignition and fixed
  // temperatures stay as constructed. The glass rows name the same constant in their temps column,
  // but that column is not read for them.
  if (row.extra & EXTRA_GLASS) {
    m->temp_spec_heat = GLASS_TEMPS.spec_heat;
    m->temp_melting_point = GLASS_TEMPS.melt;
    m->temp_boiling_point = GLASS_TEMPS.boil;
  } else {
    m->temp_spec_heat = row.temps.spec_heat;
    m->temp_heatdam_point = row.temps.heatdam;
    m->temp_ignite_point = row.temps.ignite;
    m->temp_melting_point = row.temps.melt;
    m->temp_boiling_point = row.temps.boil;
    m->temp_fixed = row.temps.fixed;
  }
  m->base_value = row.value;
  m->color_f = row.color_f;
  m->color_br = row.color_br;
  m->build_color_f = row.build_f;
  m->build_color_b = row.build_b;
  m->build_color_br = row.build_br;
  // One pattern serves the four solid states, so the lookup is done once and its index is stored
  // four times.
  int32_t solid = descriptors.find_color_pattern(row.solid_color);
  for (int16_t state : {MATERIAL_STATE_SOLID, MATERIAL_STATE_POWDER, MATERIAL_STATE_PASTE, MATERIAL_STATE_PRESSED})
    m->state_color[state] = solid;
  m->state_color[MATERIAL_STATE_LIQUID] = descriptors.find_color_pattern(row.liquid_color);
  m->state_color[MATERIAL_STATE_GAS] = descriptors.find_color_pattern(row.gas_color);
  m->temp_diet_info = row.diet_info;
  // Among the rows, INORGANIC, AMBER and CORAL carry this bit. Rows without it or the glass bit
  // keep the strengths of a newly constructed material.
  if (row.extra & EXTRA_DEFAULT_STRENGTHS) {
    for (int32_t s = 0; s < STRAIN_TYPE_COUNT; ++s) {
      m->yield[s] = m->fracture[s] = 10000;
      m->elasticity[s] = 0;
    }
  }
  if (row.extra & EXTRA_DELICATE) m->flags.set_flag(MATERIAL_FLAG_ITEMS_DELICATE);
  if (row.extra & EXTRA_GLASS) set_glass_properties(*m);
  if (row.extra & EXTRA_WATER) {
    m->max_edge = 1000;
    m->flags.set_flag(MATERIAL_FLAG_EVAPORATES);
  }
  if (row.extra & EXTRA_GLAZE) add_glaze_product(*m);
  return m;
}

}  // namespace

material_registryst::~material_registryst() { delete_builtin_materials(); }

// Nulls each slot after freeing it, so that calling this again, or destroying the registry
// afterwards, deletes null pointers, which does nothing.
void material_registryst::delete_builtin_materials()
{
  // The loop variable is a reference to the slot; a copy of the pointer would leave the slot
  // dangling.
  for (materialst *&m : builtin_materials) {
    delete m;
    m = nullptr;
  }
}

// Pointers to built-in materials taken before this call are invalid after it, since every old
// material is freed first. Slots without a row stay null, so a reader has to check for that.
void material_registryst::build_builtin_materials()
{
  delete_builtin_materials();
  for (const builtin_rowst &row : BUILTIN_ROWS) builtin_materials[row.slot] = make_builtin(row);
}
