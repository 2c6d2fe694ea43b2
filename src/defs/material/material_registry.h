#pragma once
// material_registryst: the materials that exist in every world without a
// definition file. Slot n of the table holds the built-in material of material
// type n: 1 to 18 the substances the simulation makes or knows by itself
// (water, ash, glass, mud ...), 0, 19 and 419 the fallbacks of an inorganic, a
// creature and a plant material that cannot be found; every other slot is
// empty. It also keeps the material use lists (every material that can serve
// as leather, wood, drink, seed ...) and the syndrome index, which the rebuild
// (defs/material/material_use_lists.cpp) fills once every definition is read.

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

// Whether a material type names a plant's material.
inline bool is_plant_material_type(int16_t type)
{
  return type >= MATERIAL_TYPE_PLANT_FIRST && type <= MATERIAL_TYPE_PLANT_LAST;
}

inline constexpr int32_t MATERIAL_USE_LIST_TOTAL = 39;

// The use lists with a fixed meaning of their own. Lists 1 to 3 hold creature
// and caste pairs (creature index first); the others material references.
enum material_use_list : int32_t {
  USE_LIST_MEAT = 0,
  USE_LIST_FISH = 1,
  USE_LIST_UNPREPARED_FISH = 2,
  USE_LIST_EGG = 3,
  USE_LIST_LIQUID_MISC_OTHER = 16,
  USE_LIST_PAPER = 37,
  USE_LIST_PARCHMENT = 38,
};

// One use list: three parallel sequences. The mark is 0 when an entry is
// added; the random pick rewrites it (1 eligible, 0 not).
struct material_use_listst {
  std::vector<int16_t> mat_type;
  std::vector<int32_t> mat_index;
  std::vector<int32_t> mark;

  int32_t size() const { return int32_t(mat_type.size()); }
  // Appends (type, index, 0) and answers its position.
  int32_t add(int16_t type, int32_t index);
  void erase(int32_t position);
  void clear();
};

// Every syndrome and every syndrome effect of every material and interaction,
// in registration order; a syndrome's id and an effect's id are their
// positions here. The pointers are not owned: the materials and interactions
// own what they point to. Derived: rebuilt with the use lists.
struct syndrome_indexst {
  std::vector<int16_t> syndrome_mat_type;
  std::vector<int32_t> syndrome_mat_index;
  std::vector<int32_t> syndrome_interaction;
  std::vector<syndromest *> syndromes;
  std::vector<int16_t> effect_mat_type;
  std::vector<int32_t> effect_mat_index;
  std::vector<int32_t> effect_interaction;
  std::vector<creature_interaction_effectst *> effects;

  void clear();
};

struct material_registryst {
  materialst *builtin_materials[BUILTIN_MATERIAL_COUNT] = {};  // owned
  material_use_listst use_lists[MATERIAL_USE_LIST_TOTAL];  // derived
  syndrome_indexst syndrome_index;  // derived

  material_registryst() = default;
  ~material_registryst();
  material_registryst(const material_registryst &) = delete;
  material_registryst &operator=(const material_registryst &) = delete;

  // Makes the table anew from the loaded colour patterns and inorganics, so it
  // runs once every definition is read and finalised.
  void build_builtin_materials();
  void delete_builtin_materials();

  // Makes everything anew: the built-in materials, the use lists (every
  // inorganic, plant and creature material in list order, with the built-in
  // LYE heading list 16) and the syndrome index. Rebuilding twice gives the
  // same lists.
  void rebuild();
  // Empties the use lists and the syndrome index; the definitions they name
  // are about to go.
  void clear_registrations();

  // The position of a material (or, in lists 1 to 3, of a creature's caste)
  // in use list k, or -1.
  int32_t get_use_list_position(int32_t k, int16_t type, int32_t index) const;
  // Entry j of list k, or -1 and -1.
  void get_use_list_entry(int32_t k, int32_t j, int16_t &out_type, int32_t &out_index) const;
  // A random entry of list k, leaving out the materials of fanciful,
  // intelligent, monstrous or non-existent creatures; -1 and -1 when none is
  // left. One draw when there are several candidates, none otherwise.
  void pick_random_use_list_entry(int32_t k, int16_t &out_type, int32_t &out_index);
  // Drops every entry of the use lists and of the syndrome index whose
  // creature, inorganic, plant or interaction is past the end of its list, so
  // that nothing keeps naming (or pointing into) a deleted generated
  // definition. Positions stored in materials stay until the next rebuild.
  void prune_missing_definitions();
};

// Enters the syndromes in the world's syndrome index (ids and effect ids
// given here) and marks the castes each can reach. A material's syndromes
// come with interaction -1; an interaction's with material -1, -1.
void register_syndromes(std::vector<syndromest *> &syndromes, int16_t material_type, int32_t material_index,
                        int32_t interaction);
