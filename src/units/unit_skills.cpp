// The unit's side of its skills: the rating that every skill roll starts
// from, lowered by the unit's state.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/random_words.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "defs/creature_flags.h"
#include "defs/attributes.h"
#include "units/personality.h"
#include "units/skill_roll_plan.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/combat/attribute_experience.h"
#include "defs/converters/skill_attributes.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "objects/item_kinds.h"
#include "defs/world_raws.h"
#include "world/world.h"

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

int32_t unitst::get_stance_support() const
{
  // A martial trance, a crutch or a body without stance parts never lacks it.
  if (soldier_mood == 0 || !(flags2 & UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT)) return 3;
  if (stance_part_count == 0 || (flags3 & UNIT_FLAGS3_CRUTCH)) return 3;
  if (usable_stance_count == 0) return 0;
  return usable_stance_count >= stance_part_count ? 2 : 1;
}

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

// The soul's form lists: 0 instruments, 1 poetic, 2 musical, 3 dance forms.
constexpr int32_t FORM_INSTRUMENT = 0, FORM_POETIC = 1, FORM_MUSICAL = 2, FORM_DANCE = 3;

// A soul that has not grown up (or a unit without one) knows no forms.
bool knows_forms(const unitst &unit) { return unit.current_soul && unit.mood != 8; }

int32_t form_rating(const unitst &unit, int32_t list, int32_t form_id)
{
  if (!knows_forms(unit) || form_id == -1) return 0;
  const soul_knowledge_entryst *entry = unit.current_soul->find_knowledge(list, form_id);
  return entry ? entry->level : 0;
}

// The skill a weapon trains in melee or in shooting; SKILL_NONE for anything
// that is not a weapon with a definition.
int16_t weapon_skill(const itemst *item, bool ranged)
{
  const auto *def = weapon_def_of(item);
  if (!def) return SKILL_NONE;
  return ranged ? def->range_skill : def->melee_skill;
}

const itemdef_instrumentst *instrument_def(const itemst *item)
{
  const int16_t subtype = item->get_subtype();
  const std::vector<itemdefst *> &list = world.raws.itemdefs.instruments;
  if (subtype < 0 || size_t(subtype) >= list.size()) return nullptr;
  return static_cast<const itemdef_instrumentst *>(list[size_t(subtype)]);
}

// What one kind of roll draws on: its level, the skills it trains (each with
// the divisor of the experience it gets), the art form it trains and the
// skill whose attributes join it. Fixed-size so a roll allocates nothing.
struct roll_kindst {
  int32_t level = 0;
  struct {
    int16_t skill;
    int32_t divisor;
  } trained[2] = {{SKILL_NONE, 1}, {SKILL_NONE, 1}};
  int32_t form_list = -1, form_id = -1;
  int32_t form_list_2 = -1, form_id_2 = -1;
  int16_t attribute_skill = SKILL_NONE;
};

