// The entity's own tokens: its equipment, flags, references kept as text,
// land and seasons, society numbers, ethics and values, religion, symbols and
// positions with variable holders.

#include <algorithm>
#include <iterator>

#include "core/text_helpers.h"
#include "defs/converters/biome_converters.h"
#include "defs/converters/entity_converters.h"
#include "defs/converters/improvement_converters.h"
#include "defs/converters/profession_converters.h"
#include "defs/converters/sphere_converters.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity/entity_token_groups.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

// One integer names both the token and, in three ranges, its payload. Items take codes 0 to 31,
// flags 32 to 287, and the single tokens start at 288 with ET_TRANSLATION. parse_entity_own_token
// tells the ranges apart by comparing against these bases, so the order of the enumerators
// matters, and a flag bit must stay below 0x100 or it would run into the single tokens.
enum entity_token : int32_t {
  ET_ITEM,  // + the entity_item_list
  ET_FLAG = ET_ITEM + 0x20,  // + the entity flag bit
  ET_TRANSLATION = ET_FLAG + 0x100,
  ET_GEM_SHAPE,
  ET_STONE_SHAPE,
  ET_PERMITTED_BUILDING,
  ET_PERMITTED_REACTION,
  ET_CURRENCY,
  ET_START_BIOME,
  ET_EXCLUSIVE_START_BIOME,
  ET_SETTLEMENT_BIOME,
  ET_BIOME_SUPPORT,
  ET_ACTIVE_SEASON,
  ET_DEFAULT_SITE_TYPE,
  ET_LIKES_SITE,
  ET_TOLERATES_SITE,
  ET_WORLD_CONSTRUCTION,
  ET_BANDITRY,
  ET_MAX_STARTING_CIV_NUMBER,
  ET_MAX_SITE_POP_NUMBER,
  ET_MAX_POP_NUMBER,
  ET_PROGRESS_TRIGGER,  // + the trigger, in the order of TRIGGERS
  // The triggers begin at 307 and have sixteen codes reserved, which puts this one at 323. Only
  // 307 to 312 appear in the token table.
  ET_FRIENDLY_COLOR = ET_PROGRESS_TRIGGER + 0x10,
  ET_PERMITTED_JOB,
  ET_ETHIC,
  ET_VALUE,
  ET_VARIABLE_VALUE,
  ET_SCHOLAR,
  ET_RELIGION,
  ET_RELIGION_SPHERE,
  ET_SPHERE_ALIGNMENT,
  ET_ART_FACET_MODIFIER,
  ET_ART_IMAGE_ELEMENT_MODIFIER,
  ET_ITEM_IMPROVEMENT_MODIFIER,
  ET_SELECT_SYMBOL,
  ET_SUBSELECT_SYMBOL,
  ET_CULL_SYMBOL,
  ET_VARIABLE_POSITIONS,
  ET_SITE_VARIABLE_POSITIONS,
};

// The position here is the offset added to ET_PROGRESS_TRIGGER in the token table. Changing the
// order of one without the other would store a number in the wrong field with no error.
int16_t entity_rawst::*const TRIGGERS[] = {
    &entity_rawst::progress_trigger_population, &entity_rawst::progress_trigger_production,
    &entity_rawst::progress_trigger_trade,      &entity_rawst::progress_trigger_pop_siege,
    &entity_rawst::progress_trigger_prod_siege, &entity_rawst::progress_trigger_trade_siege,
};

