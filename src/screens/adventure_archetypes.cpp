// The skill archetypes of a party member: one per combat, speech or
// performance skill it may learn, each with its points spent in a fixed way,
// and the blank slate; a weapon archetype is applied at random. Also the
// skills an outsider may buy.
#include <algorithm>

#include "core/random.h"
#include "defs/converters/skill_attributes.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/world.h"

namespace {

// The row decides which secondary skills an archetype gets, and ROW_NONE marks a skill that gets
// no archetype. A skill put into a new row in row_of also needs a list for that row in
// secondary_skills_of, or its archetype has no secondary skills.
enum archetype_row { ROW_NONE, ROW_MELEE, ROW_MISSILE, ROW_WRESTLING, ROW_POETRY, ROW_SPEAKING, ROW_DANCE, ROW_MUSIC };

archetype_row row_of(int16_t skill)
{
  switch (skill) {
  case SKILL_AXE: case SKILL_SWORD: case SKILL_DAGGER: case SKILL_MACE: case SKILL_HAMMER: case SKILL_SPEAR:
  case SKILL_PIKE: case SKILL_WHIP: return ROW_MELEE;
  case SKILL_CROSSBOW: case SKILL_BOW: case SKILL_BLOWGUN: return ROW_MISSILE;
  case SKILL_WRESTLING: return ROW_WRESTLING;
  case SKILL_POETRY: return ROW_POETRY;
  case SKILL_SPEAKING: return ROW_SPEAKING;
  case SKILL_DANCE: return ROW_DANCE;
  case SKILL_SING: case SKILL_PLAY_KEYBOARD_INSTRUMENT: case SKILL_PLAY_STRINGED_INSTRUMENT:
  case SKILL_PLAY_WIND_INSTRUMENT: case SKILL_PLAY_PERCUSSION_INSTRUMENT: return ROW_MUSIC;
  default: return ROW_NONE;
  }
}

// These are the full lists of each row; build_archetypes then strikes out the skills that the
// member may not learn.
std::vector<int16_t> secondary_skills_of(archetype_row row)
{
  switch (row) {
  case ROW_MELEE:
    return {SKILL_SITUATIONAL_AWARENESS, SKILL_MELEE_COMBAT, SKILL_DODGING, SKILL_SHIELD, SKILL_ARMOR, SKILL_DISCIPLINE};
  case ROW_MISSILE: return {SKILL_SITUATIONAL_AWARENESS, SKILL_RANGED_COMBAT, SKILL_DODGING};
  case ROW_WRESTLING: return {SKILL_SITUATIONAL_AWARENESS, SKILL_MELEE_COMBAT, SKILL_DODGING};
  case ROW_POETRY: return {SKILL_JUDGING_INTENT, SKILL_SPEAKING, SKILL_WRITING};
  case ROW_SPEAKING:
    return {SKILL_JUDGING_INTENT, SKILL_LYING,    SKILL_INTIMIDATION, SKILL_CONVERSATION,
            SKILL_COMEDY,         SKILL_FLATTERY, SKILL_CONSOLE,      SKILL_PACIFY};
  case ROW_DANCE: return {SKILL_JUDGING_INTENT};
  case ROW_MUSIC: return {SKILL_JUDGING_INTENT, SKILL_MAKE_MUSIC};
  default: return {};
  }
}

// The cost of raising an attribute from the level; 0 from 5 up, where
// archetypes stop.
int32_t attribute_raise_cost(int32_t level)
{
  // A cost of 0 means that no raise is possible, not that it is free: spend_attribute_points
  // leaves such an attribute alone.
  return level >= 5 ? 0 : setup_attribute_raise_cost(level);
}

// Raises the attributes of the skills, physical first, pass after pass, while
// the points last.
void spend_attribute_points(character_archetypest &archetype, const std::vector<int16_t> &skills)
{
  // The attributes are gathered before anything is spent, so one that several skills share is
  // listed once and rises once a pass, not once per skill.
  std::vector<int32_t> physical, mental;
  auto note = [](std::vector<int32_t> &list, int32_t attribute) {
    // An attribute of -1 is an empty slot of the skill and is left out.
    if (attribute != -1 && std::find(list.begin(), list.end(), attribute) == list.end()) list.push_back(attribute);
  };
  for (int16_t skill : skills) {
    int32_t p[3], m[3];
    get_skill_attributes(skill, p[0], p[1], p[2], m[0], m[1], m[2]);
    for (int32_t a : p) note(physical, a);
    for (int32_t a : m) note(mental, a);
  }
  // Each pass tries one level on every listed attribute. One that is too dear is passed by while
  // cheaper ones still rise, and the loop ends with the first pass that raises nothing, which for
  // an empty list is the first pass.
  for (bool raised = true; raised;) {
    raised = false;
    auto raise = [&](int32_t slot) {
      int32_t &level = archetype.attribute_levels[slot];
      const int32_t cost = attribute_raise_cost(level);
      if (cost == 0 || cost > archetype.attribute_points) return;
      archetype.attribute_points -= cost;
      ++level;
      raised = true;
    };
    for (int32_t a : physical) raise(a);
    // Mental attributes are numbered from 0 but share attribute_levels with the six physical ones
    // before them, so mental attribute 2 sits in slot 8.
    for (int32_t a : mental) raise(6 + a);
  }
}

// One raise of each skill of the list that the points cover (level + 5).
bool raise_skills_once(character_archetypest &archetype, const std::vector<int16_t> &skills)
{
  bool raised = false;
  for (int16_t skill : skills) {
    if (skill < 0 || skill >= SETUP_SKILL_COUNT) continue;
    // From level 0 a raise costs 5, then 6, then 7. A skill that the points cannot cover is
    // skipped and the next one is still tried, so the order of the list decides who gets the last
    // points.
    const int32_t cost = archetype.skill_levels[skill] + 5;
    if (cost > archetype.skill_points) continue;
    archetype.skill_points -= cost;
    ++archetype.skill_levels[skill];
    raised = true;
  }
  return raised;
}

// The main skill comes first throughout. With 95 skill points, all levels at 0 and all melee
// skills allowed, the first round costs 5 + 6 * 5 + 2 * 5 = 45 and leaves 50. The loop then raises
// the weapon skill for 6 and 7, leaving 37, and the six secondary skills for 6 each, leaving 1,
// which buys nothing more.
void spend_archetype_points(character_archetypest &archetype)
{
  spend_attribute_points(archetype, archetype.primary_skills);
  if (archetype.attribute_points > 4) spend_attribute_points(archetype, archetype.secondary_skills);
  raise_skills_once(archetype, archetype.primary_skills);
  raise_skills_once(archetype, archetype.secondary_skills);
  raise_skills_once(archetype, archetype.tertiary_skills);
  for (bool raised = true; raised;) {
    raised = raise_skills_once(archetype, archetype.primary_skills);
    // The |= lets each call run even when an earlier one has raised something; a short-circuiting
    // || would skip the secondary skills.
    raised |= raise_skills_once(archetype, archetype.primary_skills);
    raised |= raise_skills_once(archetype, archetype.secondary_skills);
  }
}

}  // namespace

