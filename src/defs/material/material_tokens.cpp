/*
 * Applies the value tokens of material definitions to materials and templates, and resolves the
 * names those tokens leave behind. A token is looked up in a table that gives a number, and that
 * number selects the code that reads the arguments and writes the result to every target. Parsing
 * stores colours, dyes, reaction products and hardening materials as words, since what they name
 * may not be loaded yet. The finalize and resolve functions turn the words into indices
 * afterwards. The parsing and resolving code is templated, so materials and templates share it,
 * with a flag for the few tokens they treat differently.
 */
#include "defs/material/material_tokens.h"

#include <algorithm>
#include <cstdint>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/item_type_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/material_value_converters.h"
#include "defs/converters/sphere_converters.h"
#include "defs/itemdef.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/material/material_flags.h"
#include "defs/material/material_template.h"
#include "defs/material/material_value_tokens.h"
#include "defs/material_vocab.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "units/creature_interaction_effect.h"
#include "units/syndromes/figure_effects.h"
#include "world/world.h"

namespace {

// Plain tokens count up from 0 and must stay below 0x100. From there on the upper bits name a
// family and the low byte a field or strain type, so one branch of the parser handles a whole
// family. BOILING_POINT is 0x100 + 5 = 0x105 and its IF_EXISTS_SET_ form 0x205.
enum material_token : int32_t {
  MT_STONE_NAME,
  MT_IS_GEM,
  MT_TEMP_DIET_INFO,
  MT_POWDER_DYE,
  MT_TILE,
  MT_ITEM_SYMBOL,
  MT_DISPLAY_COLOR,
  MT_BUILD_COLOR,
  MT_TILE_COLOR,
  MT_BASIC_COLOR,
  MT_STATE_COLOR,
  MT_STATE_NAME,
  MT_STATE_ADJ,
  MT_STATE_NAME_ADJ,
  MT_ABSORPTION,
  MT_MAX_EDGE,
  MT_MATERIAL_VALUE,
  MT_MULTIPLY_VALUE,
  MT_SOLID_DENSITY,
  MT_LIQUID_DENSITY,
  MT_MOLAR_MASS,
  MT_EXTRACT_STORAGE,
  MT_BUTCHER_SPECIAL,
  MT_MEAT_CATEGORY,
  MT_MEAT_NAME,
  MT_BLOCK_NAME,
  MT_MATERIAL_REACTION_PRODUCT,
  MT_ITEM_REACTION_PRODUCT,
  MT_REACTION_CLASS,
  MT_HARDENS_WITH_WATER,
  MT_SOAP_LEVEL,
  MT_SPHERE,
  // Temperatures: the plain token, then the IF_EXISTS_SET_ form, per field.
  MT_TEMPERATURE = 0x100,
  MT_TEMPERATURE_IF_EXISTS = 0x200,
  // Strengths: the strain type in the low bits.
  MT_YIELD = 0x300,
  MT_FRACTURE = 0x400,
  MT_ELASTICITY = 0x500,
};

// Field numbers of the temperature tokens.
constexpr int32_t TEMP_SPEC_HEAT = 0, TEMP_HEATDAM = 1, TEMP_COLDDAM = 2, TEMP_IGNITE = 3, TEMP_MELTING = 4,
                  TEMP_BOILING = 5, TEMP_FIXED = 6;

// Built once, on first use, and shared by every later call.
const token_table32 &material_tokens()
{
  static const token_table32 table = [] {
    // Must follow the numbering of the strain types, because the position in this array is added
    // to the family number: IMPACT at 3 makes IMPACT_YIELD 0x303.
    static const char *const STRAINS[] = {"BENDING", "SHEAR", "TORSION", "IMPACT", "TENSILE", "COMPRESSIVE"};
    // Static because the table entries are given character pointers into these strings, which
    // therefore have to outlive this initialiser.
    static std::vector<std::string> strength_names;
    std::vector<token_table_entryst<int32_t>> entries = {
        {"STONE_NAME", MT_STONE_NAME},
        {"IS_GEM", MT_IS_GEM},
        {"TEMP_DIET_INFO", MT_TEMP_DIET_INFO},
        {"POWDER_DYE", MT_POWDER_DYE},
        {"TILE", MT_TILE},
        {"ITEM_SYMBOL", MT_ITEM_SYMBOL},
        {"DISPLAY_COLOR", MT_DISPLAY_COLOR},
        {"BUILD_COLOR", MT_BUILD_COLOR},
        {"TILE_COLOR", MT_TILE_COLOR},
        {"BASIC_COLOR", MT_BASIC_COLOR},
        {"STATE_COLOR", MT_STATE_COLOR},
        {"STATE_NAME", MT_STATE_NAME},
        {"STATE_ADJ", MT_STATE_ADJ},
        {"STATE_NAME_ADJ", MT_STATE_NAME_ADJ},
        {"ABSORPTION", MT_ABSORPTION},
        {"MAX_EDGE", MT_MAX_EDGE},
        {"MATERIAL_VALUE", MT_MATERIAL_VALUE},
        {"MULTIPLY_VALUE", MT_MULTIPLY_VALUE},
        {"SOLID_DENSITY", MT_SOLID_DENSITY},
        {"LIQUID_DENSITY", MT_LIQUID_DENSITY},
        {"MOLAR_MASS", MT_MOLAR_MASS},
        {"EXTRACT_STORAGE", MT_EXTRACT_STORAGE},
        {"BUTCHER_SPECIAL", MT_BUTCHER_SPECIAL},
        {"MEAT_CATEGORY", MT_MEAT_CATEGORY},
        {"MEAT_NAME", MT_MEAT_NAME},
        {"BLOCK_NAME", MT_BLOCK_NAME},
        {"MATERIAL_REACTION_PRODUCT", MT_MATERIAL_REACTION_PRODUCT},
        {"ITEM_REACTION_PRODUCT", MT_ITEM_REACTION_PRODUCT},
        {"REACTION_CLASS", MT_REACTION_CLASS},
        {"HARDENS_WITH_WATER", MT_HARDENS_WITH_WATER},
        {"SOAP_LEVEL", MT_SOAP_LEVEL},
        {"SPHERE", MT_SPHERE},
        {"SPEC_HEAT", MT_TEMPERATURE + TEMP_SPEC_HEAT},
        {"HEATDAM_POINT", MT_TEMPERATURE + TEMP_HEATDAM},
        {"COLDDAM_POINT", MT_TEMPERATURE + TEMP_COLDDAM},
        {"IGNITE_POINT", MT_TEMPERATURE + TEMP_IGNITE},
        {"MELTING_POINT", MT_TEMPERATURE + TEMP_MELTING},
        {"BOILING_POINT", MT_TEMPERATURE + TEMP_BOILING},
        {"MAT_FIXED_TEMP", MT_TEMPERATURE + TEMP_FIXED},
        {"IF_EXISTS_SET_HEATDAM_POINT", MT_TEMPERATURE_IF_EXISTS + TEMP_HEATDAM},
        {"IF_EXISTS_SET_COLDDAM_POINT", MT_TEMPERATURE_IF_EXISTS + TEMP_COLDDAM},
        {"IF_EXISTS_SET_IGNITE_POINT", MT_TEMPERATURE_IF_EXISTS + TEMP_IGNITE},
        {"IF_EXISTS_SET_MELTING_POINT", MT_TEMPERATURE_IF_EXISTS + TEMP_MELTING},
        {"IF_EXISTS_SET_BOILING_POINT", MT_TEMPERATURE_IF_EXISTS + TEMP_BOILING},
        {"IF_EXISTS_SET_MAT_FIXED_TEMP", MT_TEMPERATURE_IF_EXISTS + TEMP_FIXED},
    };
    strength_names.reserve(4 * STRAIN_TYPE_COUNT);
    for (int32_t s = 0; s < STRAIN_TYPE_COUNT; ++s) {
      strength_names.push_back(std::string(STRAINS[s]) + "_YIELD");
      strength_names.push_back(std::string(STRAINS[s]) + "_FRACTURE");
      strength_names.push_back(std::string(STRAINS[s]) + "_ELASTICITY");
      strength_names.push_back(std::string(STRAINS[s]) + "_STRAIN_AT_YIELD");
    }
    // A second loop, so that the pointers are taken when strength_names has stopped growing. Short
    // strings usually keep their characters inside the object, and a reallocation would leave such
    // pointers dangling.
    for (int32_t s = 0; s < STRAIN_TYPE_COUNT; ++s) {
      entries.push_back({strength_names[size_t(4 * s)].c_str(), MT_YIELD + s});
      entries.push_back({strength_names[size_t(4 * s + 1)].c_str(), MT_FRACTURE + s});
      entries.push_back({strength_names[size_t(4 * s + 2)].c_str(), MT_ELASTICITY + s});
      // STRAIN_AT_YIELD is a second spelling of ELASTICITY: both give the same number and write
      // the same field.
      entries.push_back({strength_names[size_t(4 * s + 3)].c_str(), MT_ELASTICITY + s});
    }
    return token_table32(entries.data(), entries.data() + entries.size());
  }();
  return table;
}

const token_table16 diet_info_tokens = {
    {"BLOOD", 0}, {"SLIME", 1}, {"VOMIT", 2}, {"ICHOR", 3}, {"PUS", 4}, {"GOO", 5}, {"GRIME", 6}, {"FILTH", 7},
};

// The states the solid colour of STATE_ tokens and IS_GEM's OVERWRITE_SOLID
// reach: solid, powder, paste and pressed.
constexpr int16_t SOLID_STATES[] = {MATERIAL_STATE_SOLID, MATERIAL_STATE_POWDER, MATERIAL_STATE_PASTE,
                                    MATERIAL_STATE_PRESSED};

// Returns a reference, so the caller can test the old value and overwrite it through one name. A
// field number without a case of its own, TEMP_FIXED among them, falls to temp_fixed.
template <class T>
uint16_t &temperature(T &m, int32_t field)
{
  switch (field) {
  case TEMP_SPEC_HEAT: return m.temp_spec_heat;
  case TEMP_HEATDAM: return m.temp_heatdam_point;
  case TEMP_COLDDAM: return m.temp_colddam_point;
  case TEMP_IGNITE: return m.temp_ignite_point;
  case TEMP_MELTING: return m.temp_melting_point;
  case TEMP_BOILING: return m.temp_boiling_point;
  default: return m.temp_fixed;
  }
}

// NONE, or a number for the 32-bit quantities that accept the word.
int32_t number_or_none(const std::string &arg)
{
  return arg == "NONE" ? MATERIAL_VALUE_NONE : string_to_int(arg);
}

// A NP or STP plural, NONE to leave the field, anything else as written.
void set_plural(std::string &plural, const std::string &word, const std::string &singular)
{
  // The singular has to be up to date before this is called, since a shorthand plural is derived
  // from it.
  if (word != "NONE") plural = plural_from_shorthand(singular, word);
}

// Adds the words of one product and leaves the numeric lists alone; resolve_material_references
// brings those to the same length later. The class list and the five word lists must grow
// together, as a product is found by one index in each of them.
template <class T>
void add_reaction_product(T &m, const std::string &product_class, const std::string &item,
                          const std::string &subtype, const std::string words[3])
{
  m.reaction_product_class.push_back(product_class);
  m.reaction_product_str[0].push_back(item);
  m.reaction_product_str[1].push_back(subtype);
  m.reaction_product_str[2].push_back(words[0]);
  m.reaction_product_str[3].push_back(words[1]);
  m.reaction_product_str[4].push_back(words[2]);
}

// Null targets are skipped here, so the callbacks can take a reference and need no check.
template <class T, class F>
void for_each_target(const std::vector<T *> &targets, F &&apply)
{
  for (T *m : targets)
    if (m) apply(*m);
}

}  // namespace