// Builds the word-to-code table on the first call and returns the same table from then on. The
// rows come from two sources: the written list below and the names of the entity flags, taken from
// entity_raw_flag_tokens.
const token_table32 &entity_tokens()
{
  static const token_table32 table = [] {
    std::vector<token_table_entryst<int32_t>> rows = {
        {"DIGGER", ET_ITEM + int32_t(ENTITY_ITEM_DIGGER)},
        {"WEAPON", ET_ITEM + int32_t(ENTITY_ITEM_WEAPON)},
        {"ARMOR", ET_ITEM + int32_t(ENTITY_ITEM_ARMOR)},
        {"AMMO", ET_ITEM + int32_t(ENTITY_ITEM_AMMO)},
        {"HELM", ET_ITEM + int32_t(ENTITY_ITEM_HELM)},
        {"GLOVES", ET_ITEM + int32_t(ENTITY_ITEM_GLOVES)},
        {"SHOES", ET_ITEM + int32_t(ENTITY_ITEM_SHOES)},
        {"PANTS", ET_ITEM + int32_t(ENTITY_ITEM_PANTS)},
        {"SHIELD", ET_ITEM + int32_t(ENTITY_ITEM_SHIELD)},
        {"TRAPCOMP", ET_ITEM + int32_t(ENTITY_ITEM_TRAPCOMP)},
        {"TOY", ET_ITEM + int32_t(ENTITY_ITEM_TOY)},
        {"SIEGEAMMO", ET_ITEM + int32_t(ENTITY_ITEM_SIEGEAMMO)},
        {"INSTRUMENT", ET_ITEM + int32_t(ENTITY_ITEM_INSTRUMENT)},
        {"TOOL", ET_ITEM + int32_t(ENTITY_ITEM_TOOL)},
        {"CIV_CONTROLLABLE", ET_FLAG + int32_t(ENTITY_RAW_FLAG_SITE_CONTROLLABLE)},
        {"INDIV_CONTROLLABLE", ET_FLAG + int32_t(ENTITY_RAW_FLAG_ALL_MAIN_POPS_CONTROLLABLE)},
        {"BEAST_HUNTER", ET_FLAG + int32_t(ENTITY_RAW_FLAG_HUNTER)},
        {"TRANSLATION", ET_TRANSLATION},
        {"GEM_SHAPE", ET_GEM_SHAPE},
        {"STONE_SHAPE", ET_STONE_SHAPE},
        {"PERMITTED_BUILDING", ET_PERMITTED_BUILDING},
        {"PERMITTED_REACTION", ET_PERMITTED_REACTION},
        {"CURRENCY", ET_CURRENCY},
        {"START_BIOME", ET_START_BIOME},
        {"EXCLUSIVE_START_BIOME", ET_EXCLUSIVE_START_BIOME},
        {"SETTLEMENT_BIOME", ET_SETTLEMENT_BIOME},
        {"BIOME_SUPPORT", ET_BIOME_SUPPORT},
        {"ACTIVE_SEASON", ET_ACTIVE_SEASON},
        {"DEFAULT_SITE_TYPE", ET_DEFAULT_SITE_TYPE},
        {"LIKES_SITE", ET_LIKES_SITE},
        {"TOLERATES_SITE", ET_TOLERATES_SITE},
        {"WORLD_CONSTRUCTION", ET_WORLD_CONSTRUCTION},
        {"BANDITRY", ET_BANDITRY},
        {"MAX_STARTING_CIV_NUMBER", ET_MAX_STARTING_CIV_NUMBER},
        {"MAX_SITE_POP_NUMBER", ET_MAX_SITE_POP_NUMBER},
        {"MAX_POP_NUMBER", ET_MAX_POP_NUMBER},
        {"PROGRESS_TRIGGER_POPULATION", ET_PROGRESS_TRIGGER + 0},
        {"PROGRESS_TRIGGER_PRODUCTION", ET_PROGRESS_TRIGGER + 1},
        {"PROGRESS_TRIGGER_TRADE", ET_PROGRESS_TRIGGER + 2},
        {"PROGRESS_TRIGGER_POP_SIEGE", ET_PROGRESS_TRIGGER + 3},
        {"PROGRESS_TRIGGER_PROD_SIEGE", ET_PROGRESS_TRIGGER + 4},
        {"PROGRESS_TRIGGER_TRADE_SIEGE", ET_PROGRESS_TRIGGER + 5},
        {"FRIENDLY_COLOR", ET_FRIENDLY_COLOR},
        {"PERMITTED_JOB", ET_PERMITTED_JOB},
        {"ETHIC", ET_ETHIC},
        {"VALUE", ET_VALUE},
        {"VARIABLE_VALUE", ET_VARIABLE_VALUE},
        {"SCHOLAR", ET_SCHOLAR},
        {"RELIGION", ET_RELIGION},
        {"RELIGION_SPHERE", ET_RELIGION_SPHERE},
        {"SPHERE_ALIGNMENT", ET_SPHERE_ALIGNMENT},
        {"ART_FACET_MODIFIER", ET_ART_FACET_MODIFIER},
        {"ART_IMAGE_ELEMENT_MODIFIER", ET_ART_IMAGE_ELEMENT_MODIFIER},
        {"ITEM_IMPROVEMENT_MODIFIER", ET_ITEM_IMPROVEMENT_MODIFIER},
        {"SELECT_SYMBOL", ET_SELECT_SYMBOL},
        {"SUBSELECT_SYMBOL", ET_SUBSELECT_SYMBOL},
        {"CULL_SYMBOL", ET_CULL_SYMBOL},
        {"VARIABLE_POSITIONS", ET_VARIABLE_POSITIONS},
        {"SITE_VARIABLE_POSITIONS", ET_SITE_VARIABLE_POSITIONS},
    };
    // Every flag up to SIEGE_SKILLED_MINERS is a token of its own, but for
    // the two that only other code sets and HUNTER, read as BEAST_HUNTER.
    static std::vector<std::string> names;
    // The rows hold c_str() pointers into these strings. Reserving room for every bit keeps the
    // vector from reallocating, which could move the characters of short strings and leave earlier
    // rows dangling; being static keeps the strings alive after the lambda returns.
    names.reserve(ENTITY_RAW_FLAG_SIEGE_SKILLED_MINERS + 1);
    for (int32_t bit = 0; bit <= ENTITY_RAW_FLAG_SIEGE_SKILLED_MINERS; ++bit) {
      if (bit == ENTITY_RAW_FLAG_GENERATED || bit == ENTITY_RAW_FLAG_HAS_LAND_HOLDER || bit == ENTITY_RAW_FLAG_HUNTER)
        continue;
      // The result is dereferenced directly, so entity_raw_flag_tokens must have a word for each
      // bit that the loop does not skip. A new flag in this range needs its word there.
      names.push_back(*entity_raw_flag_tokens.find_token(bit));
      rows.push_back({names.back().c_str(), ET_FLAG + bit});
    }
    return token_table32(rows.data(), rows.data() + rows.size());
  }();
  return table;
}

