/*
 * Maps the words of material definitions to numbers, and built-in types back to words, through
 * fixed tables. State words resolve to one state or, for the group words, to a list copied from a
 * constant array. First tokens of a reference resolve through a table that packs two answers into
 * one number, the material type and whether the token stands alone, and two functions each take
 * their part of it.
 */
#include "defs/converters/material_converters.h"

#include <iterator>

#include "defs/converters/token_converter.h"
#include "defs/material_vocab.h"

namespace {

constexpr std::string_view MATERIAL_STATE_KIND = "Material State";

// The state tags accept the short forms beside the vocabulary's own tokens.
const token_table16 material_state_words = {
    {"SOLID", MATERIAL_STATE_SOLID},         {"LIQUID", MATERIAL_STATE_LIQUID},
    {"GAS", MATERIAL_STATE_GAS},             {"POWDER", MATERIAL_STATE_POWDER},
    {"SOLID_POWDER", MATERIAL_STATE_POWDER}, {"PASTE", MATERIAL_STATE_PASTE},
    {"SOLID_PASTE", MATERIAL_STATE_PASTE},   {"PRESSED", MATERIAL_STATE_PRESSED},
    {"SOLID_PRESSED", MATERIAL_STATE_PRESSED},
};

constexpr int16_t ALL_SOLID_STATES[] = {MATERIAL_STATE_SOLID, MATERIAL_STATE_POWDER, MATERIAL_STATE_PASTE,
                                        MATERIAL_STATE_PRESSED};
// The solid states come first in the order of ALL_SOLID_STATES, then liquid and gas; the caller's
// list takes over this order.
constexpr int16_t ALL_STATES[] = {MATERIAL_STATE_SOLID,  MATERIAL_STATE_POWDER, MATERIAL_STATE_PASTE,
                                  MATERIAL_STATE_PRESSED, MATERIAL_STATE_LIQUID, MATERIAL_STATE_GAS};

// Indexed by material type 1 to 18.
constexpr const char *BUILTIN_MATERIAL_TOKENS[] = {
    nullptr,   "AMBER",     "CORAL", "GLASS_GREEN", "GLASS_CLEAR", "GLASS_CRYSTAL", "WATER",
    "COAL",    "POTASH",    "ASH",   "PEARLASH",    "LYE",         "MUD",           "VOMIT",
    "SALT",    "FILTH_B",   "FILTH_Y", "UNKNOWN_SUBSTANCE", "GRIME",
};
// Ties the array length to the last built-in type, so that a lookup of type 18 stays inside it.
// Only the count is checked: the order must be kept in step with material_first_tokens by hand.
static_assert(std::size(BUILTIN_MATERIAL_TOKENS) == MATERIAL_TYPE_BUILTIN_LAST + 1);

// The first tokens of a material reference that the two functions know: the
// low byte is the material type (NO_TYPE for ANY_HARD_STONE, which is whole but
// no material type), and STANDALONE marks a token that is a whole material.
constexpr int32_t TYPE_MASK = 0xff;
constexpr int32_t NO_TYPE = 0xff;
// Sits just above the type byte, so masking separates the two. AMBER is 1 | 0x100 = 0x101, type 1
// and standalone; COAL is a bare 7, so its second word is still read.
constexpr int32_t STANDALONE = 0x100;
const token_table32 material_first_tokens = {
    {"STONE", 0},
    {"METAL", 0},
    {"INORGANIC", 0},
    {"AMBER", 1 | STANDALONE},
    {"CORAL", 2 | STANDALONE},
    {"GLASS_GREEN", 3 | STANDALONE},
    {"GLASS_CLEAR", 4 | STANDALONE},
    {"GLASS_CRYSTAL", 5 | STANDALONE},
    {"WATER", 6 | STANDALONE},
    {"COAL", 7},
    {"POTASH", 8 | STANDALONE},
    {"ASH", 9 | STANDALONE},
    {"PEARLASH", 10 | STANDALONE},
    {"LYE", 11 | STANDALONE},
    {"MUD", 12 | STANDALONE},
    {"VOMIT", 13 | STANDALONE},
    {"SALT", 14 | STANDALONE},
    {"FILTH_B", 15 | STANDALONE},
    {"FILTH_Y", 16 | STANDALONE},
    {"UNKNOWN_SUBSTANCE", 17 | STANDALONE},
    {"GRIME", 18 | STANDALONE},
    {"ANY_HARD_STONE", NO_TYPE | STANDALONE},
};

}  // namespace

int16_t material_state_from_token(std::string_view token)
{
  return int16_t(convert_token(material_state_words, token, MATERIAL_STATE_KIND));
}

void material_states_from_token(std::string_view token, std::vector<int16_t> &states)
{
  states.clear();
  // The group words are not in the table, so they are accepted here while
  // material_state_from_token treats them as unrecognised.
  if (auto state = material_state_words.get_value(token)) {
    states.push_back(*state);
  } else if (token == "ALL_SOLID") {
    states.assign(std::begin(ALL_SOLID_STATES), std::end(ALL_SOLID_STATES));
  } else if (token == "ALL") {
    states.assign(std::begin(ALL_STATES), std::end(ALL_STATES));
  } else {
    report_unrecognized_token(MATERIAL_STATE_KIND, token);
  }
}

bool is_standalone_material_token(std::string_view token)
{
  auto entry = material_first_tokens.get_value(token);
  return entry && (*entry & STANDALONE);
}

int32_t material_type_from_token(std::string_view token, std::string_view context, bool report)
{
  if (auto entry = material_first_tokens.get_value(token)) {
    int32_t type = *entry & TYPE_MASK;
    // ANY_HARD_STONE has an entry but falls through here, so it gives -1 and is reported like an
    // unknown word when report is set.
    if (type != NO_TYPE) return type;
  }
  if (token == "NONE" || token == "GET_MATERIAL_FROM_REAGENT") return -1;
  if (report) report_unrecognized_token(context, "Material", token);
  return -1;
}

const char *builtin_material_token(int32_t mat_type)
{
  // Type 0 is shared by STONE, METAL and INORGANIC, so it has no single token to give back.
  if (mat_type < 1 || mat_type > MATERIAL_TYPE_BUILTIN_LAST) return nullptr;
  return BUILTIN_MATERIAL_TOKENS[mat_type];
}

