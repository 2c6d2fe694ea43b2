// A unit's age (with the time a curse froze it), its grown body size with
// appearance, muscle and fat, the rust of idle physical attributes, the
// climate it tolerates, whether it can keep exerting itself, and the
// pregnancy timer.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/game_mode.h"
#include "defs/attributes.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/body_size_rules.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_attribute.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t DAYS_PER_YEAR = 336;
constexpr uint32_t CURSE_TRAIT_NO_PHYS_ATT_RUST = 1u << 21;  // of the first added-traits word
constexpr int32_t SIZE_CAP_THRESHOLD = 2000000;
constexpr int32_t SIZE_MODIFIER_CAP = 1000;
constexpr int32_t TIRELESS_ATTRIBUTE = 1750;
constexpr int32_t EXHAUSTION_LIMIT = 4000;
constexpr int32_t MENTAL_WILLPOWER = MENTAL_ATTRIBUTE_WILLPOWER;
constexpr int32_t PHYSICAL_STRENGTH = PHYSICAL_ATTRIBUTE_STRENGTH;
constexpr int32_t PHYSICAL_ENDURANCE = PHYSICAL_ATTRIBUTE_ENDURANCE;

// The age rules fall back to whole years when the birth tick or the clock
// is unknown, or outside the two play modes.
bool simple_age_mode(const unitst &u)
{
  return u.birth_time == -1 || season_count == -1 ||
         (gamemode != GAMEMODE_KEEPSTEAD && gamemode != GAMEMODE_ADVENTURE);
}

// Rust comes off first, then the percentage applies, then the flat addition: value 1200, rust 200,
// 150 percent and 50 added give 1550. The sum is done in 64 bits and clamped only to the int32
// range, so the result can be negative.
int32_t effective_mental(const unit_soulst &soul, const unitst &u, int32_t attribute)
{
  const unit_attribute &a = soul.mental_attrs[attribute];
  int64_t v = (int64_t)a.value - a.rust;
  if (u.effect_attribute_change)
    v = v * u.effect_attribute_change->mental_percent[attribute] / 100 +
        u.effect_attribute_change->mental_add[attribute];
  return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}

int32_t size_modifier_for(int32_t size, int32_t modifier)
{
  // The modifier is a percentage, so sizes above 2000000 grow at most tenfold.
  return size > SIZE_CAP_THRESHOLD ? std::min(modifier, SIZE_MODIFIER_CAP) : modifier;
}

void copy_age_to_figure(const unitst &u)
{
  history_figurest *figure = world.history.find_figure(u.hist_figure_id);
  if (!figure) return;
  figure->frozen_age_year = u.frozen_age_year;
  figure->frozen_age_season_count = u.frozen_age_season_count;
  figure->credit_age_year = u.credit_age_year;
  figure->credit_age_season_count = u.credit_age_season_count;
}

}  // namespace

int32_t unitst::effective_physical_attribute(int32_t attribute) const
{
  if (attribute < 0 || attribute >= PHYSICAL_ATTRIBUTE_COUNT) return 0;
  const unit_attribute &a = physical_attrs[attribute];
  int64_t v = (int64_t)a.value - a.rust;
  if (effect_attribute_change)
    v = v * effect_attribute_change->physical_percent[attribute] / 100 + effect_attribute_change->physical_add[attribute];
  return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}

int32_t unitst::get_age_in_days() const
{
  if (simple_age_mode(*this)) {
    int32_t days = (year - birth_year) * DAYS_PER_YEAR;
    if (season_count != -1) days += season_count / TICKS_PER_DAY;
    return days;
  }
  // One year is taken off and its ticks added back, so the tick part stays positive before the
  // division. With 1200 ticks a day and 403200 a year, a birth in year 100 at tick 300000 seen in
  // year 102 at tick 100000 gives 336 + 169 = 505 days.
  return (year - birth_year - 1) * DAYS_PER_YEAR + (season_count - birth_time + TICKS_PER_YEAR) / TICKS_PER_DAY;
}