// The item tokens with a rarity, and their rarity lists.
int32_t rarity_list(int32_t item_list)
{
  switch (item_list) {
  case ENTITY_ITEM_ARMOR: return ENTITY_RARITY_ARMOR;
  case ENTITY_ITEM_HELM: return ENTITY_RARITY_HELM;
  case ENTITY_ITEM_GLOVES: return ENTITY_RARITY_GLOVES;
  case ENTITY_ITEM_SHOES: return ENTITY_RARITY_SHOES;
  case ENTITY_ITEM_PANTS: return ENTITY_RARITY_PANTS;
  // A negative result tells parse_item to read no rarity, so WEAPON, for instance, needs only its
  // item argument.
  default: return -1;
  }
}

// Appends the item name and, for the lists with a rarity, the rarity at the same index. Both
// arguments are read before either list grows; an ARMOR tag without its rarity adds nothing, so
// the two lists stay in step.
void parse_item(entity_rawst &entity, int32_t list, tag_cursorst &tag)
{
  std::string item, rarity;
  if (!tag.arg(item)) return;
  const int32_t rarities = rarity_list(list);
  if (rarities >= 0) {
    if (!tag.arg(rarity)) return;
    // A word that is no rarity is reported by the converter and read as common.
    entity.rarities[rarities].push_back(uint8_t(std::max(equipment_rarity_from_token(rarity), 0)));
  }
  entity.item_tokens[list].push_back(item);
}

