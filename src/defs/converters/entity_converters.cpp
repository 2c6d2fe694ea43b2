/*
 * Gives the entity definition reader its numbers for words, with each function pairing one table
 * with the kind name used in the error line. Some tables are shared vocabularies from other
 * headers, while the small ones that serve only this reader stand here. Every conversion goes
 * through convert_token without a report argument, and a failed one comes back as -1, which the
 * reader has to test before using the number. Only the ethic pair is checked here, because its two
 * words are useful only together.
 */
#include "defs/converters/entity_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/entity_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/site_world_vocab.h"

namespace {

const token_table32 religion_type_tokens = {{"PANTHEON", 0}, {"REGIONAL_FORCE", 1}};

// The numbers follow the order of the year from spring.
const token_table32 season_tokens = {{"SPRING", 0}, {"SUMMER", 1}, {"AUTUMN", 2}, {"WINTER", 3}};

const token_table32 art_facet_tokens = {{"OWN_RACE", 0}, {"FANCIFUL", 1}, {"GOOD", 2}, {"EVIL", 3}};

const token_table32 art_image_element_tokens = {
    {"CREATURE", 0}, {"PLANT", 1}, {"TREE", 2}, {"SHAPE", 3}, {"ITEM", 4},
};

// Starts at 1 because 0 is the kind of names that no word selects, so a result of 0 never comes
// from this table.
const token_table32 symbol_kind_tokens = {
    {"CIV", 1},     {"SITE", 2},      {"VESSEL", 3},   {"MILITARY_UNIT", 4}, {"RELIGION", 5},
    {"TEMPLE", 6},  {"WAR", 7},       {"BATTLE", 8},   {"SIEGE", 9},         {"ROAD", 10},
    {"BRIDGE", 11}, {"TUNNEL", 12},   {"WALL", 13},    {"LIBRARY", 14},      {"FESTIVAL", 15},
    {"MERCHANT_COMPANY", 16},         {"CRAFT_GUILD", 17},                   {"HOSPITAL", 18},
};

// COMMON is 0, a valid rarity, so failure must be tested as below 0 and not as zero.
const token_table32 equipment_rarity_tokens = {{"COMMON", 0}, {"UNCOMMON", 1}, {"RARE", 2}, {"FORCED", 3}};

}  // namespace

int32_t position_responsibility_from_token(std::string_view token)
{
  return convert_token(position_responsibility_tokens, token, "Position Responsibility");
}

int32_t value_from_token(std::string_view token) { return convert_token(value_type_table, token, "Value"); }

// The value is narrowed to 16 bits to match the type that ethic_from_tokens writes; -1 survives
// the cast.
int16_t ethic_action_from_token(std::string_view token)
{
  return int16_t(convert_token(ethic_action_tokens, token, "Ethic Action"));
}

int16_t ethic_response_from_token(std::string_view token)
{
  return int16_t(convert_token(ethic_response_tokens, token, "Ethic Response"));
}

int16_t world_construction_from_token(std::string_view token)
{
  return int16_t(convert_token(world_construction_table, token, "World Construction"));
}

int32_t religion_type_from_token(std::string_view token)
{
  return convert_token(religion_type_tokens, token, "Religion");
}

int32_t season_from_token(std::string_view token) { return convert_token(season_tokens, token, "Season"); }

int32_t site_type_from_token(std::string_view token) { return convert_token(site_type_table, token, "Site"); }

int32_t art_facet_from_token(std::string_view token) { return convert_token(art_facet_tokens, token, "Art Facet"); }

int32_t art_image_element_from_token(std::string_view token)
{
  return convert_token(art_image_element_tokens, token, "Art Image Element");
}

// Both outputs are written even when the result is false, and then at least one of them may be -1,
// so the caller must not store them without looking at the result.
bool ethic_from_tokens(std::string_view action_token, std::string_view response_token, int16_t &action,
                       int16_t &response)
{
  // Both words are converted before either is tested; joining the calls with && would hide the
  // error line of a bad response behind that of a bad action.
  action = ethic_action_from_token(action_token);
  response = ethic_response_from_token(response_token);
  // The upper bounds are checked as well, so true means both numbers lie inside their counts.
  return action >= 0 && action < ETHIC_ACTION_COUNT && response >= 0 && response < ETHIC_RESPONSE_COUNT;
}

// A misspelt kind or rarity is reported rather than read as kind 0 (every other
// name) or COMMON, which would quietly change what the definition means; the
// reader drops the tag on -1.
int32_t symbol_kind_from_token(std::string_view token)
{
  return convert_token(symbol_kind_tokens, token, "Symbol Kind");
}

int32_t equipment_rarity_from_token(std::string_view token)
{
  return convert_token(equipment_rarity_tokens, token, "Equipment Rarity");
}
