#pragma once
// material_registryst: the materials that exist in every world without a
// definition file. Slot n of the table holds the built-in material of material
// type n: 1 to 18 the substances the simulation makes or knows by itself
// (water, ash, glass, mud ...), 0, 19 and 419 the fallbacks of an inorganic, a
// creature and a plant material that cannot be found; every other slot is
// empty. It also keeps the syndrome index: every syndrome and syndrome effect
// of the definitions, numbered, with where it comes from.

#include <cstdint>
#include <vector>

struct creature_interaction_effectst;
struct materialst;
struct syndromest;

inline constexpr int32_t BUILTIN_MATERIAL_COUNT = 659;

// Material types named by the program. 0 is an inorganic, whose index the
// next token names; COAL's index (and next token) names the kind of coal; 1 to
// 18 are the built-in materials with a token.
enum builtin_material_type : int16_t {
  MATERIAL_TYPE_INORGANIC = 0,
  MATERIAL_TYPE_WATER = 6,
  MATERIAL_TYPE_COAL = 7,
  MATERIAL_TYPE_ASH = 9,
  MATERIAL_TYPE_MUD = 12,
  MATERIAL_TYPE_BUILTIN_LAST = 18,
  MATERIAL_TYPE_CREATURE_FIRST = 19,
  MATERIAL_TYPE_FIGURE_FIRST = 219,
  MATERIAL_TYPE_PLANT_FIRST = 419,
  MATERIAL_TYPE_PLANT_LAST = 618,
  MATERIAL_TYPE_LAST = 658,
};

// Two lists, of syndromes and of syndrome effects; each entry names the
// material (type, index) or the interaction (-1 for a material's) it comes
// from. The definitions own what the entries point to.
struct syndrome_indexst {
  std::vector<int16_t> syndrome_mat_type;
  std::vector<int32_t> syndrome_mat_index, syndrome_interaction;
  std::vector<syndromest *> syndromes;
  std::vector<int16_t> effect_mat_type;
  std::vector<int32_t> effect_mat_index, effect_interaction;
  std::vector<creature_interaction_effectst *> effects;

  void clear();
};

struct material_registryst {
  materialst *builtin_materials[BUILTIN_MATERIAL_COUNT] = {};  // owned
  syndrome_indexst syndrome_index;

  material_registryst() = default;
  ~material_registryst();
  material_registryst(const material_registryst &) = delete;
  material_registryst &operator=(const material_registryst &) = delete;

  // Makes the table anew from the loaded colour patterns and inorganics, so it
  // runs once every definition is read and finalised.
  void build_builtin_materials();
  void delete_builtin_materials();
};
