// The material use lists and the syndrome index of the material registry:
// the full rebuild once every definition is finished, the registration of one
// material, the range registrations for generated inorganics and plants, and
// the queries on the lists (position, entry, random pick, pruning).

#include <cstddef>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "units/creature_interaction_effect.h"
#include "world/world.h"

namespace {

constexpr int16_t USE_TYPE_LYE = 11;
// The three type ranges hold 200 values each. A type minus the first value of its range is a
// material slot within the definition, so 421 is slot 2 of a plant (421 - 419).
constexpr int16_t USE_TYPE_CREATURE_FIRST = 19;
constexpr int16_t USE_TYPE_CREATURE_LAST = 218;
constexpr int16_t USE_TYPE_FIGURE_LAST = 418;
constexpr int16_t USE_TYPE_PLANT_FIRST = 419;
constexpr int16_t USE_TYPE_PLANT_LAST = 618;

// The flag condition of each use list selected by flags: one flag, or two
// that must both be set (-1 for none). Lists 1 to 3 hold castes and 37, 38
// follow reaction classes.
struct use_list_conditionst {
  int32_t flag_a, flag_b;
};

// The row number is the use list number, so the rows must keep the order of the USE_LIST_
// constants. Moving a row would send materials into the wrong list without any error. Row 26, for
// instance, takes a material only when both CHEESE and EDIBLE_RAW are set, while row 27 asks for
// ALCOHOL alone.
constexpr use_list_conditionst USE_LIST_CONDITIONS[MATERIAL_USE_LIST_TOTAL] = {
    {MATERIAL_FLAG_MEAT, -1},
    {-1, -1},
    {-1, -1},
    {-1, -1},
    {MATERIAL_FLAG_STOCKPILE_PLANT, -1},
    {MATERIAL_FLAG_ALCOHOL_PLANT, -1},
    {MATERIAL_FLAG_ALCOHOL_CREATURE, -1},
    {MATERIAL_FLAG_CHEESE_PLANT, -1},
    {MATERIAL_FLAG_CHEESE_CREATURE, -1},
    {MATERIAL_FLAG_SEED, -1},
    {MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH, -1},
    {MATERIAL_FLAG_POWDER_MISC_PLANT, -1},
    {MATERIAL_FLAG_POWDER_MISC_CREATURE, -1},
    {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID, -1},
    {MATERIAL_FLAG_LIQUID_MISC_PLANT, -1},
    {MATERIAL_FLAG_LIQUID_MISC_CREATURE, -1},
    {MATERIAL_FLAG_LIQUID_MISC_OTHER, -1},
    {MATERIAL_FLAG_LEATHER, -1},
    {MATERIAL_FLAG_SILK, -1},
    {MATERIAL_FLAG_THREAD_PLANT, -1},
    {MATERIAL_FLAG_BONE, -1},
    {MATERIAL_FLAG_SHELL, -1},
    {MATERIAL_FLAG_WOOD, -1},
    {MATERIAL_FLAG_HORN, -1},
    {MATERIAL_FLAG_PEARL, -1},
    {MATERIAL_FLAG_TOOTH, -1},
    {MATERIAL_FLAG_CHEESE, MATERIAL_FLAG_EDIBLE_RAW},
    {MATERIAL_FLAG_ALCOHOL, -1},
    {MATERIAL_FLAG_STRUCTURAL_PLANT, MATERIAL_FLAG_EDIBLE_RAW},
    {MATERIAL_FLAG_LIQUID_MISC, MATERIAL_FLAG_EDIBLE_COOKED},
    {MATERIAL_FLAG_POWDER_MISC, MATERIAL_FLAG_EDIBLE_COOKED},
    {MATERIAL_FLAG_SEED, MATERIAL_FLAG_EDIBLE_COOKED},
    {MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH, MATERIAL_FLAG_EDIBLE_COOKED},
    {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_PASTE, -1},
    {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_PRESSED, -1},
    {MATERIAL_FLAG_YARN, -1},
    {MATERIAL_FLAG_THREAD_METAL, -1},
    {-1, -1},
    {-1, -1},
};

bool is_creature_material_type(int16_t type)
{
  return type >= USE_TYPE_CREATURE_FIRST && type <= USE_TYPE_CREATURE_LAST;
}


// Whether a syndrome-index entry names a definition that no longer exists.
bool syndrome_entry_gone(int16_t type, int32_t index, int32_t interaction, int32_t creatures, int32_t inorganics,
                         int32_t plants, int32_t interactions)
{
  // An entry is gone when its number lies at or past the end of the present list. With 850
  // creatures, index 849 stays and 850 goes.
  if (is_creature_material_type(type)) return index >= creatures;
  if (type == 0) return index >= inorganics;
  if (is_plant_material_type(type)) return index >= plants;
  // Entries made by a material carry interaction -1, which is below every count, so an entry of
  // another type that reaches this line is kept.
  return interaction >= interactions;
}

template <class T>
void erase_at(std::vector<T> &list, size_t at)
{
  list.erase(list.begin() + std::ptrdiff_t(at));
}

}  // namespace