// The result says whether the token belongs to this vocabulary, not whether it took effect. A
// known token with missing or unusable arguments still answers true, so the caller does not report
// it as unrecognized. An empty target list also gives true, with nothing written.
template <class T>
bool parse_material_value_token(const std::string &token, tag_cursorst &tag, const std::vector<T *> &targets,
                                bool is_template)
{
  auto found = material_tokens().get_value(token);
  if (!found) return false;
  const int32_t kind = *found;
  std::string a, b, c;
  int32_t x, y, z;

  // Covers both temperature families, 0x100 to 0x2ff; the strengths start at 0x300.
  if (kind >= MT_TEMPERATURE && kind < MT_YIELD) {
    if (!tag.arg(a)) return true;
    uint16_t value = a == "NONE" ? TEMPERATURE_NONE : uint16_t(string_to_int(a));
    bool only_if_set = kind >= MT_TEMPERATURE_IF_EXISTS;
    for_each_target(targets, [&](T &m) {
      uint16_t &field = temperature(m, kind & 0xff);
      // The IF_EXISTS_SET_ form changes a temperature that already has a value and leaves an unset
      // one unset. An earlier plain token or copied template therefore decides whether it does
      // anything.
      if (!only_if_set || field != TEMPERATURE_NONE) field = value;
    });
    return true;
  }
  // Splits the number into its parts: 0x503 gives strain 3 and family 0x500, the elasticity for
  // impact. Elasticity is read as a strain and the other two families as a stress, so the same
  // text may be converted differently.
  if (kind >= MT_YIELD) {
    if (!tag.arg(a)) return true;
    int32_t strain = kind & 0xff;
    int32_t family = kind & ~0xff;
    int32_t value = family == MT_ELASTICITY ? read_strain_value(a) : read_stress_value(a);
    for_each_target(targets, [&](T &m) {
      if (family == MT_YIELD) m.yield[strain] = value;
      else if (family == MT_FRACTURE) m.fracture[strain] = value;
      else m.elasticity[strain] = value;
    });
    return true;
  }

  switch (kind) {
  case MT_STONE_NAME:
    // A template takes the assignment whether or not an argument could be read, while a material
    // keeps its old stone name when there is none.
    if (is_template) {
      tag.arg(a);
      for_each_target(targets, [&](T &m) { m.stone_name = a; });
    } else if (tag.arg(a)) {
      for_each_target(targets, [&](T &m) { m.stone_name = a; });
    }
    break;
  case MT_IS_GEM:
    if (is_template) {
      // The flag comes first; then the names one after the other, up to the
      // first empty one.
      for_each_target(targets, [&](T &m) { m.flags.set_flag(MATERIAL_FLAG_IS_GEM); });
      // Each step runs only if the one before it succeeded, so the arguments are consumed in order
      // and a missing name also rules out the overwrite.
      bool have_name = tag.arg(a);
      bool have_plural = have_name && tag.arg(b);
      bool overwrite = have_plural && tag.arg(c) && c == "OVERWRITE_SOLID";
      for_each_target(targets, [&](T &m) {
        m.gem_name = a;
        if (have_name) m.gem_plural = b;
        if (overwrite)
          for (int16_t state : SOLID_STATES) m.state_name[state] = m.state_adj[state] = m.gem_name;
      });
    } else if (tag.arg(a) && tag.arg(b) && tag.arg(c)) {
      // A material needs all three arguments. With fewer, neither the names nor the gem flag
      // change, whereas a template has its flag set before any argument is read.
      for_each_target(targets, [&](T &m) {
        m.gem_name = a;
        m.gem_plural = b;
        m.flags.set_flag(MATERIAL_FLAG_IS_GEM);
        if (c == "OVERWRITE_SOLID")
          for (int16_t state : SOLID_STATES) m.state_name[state] = m.state_adj[state] = a;
      });
    }
    break;
  case MT_TEMP_DIET_INFO:
    if (tag.arg(a))
      if (auto info = diet_info_tokens.get_value(a)) for_each_target(targets, [&](T &m) { m.temp_diet_info = *info; });
    break;
  case MT_POWDER_DYE:
    if (tag.arg(a)) for_each_target(targets, [&](T &m) { m.powder_dye_token = a; });
    break;
  case MT_TILE:
  case MT_ITEM_SYMBOL:
    if (tag.arg(a) && parse_character_argument(a, x))
      for_each_target(targets, [&](T &m) { (kind == MT_TILE ? m.tile : m.item_symbol) = uint8_t(x); });
    break;
  case MT_DISPLAY_COLOR:
    // All three numbers must be read before anything is written, so a short tag cannot leave half
    // a colour behind.
    if (tag.int_arg(x) && tag.int_arg(y) && tag.int_arg(z))
      for_each_target(targets, [&](T &m) {
        m.tile_color_f = int16_t(x);
        m.tile_color_b = int16_t(y);
        m.tile_color_br = int16_t(z);
        // The building colours are the tile colours with foreground and background exchanged. The
        // brightness is 1 only if the two are equal, which keeps them distinguishable: 7:0:1 gives
        // tile 7, 0, 1 and building 0, 7, 0, while 7:7:0 gives building 7, 7, 1.
        m.build_color_f = int16_t(y);
        m.build_color_b = int16_t(x);
        m.build_color_br = x == y ? 1 : 0;
        m.color_f = int16_t(x);
        m.color_br = int16_t(z);
      });
    break;
  case MT_BUILD_COLOR:
  case MT_TILE_COLOR:
    if (tag.int_arg(x) && tag.int_arg(y) && tag.int_arg(z))
      for_each_target(targets, [&](T &m) {
        if (kind == MT_BUILD_COLOR) {
          m.build_color_f = int16_t(x);
          m.build_color_b = int16_t(y);
          m.build_color_br = int16_t(z);
        } else {
          m.tile_color_f = int16_t(x);
          m.tile_color_b = int16_t(y);
          m.tile_color_br = int16_t(z);
        }
      });
    break;
  case MT_BASIC_COLOR:
    if (tag.int_arg(x) && tag.int_arg(y))
      for_each_target(targets, [&](T &m) {
        m.color_f = int16_t(x);
        m.color_br = int16_t(y);
      });
    break;
  case MT_STATE_COLOR:
  case MT_STATE_NAME:
  case MT_STATE_ADJ:
  case MT_STATE_NAME_ADJ: {
    if (!tag.arg(a) || !tag.arg(b)) break;
    std::vector<int16_t> states;
    // One word may stand for several states, so the text is written to each state in the list. If
    // the list comes back empty, nothing changes.
    material_states_from_token(a, states);
    for_each_target(targets, [&](T &m) {
      for (int16_t state : states) {
        // The colour stays a name here and becomes a pattern index at finalizing, whereas names
        // and adjectives are final as written. STATE_NAME_ADJ passes both of the tests below.
        if (kind == MT_STATE_COLOR) m.state_color_token[state] = b;
        if (kind == MT_STATE_NAME || kind == MT_STATE_NAME_ADJ) m.state_name[state] = b;
        if (kind == MT_STATE_ADJ || kind == MT_STATE_NAME_ADJ) m.state_adj[state] = b;
      }
    });
    break;
  }
  case MT_ABSORPTION:
  case MT_MAX_EDGE:
  case MT_MOLAR_MASS:
    if (tag.arg(a)) {
      int32_t value = number_or_none(a);
      for_each_target(targets, [&](T &m) {
        (kind == MT_ABSORPTION ? m.absorption : kind == MT_MAX_EDGE ? m.max_edge : m.molar_mass) = value;
      });
    }
    break;
  case MT_MATERIAL_VALUE:
    if (tag.int_arg(x)) for_each_target(targets, [&](T &m) { m.base_value = x; });
    break;
  case MT_MULTIPLY_VALUE:
    // Refused for a template although the table knows the word, so the template reader reports it
    // as unrecognized.
    if (is_template) return false;
    // A product past the 32-bit range saturates rather than wrapping round.
    if (tag.int_arg(x))
      for_each_target(targets, [&](T &m) {
        // The product is formed in 64 bits, where two 32-bit factors cannot overflow, and then
        // clamped: 2000000000 times 3 becomes 2147483647. It scales the value held at this moment,
        // so it matters whether MATERIAL_VALUE comes before or after it.
        m.base_value = int32_t(std::clamp<int64_t>(int64_t(m.base_value) * x, INT32_MIN, INT32_MAX));
      });
    break;
  case MT_SOLID_DENSITY:
  case MT_LIQUID_DENSITY:
    if (tag.arg(a)) {
      // Numbers are limited to 0 through 200000, so -5 becomes 0 and 250000 becomes 200000. NONE
      // bypasses the clamp and stores the unset marker.
      int32_t value = a == "NONE" ? MATERIAL_VALUE_NONE : std::clamp(string_to_int(a), 0, 200000);
      for_each_target(targets,
                      [&](T &m) { (kind == MT_SOLID_DENSITY ? m.solid_density : m.liquid_density) = value; });
    }
    break;
  case MT_EXTRACT_STORAGE:
    if (tag.arg(a)) {
      int16_t type = int16_t(item_type_from_token(a, token));
      for_each_target(targets, [&](T &m) { m.extract_storage_item = type; });
    }
    break;
  case MT_BUTCHER_SPECIAL:
    if (tag.arg(a) && tag.arg(b)) {
      int16_t type = int16_t(item_type_from_token(a, token));
      // The subtype is looked up among the definitions of the item type just found, so the type
      // has to be converted first.
      int16_t subtype = itemdef_subtype_of_item_type(type, b, token);
      for_each_target(targets, [&](T &m) {
        m.butcher_special_type = type;
        m.butcher_special_subtype = subtype;
      });
    }
    break;
  case MT_MEAT_CATEGORY:
    if (tag.arg(a)) {
      int32_t category = meat_category_from_token(a);
      // An unknown category is negative and leaves the field as it was.
      if (category >= 0) for_each_target(targets, [&](T &m) { m.meat_category = category; });
    }
    break;
  case MT_MEAT_NAME:
    if (tag.arg(a) && tag.arg(b) && tag.arg(c))
      for_each_target(targets, [&](T &m) {
        // NONE keeps the part already there. The plural comes last, so that a shorthand works on
        // the name this tag may just have replaced.
        if (a != "NONE") m.meat_prefix = a;
        if (b != "NONE") m.meat_name = b;
        set_plural(m.meat_name_plural, c, m.meat_name);
      });
    break;
  case MT_BLOCK_NAME:
    if (tag.arg(a) && tag.arg(b))
      for_each_target(targets, [&](T &m) {
        if (a != "NONE") m.block_name = a;
        set_plural(m.block_name_plural, b, m.block_name);
      });
    break;
  case MT_MATERIAL_REACTION_PRODUCT: {
    std::string words[3];
    // A material product is stored as an item product with NONE for item and subtype, so both
    // kinds share one set of lists and one resolving step.
    if (tag.arg(a) && read_material_words(tag, words))
      for_each_target(targets, [&](T &m) { add_reaction_product(m, a, "NONE", "NONE", words); });
    break;
  }
  case MT_ITEM_REACTION_PRODUCT: {
    std::string words[3];
    if (tag.arg(a) && tag.arg(b) && tag.arg(c) && read_material_words(tag, words))
      for_each_target(targets, [&](T &m) { add_reaction_product(m, a, b, c, words); });
    break;
  }
  case MT_REACTION_CLASS:
    // Appends, so repeated tags collect several classes, and the same class given twice is stored
    // twice.
    if (tag.arg(a)) for_each_target(targets, [&](T &m) { m.reaction_class.push_back(a); });
    break;
  case MT_HARDENS_WITH_WATER: {
    std::string words[3];
    if (read_material_words(tag, words, MATERIAL_WORDS_ALWAYS_SECOND))
      for_each_target(targets, [&](T &m) {
        m.hardens_with_water_mat1 = words[0];
        m.hardens_with_water_mat2 = words[1];
        m.hardens_with_water_mat3 = words[2];
      });
    break;
  }
  case MT_SOAP_LEVEL:
    if (tag.int_arg(x)) {
      // A template's level is forced into 1 to 3: 0 becomes 1 and 7 becomes 3. A material keeps
      // the number exactly as given.
      if (is_template) x = x <= 0 ? 1 : x >= 4 ? 3 : x;
      for_each_target(targets, [&](T &m) { m.soap_level = x; });
    }
    break;
  case MT_SPHERE:
    if (tag.arg(a)) {
      int16_t sphere = int16_t(sphere_from_token(a, true));
      // A word that names no sphere gives a negative number and is dropped; valid spheres
      // accumulate over repeated tags.
      if (sphere >= 0) for_each_target(targets, [&](T &m) { m.sphere.push_back(sphere); });
    }
    break;
  default:
    break;
  }
  return true;
}