// Keeps the order of first appearance and ignores repeats. The search is linear. Permitted
// buildings and reactions do not go through here, so a repeated one is stored twice.
void add_unique_text(std::vector<std::string> &list, const std::string &text)
{
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// One biome word can stand for several biomes, and apply runs once for each entry in the converted
// list. The range check belongs here because the callers use the biome directly as an array index.
void for_each_biome(const std::string &token, auto &&apply)
{
  std::vector<int16_t> biomes;
  biome_list_from_token(biomes, token, true);
  for (int16_t biome : biomes)
    if (biome >= 0 && biome < BIOME_TYPE_COUNT) apply(biome);
}

// Sets the lowest and highest strength of one value, or of all 33 when the kind is ALL. All three
// arguments must be present before anything is written.
void parse_variable_value(entity_rawst &entity, tag_cursorst &tag)
{
  std::string kind;
  int32_t low, high;
  if (!tag.arg(kind) || !tag.int_arg(low) || !tag.int_arg(high)) return;
  low = std::clamp(low, -50, 50);
  // Raising high to low keeps the range from being reversed. Limits of 30 and 10 become 30 and 30;
  // limits of -100 and 20 become -50 and 20.
  high = std::max(std::clamp(high, -50, 50), low);
  int32_t first = 0, last = 32;
  if (kind != "ALL") {
    first = last = value_from_token(kind);
    // A word outside the 33 known values returns here, with both arrays as they were.
    if (first < 0 || first > 32) return;
  }
  for (int32_t v = first; v <= last; ++v) {
    entity.base_value_min[v] = low;
    entity.base_value_max[v] = high;
  }
}

// The position in SCHOLARS is the bit number in base_scholar_flag, so reordering the names changes
// the meaning of the mask. ASTRONOMER, at index 3, sets 8, while ALL sets the nine bits that add
// up to 511. Bits are only added, so several tags combine; an unknown word sets none.
void parse_scholar(entity_rawst &entity, const std::string &kind)
{
  static const char *const SCHOLARS[] = {"PHILOSOPHER", "MATHEMATICIAN", "HISTORIAN", "ASTRONOMER", "NATURALIST",
                                         "CHEMIST",     "GEOGRAPHER",    "DOCTOR",    "ENGINEER"};
  for (size_t i = 0; i < std::size(SCHOLARS); ++i)
    if (kind == "ALL" || kind == SCHOLARS[i]) entity.base_scholar_flag |= 1 << i;
}

// SELECT_SYMBOL, SUBSELECT_SYMBOL and CULL_SYMBOL.
void parse_symbol(entity_parse_statest &state, int32_t which, tag_cursorst &tag)
{
  entity_rawst &entity = *state.entity;
  std::string kind_word, symbol;
  if (!tag.arg(kind_word) || !tag.arg(symbol)) return;
  // Each of the three members is indexed by name kind, so choosing one here lets the rest of the
  // function serve all three tokens.
  std::vector<std::string> *lists = which == ET_SELECT_SYMBOL      ? entity.select_symbol
                                    : which == ET_SUBSELECT_SYMBOL ? entity.subselect_symbol
                                                                   : entity.cull_symbol;
  std::vector<int32_t> &named = state.selected_name_kinds;
  if (kind_word == "ALL" || kind_word == "REMAINING") {
    const bool all = kind_word == "ALL";
    for (int32_t kind = 0; kind < ENTITY_NAME_KIND_COUNT; ++kind) {
      bool take = all;
      // REMAINING has two meanings. For SELECT_SYMBOL it covers the kinds that no earlier tag
      // named singly: after a tag for kind 2, every kind but 2 takes the symbol. For the other two
      // tokens it covers the kinds whose list is still empty. Neither ALL nor REMAINING adds to
      // named, so a second SELECT_SYMBOL with REMAINING reaches the same kinds again, whereas a
      // second one for CULL_SYMBOL finds no empty list.
      if (!all && which == ET_SELECT_SYMBOL) take = std::find(named.begin(), named.end(), kind) == named.end();
      else if (!all) take = lists[kind].empty();
      if (take) lists[kind].push_back(symbol);
    }
    return;
  }
  // A word that is no name kind is reported by the converter and stands for
  // kind 0, the names of every other kind.
  const int32_t kind = std::max(symbol_kind_from_token(kind_word), 0);
  lists[kind].push_back(symbol);
  // Only SELECT_SYMBOL records the kind, and only once. The record affects later REMAINING tags
  // and not earlier ones, so the result depends on the order of tags in the definition.
  if (which == ET_SELECT_SYMBOL && std::find(named.begin(), named.end(), kind) == named.end()) named.push_back(kind);
}

// The caller's array must hold POSITION_RESPONSIBILITY_COUNT bytes, since ALL fills that many.
// Bytes are set and never cleared, so repeated tags add up.
void parse_variable_positions(uint8_t *bytes, tag_cursorst &tag)
{
  std::string text;
  if (!tag.arg(text)) return;
  if (text == "ALL") {
    std::fill(bytes, bytes + POSITION_RESPONSIBILITY_COUNT, uint8_t(1));
    return;
  }
  const int32_t responsibility = position_responsibility_from_token(text);
  if (responsibility >= 0 && responsibility < POSITION_RESPONSIBILITY_COUNT) bytes[responsibility] = 1;
}

// A sphere, art facet, art image element or item improvement with a weight
// 0 to 25600.
void parse_modifier(int32_t *entries, int32_t count, int32_t (*convert)(std::string_view), tag_cursorst &tag)
{
  std::string word;
  int32_t number;
  if (!tag.arg(word) || !tag.int_arg(number)) return;
  const int32_t at = convert(word);
  // The count passed in must match the length of the array, as it is the only upper bound on the
  // index. A weight of 30000 is stored as 25600 and -5 as 0; a repeated word replaces the earlier
  // weight.
  if (at >= 0 && at < count) entries[at] = std::clamp(number, 0, 25600);
}

// parse_modifier takes a converter with a single argument, so this wrapper fixes the second
// argument of sphere_from_token.
int32_t sphere_reporting(std::string_view token) { return sphere_from_token(token, true); }

}  // namespace