// The position returned is the size before the append, so the first entry gets 0. The three
// vectors must grow together, because one position addresses all of them.
int32_t material_use_listst::add(int16_t type, int32_t index)
{
  int32_t at = size();
  mat_type.push_back(type);
  mat_index.push_back(index);
  mark.push_back(0);
  return at;
}

// The position must be valid, as nothing checks it here. Later entries move down by one, which is
// why callers that erase in a loop have to walk from the end.
void material_use_listst::erase(int32_t position)
{
  erase_at(mat_type, size_t(position));
  erase_at(mat_index, size_t(position));
  erase_at(mark, size_t(position));
}

void material_use_listst::clear()
{
  mat_type.clear();
  mat_index.clear();
  mark.clear();
}

void syndrome_indexst::clear()
{
  syndrome_mat_type.clear();
  syndrome_mat_index.clear();
  syndrome_interaction.clear();
  syndromes.clear();
  effect_mat_type.clear();
  effect_mat_index.clear();
  effect_interaction.clear();
  effects.clear();
}

// An id is the place the syndrome or effect takes in the index. With 4 syndromes and 9 effects
// already present, a syndrome with two effects gets id 4, and its effects get ids 9 and 10 with
// syndrome_id 4. Null pointers are skipped and use up no id. The parallel vectors are filled
// together so that one id reads all of them.
void register_syndromes(std::vector<syndromest *> &syndromes, int16_t material_type, int32_t material_index,
                        int32_t interaction)
{
  syndrome_indexst &index = world.raws.material_registry.syndrome_index;
  for (syndromest *syndrome : syndromes) {
    if (!syndrome) continue;
    int32_t id = int32_t(index.syndromes.size());
    syndrome->id = id;
    index.syndrome_mat_type.push_back(material_type);
    index.syndrome_mat_index.push_back(material_index);
    index.syndrome_interaction.push_back(interaction);
    index.syndromes.push_back(syndrome);
    world.raws.creatures.register_syndrome_targets(syndrome);
    for (creature_interaction_effectst *effect : syndrome->effects) {
      if (!effect) continue;
      effect->syndrome_id = id;
      effect->id = int32_t(index.effects.size());
      index.effect_mat_type.push_back(material_type);
      index.effect_mat_index.push_back(material_index);
      index.effect_interaction.push_back(interaction);
      index.effects.push_back(effect);
    }
  }
}

// Enters the material under (t, i) in each list whose condition it meets and remembers its
// position there, so that get_use_list_position needs no search. Nothing checks for an earlier
// entry: a second call without clear_registrations between them would list the material and its
// syndromes twice.
void materialst::register_uses(int16_t t, int32_t i)
{
  register_syndromes(syndrome, t, i, -1);
  material_use_listst *lists = world.raws.material_registry.use_lists;
  // Lists the material does not join must answer -1, and positions from an earlier registration
  // would otherwise survive.
  for (int32_t &position : use_list_position) position = -1;
  // The loop stops before the paper list, since the last two lists depend on reaction classes and
  // have no flags in the table.
  for (int32_t k = 0; k < USE_LIST_PAPER; ++k) {
    const use_list_conditionst &condition = USE_LIST_CONDITIONS[k];
    // A first flag of -1 marks a list that is not chosen by flags, such as the caste lists, and
    // must be tested before is_set sees it.
    if (condition.flag_a < 0 || !flags.is_set(condition.flag_a)) continue;
    if (condition.flag_b >= 0 && !flags.is_set(condition.flag_b)) continue;
    use_list_position[k] = lists[k].add(t, i);
  }
  // The matches are collected first and entered afterwards, so a material with both PAPER_SLURRY
  // and PAPER_PLANT still gets a single entry in the paper list.
  bool paper = false, parchment = false;
  for (const std::string &reaction : reaction_class) {
    if (reaction == "PAPER_SLURRY" || reaction == "PAPER_PLANT") paper = true;
    if (reaction == "PARCHMENT") parchment = true;
  }
  if (paper) use_list_position[USE_LIST_PAPER] = lists[USE_LIST_PAPER].add(t, i);
  if (parchment) use_list_position[USE_LIST_PARCHMENT] = lists[USE_LIST_PARCHMENT].add(t, i);
}

// The range excludes `end`, and both bounds are cut to the list, so a caller can register just the
// definitions it has appended. Registering 300 to 305 covers 300 through 304.
void inorganic_listst::register_material_uses(int32_t first, int32_t end)
{
  for (int32_t i = first < 0 ? 0 : first; i < end && size_t(i) < inorganics.size(); ++i)
    if (inorganics[size_t(i)]) inorganics[size_t(i)]->material.register_uses(0, i);
}