// An empty token means no dye was named since the last call, and any colour resolved earlier is
// kept. Otherwise the lookup result is stored even when it is negative, but the flag needs a found
// colour and a flag array of more than four bytes. Clearing the token makes a second call do
// nothing.
template <class T>
void resolve_material_dye(T &m)
{
  if (m.powder_dye_token.empty()) return;
  int32_t at = world.raws.descriptors.find_color(m.powder_dye_token);
  m.powder_dye_color = int16_t(at);
  if (at >= 0 && m.flags.byte_count > 4) m.flags.set_flag(MATERIAL_FLAG_POWDER_DYE);
  m.powder_dye_token.clear();
}

template <class T>
void resolve_material_references(T &m, int32_t owner_index, const std::string &context)
{
  // The class list sets the number of products. The numeric lists are resized to it because
  // parsing fills the words alone; without this the writes in the loop would run past their ends.
  size_t count = m.reaction_product_class.size();
  m.reaction_product_item_type.resize(count);
  m.reaction_product_item_subtype.resize(count);
  m.reaction_product_mat_type.resize(count);
  m.reaction_product_mat_index.resize(count);
  for (size_t i = count; i-- > 0;) {
    // Reads one word of product i, or an empty string where a word list is shorter than the class
    // list. The lambda returns a reference, so the empty string has to be static to outlive the
    // call.
    auto word = [&](int list) -> const std::string & {
      static const std::string empty;
      return i < m.reaction_product_str[list].size() ? m.reaction_product_str[list][i] : empty;
    };
    parse_item_reference(word(0), word(1), word(2), word(3), word(4), m.reaction_product_item_type[i],
                         m.reaction_product_item_subtype[i], m.reaction_product_mat_type[i],
                         m.reaction_product_mat_index[i], int16_t(owner_index), context);
  }
  // With no first word there is no hardening material to resolve, and the stored type and index
  // are left untouched.
  if (!m.hardens_with_water_mat1.empty())
    parse_material_reference(m.hardens_with_water_mat_type, m.hardens_with_water_mat_index, int16_t(owner_index),
                             m.hardens_with_water_mat1, m.hardens_with_water_mat2, m.hardens_with_water_mat3,
                             context, true);
}

