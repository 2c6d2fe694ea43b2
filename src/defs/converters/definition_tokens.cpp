/*
 * Translates between numbers and tokens by searching the definitions held in the global
 * world.raws, so the results hold only for the raws loaded at the time of the call. Item subtypes
 * are searched within the list of one item type. A material is a pair of type and index: the range
 * the type falls in decides whether the index is read as a plant, a creature or an inorganic, and
 * whatever cannot be resolved falls through to the built-in materials.
 */
#include "defs/converters/definition_tokens.h"

#include <vector>

#include "core/random.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/token_converter.h"
#include "defs/geology_vocab.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Both ends are inclusive: 200 plant material types, and 400 creature types that cover creatures
// and figures together.
constexpr int16_t PLANT_MAT_FIRST = 419, PLANT_MAT_LAST = 618;
constexpr int16_t CREATURE_MAT_FIRST = 19, FIGURE_CREATURE_MAT_LAST = 418;

// Gives null for an index outside the list, and an empty slot gives null too, so callers need one
// test for both. The 64-bit index lets a negative number arrive unchanged.
template <class T>
T *at_index(const std::vector<T *> &list, int64_t index)
{
  return index >= 0 && index < int64_t(list.size()) ? list[size_t(index)] : nullptr;
}

int32_t lava_stone_index()
{
  const auto &inorganics = world.raws.inorganics.inorganics;
  std::vector<int32_t> lava;
  for (size_t i = 0; i < inorganics.size(); ++i)
    if (inorganics[i] && inorganics[i]->flags.is_set(INORGANIC_LAVA)) lava.push_back(int32_t(i));
  // With one candidate no random number is drawn, so the random sequence moves on only when there
  // is a real choice.
  if (lava.empty()) return -1;
  if (lava.size() == 1) return lava[0];
  return lava[random_below(uint32_t(lava.size()))];
}

}  // namespace

std::string &get_item_subtype_token(int16_t item_type, int16_t subtype, std::string &out)
{
  out = "NONE";
  const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(item_type);
  if (!list) return out;
  // Walks from the back so that the last definition with the number wins; the test before the
  // decrement ends the unsigned count at 0.
  for (size_t i = list->size(); i-- > 0;) {
    if ((*list)[i] && (*list)[i]->id == subtype) {
      out = (*list)[i]->token;
      break;
    }
  }
  return out;
}

int32_t item_subtype_from_token(int16_t item_type, std::string_view token)
{
  const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(item_type);
  if (!list) return -1;
  int32_t at = find_definition_index(*list, token);
  // Going through uint16_t keeps found numbers from being negative, so -1 can only mean not found.
  return at < 0 ? -1 : int32_t(uint16_t((*list)[size_t(at)]->id));
}

void get_material_tokens(int16_t mat_type, int32_t mat_index, std::string &first, std::string &second,
                         std::string &third)
{
  first.clear();
  second.clear();
  third.clear();
  if (mat_type >= PLANT_MAT_FIRST && mat_type <= PLANT_MAT_LAST) {
    const plant_rawst *plant = at_index(world.raws.plants.plants, mat_index);
    // The type's distance from the start of the range picks the plant's own material: type 421 is
    // its material 2.
    const materialst *material = plant ? at_index(plant->materials, mat_type - PLANT_MAT_FIRST) : nullptr;
    if (material) {
      first = "PLANT_MAT";
      second = plant->id;
      third = material->token;
      return;
    }
  } else if (mat_type >= CREATURE_MAT_FIRST && mat_type <= FIGURE_CREATURE_MAT_LAST) {
    const creature_handlerst &handler = world.raws.creatures;
    const creature_rawst *creature =
        at_index(handler.creatures, creature_handlerst::creature_index_of_material(mat_type, mat_index));
    const materialst *material = handler.get_creature_material(mat_type, mat_index);
    if (creature && material) {
      first = "CREATURE_MAT";
      second = creature->token;
      third = material->token;
      return;
    }
  } else if (mat_type == MATERIAL_TYPE_INORGANIC) {
    if (const inorganic_rawst *inorganic = at_index(world.raws.inorganics.inorganics, mat_index)) {
      first = "INORGANIC";
      second = inorganic->token;
      return;
    }
  }
  // Also reached when a plant, creature or inorganic lookup failed above. The third token stays
  // empty here, and coal of an index other than 0 or 1 keeps NONE.
  const char *builtin = builtin_material_token(mat_type);
  first = builtin ? builtin : "NONE";
  second = "NONE";
  if (mat_type == MATERIAL_TYPE_COAL && mat_index == 0) second = "COKE";
  if (mat_type == MATERIAL_TYPE_COAL && mat_index == 1) second = "CHARCOAL";
}

int32_t material_index_from_token(int16_t mat_type, std::string_view token)
{
  if (mat_type == MATERIAL_TYPE_INORGANIC) {
    if (token == "USE_LAVA_STONE") return lava_stone_index();
    int32_t at = find_definition_index(world.raws.inorganics.inorganics, token);
    // The two exempt words are tested only after the search fails, so an inorganic that bore such
    // a token would still be found.
    if (at < 0 && token != "NO_MATGLOSS" && token != "NONE") report_unrecognized_token("Inorganic", token);
    return at;
  }
  if (mat_type == MATERIAL_TYPE_COAL) {
    if (token == "COKE") return 0;
    if (token == "CHARCOAL") return 1;
    if (token != "NO_MATGLOSS") report_unrecognized_token("Coal", token);
    return -1;
  }
  return -1;
}

int16_t inclusion_type_from_token(std::string_view token)
{
  return int16_t(convert_token(inclusion_type_tokens, token, "Inclusion Type"));
}