void plant_listst::register_material_uses(int32_t first, int32_t end)
{
  for (int32_t i = first < 0 ? 0 : first; i < end && size_t(i) < plants.size(); ++i) {
    plant_rawst *plant = plants[size_t(i)];
    if (!plant) continue;
    // The slot number gives the type, so slot 2 is registered as 421. The index is taken from the
    // plant itself and must equal its place in the list, because get_use_list_position looks the
    // plant up by that number.
    for (size_t j = 0; j < plant->materials.size(); ++j)
      if (plant->materials[j]) plant->materials[j]->register_uses(int16_t(USE_TYPE_PLANT_FIRST + j), plant->index);
  }
}

// Clearing has to come before any entry is added. The definitions are then registered as
// inorganics, plants and creatures, and this order decides both the list positions and the
// syndrome ids, so changing it renumbers them.
void material_registryst::rebuild()
{
  build_builtin_materials();
  clear_registrations();
  // This must be the first entry of its list, because get_use_list_position answers a fixed 0 for
  // it. The index is -1 as no definition stands behind it.
  use_lists[USE_LIST_LIQUID_MISC_OTHER].add(USE_TYPE_LYE, -1);
  world_rawsst &raws = world.raws;
  // The castes' syndrome lists are filled by the registrations below, so they
  // start empty for a rebuild not to repeat them.
  for (creature_rawst *creature : raws.creatures.creatures) {
    if (!creature) continue;
    for (caste_rawst *caste : creature->caste) {
      if (!caste) continue;
      caste->syndromes_injected.clear();
      caste->syndromes_contact.clear();
      caste->syndromes_inhaled.clear();
      caste->syndromes_ingested.clear();
    }
  }
  raws.inorganics.register_material_uses(0, int32_t(raws.inorganics.inorganics.size()));
  raws.plants.register_material_uses(0, int32_t(raws.plants.plants.size()));
  raws.creatures.register_material_uses(0, int32_t(raws.creatures.creatures.size()));
  // Interactions carry no syndromes of their own yet: nothing to register.
}

// Only the lists and the index are emptied. The positions and ids stored in the materials and
// syndromes keep their old values until they are registered again.
void material_registryst::clear_registrations()
{
  for (material_use_listst &list : use_lists) list.clear();
  syndrome_index.clear();
}

int32_t material_registryst::get_use_list_position(int32_t k, int16_t type, int32_t index) const
{
  if (k < 0 || k >= MATERIAL_USE_LIST_TOTAL) return -1;
  // In the caste lists `type` is the creature's number and `index` its caste. The caste keeps the
  // positions itself, one for eggs and one that serves the other lists of this range.
  if (k >= USE_LIST_FISH && k <= USE_LIST_EGG) {
    const caste_rawst *caste = world.raws.creatures.get_caste(type, index);
    if (!caste) return -1;
    return k == USE_LIST_EGG ? caste->stockpile_index_egg : caste->stockpile_index_fish;
  }
  // This type matches none of the lookups below, so without this line the answer would be -1.
  if (k == USE_LIST_LIQUID_MISC_OTHER && type == USE_TYPE_LYE) return 0;
  const materialst *material = nullptr;
  if (is_plant_material_type(type)) {
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    if (index >= 0 && size_t(index) < plants.size() && plants[size_t(index)]) {
      const std::vector<materialst *> &materials = plants[size_t(index)]->materials;
      size_t slot = size_t(type - USE_TYPE_PLANT_FIRST);
      if (slot < materials.size()) material = materials[slot];
    }
  } else if (type >= USE_TYPE_CREATURE_FIRST && type <= USE_TYPE_FIGURE_LAST) {
    // Creature and figure types, 19 to 418, share this lookup, which receives the type unchanged.
    material = world.raws.creatures.get_creature_material(type, index);
  } else if (type == 0) {
    const std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
    if (index >= 0 && size_t(index) < inorganics.size() && inorganics[size_t(index)])
      material = &inorganics[size_t(index)]->material;
  }
  // The answer is -1 both when no material was found and when the material is not in list k.
  return material ? material->use_list_position[k] : -1;
}

void material_registryst::get_use_list_entry(int32_t k, int32_t j, int16_t &out_type, int32_t &out_index) const
{
  // The outputs are set first, so a bad list or position leaves -1 in both. Callers should test
  // the type for this, since the lye entry is valid and yet has index -1.
  out_type = -1;
  out_index = -1;
  if (k < 0 || k >= MATERIAL_USE_LIST_TOTAL || j < 0 || j >= use_lists[k].size()) return;
  out_type = use_lists[k].mat_type[size_t(j)];
  out_index = use_lists[k].mat_index[size_t(j)];
}