void build_archetypes(character_setupst &member, int32_t difficulty)
{
  // Stays -1, no archetype chosen, unless a melee archetype is drawn at the end. allowed_skills
  // must be filled before this runs, since it decides both which archetypes exist and their order.
  member.archetype = -1;
  member.archetype_scroll = 0;
  member.archetype_dragging = 0;
  const int32_t attribute_points = difficulty == 2 ? 15 : difficulty == 1 ? 35 : 105;
  const int32_t skill_points = difficulty == 2 ? 35 : difficulty == 1 ? 95 : 161;
  const std::vector<int16_t> &allowed = member.allowed_skills;
  auto is_allowed = [&](int16_t skill) { return std::find(allowed.begin(), allowed.end(), skill) != allowed.end(); };
  std::vector<int32_t> candidates;
  for (int16_t skill : allowed) {
    const archetype_row row = row_of(skill);
    if (row == ROW_NONE) continue;
    auto *archetype = new character_archetypest();
    archetype->weapon_skill = skill;
    archetype->attribute_points = attribute_points;
    archetype->skill_points = skill_points;
    archetype->primary_skills = {skill};
    archetype->secondary_skills = secondary_skills_of(row);
    archetype->tertiary_skills = {SKILL_READING, SKILL_SWIMMING};
    // This must come before the points are spent, or they would go into skills that the member may
    // not learn. The primary skill stays, as it was taken from the allowed list itself.
    for (std::vector<int16_t> *list :
         {&archetype->primary_skills, &archetype->secondary_skills, &archetype->tertiary_skills})
      std::erase_if(*list, [&](int16_t s) { return !is_allowed(s); });
    spend_archetype_points(*archetype);
    // The size before the push is the index that this archetype is about to get. Missile and
    // wrestling archetypes are built too, but they do not enter the draw.
    if (row == ROW_MELEE) candidates.push_back(int32_t(member.archetypes.size()));
    member.archetypes.push_back(archetype);
  }
  // The blank slate keeps the full points of the difficulty unspent and comes last, after the
  // archetypes with skills.
  auto *blank = new character_archetypest();
  blank->name = "Blank slate";
  blank->attribute_points = attribute_points;
  blank->skill_points = skill_points;
  member.archetypes.push_back(blank);
  if (candidates.empty()) return;
  choose_archetype(member, candidates[random_below(uint32_t(candidates.size()))]);
}

