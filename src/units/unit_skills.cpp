// The unit's side of its skills: the rating that every skill roll starts
// from, lowered by the unit's state.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "defs/creature_flags.h"
#include "defs/attributes.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

constexpr int16_t STATUS_COUNTER_BLOOD_THIRST = 46;
// The circumstances of a rating gained.
constexpr int32_t THOUGHT_SKILL_MASTERED = 11;
constexpr int32_t THOUGHT_SKILL_LEARNED = 215;

const unit_skill *find_skill(const unit_soulst &soul, int16_t skill)
{
  auto at = std::lower_bound(soul.skills.begin(), soul.skills.end(), skill,
                             [](const unit_skill *s, int16_t wanted) { return s->skill < wanted; });
  return at != soul.skills.end() && (*at)->skill == skill ? *at : nullptr;
}

// The unit's hunger, thirst and sleepiness and a bloodsucker's thirst for
// blood lower a running value the same way for its skills and its rolls.
int32_t apply_need_penalties(const unitst &unit, int32_t r)
{
  if (unit.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER)) {
    int32_t thirst = 0;
    for (const unit_status_counterst *c : unit.status_counters)
      if (c->kind == STATUS_COUNTER_BLOOD_THIRST) thirst = c->value;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    if (thirst >= (adventure ? 2419200 : 403200)) r >>= 1;
    else if (thirst >= (adventure ? 1209600 : 302400)) r = 3 * r / 4;
  }
  if (gamemode == GAMEMODE_KEEPSTEAD) {
    if (unit.thirst_timer >= 50000) r >>= 1;
    if (unit.hunger_timer >= 75000) r >>= 1;
    if (unit.sleepiness_timer >= 150000) r >>= 1;
    return r;
  }
  if (unit.thirst_timer >= 345600) r >>= 1;
  else if (unit.thirst_timer >= 172800) r = 3 * r / 4;
  else if (unit.thirst_timer >= 115200) r = 9 * r / 10;
  if (unit.hunger_timer >= 2592000) r >>= 1;
  else if (unit.hunger_timer >= 1209600) r = 3 * r / 4;
  else if (unit.hunger_timer >= 172800) r = 9 * r / 10;
  if (unit.sleepiness_timer >= 864000) r >>= 2;
  else if (unit.sleepiness_timer >= 345600) r >>= 1;
  else if (unit.sleepiness_timer >= 259200) r = 3 * r / 4;
  else if (unit.sleepiness_timer >= 172800) r = 9 * r / 10;
  return r;
}

// Sickness, pain and tiredness, which a soldier's mood lets the unit ignore
// in part.
int32_t apply_state_penalties(const unitst &unit, int32_t r)
{
  if (unit.soldier_mood == -1) {
    for (const bool ails : {unit.nausea > 0, unit.winded > 0, unit.stunned > 0, unit.dizziness > 0, unit.fever > 0})
      if (ails) r >>= 1;
  }
  if (unit.pain >= 100 && unit.soldier_mood != 0 && unit.mood == -1) r >>= 1;
  if (unit.soldier_mood != 0)
    for (const int32_t level : {2000, 4000, 6000})
      if (unit.exhaustion >= level) r = 3 * r / 4;
  return r;
}

}  // namespace

int32_t unitst::get_effective_skill(int16_t skill) const
{
  if (!current_soul || skill == -1) return 0;
  int32_t r = 0;
  const std::vector<unit_skill *> &skills = current_soul->skills;
  auto at = std::lower_bound(skills.begin(), skills.end(), skill,
                             [](const unit_skill *s, int16_t wanted) { return s->skill < wanted; });
  if (at != skills.end() && (*at)->skill == skill) r = std::max((*at)->rating - (*at)->rust, 0);
  return apply_need_penalties(*this, apply_state_penalties(*this, r));
}

