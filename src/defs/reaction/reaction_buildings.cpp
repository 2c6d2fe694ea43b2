// The buildings a reaction is performed at: BUILDING names a built-in
// workshop or furnace word or a custom building's token with the key of the
// menu entry; finalisation turns them into bindings.

#include <initializer_list>

#include "core/errorlog.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/misc/building_def.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/reaction/reaction_token_groups.h"
#include "defs/world_raws.h"
#include "input/interface_keys.h"
#include "world/world.h"

namespace {

constexpr int32_t FURNACE = 5, WORKSHOP = 13;

// One word can stand for several subtypes, and each gets a binding of its own.
struct builtin_buildingst {
  const char *word;
  int32_t type;
  std::initializer_list<int32_t> subtypes;
};

const builtin_buildingst BUILTIN_BUILDINGS[] = {
    {"WOOD", FURNACE, {0}},        {"SMELTER", FURNACE, {1, 4}},   {"GLASS", FURNACE, {2, 5}},
    {"KILN", FURNACE, {3, 6}},     {"CARPENTER", WORKSHOP, {0}},   {"FARMER", WORKSHOP, {1}},
    {"MASON", WORKSHOP, {2}},      {"CRAFTSMAN", WORKSHOP, {3}},   {"METALSMITH", WORKSHOP, {5, 6}},
    {"BOWYER", WORKSHOP, {7}},     {"SIEGE", WORKSHOP, {9}},       {"LEATHER", WORKSHOP, {11}},
    {"TANNER", WORKSHOP, {12}},    {"CLOTHES", WORKSHOP, {13}},    {"STILL", WORKSHOP, {15}},
    {"QUERN", WORKSHOP, {17}},     {"KITCHEN", WORKSHOP, {19}},    {"ASHERY", WORKSHOP, {20}},
    {"DYER", WORKSHOP, {21}},      {"MILLSTONE", WORKSHOP, {22}},
};

// Entry n of the four lists describes one binding, so they must grow together.
void bind(reactionst &reaction, int32_t type, int32_t subtype, int32_t custom, int32_t key)
{
  reaction.building_type.push_back(type);
  reaction.building_subtype.push_back(subtype);
  reaction.building_custom.push_back(custom);
  reaction.building_hotkey.push_back(key);
}

const builtin_buildingst *builtin_named(const std::string &word)
{
  for (const builtin_buildingst &b : BUILTIN_BUILDINGS)
    if (word == b.word) return &b;
  return nullptr;
}

}  // namespace

// Only stores the words; resolve_reaction_buildings looks them up later, when custom buildings can
// be found by their token.
bool parse_building_token(const std::string &token, tag_cursorst &tag, reactionst &reaction)
{
  if (token != "BUILDING") return false;
  std::string word, key;
  // Both arguments are read before anything is stored, which keeps the word and key lists in step.
  // A missing one still counts as a known token.
  if (!tag.arg(word) || !tag.arg(key)) return true;
  reaction.building_tokens.push_back(word);
  // An unknown key name becomes 0, and the building is kept.
  reaction.building_key_list.push_back(interface_key_from_token(key).value_or(0));
  return true;
}

// Turns the stored words into bindings, last word first, while the subtypes of one word keep their
// order. SMELTER followed by KILN gives furnace subtypes 3, 6, 1, 4.
void resolve_reaction_buildings(reactionst &reaction)
{
  const auto &defs = world.raws.building_defs.building_defs;
  for (size_t h = reaction.building_tokens.size(); h-- > 0;) {
    const std::string &word = reaction.building_tokens[h];
    // A word without a key of its own gets 0.
    const int32_t key = h < reaction.building_key_list.size() ? reaction.building_key_list[h] : 0;
    // Built-in words are tried first, so a custom building with the same token is not reached.
    if (const builtin_buildingst *builtin = builtin_named(word)) {
      for (int32_t subtype : builtin->subtypes) bind(reaction, builtin->type, subtype, -1, key);
      continue;
    }
    const int32_t custom = find_definition_index(defs, word);
    if (custom >= 0) {
      const building_defst &def = *defs[size_t(custom)];
      bind(reaction, def.building_type, def.building_subtype, def.id, key);
    } else {
      // An unknown word costs only its own binding; the others are still made.
      errorlog_write_string(reaction.code + ": Unrecognized Building Token: " + word);
    }
  }
  // Emptying the lists means a second call adds no duplicate bindings.
  reaction.building_tokens.clear();
  reaction.building_key_list.clear();
}