roll_kindst describe_roll(const unitst &unit, int16_t kind, const itemst *item, const itemst *launcher, int16_t skill,
                          int32_t form)
{
  roll_kindst r;
  auto one = [&](int16_t s, int32_t level) {
    r.level = level;
    r.trained[0] = {s, 1};
    r.attribute_skill = s;
  };
  auto plain = [&](int16_t s) { one(s, unit.get_effective_skill(s)); };
  auto with_broad = [&](int16_t s, int16_t broad, bool trains_broad) {
    one(s, at_least_quarter(unit, s, broad));
    if (trains_broad) r.trained[1] = {broad, 1};
  };
  // A weapon's own skill, or the broad one when it names none.
  auto by_weapon = [&](int16_t own, int16_t broad) {
    r.level = std::max(unit.get_effective_skill(own), unit.get_effective_skill(broad) / 4);
    if (own == SKILL_NONE || own == broad) {
      r.trained[0] = {broad, 1};
    } else {
      r.trained[0] = {own, 1};
      r.trained[1] = {broad, 1};
    }
    r.attribute_skill = own == SKILL_NONE ? broad : own;
  };
  switch (kind) {
  case 0: case 1: case 5: case 32: plain(SKILL_DODGING); break;
  case 2: plain(SKILL_ARMOR); break;
  case 3: case 4: plain(SKILL_WRESTLING); break;
  case 6: with_broad(SKILL_WRESTLING, SKILL_MELEE_COMBAT, true); break;
  case 7: plain(SKILL_SHIELD); break;
  case 8: if (item) by_weapon(weapon_skill(item, false), SKILL_MELEE_COMBAT); break;
  case 9: if (launcher) by_weapon(weapon_skill(launcher, true), SKILL_RANGED_COMBAT); break;
  case 10: with_broad(SKILL_THROW, SKILL_RANGED_COMBAT, false); break;
  case 11: case 14: case 30: case 31: case 33: plain(SKILL_SITUATIONAL_AWARENESS); break;
  case 12: case 26: case 27: plain(SKILL_MELEE_COMBAT); break;
  case 13: plain(SKILL_SNEAK); break;
  case 15: plain(SKILL_TEACHING); break;
  case 16: plain(SKILL_KNOWLEDGE_ACQUISITION); break;
  case 17: plain(SKILL_CONCENTRATION); break;
  case 18: with_broad(SKILL_BITE, SKILL_MELEE_COMBAT, true); break;
  case 19: with_broad(SKILL_GRASP_STRIKE, SKILL_MELEE_COMBAT, true); break;
  case 20: with_broad(SKILL_STANCE_STRIKE, SKILL_MELEE_COMBAT, true); break;
  case 21: plain(SKILL_SURGERY); break;
  case 22: plain(SKILL_DIAGNOSE); break;
  case 23: plain(SKILL_LEADERSHIP); break;
  case 24: plain(SKILL_ORGANIZATION); break;
  case 25: if (skill != -1) plain(skill); break;
  case 28: case 29: plain(SKILL_RANGED_COMBAT); break;
  case 34: plain(SKILL_TRACKING); break;
  case 35: plain(SKILL_CLIMBING); break;
  case 36: plain(SKILL_DISCIPLINE); break;
  case 37:
    with_broad(SKILL_SING, SKILL_MAKE_MUSIC, true);
    r.level = (r.level + form_rating(unit, FORM_MUSICAL, form) + 1) / 2;
    r.form_list = FORM_MUSICAL, r.form_id = form;
    break;
  case 38: {
    // The caller has made sure the item is an instrument.
    const itemdef_instrumentst *def = instrument_def(item);
    const int16_t own = def ? def->music_skill : int16_t(SKILL_NONE);
    int32_t m = std::max(unit.get_effective_skill(own) / 2, form_rating(unit, FORM_INSTRUMENT, item->get_subtype()));
    m = std::max(m, unit.get_effective_skill(SKILL_MAKE_MUSIC) / 4);
    r.level = (form_rating(unit, FORM_MUSICAL, form) + m + 1) / 2;
    r.trained[0] = {own, 1};
    r.trained[1] = {SKILL_MAKE_MUSIC, 1};
    r.attribute_skill = own;
    r.form_list = FORM_INSTRUMENT, r.form_id = item->get_subtype();
    r.form_list_2 = FORM_MUSICAL, r.form_id_2 = form;
    break;
  }
  case 39: case 45:
    one(SKILL_DANCE, (unit.get_effective_skill(SKILL_DANCE) + form_rating(unit, FORM_DANCE, form) + 1) / 2);
    r.form_list = FORM_DANCE, r.form_id = form;
    break;
  case 40:
    one(SKILL_SPEAKING, at_least_quarter(unit, SKILL_SPEAKING, SKILL_POETRY));
    r.trained[1] = {SKILL_POETRY, 4};
    if (form != -1) {
      r.level = (form_rating(unit, FORM_POETIC, form) + r.level + 1) / 2;
      r.form_list = FORM_POETIC, r.form_id = form;
    }
    break;
  case 41: case 56: plain(SKILL_SPEAKING); break;
  case 42:
    one(SKILL_PROSE, at_least_quarter(unit, SKILL_PROSE, SKILL_WRITING));
    r.trained[1] = {SKILL_WRITING, 4};
    break;
  case 43:
    one(SKILL_POETRY, (at_least_quarter(unit, SKILL_POETRY, SKILL_WRITING) + form_rating(unit, FORM_POETIC, form) + 1) / 2);
    r.trained[1] = {SKILL_WRITING, 4};
    r.form_list = FORM_POETIC, r.form_id = form;
    break;
  case 44:
    one(SKILL_MAKE_MUSIC, (unit.get_effective_skill(SKILL_MAKE_MUSIC) + form_rating(unit, FORM_MUSICAL, form) + 1) / 2);
    r.form_list = FORM_MUSICAL, r.form_id = form;
    break;
  case 46: plain(SKILL_PERSUASION); break;
  case 47: plain(SKILL_INTIMIDATION); break;
  case 48: plain(SKILL_JUDGING_INTENT); break;
  case 49: plain(SKILL_FLATTERY); break;
  case 50: plain(SKILL_CONVERSATION); break;
  case 51: plain(SKILL_COMEDY); break;
  case 52: plain(SKILL_CONSOLE); break;
  case 53: plain(SKILL_PACIFY); break;
  case 54: plain(SKILL_LYING); break;
  case 55: plain(SKILL_INTRIGUE); break;
  case 57: case 58: case 59: with_broad(SKILL_SIEGEOPERATE, SKILL_RANGED_COMBAT, true); break;
  default: break;
  }
  return r;
}