int32_t unitst::get_age_years() const
{
  const bool frozen = frozen_age_year != -1;
  const int32_t ref_year = frozen ? frozen_age_year : year;
  const int32_t ref_tick = frozen ? frozen_age_season_count : season_count;
  // The credit is time spent frozen and does not count as age: born in 100, frozen in 150 with 10
  // years of credit gives 40. One more year comes off below if this year's birthday has not been
  // reached.
  int32_t years = ref_year - credit_age_year - birth_year;
  if (!simple_age_mode(*this) && ref_tick - credit_age_season_count - birth_time < 0) --years;
  return years;
}

int32_t unitst::get_age_tick_of_year() const
{
  const int32_t ref_tick = frozen_age_year != -1 ? frozen_age_season_count : season_count;
  if (ref_tick == -1) return 0;
  if (simple_age_mode(*this)) return ref_tick;
  // Birth tick and credit can together push the difference below zero by up to two years, hence
  // the two years added; the second remainder keeps the result within 0 and TICKS_PER_YEAR - 1.
  return ((ref_tick - credit_age_season_count - birth_time + 2 * TICKS_PER_YEAR) % TICKS_PER_YEAR + TICKS_PER_YEAR) %
         TICKS_PER_YEAR;
}

// A frozen_age_year of -1 means the age is running. The first call after aging stops stores the
// date, further calls leave it alone, and the first call after aging resumes turns the time
// between into credit. Frozen in 100 and released in 130 adds 30 years of credit, so the age goes
// on from where it stopped.
void unitst::update_age_freeze()
{
  const bool frozen = !is_subject_to_aging();
  if (frozen) {
    if (frozen_age_year == -1) {
      frozen_age_year = year;
      frozen_age_season_count = season_count;
      copy_age_to_figure(*this);
    }
    return;
  }
  if (frozen_age_year == -1) return;
  credit_age_year += year - frozen_age_year;
  if (!simple_age_mode(*this) && frozen_age_season_count != -1) {
    credit_age_season_count += season_count - frozen_age_season_count;
    // Carries ticks into years so that the credit stays within one year of ticks. With 403200
    // ticks a year, 3 years and -200000 ticks become 2 years and 203200 ticks.
    while (credit_age_season_count < 0) {
      credit_age_season_count += TICKS_PER_YEAR;
      --credit_age_year;
    }
    while (credit_age_season_count >= TICKS_PER_YEAR) {
      credit_age_season_count -= TICKS_PER_YEAR;
      ++credit_age_year;
    }
  }
  frozen_age_year = -1;
  frozen_age_season_count = -1;
  copy_age_to_figure(*this);
}

void unitst::update_size_modifier()
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  // Starts at 100 percent times 1000, so that rounding in the chain of percentages costs little;
  // the last line divides the 1000 out. Values 110 and 90 give 110000, then 99000, then 99.
  int64_t modifier = 100000;
  if (c) {
    const auto &mods = c->body_appearance_modifiers;
    for (int32_t i = std::min<int32_t>((int32_t)body_modifiers.size(), (int32_t)mods.size()) - 1; i >= 0; --i) {
      const int16_t type = mods[i]->type;
      if (type < APPEARANCE_KIND_HEIGHT || type > APPEARANCE_KIND_LENGTH) continue;
      int64_t v = body_modifiers[i];
      if (i < (int32_t)appearance_value_scales.size()) v = v * appearance_value_scales[i] / 100;
      modifier = v * modifier / 100;
    }
  }
  // update_body_size reuses the stored modifier while this flag is set, so code that changes the
  // body modifiers must clear it.
  flags3 |= UNIT_FLAGS3_SIZE_MODIFIER_CURRENT;
  size_modifier = (int32_t)std::clamp<int64_t>(modifier / 1000, 1, INT32_MAX);
}

