/*
 * Turns the words of a material or item reference into type and index numbers, and back into
 * words. read_material_words takes just the words a reference needs off a tag;
 * parse_material_reference picks a branch by the first word and looks up creatures, plants and
 * their materials in the world's raws. parse_item_reference resolves the item type first, since it
 * decides whether the material words mean a creature and caste or a real material, and settles
 * plant growths last because their subtype depends on the plant found. item_reference_to_tokens
 * runs the mapping backwards.
 */
#include "defs/converters/material_reference.h"

#include <vector>

#include "core/errorlog.h"
#include "defs/converters/definition_tokens.h"
#include "defs/converters/item_type_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Material types lie in bands: 0 to 18 for inorganic and built-in ones, creature materials from
// 19, plant materials from 419 to 618. The offset inside the last two bands is the material's
// position within its creature or plant, and mat_index says which creature or plant. That leaves
// 400 numbers for creature materials and 200 for plant materials before a type runs out of its
// band.
constexpr int16_t CREATURE_MAT_BASE = 19;
constexpr int16_t PLANT_MAT_BASE = 419;
constexpr int16_t PLANT_MAT_LAST = 618;

// A null slot counts as invalid too, so a caller may dereference the entry once this holds.
template <class T>
bool valid_at(const std::vector<T *> &list, int32_t index)
{
  return index >= 0 && size_t(index) < list.size() && list[size_t(index)];
}

// The INDEXnnn form of a creature material word: nnn, or -1 when the word is
// not of that form. The three characters are taken as digits unchecked.
int32_t index_form(const std::string &word)
{
  // INDEX012 gives 12. A number outside the creature's material list makes creature_material go on
  // to look the word up as a name.
  if (word.size() != 8 || word.compare(0, 5, "INDEX") != 0) return -1;
  return 100 * (word[5] - '0') + 10 * (word[6] - '0') + (word[7] - '0');
}

int32_t last_material_named(const std::vector<materialst *> &materials, const std::string &token)
{
  return find_definition_index(materials, token);
}

// A creature material by name (or INDEX form) of creature `creature`.
void creature_material(int16_t &mat_type, int32_t &mat_index, int32_t creature, const std::string &name,
                       const std::string &message, bool report)
{
  // The caller must have checked the creature index, as the entry is dereferenced at once. The
  // INDEX form is tried before the name. For creature 57, INDEX012 gives type 19 + 12 = 31 and
  // index 57, provided it has at least 13 materials.
  const creature_rawst &raw = *world.raws.creatures.creatures[size_t(creature)];
  int32_t n = index_form(name);
  if (n >= 0 && size_t(n) < raw.material.size()) {
    mat_type = int16_t(CREATURE_MAT_BASE + n);
    mat_index = creature;
    return;
  }
  int32_t at = last_material_named(raw.material, name);
  if (at < 0 && report) errorlog_write_string(message);
  // An unknown name falls back to the first material, type 19, and keeps the creature, so the log
  // line is the only sign that the name was not found.
  mat_type = int16_t(CREATURE_MAT_BASE + (at < 0 ? 0 : at));
  mat_index = creature;
}

void plant_material(int16_t &mat_type, int32_t &mat_index, int32_t plant, const std::string &name,
                    const std::string &message, bool report)
{
  const plant_rawst &raw = *world.raws.plants.plants[size_t(plant)];
  int32_t at = last_material_named(raw.materials, name);
  if (at < 0 && report) errorlog_write_string(message);
  // The third material of a plant gives 419 + 2 = 421, and an unknown name gives 419. Plants have
  // no INDEX form.
  mat_type = int16_t(PLANT_MAT_BASE + (at < 0 ? 0 : at));
  mat_index = plant;
}

bool valid_creature(int32_t index) { return valid_at(world.raws.creatures.creatures, index); }
bool valid_plant(int32_t index) { return valid_at(world.raws.plants.plants, index); }
int32_t last_creature_named(const std::string &token)
{
  return find_definition_index(world.raws.creatures.creatures, token);
}
int32_t last_plant_named(const std::string &token)
{
  return find_definition_index(world.raws.plants.plants, &plant_rawst::id, token);
}

