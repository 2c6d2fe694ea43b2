/*
 * Turns the words that graphics definitions use for unit statuses and announcement alerts into
 * numbers. Each kind has its own table, and a small function hands that table, with the words for
 * the error line, to the shared converter, which does the lookup, the -1 and the report.
 */
#include "defs/converters/status_alert_tokens.h"

#include "defs/converters/token_converter.h"

// The numbers run from 0 to 40 without a gap, so a new status needs the next number and a larger
// UNIT_STATUS_COUNT in the header. The extern declaration there is what lets other sources link to
// this const table.
const token_table32 unit_status_tokens = {
    {"MIGRANT", 0},           {"NO_JOB", 1},           {"NO_DESTINATION", 2},   {"HUNGRY", 3},
    {"THIRSTY", 4},           {"DROWSY", 5},           {"STRESSED", 6},         {"DISTRACTED", 7},
    {"SLEEPING", 8},          {"FEY_MOOD", 9},         {"POSSESSED", 10},       {"SECRETIVE_MOOD", 11},
    {"FELL_MOOD", 12},        {"MACABRE_MOOD", 13},    {"TANTRUM", 14},         {"OBLIVIOUS", 15},
    {"DEPRESSION", 16},       {"MADNESS", 17},         {"MELANCHOLY", 18},      {"BERSERK", 19},
    {"ENRAGED", 20},          {"MARTIAL_TRANCE", 21},  {"TERRIFIED", 22},       {"WRESTLING", 23},
    {"MINOR_INJURY", 24},     {"MAJOR_INJURY", 25},    {"PARALYZED", 26},       {"STUNNED", 27},
    {"NAUSEA", 28},           {"WINDED", 29},          {"UNCONSCIOUS", 30},     {"FEVERED", 31},
    {"YIELDING", 32},         {"PLAYING_MAKE_BELIEVE", 33}, {"TELLING_A_STORY", 34}, {"RECITING_POETRY", 35},
    {"PERFORMING", 36},       {"PROJECTILE", 37},      {"GROUNDED", 38},        {"WEBBED", 39},
    {"CLIMBING", 40},
};

// MIGRANT, BERSERK and MARTIAL_TRANCE occur in both tables with different numbers (MIGRANT is 3
// here and 0 above), so a value must stay with the table it came from.
const token_table32 announcement_alert_tokens = {
    {"GENERAL", 0},         {"ERA_CHANGE", 1},      {"UNDERGROUND", 2},     {"MIGRANT", 3},
    {"MONSTER", 4},         {"AMBUSH", 5},          {"TRADE", 6},           {"NOBLE", 7},
    {"ANIMAL", 8},          {"BIRTH", 9},           {"MOOD", 10},           {"LABOR_CHANGE", 11},
    {"MILITARY", 12},       {"MARRIAGE", 13},       {"BERSERK", 14},        {"MARTIAL_TRANCE", 15},
    {"LOSE_EMOTION", 16},   {"STRESS", 17},         {"ART_DEFACEMENT", 18}, {"MASTERPIECE", 19},
    {"JOB_FAILED", 20},     {"DEATH", 21},          {"GHOST", 22},          {"UNDEAD_ATTACK", 23},
    {"WEATHER", 24},        {"VERMIN", 25},         {"CURIOUS_GUZZLER", 26}, {"RESEARCH_BREAKTHROUGH", 27},
    {"GUEST_ARRIVAL", 28},  {"HOLDINGS", 29},       {"RUMOR", 30},          {"AGREEMENT", 31},
    {"CRIME", 32},          {"DEITY_CURSE", 33},    {"COMBAT", 34},         {"SPARRING", 35},
    {"HUNTING", 36},
};

// "HUNGRY" gives 3.
int32_t unit_status_from_token(std::string_view token, bool report)
{
  return convert_token(unit_status_tokens, token, "Unit Status", report);
}

int32_t announcement_alert_from_token(std::string_view token, bool report)
{
  // The kind words go into the error line as written here.
  return convert_token(announcement_alert_tokens, token, "Announcement Alert", report);
}