void unitst::update_body_size(int32_t age_in_days, bool reset)
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  if (!c || c->body_size.empty()) {
    if (!reset) return;
    // These figures agree with the formulas at the end: size 7000 gives length 410 and area 363.
    size = size_base = blood_max = blood = 7000;
    length = length_base = 410;
    area = area_base = 363;
    return;
  }
  int32_t old_base = size_base;
  if (reset) {
    blood_max = blood = 0;
    // With the old base and the blood at zero, the change below equals the whole base size, so a
    // reset fills the blood completely.
    old_base = 0;
  }
  if (!(flags3 & UNIT_FLAGS3_SIZE_MODIFIER_CURRENT)) update_size_modifier();
  const auto &sizes = c->body_size;
  const auto &days = c->body_size_day;
  const size_t points = std::min(sizes.size(), days.size());
  size_t s = 0;
  // Finds the last growth point already reached; the days must be in ascending order.
  for (size_t i = 1; i < points; ++i)
    if (days[i] <= age_in_days) s = i;
  int64_t grown;
  if (s + 1 >= points) {
    grown = sizes[s];
  } else {
    const int64_t a0 = days[s], a1 = days[s + 1], s0 = sizes[s], s1 = sizes[s + 1];
    // A unit younger than the first point has that point's size rather
    // than one extrapolated below it (down to nothing).
    const int64_t age = std::max<int64_t>(age_in_days, a0);
    // Linear between two points: size 1000 at day 0 and 5000 at day 336 give 2000 at day 84. Equal
    // days return early, which avoids dividing by zero.
    grown = (a0 == a1 || s0 == s1) ? s0 : (s1 * (age - a0) + s0 * (a1 - age)) / (a1 - a0);
  }
  const int64_t base = grown * size_modifier_for((int32_t)std::min<int64_t>(grown, INT32_MAX), size_modifier) / 100;
  size_base = (int32_t)std::clamp<int64_t>(base, 0, INT32_MAX);

  const int32_t change = size_base - old_base;
  // Blood moves by the same amount as its maximum, so earlier loss is kept: 800 of 1000 becomes
  // 900 of 1100 after growing by 100. Neither drops below 1.
  blood_max = std::max(blood_max + change, 1);
  blood = std::max(blood + change, 1);

  // Muscle and fat on top of the grown size.
  int64_t strength_term = body_size_terms.strength, fat_term = body_size_terms.fat;
  // A strength of 1000 leaves the term as it is and 2000 doubles it, with 5000 as the most that
  // counts. A term of zero or less ignores strength and is simply doubled.
  if (strength_term > 0)
    strength_term = strength_term * std::clamp(effective_physical_attribute(PHYSICAL_STRENGTH), 0, 5000) / 1000;
  else
    strength_term *= 2;
  // Fat counts in whole steps of BODY_FAT_STEP, each worth one percent of the term.
  if (fat_term > 0)
    fat_term = fat_term * (std::min(stored_fat, BODY_STORED_FAT_MAX) / BODY_FAT_STEP) / 100;
  else
    fat_term *= 2;
  int64_t current = size_base;
  if (body_size_terms.divisor > 0)
    current = current * (body_size_terms.fixed + strength_term + fat_term) / body_size_terms.divisor;
  size = (int32_t)std::clamp<int64_t>(current, 0, INT32_MAX);

  // The root is cut to a whole number before the multiplication, so lengths are multiples of ten.
  length = (int32_t)std::pow(10.0 * size, 0.333) * 10;
  area = (int32_t)std::pow((double)size, 0.666);
  length_base = (int32_t)std::pow(10.0 * size_base, 0.333) * 10;
  area_base = (int32_t)std::pow((double)size_base, 0.666);
}

void unitst::change_stored_fat(int32_t delta)
{
  const int32_t before = stored_fat;
  // Only the store changes here; the size follows at the next update_body_size.
  stored_fat = (int32_t)std::clamp<int64_t>((int64_t)stored_fat + delta, 0, BODY_STORED_FAT_MAX);
  // Fat insulates: the cached insulation is stale once it crosses a step.
  if (before / BODY_FAT_STEP != stored_fat / BODY_FAT_STEP) flags2 &= ~UNIT_FLAGS2_INSULATION_CURRENT;
}

