#pragma once
// materialst: one substance (the stone of an inorganic, a part of a plant or a
// creature, a built-in material), with its names in each state, colours,
// temperatures, densities, strengths, value, flags, reaction hooks and the
// syndromes it carries. syndromest: one syndrome a material (or a material
// template) carries. The token language that fills them is in
// defs/material/material_tokens.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/material_vocab.h"

struct creature_interaction_effectst;
struct lua_State;
struct material_templatest;

// The value of the 32-bit quantities that accept the word NONE.
inline constexpr int32_t MATERIAL_VALUE_NONE = -71534568;
// The temperature that a definition leaves at NONE: no such point, and no
// bound for a tolerated range.
inline constexpr uint16_t TEMPERATURE_NONE = 60001;

// Index of the yield, fracture and elasticity arrays.
enum strain_type : int32_t {
  STRAIN_TYPE_BENDING,
  STRAIN_TYPE_SHEAR,
  STRAIN_TYPE_TORSION,
  STRAIN_TYPE_IMPACT,
  STRAIN_TYPE_TENSILE,
  STRAIN_TYPE_COMPRESSIVE,
  STRAIN_TYPE_COUNT
};

// The material use lists a material can stand in (positions filled when the
// world registers its materials).
inline constexpr int32_t MATERIAL_USE_LIST_COUNT = 39;
// The bytes of a material's (and a template's) flag array: 88 flags.
inline constexpr int32_t MATERIAL_FLAG_BYTES = 11;

// Bits of syndromest::flags.
enum syndrome_flag : uint32_t {
  SYNDROME_FLAG_INJECTED = 0x1,
  SYNDROME_FLAG_CONTACT = 0x2,
  SYNDROME_FLAG_INHALED = 0x4,
  SYNDROME_FLAG_INGESTED = 0x10,
  SYNDROME_FLAG_NO_HOSPITAL = 0x20,
};

struct syndromest {
  std::string name;
  std::vector<creature_interaction_effectst *> effects;  // owned, definition order
  std::vector<std::string> affected_classes;
  std::vector<std::string> affected_creatures;  // parallel to affected_castes
  std::vector<std::string> affected_castes;
  std::vector<std::string> immune_classes;
  std::vector<std::string> immune_creatures;  // parallel to immune_castes
  std::vector<std::string> immune_castes;
  std::vector<std::string> syndrome_classes;
  std::string identifier;
  uint32_t flags = 0;                         // syndrome_flag bits
  int32_t concentration_added[2] = {0, 0};    // each at most 1000
  int32_t id = -1;                            // place in the world's syndrome index

  syndromest() = default;
  ~syndromest();
  syndromest(const syndromest &) = delete;
  syndromest &operator=(const syndromest &) = delete;

  // Deletes every effect (last first) and empties the string lists.
  void clear();
  // Becomes a copy of `source`: its effects cloned in order, its lists and
  // values copied; `id` is kept.
  void assign(const syndromest &source);
};

// Deletes every syndrome of the list (last first) and empties it.
void clear_syndrome_list(std::vector<syndromest *> &list);