bool creature_based_item(int16_t item_type)
{
  switch (item_type) {
  case ITEM_TYPE_REMAINS:
  case ITEM_TYPE_FISH:
  case ITEM_TYPE_FISH_RAW:
  case ITEM_TYPE_VERMIN:
  case ITEM_TYPE_PET:
  case ITEM_TYPE_EGG: return true;
  default: return false;
  }
}

bool unreferable_item(int16_t item_type)
{
  return item_type == ITEM_TYPE_CORPSE || item_type == ITEM_TYPE_CORPSEPIECE || item_type == ITEM_TYPE_FOOD;
}

bool blank_or_none(const std::string &word) { return word.empty() || word == "NONE"; }

}  // namespace

void parse_material_reference(int16_t &mat_type, int32_t &mat_index, int16_t local_index,
                              const std::string &word1, const std::string &word2, const std::string &word3,
                              const std::string &context, bool report)
{
  // Set before the branches, so that the early returns for a reagent, an invalid local index or an
  // unknown creature or plant leave both at -1. Those returns write no log line themselves.
  mat_type = -1;
  mat_index = -1;
  if (word1 == "GET_MATERIAL_FROM_REAGENT") return;
  if (word1 == "LOCAL_CREATURE_MAT") {
    if (!valid_creature(local_index)) return;
    creature_material(mat_type, mat_index, local_index, word2,
                      "undefined local creature material set to default: " +
                          world.raws.creatures.creatures[size_t(local_index)]->token + " " + word2,
                      report);
    return;
  }
  if (word1 == "LOCAL_PLANT_MAT") {
    if (!valid_plant(local_index)) return;
    plant_material(mat_type, mat_index, local_index, word2,
                   "undefined local plant material set to default: " +
                       world.raws.plants.plants[size_t(local_index)]->id + " " + word2,
                   report);
    return;
  }
  if (word1 == "CREATURE_MAT") {
    int32_t creature = last_creature_named(word2);
    if (creature < 0) return;
    creature_material(mat_type, mat_index, creature, word3,
                      "undefined creature material set to default: " + word2 + " " + word3, report);
    return;
  }
  if (word1 == "PLANT_MAT") {
    int32_t plant = last_plant_named(word2);
    if (plant < 0) return;
    plant_material(mat_type, mat_index, plant, word3,
                   "undefined plant material set to default: " + word2 + " " + word3, report);
    return;
  }
  // The type has to be settled first, because the second word is looked up in terms of it.
  mat_type = int16_t(material_type_from_token(word1, context, report));
  mat_index = material_index_from_token(mat_type, word2);
}

void parse_item_reference(const std::string &item_token, const std::string &subtype_token,
                          const std::string &mat1, const std::string &mat2, const std::string &mat3,
                          int16_t &item_type, int16_t &item_subtype, int16_t &mat_type, int32_t &mat_index,
                          int16_t local_index, const std::string &context)
{
  item_type = int16_t(item_type_from_token(item_token, context));
  // A subtype must be one of the item type's own kind: a token of another kind
  // would name an unrelated definition's number.
  item_subtype = item_type == ITEM_TYPE_PLANT_GROWTH || unreferable_item(item_type)
                     ? int16_t(-1)
                     : itemdef_subtype_of_item_type(item_type, subtype_token, context);
  mat_type = -1;
  mat_index = -1;
  if (unreferable_item(item_type)) {
    // Resetting the type also makes the growth part below return early, which leaves all four
    // outputs at -1.
    item_type = -1;
    item_subtype = -1;
  } else if (creature_based_item(item_type)) {
    int32_t creature = last_creature_named(mat1);
    // Here mat_type carries the creature's position in the raws, not a material type. A caste that
    // is left out or not found leaves mat_index at -1 without a log line.
    mat_type = int16_t(creature);
    if (!mat2.empty() && creature >= 0) {
      const auto &castes = world.raws.creatures.creatures[size_t(creature)]->caste;
      for (size_t i = 0; i < castes.size(); ++i) {
        if (castes[i] && castes[i]->token == mat2) {
          mat_index = int32_t(i);
          break;
        }
      }
    }
  } else {
    parse_material_reference(mat_type, mat_index, local_index, mat1, mat2, mat3, context, true);
  }

  if (item_type != ITEM_TYPE_PLANT_GROWTH) return;
  item_subtype = -1;
  const plant_rawst *plant = nullptr;
  // Only a type in the plant band makes mat_index a plant's position; with another type the growth
  // cannot be looked up and the subtype stays -1.
  if (mat_type >= PLANT_MAT_BASE && mat_type <= PLANT_MAT_LAST && valid_plant(mat_index))
    plant = world.raws.plants.plants[size_t(mat_index)];
  if (plant) {
    for (size_t i = 0; i < plant->growths.size(); ++i) {
      if (plant->growths[i] && plant->growths[i]->id == subtype_token) {
        item_subtype = int16_t(i);
        break;
      }
    }
  }
  if (item_subtype < 0 && !blank_or_none(subtype_token)) {
    std::string line = "plant growth not found: " + subtype_token;
    if (valid_plant(mat_index)) line += " in " + world.raws.plants.plants[size_t(mat_index)]->id;
    errorlog_write_string(line);
  }
  // Holds only when the material came to nothing as well. An unknown plant after PLANT_MAT gets no
  // line of its own, so this one records the words; if a growth was named, the line above has been
  // written too. With the words blank or NONE nothing is logged.
  if (item_subtype == -1 && mat_type == -1 && mat_index == -1 &&
      (!blank_or_none(subtype_token) || !blank_or_none(mat1) || !blank_or_none(mat2)))
    errorlog_write_string("plant growth not set despite non-empty strings: " + item_token + ":" + subtype_token +
                          ":" + mat1 + ":" + mat2 + ":" + mat3);
}