void unitst::add_skill_experience(int16_t skill, int32_t amount)
{
  if (!current_soul || mood == 8) return;
  if (!current_soul->add_skill_experience(skill, amount)) return;
  update_profession(true);
  if (flags2 & UNIT_FLAGS2_QUIET_SETUP) return;
  const unit_skill *record = find_skill(*current_soul, skill);
  if (!record || record->rating < 1) return;
  // Reaching rating 15 is a mastery of its own; any other rating gained is
  // the ordinary satisfaction of learning.
  thought_circumstancest thought;
  thought.kind = record->rating == 15 ? THOUGHT_SKILL_MASTERED : THOUGHT_SKILL_LEARNED;
  thought.subject = skill;
  thought.strength = 100;
  add_emotion(thought);
}

namespace {

int32_t at_least_quarter(const unitst &unit, int16_t skill, int16_t broad)
{
  return std::max(unit.get_effective_skill(skill), unit.get_effective_skill(broad) / 4);
}

// The level a kind of roll draws on. Kinds that need an item or a launcher
// give 0 without one; the skill an item trains comes with the weapon
// definitions, so until then a weapon is used with the broad combat skill.
int32_t roll_level(const unitst &unit, int16_t kind, const itemst *item, const itemst *launcher, int16_t skill)
{
  switch (kind) {
  case 0: case 1: case 5: case 32: return unit.get_effective_skill(SKILL_DODGING);
  case 2: return unit.get_effective_skill(SKILL_ARMOR);
  case 3: case 4: return unit.get_effective_skill(SKILL_WRESTLING);
  case 6: return at_least_quarter(unit, SKILL_WRESTLING, SKILL_MELEE_COMBAT);
  case 7: return unit.get_effective_skill(SKILL_SHIELD);
  case 8: return item ? unit.get_effective_skill(SKILL_MELEE_COMBAT) / 4 : 0;
  case 9: return launcher ? unit.get_effective_skill(SKILL_RANGED_COMBAT) / 4 : 0;
  case 10: return at_least_quarter(unit, SKILL_THROW, SKILL_RANGED_COMBAT);
  case 11: case 14: case 30: case 31: case 33: return unit.get_effective_skill(SKILL_SITUATIONAL_AWARENESS);
  case 12: case 26: case 27: return unit.get_effective_skill(SKILL_MELEE_COMBAT);
  case 13: return unit.get_effective_skill(SKILL_SNEAK);
  case 15: return unit.get_effective_skill(SKILL_TEACHING);
  case 16: return unit.get_effective_skill(SKILL_KNOWLEDGE_ACQUISITION);
  case 17: return unit.get_effective_skill(SKILL_CONCENTRATION);
  case 18: return at_least_quarter(unit, SKILL_BITE, SKILL_MELEE_COMBAT);
  case 19: return at_least_quarter(unit, SKILL_GRASP_STRIKE, SKILL_MELEE_COMBAT);
  case 20: return at_least_quarter(unit, SKILL_STANCE_STRIKE, SKILL_MELEE_COMBAT);
  case 21: return unit.get_effective_skill(SKILL_SURGERY);
  case 22: return unit.get_effective_skill(SKILL_DIAGNOSE);
  case 23: return unit.get_effective_skill(SKILL_LEADERSHIP);
  case 24: return unit.get_effective_skill(SKILL_ORGANIZATION);
  case 25: return skill == -1 ? 0 : unit.get_effective_skill(skill);
  case 28: case 29: return unit.get_effective_skill(SKILL_RANGED_COMBAT);
  case 34: return unit.get_effective_skill(SKILL_TRACKING);
  case 35: return unit.get_effective_skill(SKILL_CLIMBING);
  case 36: return unit.get_effective_skill(SKILL_DISCIPLINE);
  // The art forms a unit knows come with its soul's form lists; an unknown
  // form rates 0.
  case 37: return (at_least_quarter(unit, SKILL_SING, SKILL_MAKE_MUSIC) + 1) / 2;
  case 39: case 45: return (unit.get_effective_skill(SKILL_DANCE) + 1) / 2;
  case 40: return at_least_quarter(unit, SKILL_SPEAKING, SKILL_POETRY);
  case 41: case 56: return unit.get_effective_skill(SKILL_SPEAKING);
  case 42: return at_least_quarter(unit, SKILL_PROSE, SKILL_WRITING);
  case 43: return (at_least_quarter(unit, SKILL_POETRY, SKILL_WRITING) + 1) / 2;
  case 44: return (unit.get_effective_skill(SKILL_MAKE_MUSIC) + 1) / 2;
  case 46: return unit.get_effective_skill(SKILL_PERSUASION);
  case 47: return unit.get_effective_skill(SKILL_INTIMIDATION);
  case 48: return unit.get_effective_skill(SKILL_JUDGING_INTENT);
  case 49: return unit.get_effective_skill(SKILL_FLATTERY);
  case 50: return unit.get_effective_skill(SKILL_CONVERSATION);
  case 51: return unit.get_effective_skill(SKILL_COMEDY);
  case 52: return unit.get_effective_skill(SKILL_CONSOLE);
  case 53: return unit.get_effective_skill(SKILL_PACIFY);
  case 54: return unit.get_effective_skill(SKILL_LYING);
  case 55: return unit.get_effective_skill(SKILL_INTRIGUE);
  case 57: case 58: case 59: return at_least_quarter(unit, SKILL_SIEGEOPERATE, SKILL_RANGED_COMBAT);
  default: return 0;
  }
}

// The skills a kind of roll trains, each with the share of the experience it
// gets (1 whole, 4 a quarter).
struct trained_skillst {
  int16_t skill;
  int32_t divisor;
};

std::vector<trained_skillst> trained_skills(int16_t kind, const itemst *item, const itemst *launcher, int16_t skill)
{
  auto one = [](int16_t s) { return std::vector<trained_skillst>{{s, 1}}; };
  auto two = [](int16_t a, int16_t b) { return std::vector<trained_skillst>{{a, 1}, {b, 1}}; };
  switch (kind) {
  case 0: case 1: case 5: case 32: return one(SKILL_DODGING);
  case 2: return one(SKILL_ARMOR);
  case 3: case 4: return one(SKILL_WRESTLING);
  case 6: return two(SKILL_WRESTLING, SKILL_MELEE_COMBAT);
  case 7: return one(SKILL_SHIELD);
  case 8: return item ? one(SKILL_MELEE_COMBAT) : std::vector<trained_skillst>{};
  case 9: return launcher ? one(SKILL_RANGED_COMBAT) : std::vector<trained_skillst>{};
  case 10: return one(SKILL_THROW);
  case 11: case 14: case 30: case 31: case 33: return one(SKILL_SITUATIONAL_AWARENESS);
  case 12: case 26: case 27: return one(SKILL_MELEE_COMBAT);
  case 13: return one(SKILL_SNEAK);
  case 15: return one(SKILL_TEACHING);
  case 16: return one(SKILL_KNOWLEDGE_ACQUISITION);
  case 17: return one(SKILL_CONCENTRATION);
  case 18: return two(SKILL_BITE, SKILL_MELEE_COMBAT);
  case 19: return two(SKILL_GRASP_STRIKE, SKILL_MELEE_COMBAT);
  case 20: return two(SKILL_STANCE_STRIKE, SKILL_MELEE_COMBAT);
  case 21: return one(SKILL_SURGERY);
  case 22: return one(SKILL_DIAGNOSE);
  case 23: return one(SKILL_LEADERSHIP);
  case 24: return one(SKILL_ORGANIZATION);
  case 25: return skill == -1 ? std::vector<trained_skillst>{} : one(skill);
  case 28: case 29: return one(SKILL_RANGED_COMBAT);
  case 34: return one(SKILL_TRACKING);
  case 35: return one(SKILL_CLIMBING);
  case 36: return one(SKILL_DISCIPLINE);
  case 37: return two(SKILL_SING, SKILL_MAKE_MUSIC);
  case 38: return one(SKILL_MAKE_MUSIC);
  case 39: case 45: return one(SKILL_DANCE);
  case 40: return {{SKILL_SPEAKING, 1}, {SKILL_POETRY, 4}};
  case 41: case 56: return one(SKILL_SPEAKING);
  case 42: return {{SKILL_PROSE, 1}, {SKILL_WRITING, 4}};
  case 43: return {{SKILL_POETRY, 1}, {SKILL_WRITING, 4}};
  case 44: return one(SKILL_MAKE_MUSIC);
  case 46: return one(SKILL_PERSUASION);
  case 47: return one(SKILL_INTIMIDATION);
  case 48: return one(SKILL_JUDGING_INTENT);
  case 49: return one(SKILL_FLATTERY);
  case 50: return one(SKILL_CONVERSATION);
  case 51: return one(SKILL_COMEDY);
  case 52: return one(SKILL_CONSOLE);
  case 53: return one(SKILL_PACIFY);
  case 54: return one(SKILL_LYING);
  case 55: return one(SKILL_INTRIGUE);
  case 57: case 58: case 59: return two(SKILL_SIEGEOPERATE, SKILL_RANGED_COMBAT);
  default: return {};
  }
}

// 0 to 100 points by which a well-known item raises a roll; 0 without an
// item or a record of its use.
int32_t item_familiarity(const unitst &unit, const itemst *item)
{
  if (!item) return 0;
  const std::vector<unit_item_use_tallyst *> &tally = unit.item_use_tally;
  auto at = std::lower_bound(tally.begin(), tally.end(), item->id,
                             [](const unit_item_use_tallyst *t, int32_t id) { return t->item_id < id; });
  if (at == tally.end() || (*at)->item_id != item->id) return 0;
  return std::clamp((*at)->count / 100 + (*at)->time_held / 1209600, 0, 100);
}

// A uniform value from 0 to n inclusive.
int32_t draw_up_to(int32_t n) { return n < 1 ? 0 : int32_t(random_below(uint32_t(n) + 1)); }

}  // namespace