// The values a material shares with a material template: everything a
// template can set, copied whole by USE_MATERIAL_TEMPLATE.
struct material_valuesst {
  std::string gem_name, gem_plural;
  std::string stone_name;
  uint16_t temp_spec_heat = TEMPERATURE_NONE;
  uint16_t temp_heatdam_point = TEMPERATURE_NONE;
  uint16_t temp_colddam_point = TEMPERATURE_NONE;
  uint16_t temp_ignite_point = TEMPERATURE_NONE;
  uint16_t temp_melting_point = TEMPERATURE_NONE;
  uint16_t temp_boiling_point = TEMPERATURE_NONE;
  uint16_t temp_fixed = TEMPERATURE_NONE;
  int32_t solid_density = MATERIAL_VALUE_NONE;
  int32_t liquid_density = MATERIAL_VALUE_NONE;
  int32_t molar_mass = MATERIAL_VALUE_NONE;
  int32_t state_color[MATERIAL_STATE_COUNT] = {-1, -1, -1, -1, -1, -1};  // colour pattern per material_state
  std::string state_name[MATERIAL_STATE_COUNT];
  std::string state_adj[MATERIAL_STATE_COUNT];
  int32_t absorption = 0;
  int32_t yield[STRAIN_TYPE_COUNT] = {10000, 10000, 10000, 10000, 10000, 10000};
  int32_t fracture[STRAIN_TYPE_COUNT] = {10000, 10000, 10000, 10000, 10000, 10000};
  int32_t elasticity[STRAIN_TYPE_COUNT] = {};  // strain at yield
  int32_t max_edge = 0;  // sharpness the material can hold
  int32_t base_value = 1;
  flagarrayst flags;  // material_flag bits, 11 bytes
  int16_t extract_storage_item = 17;  // BARREL
  int16_t butcher_special_type = -1;
  int16_t butcher_special_subtype = -1;
  std::string meat_name, meat_name_plural, meat_prefix;
  int32_t meat_category = -1;
  std::string block_name, block_name_plural;
  // Reaction products, one entry per product in every list: the class; the
  // resolved item and material (filled by the finaliser); and the words as
  // written: item type, item subtype and the three material words.
  std::vector<std::string> reaction_product_class;
  std::vector<int16_t> reaction_product_item_type;
  std::vector<int16_t> reaction_product_item_subtype;
  std::vector<int16_t> reaction_product_mat_type;
  std::vector<int32_t> reaction_product_mat_index;
  std::vector<std::string> reaction_product_str[5];
  int16_t hardens_with_water_mat_type = -1;
  int32_t hardens_with_water_mat_index = -1;
  std::string hardens_with_water_mat1, hardens_with_water_mat2, hardens_with_water_mat3;
  std::vector<std::string> reaction_class;
  uint8_t tile = 219;
  int16_t color_f = 7, color_br = 0;
  int16_t build_color_f = 7, build_color_b = 7, build_color_br = 1;
  int16_t tile_color_f = 7, tile_color_b = 7, tile_color_br = 1;
  uint8_t item_symbol = 7;
  int16_t powder_dye_color = -1;  // colour descriptor index
  int16_t temp_diet_info = -1;
  int32_t soap_level = 0;
  std::vector<int16_t> sphere;
  // Colour names held until the finaliser resolves them.
  std::string powder_dye_token;
  std::string state_color_token[MATERIAL_STATE_COUNT];

  material_valuesst() { flags.resize(MATERIAL_FLAG_BYTES * 8); }
};

struct materialst : material_valuesst {
  std::string token;
  float r = 1.0f, g = 1.0f, b = 1.0f;  // the solid colour, set by the finaliser
  std::vector<syndromest *> syndrome;  // owned
  std::string prefix;
  int32_t use_list_position[MATERIAL_USE_LIST_COUNT];
  // The graphics files' tiles of items of this material (BARS_GRAPHICS, WOOD_GRAPHICS,
  // ROUGH_GEM_GRAPHICS, BOULDER_GRAPHICS, CHEESE_GRAPHICS, CHEESE_GRAPHICS_ALT);
  // 0 when unset. Never copied: they belong to the material the line named.
  int32_t bar_texture = 0, wood_texture = 0, rough_gem_texture = 0, boulder_texture = 0;
  int32_t cheese_texture = 0, cheese_alt_texture = 0;

  materialst();
  ~materialst();
  materialst(const materialst &) = delete;
  materialst &operator=(const materialst &) = delete;

  // Copies every value of `source` except its token, gem and stone names,
  // syndromes, solid colour and use-list positions (USE_MATERIAL).
  void copy_from(const materialst &source);
  // Takes every value of the template but its token, its syndromes included
  // (as copies); the prefix, solid colour and use-list positions stay
  // (USE_MATERIAL_TEMPLATE).
  void apply_template(const material_templatest &source);
  // 0 specific heat, 1 boiling, 2 melting, 3 heat damage, 4 cold damage,
  // 5 ignition, 6 fixed; 60001 for any other kind.
  uint16_t get_temperature_point(int32_t kind) const;
  // Pushes the table the generator scripts see of the material, a copy
  // (defs/material/material_lua.h).
  void push_lua_table(lua_State *state) const;
  // Enters the material (as type t, index i) in the world's syndrome index
  // and in every use list its flags and reaction classes select, recording
  // its positions (defs/material/material_use_lists.cpp).
  void register_uses(int16_t t, int32_t i);
};