void item_reference_to_tokens(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                              std::string &item_token, std::string &subtype_token, std::string &mat1,
                              std::string &mat2, std::string &mat3)
{
  mat1.clear();
  mat2.clear();
  mat3.clear();
  get_item_type_token(item_type, item_token);
  get_item_subtype_token(item_type, item_subtype, subtype_token);
  if (unreferable_item(item_type)) {
    item_token = "NONE";
  } else if (creature_based_item(item_type)) {
    // Mirrors the parser: mat_type is read as a creature position and mat_index as a caste
    // position. NONE remains where either does not exist, and mat3 stays empty.
    mat1 = "NONE";
    mat2 = "NONE";
    if (valid_creature(mat_type)) {
      const creature_rawst &creature = *world.raws.creatures.creatures[size_t(mat_type)];
      mat1 = creature.token;
      if (mat_index >= 0 && size_t(mat_index) < creature.caste.size() && creature.caste[size_t(mat_index)])
        mat2 = creature.caste[size_t(mat_index)]->token;
    }
  } else {
    get_material_tokens(mat_type, mat_index, mat1, mat2, mat3);
  }
  // Replaces the subtype word filled in above, as a growth's number counts within its plant and
  // only that plant can name it.
  if (item_type == ITEM_TYPE_PLANT_GROWTH && mat_type >= PLANT_MAT_BASE && mat_type <= PLANT_MAT_LAST &&
      valid_plant(mat_index)) {
    const plant_rawst &plant = *world.raws.plants.plants[size_t(mat_index)];
    if (item_subtype >= 0 && size_t(item_subtype) < plant.growths.size() && plant.growths[size_t(item_subtype)])
      subtype_token = plant.growths[size_t(item_subtype)]->id;
  }
}

bool read_material_words(tag_cursorst &tag, std::string words[3], uint32_t options)
{
  // Clearing first keeps words of an earlier call from surviving when the tag runs out. On false,
  // the words read before the failure remain.
  for (int i = 0; i < 3; ++i) words[i].clear();
  if (!tag.arg(words[0])) return false;
  // Leaving the second word unread keeps it for the caller's next read. WATER takes one word,
  // LOCAL_CREATURE_MAT two and CREATURE_MAT three; with MATERIAL_WORDS_ALWAYS_SECOND, WATER takes
  // two.
  if ((options & MATERIAL_WORDS_ALWAYS_SECOND) || !is_standalone_material_token(words[0]))
    if (!tag.arg(words[1])) return false;
  const bool third = words[0] == "CREATURE_MAT" || words[0] == "PLANT_MAT" ||
                     ((options & MATERIAL_WORDS_REAGENT_SOURCE) && words[0] == "GET_MATERIAL_FROM_REAGENT");
  return !third || tag.arg(words[2]);
}
