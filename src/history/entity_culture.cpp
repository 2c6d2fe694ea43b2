// A new entity's culture from its definition.
#include "history/entity_culture.h"

#include <algorithm>
#include <initializer_list>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "history/entity.h"
#include "history/skill_labor.h"

namespace {

// Value slots the scholars follow.
constexpr int32_t VALUE_TRADITION = 10;
constexpr int32_t VALUE_INTROSPECTION = 15;
constexpr int32_t VALUE_NATURE = 30;
constexpr int32_t VALUE_KNOWLEDGE = 32;

// Scholar flag bits, in the order the definitions name them.
constexpr uint32_t SCHOLAR_PHILOSOPHER = 1u << 0;
constexpr uint32_t SCHOLAR_MATHEMATICIAN = 1u << 1;
constexpr uint32_t SCHOLAR_HISTORIAN = 1u << 2;
constexpr uint32_t SCHOLAR_ASTRONOMER = 1u << 3;
constexpr uint32_t SCHOLAR_NATURALIST = 1u << 4;
constexpr uint32_t SCHOLAR_CHEMIST = 1u << 5;
constexpr uint32_t SCHOLAR_GEOGRAPHER = 1u << 6;
constexpr uint32_t SCHOLAR_DOCTOR = 1u << 7;
constexpr uint32_t SCHOLAR_ENGINEER = 1u << 8;

// One permitted job out of the list is enough. An empty list gives false.
bool permits_any(const entity_rawst &d, std::initializer_list<profession> jobs)
{
  return std::any_of(jobs.begin(), jobs.end(), [&](profession p) { return d.permitted_job[p] != 0; });
}

// Bits are only ever added to the `scholars` passed in. With knowledge 20, tradition 15 and the
// other values at 0, the historian bit is added, and chemist, doctor and engineer depend on the
// jobs the definition permits.
uint32_t derive_scholars(const entity_rawst &d, const int32_t *values, uint32_t scholars)
{
  const int32_t knowledge = values[VALUE_KNOWLEDGE];
  // At 10 or below no scholar is derived and the incoming bits come back unchanged, whatever the
  // other values or jobs are.
  if (knowledge <= 10) return scholars;
  // Above 25, knowledge alone grants each scholar except the philosopher, which still needs
  // introspection above 10. It is also the only route to the mathematician.
  const bool learned = knowledge > 25;
  if (values[VALUE_INTROSPECTION] > 10) scholars |= SCHOLAR_PHILOSOPHER;
  if (learned) scholars |= SCHOLAR_MATHEMATICIAN;
  if (values[VALUE_TRADITION] > 10 || learned) scholars |= SCHOLAR_HISTORIAN;
  if (values[VALUE_NATURE] > 10 || learned) scholars |= SCHOLAR_ASTRONOMER | SCHOLAR_NATURALIST | SCHOLAR_GEOGRAPHER;
  if (learned || permits_any(d, {PROFESSION_FURNACE_OPERATOR, PROFESSION_DYER, PROFESSION_SOAP_MAKER}))
    scholars |= SCHOLAR_CHEMIST;
  if (learned || permits_any(d, {PROFESSION_DOCTOR, PROFESSION_DIAGNOSER, PROFESSION_BONE_SETTER,
                                 PROFESSION_SUTURER, PROFESSION_SURGEON}))
    scholars |= SCHOLAR_DOCTOR;
  if (learned || permits_any(d, {PROFESSION_ENGINEER, PROFESSION_MECHANIC, PROFESSION_SIEGE_ENGINEER,
                                 PROFESSION_SIEGE_OPERATOR, PROFESSION_PUMP_OPERATOR}))
    scholars |= SCHOLAR_ENGINEER;
  return scholars;
}

// Clears the table, then only switches skills on, so the order of the blocks below does not
// matter. The entity's scholar flags must be final before this runs, because the learned skills
// are read from them.
void set_practised_skills(historical_entityst &e, const entity_rawst &d)
{
  bool *permitted = e.skill_permitted;
  std::fill(permitted, permitted + ENTITY_SKILL_FLAG_COUNT, false);
  for (int16_t skill = 0; skill < ENTITY_SKILL_FLAG_COUNT; ++skill) {
    // The labor is used as an index into `permitted_profession`, so a skill whose labor falls
    // outside 0 to UNIT_LABOR_COUNT - 1 is skipped here and can only be granted by the later
    // blocks.
    const int32_t labor = get_skill_labor(skill);
    if (labor >= 0 && labor < UNIT_LABOR_COUNT && d.permitted_profession[labor]) permitted[skill] = true;
  }
  // Fighting, moving about, speaking and learning belong to every people.
  for (int16_t skill : {SKILL_AXE, SKILL_SWORD, SKILL_DAGGER, SKILL_MACE, SKILL_HAMMER, SKILL_SPEAR, SKILL_CROSSBOW,
                        SKILL_SHIELD, SKILL_ARMOR, SKILL_PIKE, SKILL_WHIP, SKILL_BOW, SKILL_BLOWGUN, SKILL_THROW,
                        SKILL_MAGIC_NATURE, SKILL_SNEAK, SKILL_DRESS_WOUNDS, SKILL_CRUTCH_WALK, SKILL_CLIMBING,
                        SKILL_INTRIGUE, SKILL_RIDING})
    permitted[skill] = true;
  // Both this range and the next include their end points and rely on the numeric order of the
  // skill constants. A skill inserted between the ends is granted to every entity.
  for (int16_t skill = SKILL_SWIMMING; skill <= SKILL_PROSE; ++skill) permitted[skill] = true;
  for (int16_t skill = SKILL_READING; skill <= SKILL_MILITARY_TACTICS; ++skill) permitted[skill] = true;
  // The arts and learning follow what the people make of them.
  const auto has = [&](entity_raw_flag flag) { return d.flags.is_set(flag); };
  if (has(ENTITY_RAW_FLAG_GENERATE_POETIC_FORMS)) permitted[SKILL_POETRY] = true;
  if (has(ENTITY_RAW_FLAG_GENERATE_DANCE_FORMS)) permitted[SKILL_DANCE] = true;
  if (has(ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS)) permitted[SKILL_MAKE_MUSIC] = permitted[SKILL_SING] = true;
  if (has(ENTITY_RAW_FLAG_GENERATE_KEYBOARD_INSTRUMENTS)) permitted[SKILL_PLAY_KEYBOARD_INSTRUMENT] = true;
  if (has(ENTITY_RAW_FLAG_GENERATE_STRINGED_INSTRUMENTS)) permitted[SKILL_PLAY_STRINGED_INSTRUMENT] = true;
  if (has(ENTITY_RAW_FLAG_GENERATE_WIND_INSTRUMENTS)) permitted[SKILL_PLAY_WIND_INSTRUMENT] = true;
  if (has(ENTITY_RAW_FLAG_GENERATE_PERCUSSION_INSTRUMENTS)) permitted[SKILL_PLAY_PERCUSSION_INSTRUMENT] = true;
  const uint32_t s = e.scholar_flags;
  if (s & (SCHOLAR_PHILOSOPHER | SCHOLAR_HISTORIAN | SCHOLAR_NATURALIST | SCHOLAR_DOCTOR))
    permitted[SKILL_CRITICAL_THINKING] = true;
  if (s & (SCHOLAR_PHILOSOPHER | SCHOLAR_MATHEMATICIAN)) permitted[SKILL_LOGIC] = true;
  if (s & SCHOLAR_MATHEMATICIAN) permitted[SKILL_MATHEMATICS] = true;
  if (s & SCHOLAR_ASTRONOMER) permitted[SKILL_ASTRONOMY] = true;
  if (s & SCHOLAR_CHEMIST) permitted[SKILL_CHEMISTRY] = true;
  if (s & SCHOLAR_GEOGRAPHER) permitted[SKILL_GEOGRAPHY] = true;
  if (s & SCHOLAR_ENGINEER) permitted[SKILL_OPTICS_ENGINEER] = permitted[SKILL_FLUID_ENGINEER] = true;
}

}  // namespace