// Whether a weapon is too big to swing one-handed for a body of this size.
bool needs_two_hands(const itemst *item, int32_t body_size)
{
  const auto *def = weapon_def_of(item);
  return def && body_size < def->twohandsize;
}

// A body with stance parts of which none works has nothing to stand on.
bool lacks_stance_support(const unitst &unit) { return unit.get_stance_support() == 0; }

// Adds a random share (or, with `full`, all) of each present attribute of
// the three to the roll, the main one per 100 points and each minor one per
// 250.
int32_t attribute_shares(const int32_t (&values)[3], const bool (&present)[3], bool full)
{
  int32_t y = 0;
  for (int i = 0; i < 3; ++i) {
    if (!present[i]) continue;
    const int32_t v = std::max(values[i], 0);
    const int32_t share = full ? v : (v < 1 ? 0 : int32_t(random_below(uint32_t(v) + 1)));
    y += share / (i == 0 ? 100 : 250);
  }
  return y;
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

namespace {

// What the unit's state does to a drawn roll: penalties, riding, climbing
// and the like.
int32_t finish_skill_roll(unitst &unit, int32_t y, int16_t kind, uint32_t flags, const itemst *item,
                          const itemst *launcher)
{
  y = apply_state_penalties(unit, y);
  if (lacks_stance_support(unit)) y >>= 2;
  y = apply_need_penalties(unit, y);
  if (flags & 0x8) y += unit.size / 20;
  if (unit.webbed > 0) y >>= 1;
  if (unit.paralysis >= 50) y >>= 2;
  else if (unit.paralysis > 0) y >>= 1;
  if (unit.unconscious > 0 || unit.webbed >= 10 || unit.paralysis >= 100) y = 0;
  // A weapon too big for one hand needs a second, free one.
  const itemst *two_handed = kind == 8 ? item : kind == 9 ? launcher : nullptr;
  if (two_handed && needs_two_hands(two_handed, unit.size) && unit.choose_body_part_for_item(false, nullptr, -1) == -1)
    y >>= 1;
  // A rider shoots, throws and works engines only as well as it rides.
  if ((kind == 9 || kind == 10 || (kind >= 57 && kind <= 59)) && (unit.flags1 & UNIT_FLAGS1_RIDING) &&
      unit.mount_link_role == 0) {
    const int32_t riding = unit.get_effective_skill(SKILL_RIDING);
    if (riding <= 0) y /= 4;
    else if (riding == 1) y /= 3;
    else y = y * (std::min(riding, 15) + 15) / 30;
  }
  if ((flags & 0x2) && (unit.soldier_mood == 1 || unit.soldier_mood == 2 || unit.mood == 7)) y >>= 1;
  if (flags & 0x80) {
    if (unit.climb_counter >= 10) y = 0;
    else if (unit.climb_counter > 0) y = (10 - unit.climb_counter) * y / 10;
  }
  if (y < 0) y = 0;
  if (unit.effect_skill_roll_percent != 100)
    y = int32_t(std::min<int64_t>(int64_t(y) * unit.effect_skill_roll_percent / 100, INT32_MAX));
  if (unit.flags1 & UNIT_FLAGS1_INACTIVE) y = 0;
  // Sheer bulk counts even for a unit that can do nothing else.
  if (flags & 0x4) y += unit.size / 20;
  return y;
}

// What no draw of a roll decides, worked out once: its span, its level's half
// and the attribute values that it adds random shares of.
void plan_skill_roll(unitst &unit, int16_t kind, const roll_kindst &what, int32_t random_span,
                     int32_t level_multiplier, uint32_t flags, skill_roll_planst &plan)
{
  int32_t physical[3] = {-1, -1, -1}, mental[3] = {-1, -1, -1};
  if (what.attribute_skill != SKILL_NONE)
    get_skill_attributes(what.attribute_skill, physical[0], physical[1], physical[2], mental[0], mental[1],
                         mental[2]);
  int32_t level = what.level;
  if ((flags & 0x1) && unit.soldier_mood == 0) level = 5 * level + 5;
  if (kind == 4) {
    level /= 2;
    random_span = random_span / 2 + 1;
  }
  plan.kind = kind;
  plan.random_span = random_span;
  plan.half = int32_t(std::min<int64_t>(int64_t(level) * level_multiplier / 2, INT32_MAX - 1));
  for (int i = 0; i < 3; ++i) {
    plan.physical[i] = physical[i];
    plan.physical_present[i] = physical[i] >= 0 && physical[i] < 6;
    plan.physical_values[i] = plan.physical_present[i] ? unit.get_physical_attribute(physical[i]) : 0;
  }
  plan.soul = unit.current_soul != nullptr;
  for (int i = 0; i < 3; ++i) {
    plan.mental[i] = mental[i];
    plan.mental_present[i] = plan.soul && mental[i] >= 0 && mental[i] < MENTAL_ATTRIBUTE_COUNT;
    const unit_attribute *a = plan.mental_present[i] ? &unit.current_soul->mental_attrs[mental[i]] : nullptr;
    plan.mental_values[i] = a ? std::max(a->value - a->rust, 0) : 0;
  }
}

int32_t draw_base(const skill_roll_planst &plan)
{
  int32_t y = plan.random_span < 2 ? 0 : int32_t(random_below(uint32_t(plan.random_span)));
  y += draw_up_to(plan.half);
  y += draw_up_to(plan.half);
  return y;
}

// The soul's focus scales the roll; the focus summary is brought up to date
// first.
int32_t apply_focus(unitst &unit, int32_t y)
{
  personalityst &p = unit.current_soul->personality;
  p.update_focus();
  if ((p.focus_numerator != 1 || p.focus_denominator != 1) && p.focus_denominator > 0)
    y = int32_t(int64_t(y) * p.focus_numerator / p.focus_denominator);
  return y;
}

}  // namespace

namespace {

}  // namespace

planned_drawst plan_draw_below(int64_t n)
{
  planned_drawst d;
  if (n <= 1) return d;
  const uint32_t divisor = MT_RANDOM_MODULUS / uint32_t(n) + 1;
  // The divisor's bit length: the least b with 2^b >= divisor.
  const int32_t bits = divisor <= 1 ? 0 : 32 - __builtin_clz(divisor - 1);
  d.shift = 31 + bits;
  d.multiplier = ((uint64_t(1) << d.shift) + divisor - 1) / divisor;
  return d;
}

namespace {


}  // namespace

void plan_plain_skill_roll(unitst &unit, int16_t kind, int32_t random_span, int32_t level_multiplier,
                           skill_roll_planst &plan)
{
  plan.kind = kind;
  if (kind == 38) return;  // no instrument: the roll is 0
  plan_skill_roll(unit, kind, describe_roll(unit, kind, nullptr, nullptr, -1, -1), random_span, level_multiplier, 0,
                  plan);
  // Each draw's divisor once, so that a roll of the plan divides only by
  // what it draws (draw_base, draw_up_to and attribute_shares make the same
  // draws with these divisors).
  plan.span_draw = plan_draw_below(plan.random_span);
  plan.half_draw = plan_draw_below(plan.half < 1 ? 0 : int64_t(plan.half) + 1);
  for (int i = 0; i < 3; ++i) {
    const int32_t physical = std::max(plan.physical_values[i], 0), mental = std::max(plan.mental_values[i], 0);
    plan.physical_draws[i] = plan_draw_below(plan.physical_present[i] && physical >= 1 ? int64_t(physical) + 1 : 0);
    plan.mental_draws[i] = plan_draw_below(plan.mental_present[i] && mental >= 1 ? int64_t(mental) + 1 : 0);
  }
  plan.draw_count = 0;
  auto add = [&](const planned_drawst &d, int32_t share) {
    if (!d.multiplier) return;
    plan.draws[plan.draw_count] = d;
    plan.draw_share[plan.draw_count++] = share;
  };
  add(plan.span_draw, 1);
  add(plan.half_draw, 1);
  add(plan.half_draw, 1);
  for (int i = 0; i < 3; ++i) add(plan.physical_draws[i], i == 0 ? 100 : 250);
  if (plan.soul)
    for (int i = 0; i < 3; ++i) add(plan.mental_draws[i], i == 0 ? 100 : 250);
  plan.focus_taken = false;
}

int32_t roll_planned_skill(unitst &unit, skill_roll_planst &plan)
{
  if (plan.kind == 38) return 0;  // no instrument
  // The span, the level's halves and the attribute shares, drawn in that
  // order as draw_base and attribute_shares draw them.
  uint32_t spare[16];
  const uint32_t *words = mt_take_words(plan.draw_count, spare);
  int32_t y = 0;
  for (int32_t i = 0; i < plan.draw_count; ++i) {
    const int32_t v = int32_t(plan.draws[i].of(words[i] % MT_RANDOM_MODULUS));
    switch (plan.draw_share[i]) {
    case 100: y += v / 100; break;
    case 250: y += v / 250; break;
    default: y += v; break;
    }
  }
  if (plan.soul) {
    personalityst &p = unit.current_soul->personality;
    if (!plan.focus_taken) {
      p.update_focus();
      plan.focus_numerator = p.focus_numerator;
      plan.focus_denominator = p.focus_denominator;
      plan.focus_taken = true;
    }
    if ((plan.focus_numerator != 1 || plan.focus_denominator != 1) && plan.focus_denominator > 0)
      y = int32_t(int64_t(y) * plan.focus_numerator / plan.focus_denominator);
    if (plan.kind == 17 && !p.roll_facet_above(FACET_SINGLEMINDED, 0)) y >>= 1;
    if (plan.kind == 23 && !p.roll_facet_above(FACET_ASSERTIVENESS, 0)) y >>= 1;
  }
  if (y < 0 || y >= 64) return finish_skill_roll(unit, y, plan.kind, 0, nullptr, nullptr);
  int32_t &finished = plan.finished[y];
  if (finished < 0) finished = finish_skill_roll(unit, y, plan.kind, 0, nullptr, nullptr);
  return finished;
}

int32_t unitst::compute_skill_roll(int16_t kind, int32_t random_span, int32_t level_multiplier, int32_t attribute_exp,
                                   int32_t skill_exp, itemst *item, itemst *launcher, uint32_t flags, int16_t skill,
                                   int32_t form_id)
{
  if (kind == 38 && (!item || item->get_type() != ITEM_TYPE_INSTRUMENT)) return 0;
  const roll_kindst what = describe_roll(*this, kind, item, launcher, skill, form_id);
  if (skill_exp != 0 && unconscious <= 0) {
    for (const auto &trained : what.trained)
      if (trained.skill != SKILL_NONE) add_skill_experience(trained.skill, skill_exp / trained.divisor);
    if (knows_forms(*this)) {
      if (what.form_list != -1 && what.form_id != -1)
        current_soul->add_knowledge_progress(what.form_list, what.form_id, skill_exp);
      if (what.form_list_2 != -1 && what.form_id_2 != -1)
        current_soul->add_knowledge_progress(what.form_list_2, what.form_id_2, skill_exp);
    }
  }
  skill_roll_planst plan;
  plan_skill_roll(*this, kind, what, random_span, level_multiplier, flags, plan);
  int32_t y = draw_base(plan);
  if (item || launcher) {
    apply_item_roll_factors(y, item, launcher);
    y = int32_t(int64_t(item_familiarity(*this, item) + item_familiarity(*this, launcher) + 100) * y / 100);
  }
  const bool full = (flags & 0x100) != 0;
  y += attribute_shares(plan.physical_values, plan.physical_present, full);
  if (attribute_exp > 0)
    for (int i = 0; i < 3; ++i)
      if (plan.physical_present[i]) gain_physical_attribute_exp(plan.physical[i], attribute_exp);
  if (current_soul) {
    y += attribute_shares(plan.mental_values, plan.mental_present, full);
    if (attribute_exp > 0)
      for (int i = 0; i < 3; ++i)
        if (plan.mental_present[i]) gain_mental_attribute_exp(plan.mental[i], attribute_exp);
    y = apply_focus(*this, y);
    personalityst &p = current_soul->personality;
    if (kind == 17 && !p.roll_facet_above(FACET_SINGLEMINDED, 0)) y >>= 1;
    if ((flags & 0x40) && !p.roll_facet_above(FACET_GREGARIOUSNESS, 0)) y >>= 1;
    if (kind == 23 && !p.roll_facet_above(FACET_ASSERTIVENESS, 0)) y >>= 1;
  }
  if (flags & 0x10) y = std::min(y, compute_skill_roll(17, 11, 5, 10, 10, nullptr, nullptr, 0, -1, -1));
  return finish_skill_roll(*this, y, kind, flags, item, launcher);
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