// Works in two passes: the first writes each entry's mark, the second gathers the marked positions
// and draws one of them evenly. The marks are rewritten on every call, so nothing carries over
// from an earlier pick. Both outputs stay -1 when the list is empty or every entry is excluded.
void material_registryst::pick_random_use_list_entry(int32_t k, int16_t &out_type, int32_t &out_index)
{
  out_type = -1;
  out_index = -1;
  if (k < 0 || k >= MATERIAL_USE_LIST_TOTAL) return;
  // One of these flags on the creature is enough to exclude its materials.
  static const int32_t EXCLUDING_FLAGS[] = {
      CREATURE_RAW_FLAG_FANCIFUL,      CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS,
      CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST, CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST,
      CREATURE_RAW_FLAG_HAS_ANY_TITAN, CREATURE_RAW_FLAG_DOES_NOT_EXIST,
      CREATURE_RAW_FLAG_HAS_ANY_DEMON, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE,
  };
  material_use_listst &list = use_lists[k];
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  for (size_t e = 0; e < list.mat_type.size(); ++e) {
    // Entries start out eligible, so those of other types, or whose creature cannot be found, can
    // still be drawn.
    bool eligible = true;
    int32_t race = list.mat_index[e];
    if (is_creature_material_type(list.mat_type[e]) && race >= 0 && size_t(race) < creatures.size() &&
        creatures[size_t(race)]) {
      for (int32_t flag : EXCLUDING_FLAGS)
        if (creatures[size_t(race)]->flags.is_set(flag)) eligible = false;
    }
    list.mark[e] = eligible ? 1 : 0;
  }
  std::vector<size_t> candidates;
  // Positions are gathered from last to first: marks 1, 0, 1 give candidates 2, 0, and a draw of 0
  // picks entry 2. Reversing the order would make the same draw choose another entry.
  for (size_t e = list.mark.size(); e-- > 0;)
    if (list.mark[e]) candidates.push_back(e);
  if (candidates.empty()) return;
  size_t chosen = candidates[random_below(uint32_t(candidates.size()))];
  out_type = list.mat_type[chosen];
  out_index = list.mat_index[chosen];
}

// Meant for definition lists that have become shorter at the end, since it compares numbers with
// the present sizes and does not notice an empty slot inside a list. The syndrome and effect
// pointers are not followed, only the numbers stored beside them.
void material_registryst::prune_missing_definitions()
{
  const world_rawsst &raws = world.raws;
  int32_t creatures = int32_t(raws.creatures.creatures.size());
  int32_t inorganics = int32_t(raws.inorganics.inorganics.size());
  int32_t plants = int32_t(raws.plants.plants.size());
  int32_t interactions = int32_t(raws.interactions.definitions.size());
  for (int32_t k = 0; k < MATERIAL_USE_LIST_TOTAL; ++k) {
    material_use_listst &list = use_lists[k];
    // Caste entries hold the creature's number in mat_type, so that field is the one compared with
    // the creature count.
    bool castes = k >= USE_LIST_FISH && k <= USE_LIST_EGG;
    // Walking backwards means an erase moves only entries that were already checked.
    for (int32_t e = list.size() - 1; e >= 0; --e) {
      int16_t type = list.mat_type[size_t(e)];
      int32_t index = list.mat_index[size_t(e)];
      bool gone;
      if (castes)
        gone = type >= creatures;
      else if (is_creature_material_type(type))
        gone = index >= creatures;
      else if (type == 0)
        gone = index >= inorganics;
      else if (is_plant_material_type(type))
        gone = index >= plants;
      else
        gone = false;
      if (gone) list.erase(e);
    }
  }
  syndrome_indexst &s = syndrome_index;
  // The test happens before the decrement, so the unsigned counter passes through 0 and stops
  // without another round.
  for (size_t e = s.syndromes.size(); e-- > 0;) {
    if (!syndrome_entry_gone(s.syndrome_mat_type[e], s.syndrome_mat_index[e], s.syndrome_interaction[e], creatures,
                             inorganics, plants, interactions))
      continue;
    // All four vectors lose the same place, or the remaining syndromes would be paired with the
    // wrong material.
    erase_at(s.syndrome_mat_type, e);
    erase_at(s.syndrome_mat_index, e);
    erase_at(s.syndrome_interaction, e);
    erase_at(s.syndromes, e);
  }
  for (size_t e = s.effects.size(); e-- > 0;) {
    if (!syndrome_entry_gone(s.effect_mat_type[e], s.effect_mat_index[e], s.effect_interaction[e], creatures,
                             inorganics, plants, interactions))
      continue;
    erase_at(s.effect_mat_type, e);
    erase_at(s.effect_mat_index, e);
    erase_at(s.effect_interaction, e);
    erase_at(s.effects, e);
  }
}