// Looks the word up and acts on the range its code falls in. False means only that the word is not
// in the table, which lets parse_entity_tag try the later groups; a known word with missing or
// unusable arguments still gives true and so is not logged there as unrecognized.
bool parse_entity_own_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state)
{
  auto found = entity_tokens().get_value(token);
  if (!found) return false;
  entity_rawst &entity = *state.entity;
  const int32_t k = *found;
  std::string text;
  int32_t a, b, c;
  // The lowest range is tested first, so the next test needs only an upper bound.
  if (k < ET_FLAG) {
    parse_item(entity, k - ET_ITEM, tag);
  } else if (k < ET_TRANSLATION) {
    entity.flags.set_flag(k - ET_FLAG);
  } else if (k >= ET_PROGRESS_TRIGGER && k < ET_FRIENDLY_COLOR) {
    // PROGRESS_TRIGGER_TRADE has code 309, which gives index 2 and so progress_trigger_trade.
    // Limiting the number to 0 to 5 before the cast keeps it within int16_t.
    if (tag.int_arg(a)) entity.*TRIGGERS[k - ET_PROGRESS_TRIGGER] = int16_t(std::clamp(a, 0, 5));
  } else {
    switch (k) {
    case ET_TRANSLATION:
      if (tag.arg(text)) entity.translation_token = text;
      break;
    case ET_GEM_SHAPE:
      if (tag.arg(text)) add_unique_text(entity.gem_shape_string, text);
      break;
    case ET_STONE_SHAPE:
      if (tag.arg(text)) add_unique_text(entity.stone_shape_string, text);
      break;
    case ET_PERMITTED_BUILDING:
      if (tag.arg(text)) entity.permitted_building.push_back(text);
      break;
    case ET_PERMITTED_REACTION:
      if (tag.arg(text)) entity.permitted_reaction.push_back(text);
      break;
    case ET_CURRENCY: {
      std::string value;
      // Both arguments are read before either list grows, so a currency and its value share an
      // index.
      if (!tag.arg(text) || !tag.arg(value)) break;
      entity.currency_tokens.push_back(text);
      entity.currency_values.push_back(value);
      break;
    }
    case ET_START_BIOME:
      // A start biome also becomes a settlement biome, while EXCLUSIVE_START_BIOME below sets the
      // start alone. Neither clears anything, so an exclusive tag does not undo the settlement
      // entry of an earlier START_BIOME.
      if (tag.arg(text)) for_each_biome(text, [&](int16_t biome) { entity.start_biome[biome] = entity.settlement_biome[biome] = 1; });
      break;
    case ET_EXCLUSIVE_START_BIOME:
      if (tag.arg(text)) for_each_biome(text, [&](int16_t biome) { entity.start_biome[biome] = 1; });
      break;
    case ET_SETTLEMENT_BIOME:
      if (tag.arg(text)) for_each_biome(text, [&](int16_t biome) { entity.settlement_biome[biome] = 1; });
      break;
    case ET_BIOME_SUPPORT:
      if (tag.arg(text) && tag.int_arg(a))
        for_each_biome(text, [&](int16_t biome) { entity.biome_support[biome] = std::clamp(a, 0, 10); });
      break;
    case ET_ACTIVE_SEASON:
      if (!tag.arg(text)) break;
      a = season_from_token(text);
      if (a >= 0 && a < 4) entity.active_season[a] = 1;
      break;
    case ET_DEFAULT_SITE_TYPE:
      if (!tag.arg(text)) break;
      a = site_type_from_token(text);
      // An unknown word leaves the type set by an earlier tag in place.
      if (a != -1) entity.default_site_type = a;
      break;
    case ET_LIKES_SITE:
    case ET_TOLERATES_SITE:
      if (!tag.arg(text)) break;
      a = site_type_from_token(text);
      if (a >= 0 && a < SITE_TYPE_COUNT) (k == ET_LIKES_SITE ? entity.likes_site : entity.tolerates_site)[a] = 1;
      break;
    case ET_WORLD_CONSTRUCTION:
      if (!tag.arg(text)) break;
      a = world_construction_from_token(text);
      if (a >= 0 && a < 4) entity.world_construction[a] = 1;
      break;
    case ET_BANDITRY:
      if (tag.int_arg(a)) entity.banditry_perc = std::clamp(a, 0, 100);
      break;
    case ET_MAX_STARTING_CIV_NUMBER:
      if (tag.int_arg(a)) entity.max_starting_civ_number = a;
      break;
    case ET_MAX_SITE_POP_NUMBER:
      if (tag.int_arg(a)) entity.max_site_pop_number = a;
      break;
    case ET_MAX_POP_NUMBER:
      if (tag.int_arg(a)) entity.max_pop_number = a;
      break;
    case ET_FRIENDLY_COLOR:
      // All three numbers must be read before any is stored, so a short tag never leaves a
      // half-changed colour.
      if (!tag.int_arg(a) || !tag.int_arg(b) || !tag.int_arg(c)) break;
      entity.friendly_color_f = int16_t(a);
      entity.friendly_color_b = int16_t(b);
      entity.friendly_color_br = int16_t(c);
      break;
    case ET_PERMITTED_JOB:
      if (!tag.arg(text)) break;
      a = profession_from_token(text, true);
      if (a >= 0 && a < PROFESSION_COUNT) entity.permitted_job[a] = 1;
      break;
    case ET_ETHIC: {
      std::string response;
      int16_t action, answer;
      // action and answer have no value until ethic_from_tokens fills them, so they are used only
      // once the whole chain has succeeded.
      if (tag.arg(text) && tag.arg(response) && ethic_from_tokens(text, response, action, answer))
        entity.base_ethic[action] = answer;
      break;
    }
    case ET_VALUE:
      if (!tag.arg(text) || !tag.int_arg(b)) break;
      a = value_from_token(text);
      // Both ends count, giving 33 values as in parse_variable_value. The strength goes to
      // base_value, apart from the minimum and maximum arrays, so VALUE and VARIABLE_VALUE do not
      // overwrite each other.
      if (a >= 0 && a <= 32) entity.base_value[a] = std::clamp(b, -50, 50);
      break;
    case ET_VARIABLE_VALUE: parse_variable_value(entity, tag); break;
    case ET_SCHOLAR:
      if (tag.arg(text)) parse_scholar(entity, text);
      break;
    case ET_RELIGION:
      if (!tag.arg(text)) break;
      a = religion_type_from_token(text);
      // Types are appended without a check for repeats, as are the spheres below.
      if (a != -1) entity.religion_type.push_back(int16_t(a));
      break;
    case ET_RELIGION_SPHERE:
      if (!tag.arg(text)) break;
      a = sphere_from_token(text, true);
      if (a != -1) entity.spheres.push_back(int16_t(a));
      break;
    case ET_SPHERE_ALIGNMENT: parse_modifier(entity.SPHERENUM, SPHERE_COUNT, sphere_reporting, tag); break;
    case ET_ART_FACET_MODIFIER: parse_modifier(entity.art_facet_modifier, 4, art_facet_from_token, tag); break;
    case ET_ART_IMAGE_ELEMENT_MODIFIER:
      parse_modifier(entity.art_image_element_modifier, 5, art_image_element_from_token, tag);
      break;
    case ET_ITEM_IMPROVEMENT_MODIFIER:
      parse_modifier(entity.item_improvement_modifier, 15, improvement_from_token, tag);
      break;
    case ET_SELECT_SYMBOL:
    case ET_SUBSELECT_SYMBOL:
    case ET_CULL_SYMBOL: parse_symbol(state, k, tag); break;
    case ET_VARIABLE_POSITIONS: parse_variable_positions(entity.variable_position, tag); break;
    // SITE_VARIABLE_POSITIONS is the one code in the table without a case of its own. A new single
    // token needs a case above, or it would be read here as a position responsibility.
    default: parse_variable_positions(entity.site_variable_position, tag); break;
    }
  }
  return true;
}