// Three counters feed one another: idle calls fill the first, full idle periods the second, and
// rust steps the third. With rates of 500, 4 and 3, an attribute left unused gains one rust every
// 2000 calls and loses one point of value every 6000. Rates below 1 switch their stage off.
void unitst::decay_physical_attributes()
{
  if (curse_added_traits & CURSE_TRAIT_NO_PHYS_ATT_RUST) return;
  if (has_caste_flag(CASTE_RAW_FLAG_NO_PHYS_ATT_RUST)) return;
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  if (!c) return;
  const int32_t strength_rust = physical_attrs[PHYSICAL_STRENGTH].rust;
  for (int32_t i = 0; i < PHYSICAL_ATTRIBUTE_COUNT; ++i) {
    unit_attribute &a = physical_attrs[i];
    const int32_t idle = c->phys_att_rates[i][1] < 1 ? -1 : c->phys_att_rates[i][1];
    const int32_t steps = c->phys_att_rates[i][2] < 1 ? -1 : c->phys_att_rates[i][2];
    const int32_t levels = c->phys_att_rates[i][3] < 1 ? -1 : c->phys_att_rates[i][3];
    if (idle == -1) {
      // With no idle rate the counter only records disuse, and the cap keeps it from overflowing.
      a.unused_counter = std::min(a.unused_counter + 1, 1000000000);
      continue;
    }
    ++a.unused_counter;
    if (a.unused_counter < idle || steps == -1) continue;
    a.unused_counter = 0;
    if (++a.rust_counter < steps) continue;
    a.rust_counter = 0;
    // Rust stops at 100, but the demotion counter below still advances, so the value can go on
    // falling to 0.
    if (a.rust < 100) ++a.rust;
    if (levels == -1) continue;
    if (++a.demotion_counter < levels) continue;
    a.demotion_counter = 0;
    if (a.value > 0) --a.value;
  }
  if (physical_attrs[PHYSICAL_STRENGTH].rust != strength_rust) flags2 &= ~UNIT_FLAGS2_INSULATION_CURRENT;
}

// Answers 0 for tolerable, 1 for too hot and 2 for too cold. The limits themselves are tolerable,
// and a limit of TEMPERATURE_NONE is not tested.
int32_t unitst::get_climate_discomfort(uint16_t temperature) const
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  if (!c || temperature == TEMPERATURE_NONE) return 0;
  if (c->safe_low_temp != TEMPERATURE_NONE && temperature < c->safe_low_temp) return 2;
  if (c->safe_high_temp != TEMPERATURE_NONE && temperature > c->safe_high_temp) return 1;
  return 0;
}

bool unitst::can_keep_exerting() const
{
  if (!tires_from_exertion()) return true;
  // Endurance and willpower must both reach 1750 for exhaustion to be ignored; without a soul,
  // endurance alone decides.
  if (effective_physical_attribute(PHYSICAL_ENDURANCE) >= TIRELESS_ATTRIBUTE &&
      (!current_soul || effective_mental(*current_soul, *this, MENTAL_WILLPOWER) >= TIRELESS_ATTRIBUTE))
    return true;
  return exhaustion < EXHAUSTION_LIMIT;
}

// Negative ticks are ignored and a positive count only sets the timer. Zero also ends the
// pregnancy: the unit owns the genes, so they are freed, and the father is forgotten. Clearing the
// pointer makes a second zero harmless.
void unitst::set_pregnancy_timer(int32_t ticks)
{
  if (ticks < 0) return;
  pregnancy_timer = ticks;
  if (ticks > 0) return;
  delete pregnancy_genes;
  pregnancy_genes = nullptr;
  father_caste = -1;
  father_figure_id = -1;
}