void fill_outsider_allowed_skills(character_setupst &member)
{
  std::vector<int16_t> &skills = member.allowed_skills;
  skills.clear();
  auto add = [&](int16_t skill) {
    // Drops negative skills and repeats, so many weapons may share one skill and the list below
    // may name a skill that a weapon already brought.
    if (skill >= 0 && std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
  };
  for (const itemdefst *def : world.raws.itemdefs.weapons) {
    const auto *weapon = dynamic_cast<const itemdef_weaponst *>(def);
    if (!weapon) continue;
    // A weapon with a ranged skill counts by that skill alone; its melee skill is then not added
    // on its account.
    add(weapon->range_skill != -1 ? weapon->range_skill : weapon->melee_skill);
  }
  add(SKILL_MELEE_COMBAT);
  add(SKILL_RANGED_COMBAT);
  add(SKILL_SITUATIONAL_AWARENESS);
  // For a race without this flag swimming stays off the list, and build_archetypes then strikes it
  // from the tertiary skills as well.
  if (world.raws.creatures.creature_has_flag(member.race, CREATURE_RAW_FLAG_HAS_ANY_CAN_SWIM)) add(SKILL_SWIMMING);
  static constexpr int16_t rest[] = {
      SKILL_CLIMBING,  SKILL_SNEAK,       SKILL_TRACKING,       SKILL_RIDING,
      SKILL_DISCIPLINE, SKILL_SHIELD,     SKILL_ARMOR,          SKILL_DODGING,
      SKILL_WRESTLING, SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE, SKILL_BITE,
      SKILL_THROW,     SKILL_MISC_WEAPON, SKILL_KNAPPING,       SKILL_BONECARVE,
      SKILL_BUTCHER,   SKILL_CARPENTRY,   SKILL_READING,        SKILL_WRITING,
      SKILL_PROSE,     SKILL_POETRY,      SKILL_SPEAKING,       SKILL_MAKE_MUSIC,
      SKILL_SING,      SKILL_PLAY_KEYBOARD_INSTRUMENT, SKILL_PLAY_STRINGED_INSTRUMENT, SKILL_PLAY_WIND_INSTRUMENT,
      SKILL_PLAY_PERCUSSION_INSTRUMENT, SKILL_DANCE, SKILL_LEADERSHIP, SKILL_PERSUASION,
      SKILL_NEGOTIATION, SKILL_LYING,     SKILL_INTIMIDATION,   SKILL_JUDGING_INTENT,
      SKILL_CONVERSATION, SKILL_COMEDY,   SKILL_FLATTERY,       SKILL_CONSOLE,
      SKILL_PACIFY,    SKILL_INTRIGUE};
  for (int16_t skill : rest) add(skill);
}