int32_t unitst::compute_skill_roll(int16_t kind, int32_t random_span, int32_t level_multiplier, int32_t attribute_exp,
                                   int32_t skill_exp, itemst *item, itemst *launcher, uint32_t flags, int16_t skill,
                                   int32_t form_id)
{
  // Attribute and art-form experience join the roll with the unit's
  // physical attributes and the soul's form lists.
  (void)attribute_exp;
  (void)form_id;
  if (kind == 38 && (!item || item->get_type() != ITEM_TYPE_INSTRUMENT)) return 0;
  int32_t level = kind == 38 ? (get_effective_skill(SKILL_MAKE_MUSIC) / 4 + 1) / 2
                             : roll_level(*this, kind, item, launcher, skill);
  if (skill_exp != 0 && unconscious <= 0)
    for (const trained_skillst &trained : trained_skills(kind, item, launcher, skill))
      add_skill_experience(trained.skill, skill_exp / trained.divisor);
  if ((flags & 0x1) && soldier_mood == 0) level = 5 * level + 5;
  if (kind == 4) {
    level /= 2;
    random_span = random_span / 2 + 1;
  }
  const int32_t half = level * level_multiplier / 2;
  int32_t y = random_span < 2 ? 0 : int32_t(random_below(uint32_t(random_span)));
  y += draw_up_to(half);
  y += draw_up_to(half);
  if (item || launcher)
    y = int32_t(int64_t(item_familiarity(*this, item) + item_familiarity(*this, launcher) + 100) * y / 100);
  if (current_soul) {
    personalityst &p = current_soul->personality;
    p.update_focus();
    if ((p.focus_numerator != 1 || p.focus_denominator != 1) && p.focus_denominator > 0)
      y = int32_t(int64_t(y) * p.focus_numerator / p.focus_denominator);
    if (kind == 17 && !p.roll_facet_above(FACET_SINGLEMINDED, 0)) y >>= 1;
    if ((flags & 0x40) && !p.roll_facet_above(FACET_GREGARIOUSNESS, 0)) y >>= 1;
    if (kind == 23 && !p.roll_facet_above(FACET_ASSERTIVENESS, 0)) y >>= 1;
  }
  if (flags & 0x10) y = std::min(y, compute_skill_roll(17, 11, 5, 10, 10, nullptr, nullptr, 0, -1, -1));
  y = apply_need_penalties(*this, apply_state_penalties(*this, y));
  if (flags & 0x8) y += size / 20;
  if (webbed > 0) y >>= 1;
  if (paralysis >= 50) y >>= 2;
  else if (paralysis > 0) y >>= 1;
  if (unconscious > 0 || webbed >= 10 || paralysis >= 100) y = 0;
  // A rider shoots, throws and works engines only as well as it rides.
  if ((kind == 9 || kind == 10 || (kind >= 57 && kind <= 59)) && (flags1 & UNIT_FLAGS1_RIDING) &&
      mount_link_role == 0) {
    const int32_t riding = get_effective_skill(SKILL_RIDING);
    if (riding <= 0) y /= 4;
    else if (riding == 1) y /= 3;
    else y = y * (std::min(riding, 15) + 15) / 30;
  }
  if ((flags & 0x2) && (soldier_mood == 1 || soldier_mood == 2 || mood == 7)) y >>= 1;
  if (y < 0 || (flags1 & UNIT_FLAGS1_INACTIVE)) y = 0;
  // Sheer bulk counts even for a unit that can do nothing else.
  if (flags & 0x4) y += size / 20;
  return y;
}