template <class T>
void finalize_material_syndromes(T &m)
{
  finalize_syndrome_effects(m.syndrome);
}

// The template bodies live in this file, so other files can link only against the types
// instantiated here. Parsing is needed for both types. The resolve and finalize functions are
// listed for templates alone, because finalize_material below already instantiates them for
// materialst. A further type needs its own lines.
template bool parse_material_value_token<materialst>(const std::string &, tag_cursorst &,
                                                     const std::vector<materialst *> &, bool);
template bool parse_material_value_token<material_templatest>(const std::string &, tag_cursorst &,
                                                              const std::vector<material_templatest *> &, bool);
template void resolve_material_dye<material_templatest>(material_templatest &);
template void resolve_material_references<material_templatest>(material_templatest &, int32_t,
                                                                const std::string &);
template void finalize_material_syndromes<material_templatest>(material_templatest &);

// Forgets the targets without deleting anything; the selection does not own its materials.
void material_selectionst::clear()
{
  materials.clear();
  syndromes.clear();
}

// Adds the material to both target lists, so that syndrome tags reach the same materials as value
// tags. The address is kept, so the material must stay where it is while selected.
void material_selectionst::select(materialst &material)
{
  materials.push_back(&material);
  syndromes.add_target(material.syndrome);
}

// Offers the token to the prefix, the flags, the syndromes and the values in that order, and
// answers false only if none of them knows it. PREFIX with the word NONE empties the prefix, and a
// PREFIX without an argument changes nothing yet still counts as recognized.
bool parse_material_token(const std::string &token, tag_cursorst &tag, material_selectionst &selection)
{
  if (token == "PREFIX") {
    std::string word;
    if (tag.arg(word))
      for (materialst *m : selection.materials)
        if (m) m->prefix = word == "NONE" ? std::string() : word;
    return true;
  }
  bool flag = false;
  // The loop does not stop at the first match, because the test itself sets the flag and each
  // selected material needs it.
  for (materialst *m : selection.materials)
    if (m && parse_material_flag_token(m->flags, token)) flag = true;
  if (flag) return true;
  if (parse_syndrome_token(token, tag, selection.syndromes)) return true;
  return parse_material_value_token(token, tag, selection.materials, false);
}

