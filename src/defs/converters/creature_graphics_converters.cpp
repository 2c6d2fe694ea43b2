/*
 * Turns the words of creature graphics and figure links into numbers by handing a fixed table and
 * a kind name to the shared convert_token. The tables hold no state that changes, so the functions
 * may be called in any order. What differs between them is the table, the kind name that goes into
 * the error line, and whether the caller can silence that line. Site links have no table at all
 * and take the unrecognised path directly.
 */
#include "defs/converters/creature_graphics_converters.h"

#include "defs/converters/token_converter.h"
#include "history/histfig_links.h"

namespace {

// The numbers are written out by hand, so code that uses these states as indexes depends on them
// staying as they are.
const token_table32 creature_texture_tokens = {
    {"DEFAULT", 0}, {"LAW_ENFORCE", 1}, {"TAX_ESCORT", 2}, {"ANIMATED", 3},
    {"ADVENTURER", 4}, {"GHOST", 5}, {"CORPSE", 6},
};

const token_table32 creature_small_texture_tokens = {
    {"VERMIN", 0},           {"VERMIN_ALT", 1},         {"SWARM_LARGE", 2},       {"SWARM_MEDIUM", 3},
    {"SWARM_SMALL", 4},      {"LIGHT_VERMIN", 5},       {"LIGHT_VERMIN_ALT", 6},  {"LIGHT_SWARM_LARGE", 7},
    {"LIGHT_SWARM_MEDIUM", 8}, {"LIGHT_SWARM_SMALL", 9}, {"REMAINS", 10},         {"HIVE", 11},
};

// Values come from the link enum, so the order of rows here does not matter. PRISONER also stands
// in the entity link table below with a meaning of its own; only the function called decides which
// one a word gets.
const token_table16 histfig_hf_link_tokens = {
    {"MOTHER", HISTFIG_HF_LINK_MOTHER},
    {"FATHER", HISTFIG_HF_LINK_FATHER},
    {"SPOUSE", HISTFIG_HF_LINK_SPOUSE},
    {"CHILD", HISTFIG_HF_LINK_CHILD},
    {"DEITY", HISTFIG_HF_LINK_DEITY},
    {"LOVER", HISTFIG_HF_LINK_LOVER},
    {"PRISONER", HISTFIG_HF_LINK_PRISONER},
    {"IMPRISONER", HISTFIG_HF_LINK_IMPRISONER},
    {"MASTER", HISTFIG_HF_LINK_MASTER},
    {"APPRENTICE", HISTFIG_HF_LINK_APPRENTICE},
    {"COMPANION", HISTFIG_HF_LINK_COMPANION},
    {"FORMER_MASTER", HISTFIG_HF_LINK_FORMER_MASTER},
    {"FORMER_APPRENTICE", HISTFIG_HF_LINK_FORMER_APPRENTICE},
    {"PET_OWNER", HISTFIG_HF_LINK_PET_OWNER},
    {"FORMER_SPOUSE", HISTFIG_HF_LINK_FORMER_SPOUSE},
    {"DECEASED_SPOUSE", HISTFIG_HF_LINK_DECEASED_SPOUSE},
};

// Positions, squads and occupations are never named by a graphics word.
const token_table16 histfig_entity_link_tokens = {
    {"MEMBER", HISTFIG_ENTITY_LINK_MEMBER},
    {"FORMER_MEMBER", HISTFIG_ENTITY_LINK_FORMER_MEMBER},
    {"MERCENARY", HISTFIG_ENTITY_LINK_MERCENARY},
    {"FORMER_MERCENARY", HISTFIG_ENTITY_LINK_FORMER_MERCENARY},
    {"SLAVE", HISTFIG_ENTITY_LINK_SLAVE},
    {"FORMER_SLAVE", HISTFIG_ENTITY_LINK_FORMER_SLAVE},
    {"PRISONER", HISTFIG_ENTITY_LINK_PRISONER},
    {"FORMER_PRISONER", HISTFIG_ENTITY_LINK_FORMER_PRISONER},
    {"ENEMY", HISTFIG_ENTITY_LINK_ENEMY},
    {"CRIMINAL", HISTFIG_ENTITY_LINK_CRIMINAL},
};

}  // namespace

int32_t creature_texture_from_token(std::string_view token, bool report)
{
  return convert_token(creature_texture_tokens, token, "Creature Texture", report);
}

int32_t creature_small_texture_from_token(std::string_view token, bool report)
{
  return convert_token(creature_small_texture_tokens, token, "Creature Small Texture", report);
}

// Has no report argument, so a caller cannot use it to probe a word quietly. The narrowing to 16
// bits keeps -1 as -1.
int16_t histfig_hf_link_from_token(std::string_view token)
{
  return int16_t(convert_token(histfig_hf_link_tokens, token, "Historical Figure Hist Fig Link"));
}

int16_t histfig_entity_link_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(histfig_entity_link_tokens, token, "Historical Figure Entity Link", report));
}

// Keeps the same shape as the other converters, so a caller can try it in turn like them.
int16_t histfig_site_link_from_token(std::string_view token, bool report)
{
  if (report) report_unrecognized_token("Historical Figure Site Link", token);
  return -1;
}
