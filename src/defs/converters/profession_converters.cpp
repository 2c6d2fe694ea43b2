/*
 * Looks professions up by token and by number in one token table, and finds the general profession
 * of a specialised one in a second table. That second table is built at compile time from a short
 * list of member runs, so a change of grouping is made in the list alone.
 */
#include "defs/converters/profession_converters.h"

#include <array>

#include "defs/converters/token_converter.h"
#include "defs/professions.h"

namespace {

struct profession_groupst {
  int16_t parent;
  // Both ends count, and so does every number between them: a profession inserted inside a run
  // joins its group.
  int16_t first, last;  // the members, a run of numbers
};

// GELDER, SCRIBE, PAPERMAKER and BOOKBINDER stand alone although their work
// is close to a group's.
constexpr profession_groupst PROFESSION_GROUPS[] = {
    {PROFESSION_WOODWORKER, PROFESSION_CARPENTER, PROFESSION_WOODCUTTER},
    {PROFESSION_STONEWORKER, PROFESSION_STONECUTTER, PROFESSION_MASON},
    {PROFESSION_RANGER, PROFESSION_ANIMAL_CARETAKER, PROFESSION_ANIMAL_DISSECTOR},
    {PROFESSION_METALSMITH, PROFESSION_FURNACE_OPERATOR, PROFESSION_METALCRAFTER},
    {PROFESSION_JEWELER, PROFESSION_GEM_CUTTER, PROFESSION_GEM_SETTER},
    {PROFESSION_CRAFTSMAN, PROFESSION_WOODCRAFTER, PROFESSION_STRAND_EXTRACTOR},
    {PROFESSION_FISHERY_WORKER, PROFESSION_FISHERMAN, PROFESSION_FISH_CLEANER},
    {PROFESSION_FARMER, PROFESSION_CHEESE_MAKER, PROFESSION_BEEKEEPER},
    {PROFESSION_ENGINEER, PROFESSION_MECHANIC, PROFESSION_PUMP_OPERATOR},
    {PROFESSION_DOCTOR, PROFESSION_DIAGNOSER, PROFESSION_SURGEON},
    {PROFESSION_PERFORMER, PROFESSION_POET, PROFESSION_DANCER},
    {PROFESSION_SCHOLAR, PROFESSION_PHILOSOPHER, PROFESSION_GEOGRAPHER},
};

// Each profession starts as its own parent and only the runs are overwritten, so one in no run
// keeps its own number.
constexpr std::array<int16_t, PROFESSION_COUNT> PARENT_PROFESSIONS = [] {
  std::array<int16_t, PROFESSION_COUNT> parents{};
  for (int16_t p = 0; p < PROFESSION_COUNT; ++p) parents[size_t(p)] = p;
  for (const profession_groupst &g : PROFESSION_GROUPS)
    for (int16_t p = g.first; p <= g.last; ++p) parents[size_t(p)] = g.parent;
  return parents;
}();

}  // namespace

int32_t profession_from_token(std::string_view token, bool report)
{
  if (auto value = profession_tokens.get_value(token)) return *value;
  // Tested before the report, so NONE stays silent even with `report` set.
  if (token == "NONE") return -1;
  if (report) report_unrecognized_token("Unit Type", token);
  return -1;
}

std::string &get_profession_token(int16_t profession, std::string &out)
{
  return token_or_none(profession_tokens, profession, out);
}

int16_t get_parent_profession(int16_t profession)
{
  // Must precede the cast: -1 as size_t would index far past the table.
  if (profession < 0 || profession >= PROFESSION_COUNT) return profession;
  return PARENT_PROFESSIONS[size_t(profession)];
}