namespace {

constexpr int32_t RATING_CAP = 3000;

}  // namespace

void unitst::set_skill_rating(int16_t skill, int32_t rating, bool ignore_learning, bool add)
{
  if (!current_soul || skill == SKILL_NONE || rating < 0) return;
  rating = std::min(rating, RATING_CAP);
  if (!ignore_learning && !can_learn()) return;
  if (auto *record = const_cast<unit_skill *>(find_skill(*current_soul, skill))) {
    // An added rating is held to the cap as well: no later gain or check
    // expects a rating above it.
    if (add) {
      record->rating = std::min(record->rating + rating, RATING_CAP);
    } else {
      record->rating = rating;
      record->experience = 0;
    }
    return;
  }
  if (rating == 0) return;
  auto *record = new unit_skill();
  record->skill = skill;
  record->rating = rating;
  unit_soulst::add_skill_record(record, current_soul->skills);
}

int32_t unitst::get_combat_value() const
{
  // The weapon skills a fighter is measured by; the dagger is not among them.
  static constexpr int16_t WEAPON_SKILLS[] = {SKILL_AXE,  SKILL_SWORD,   SKILL_MACE,     SKILL_HAMMER,
                                              SKILL_SPEAR, SKILL_CROSSBOW, SKILL_PIKE,    SKILL_WHIP,
                                              SKILL_BOW,  SKILL_BLOWGUN, SKILL_WRESTLING, SKILL_BITE,
                                              SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE};
  int32_t value = 0;
  if (current_soul) {
    auto rating = [&](int16_t skill) {
      const unit_skill *s = find_skill(*current_soul, skill);
      return s ? s->rating : 0;
    };
    int32_t best = 0;
    for (int16_t skill : WEAPON_SKILLS) best = std::max(best, rating(skill));
    value = 5 * (best + rating(SKILL_ARMOR) + rating(SKILL_SHIELD));
  }
  for (int a : {PHYSICAL_ATTRIBUTE_STRENGTH, PHYSICAL_ATTRIBUTE_AGILITY, PHYSICAL_ATTRIBUTE_TOUGHNESS,
                PHYSICAL_ATTRIBUTE_ENDURANCE})
    value += physical_attrs[a].value / 100;
  if (current_soul) value += current_soul->mental_attrs[MENTAL_ATTRIBUTE_KINESTHETIC_SENSE].value / 100;
  return value;
}