// The entity keeps a pointer to the definition, not a copy, so the definition must outlive it.
// Values come first, scholars second and skills last, since each step reads what the one before it
// wrote.
void set_culture_from_raw(historical_entityst &e, entity_rawst &d, int16_t race)
{
  e.entity_raw = &d;
  e.race = race;
  std::copy(std::begin(d.base_ethic), std::end(d.base_ethic), std::begin(e.ethics));
  for (int32_t v = 0; v < ENTITY_VALUE_COUNT; ++v) {
    // The marker in the minimum slot means there is no range, so the fixed base value is used and
    // no random number is drawn.
    if (d.base_value_min[v] == ENTITY_VALUE_NONE) {
      e.values[v] = d.base_value[v];
      continue;
    }
    // The range includes both ends: -5 to 5 gives a span of 11, and a draw of 0 to 10 is added to
    // -5. A span of 1 or less yields the minimum without a draw.
    const int32_t span = d.base_value_max[v] - d.base_value_min[v] + 1;
    e.values[v] = d.base_value_min[v] + (span > 1 ? int32_t(random_below(uint32_t(span))) : 0);
  }
  // Derived scholars are added to the flags the entity already has, while the other branch
  // overwrites them with the definition's own.
  if (d.flags.is_set(ENTITY_RAW_FLAG_SET_SCHOLARS_ON_VALUES_AND_JOBS))
    e.scholar_flags = derive_scholars(d, e.values, e.scholar_flags);
  else
    e.scholar_flags = uint32_t(d.base_scholar_flag);
  set_practised_skills(e, d);
}

bool entity_practises_skill(const historical_entityst &entity, int16_t skill)
{
  // The bounds are tested before the table is read, so a skill of -1 gives false without indexing.
  return skill >= 0 && skill < ENTITY_SKILL_FLAG_COUNT && entity.skill_permitted[skill];
}