namespace {

// Colour names that definitions made up to this version used before the
// colour set had them; a world of such definitions keeps loading without them.
constexpr int32_t OLD_COLOR_NAMES_VERSION = 3020;
constexpr const char *OLD_COLOR_NAMES[] = {"LEAF_GREEN", "ORCHID_PINK",    "RASPBERRY_PINK",
                                           "WOODLAND_GREEN", "SAPPHIRE", "ULTRAMARINE"};

// True if the name is excused from the unrecognized colour message. It applies to worlds whose
// definitions version is 3020 or lower; from 3021 on, the same name is reported like any other
// unknown one.
bool old_color_name(const std::string &token)
{
  if (world.definitions_version > OLD_COLOR_NAMES_VERSION) return false;
  for (const char *name : OLD_COLOR_NAMES)
    if (token == name) return true;
  return false;
}

}  // namespace

// Resolves everything the parser left as words, then derives the material's r, g and b. The colour
// names must be settled before that last step, as it starts from the solid state's pattern. The
// owner's text labels error messages, and its index is handed to the reference lookups, where it
// is narrowed to 16 bits.
void finalize_material(materialst &material, const std::string &owner_text, int32_t owner_index)
{
  resolve_material_dye(material);
  resolve_material_references(material, owner_index, owner_text);
  const descriptor_listsst &descriptors = world.raws.descriptors;
  for (int state = 0; state < 6; ++state) {
    std::string &token = material.state_color_token[state];
    if (token.empty()) continue;
    int32_t at = descriptors.find_color_pattern(token);
    // A name that is not found leaves the colour index as it was, whether the failure is reported
    // or excused.
    if (at >= 0) material.state_color[state] = at;
    else if (!old_color_name(token))
      errorlog_write_string(owner_text + ": Unrecognized Color Token in Material Definition: " + token);
    // Cleared after success and failure alike, so finalizing again neither repeats the lookup nor
    // the message.
    token.clear();
  }
  finalize_material_syndromes(material);
  // Follows two indices: the solid state to a pattern, then the pattern's first colour to a colour
  // definition. Each index is checked for sign, range and a null entry, since an unset or missing
  // colour is possible at either step. If a check fails, r, g and b keep their earlier values.
  int32_t solid = material.state_color[MATERIAL_STATE_SOLID];
  if (solid >= 0 && size_t(solid) < descriptors.color_patterns.size() && descriptors.color_patterns[size_t(solid)]) {
    const std::vector<int16_t> &colors = descriptors.color_patterns[size_t(solid)]->color;
    if (!colors.empty() && colors[0] >= 0 && size_t(colors[0]) < descriptors.colors.size() &&
        descriptors.colors[size_t(colors[0])]) {
      const descriptor_color_rawst &color = *descriptors.colors[size_t(colors[0])];
      material.r = color.r;
      material.g = color.g;
      material.b = color.b;
    }
  }
}
