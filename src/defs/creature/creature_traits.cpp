// The random traits of a new creature: which creature and caste, its
// attraction, its age with the dates of birth and death, its personality
// facets, its habits and its attributes. Saved seeds replay these, so every
// roll makes its draws in a fixed number and order.

#include "defs/creature/creature_traits.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/draw_in_range.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// One draw spread over a year of ticks.
constexpr uint32_t YEAR_POINT_DIVISOR = 5327;
// One draw spread over 0 to 11999, six bands of 2000 between seven points.
constexpr uint32_t BAND_POINT_DIVISOR = 178957;
// A third of 2^31, rounded up; a draw falls below it about one time in three.
constexpr uint32_t ONE_THIRD_DRAW = 715827883;
// A minimum habit count at or above this is no count: it switches roll_habits to testing each
// habit separately.
constexpr int32_t HABIT_TEST_ALL = 10000;

// A point of the seven-point curve: band f / 2000, rising from P[k] to P[k+1].
int32_t point_on_curve(const int32_t points[7], int32_t f)
{
  // f must stay within 0 to 11999, so that k is at most 5 and points[k + 1] exists. With f = 5000,
  // k is 2 and g is 1000; points of 900 and 1000 there give (1000 * 1000 + 999 * 900) / 1999 =
  // 950.
  const int32_t k = f / 2000, g = f - 2000 * k;
  return int32_t((int64_t(g) * points[k + 1] + int64_t(1999 - g) * points[k]) / 1999);
}

// Relies on the list being sorted already and keeps it sorted and free of duplicates.
void add_habit(std::vector<int16_t> &habits, int16_t habit)
{
  auto at = std::lower_bound(habits.begin(), habits.end(), habit);
  if (at == habits.end() || *at != habit) habits.insert(at, habit);
}

}  // namespace

// Returns -1 when nothing qualifies. A lone candidate is returned without a draw, and adding one
// would shift every later roll of a saved seed.
int32_t creature_handlerst::pick_random_creature(int32_t flag) const
{
  if (creatures.empty()) return -1;
  if (flag == -1) return creatures.size() == 1 ? 0 : int32_t(random_below(uint32_t(creatures.size())));
  std::vector<int32_t> found;
  for (size_t i = 0; i < creatures.size(); ++i)
    if (creature_has_flag(int32_t(i), flag)) found.push_back(int32_t(i));
  if (found.empty()) return -1;
  if (found.size() == 1) return found[0];
  return found[random_below(uint32_t(found.size()))];
}

void creature_handlerst::pick_random_caste(int32_t race, int16_t &out_caste, uint8_t &out_sex, int32_t sex_filter,
                                           int32_t caste_flag) const
{
  // These values, -1 and 255, are what the caller sees when the creature is unknown or has no
  // castes.
  out_caste = -1;
  out_sex = 255;
  const creature_rawst *creature = get_creature(race);
  if (!creature || creature->caste.empty()) return;
  // The creature's own ratio list wins where it reaches this caste; past its end the caste's ratio
  // is used.
  auto ratio = [&](size_t c) {
    return c < creature->caste_pop_ratios.size() ? creature->caste_pop_ratios[c] : creature->caste[c]->pop_ratio;
  };
  if (sex_filter != -2 || caste_flag != -1) {
    std::vector<int16_t> castes;
    std::vector<int32_t> weights;
    for (size_t c = 0; c < creature->caste.size(); ++c) {
      const caste_rawst &caste = *creature->caste[c];
      if (sex_filter != -2 && caste.sex != sex_filter) continue;
      if (caste_flag != -1 && !caste_has_flag(race, int32_t(c), caste_flag)) continue;
      castes.push_back(int16_t(c));
      weights.push_back(ratio(c));
    }
    if (!castes.empty()) out_caste = castes[size_t(weighted_random_index(weights))];
  }
  // Reached without filters, or when no caste passed them. The choice is then made among all
  // castes, so a caller that needs the sex or flag it asked for must check the result.
  if (out_caste == -1) {
    std::vector<int32_t> weights;
    for (size_t c = 0; c < creature->caste.size(); ++c) weights.push_back(ratio(c));
    out_caste = int16_t(weighted_random_index(weights));
  }
  out_sex = uint8_t(creature->caste[size_t(out_caste)]->sex);
}

void creature_handlerst::roll_orientation(int32_t race, int32_t caste, uint32_t &out_bits) const
{
  out_bits = 0;
  const caste_rawst *c = get_caste(race, caste);
  if (!c) return;
  // The weights are laid end to end: the first sets no bit, the others set theirs. With weights
  // 20, 5 and 75, a draw of 22 is 2 past the first and below 5, so the second bit is set. A sum of
  // zero or less makes no draw.
  auto roll = [&](const int32_t weights[3], uint32_t second_bit, uint32_t third_bit) {
    const int64_t sum = int64_t(weights[0]) + weights[1] + weights[2];
    if (sum <= 0) return;
    const int64_t e = random_below(uint32_t(sum));
    if (e < weights[0]) return;
    out_bits |= e - weights[0] < weights[1] ? second_bit : third_bit;
  };
  roll(c->orientation_male, 2, 4);
  roll(c->orientation_female, 8, 16);
}

int32_t creature_handlerst::roll_max_age(int32_t race, int32_t caste) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c) return 0;
  // An ageless caste returns before any draw is made, so the caller's next draw takes the number
  // an age would have used.
  if (c->maxage_min == -1 || c->maxage_max == -1) return -1;
  return draw_in_range(c->maxage_min, c->maxage_max);
}

void creature_handlerst::roll_personality(int32_t race, int32_t caste, int16_t out_facets[FACET_COUNT]) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c) return;
  for (int32_t i = 0; i < FACET_COUNT; ++i) {
    const int32_t lo = c->personality_min[i], med = c->personality_med[i], hi = c->personality_max[i];
    int32_t value;
    // Each test takes a fresh draw, so the ranges are used with odds of about 2/3, 2/9, 1/27 and
    // 2/27 in the order written. For a facet with minimum 0, median 50 and maximum 100 they are 40
    // to 60, 25 to 75, 0 to 100 and 10 to 90, so most values lie near the median.
    if (random_draw() >= ONE_THIRD_DRAW)
      value = draw_in_range((lo + 4 * med) / 5, (hi + 4 * med) / 5);
    else if (random_draw() >= ONE_THIRD_DRAW)
      value = draw_in_range((med + lo) >> 1, (med + hi) >> 1);
    else if (random_draw() < ONE_THIRD_DRAW)
      value = draw_in_range(lo, hi);
    else
      value = draw_in_range((med + 4 * lo) / 5, (med + 4 * hi) / 5);
    out_facets[i] = int16_t(value);
  }
}

void creature_handlerst::roll_habits(int32_t race, int32_t caste, std::vector<int16_t> &out_habits) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c || c->habit_type.empty()) return;
  if (c->habit_num_min < HABIT_TEST_ALL) {
    if (c->habit_num_min < 1) return;
    const int32_t n = draw_in_range(c->habit_num_min, c->habit_num_max);
    // A habit picked twice is stored once, so a caste may end with fewer than n habits.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t at = weighted_random_index(c->habit_probability);
      if (at >= 0 && size_t(at) < c->habit_type.size()) add_habit(out_habits, c->habit_type[size_t(at)]);
    }
    return;
  }
  // Every habit is tested on its own, pass after pass until one is taken; a
  // caste none of whose habits can pass takes none rather than testing forever.
  const size_t count = std::min(c->habit_type.size(), c->habit_probability.size());
  bool any_chance = false;
  for (size_t i = 0; i < count; ++i) any_chance |= c->habit_probability[i] > 0;
  if (!any_chance) return;
  // A pass always runs to its end, so several habits can be taken in it. The division turns the
  // draw into 0 to 99: a probability of 30 passes on 0 to 29, and one of 100 always passes. A list
  // that already holds habits on entry gets no tests at all.
  while (out_habits.empty())
    for (size_t i = 0; i < count; ++i)
      if (int32_t(random_draw() / 21474837) < c->habit_probability[i]) add_habit(out_habits, c->habit_type[i]);
}

void creature_handlerst::roll_attribute(int32_t race, int32_t caste, int32_t attribute, bool mental,
                                        int32_t &out_value, int32_t &out_max) const
{
  const caste_rawst *c = get_caste(race, caste);
  // There are 13 mental and 6 physical attributes; for an index outside these, or an unknown
  // caste, both outputs keep their old values.
  if (!c || attribute < 0 || attribute >= (mental ? 13 : 6)) return;
  const int32_t *points = mental ? c->ment_att_range[attribute] : c->phys_att_range[attribute];
  const int32_t cap = mental ? c->ment_att_cap_perc[attribute] : c->phys_att_cap_perc[attribute];
  // Drawn even in the arena, where the value is fixed at the middle point, so that both kinds of
  // game use up the same number of draws.
  const uint32_t r = random_draw();
  const int32_t value = gametype == GAMETYPE_ARENA ? points[3] : point_on_curve(points, int32_t(r / BAND_POINT_DIVISOR));
  out_value = value;
  // The ceiling is the larger of a percentage of the value and the value plus the middle point.
  // With a cap of 200 and a middle point of 1000, a value of 1200 gives 2400 over 2200, while 800
  // gives 1800 over 1600.
  out_max = std::max(int32_t(int64_t(cap) * value / 100), value + points[3]);
}

void roll_death_time(int32_t &out_year, int32_t &out_tick, int32_t birth_year, int32_t birth_tick, int32_t race,
                     int32_t caste)
{
  const creature_handlerst &handler = world.raws.creatures;
  const int32_t age = handler.roll_max_age(race, caste);
  const caste_rawst *c = handler.get_caste(race, caste);
  if (c && c->maxage_min == -1) {
    out_year = out_tick = -1;
    return;
  }
  out_year = birth_year + age;
  // Death falls up to a year after the last birthday. Both parts are less than a year, so one
  // carry is enough: birth tick 300000 plus 200000 becomes tick 96800 of the next year.
  int32_t t = int32_t(random_draw() / YEAR_POINT_DIVISOR);
  if (birth_tick != -1) t += birth_tick;
  if (t >= TICKS_PER_YEAR) {
    ++out_year;
    t -= TICKS_PER_YEAR;
  }
  out_tick = t;
}

void roll_age_birth_and_death(int32_t &out_death_year, int32_t &out_death_tick, int32_t &out_birth_year,
                              int32_t &out_birth_tick, int32_t race, int32_t caste, int32_t mode)
{
  const creature_handlerst &handler = world.raws.creatures;
  // Drawn ahead of the age although it is used only near the end; moving it would change what a
  // saved seed yields.
  const int32_t max_age = handler.roll_max_age(race, caste);
  const caste_rawst *c = handler.get_caste(race, caste);
  const int32_t m = c ? c->maxage_min : 0;
  // An ageless caste is given a span of 500 for choosing its present age only. The death date
  // further down tests m, which still holds -1.
  const int32_t f = c && m == -1 ? 500 : m;
  auto has = [&](int32_t flag) { return c && c->caste_flags.is_set(flag); };

  int32_t age = 0;
  if (mode == 'h') {
    if (c) age = int32_t(random_below(uint32_t(std::max(c->babyleaveage, 0))));
  } else if (mode == 'g') {
    if (c) {
      const int32_t low = has(CASTE_RAW_FLAG_HAS_BABYSTATE) ? c->babyleaveage : 0;
      age = draw_in_range(low, c->childleaveage - 1);
    }
  } else if (f == 2 || f == 3) {
    age = int32_t(random_draw() >> 30);
  } else if (f > 3) {
    const int32_t base = has(CASTE_RAW_FLAG_HAS_CHILDSTATE)  ? c->childleaveage
                         : has(CASTE_RAW_FLAG_HAS_BABYSTATE) ? c->babyleaveage
                                                             : f / 3;
    age = base;
    // An adult starts in the early part of its remaining span. With f = 60 and childhood ending at
    // 12, d is 48 and the age is 12 to 27. At least 4 years remain here, so the bound passed to
    // random_below is never zero.
    if (base + 3 < f) {
      const int32_t d = f - base;
      age = base + int32_t(random_below(uint32_t(d > 10 ? d / 3 : d / 2)));
    }
  }

  out_birth_year = year - age;
  if (gamemode == GAMEMODE_KEEPSTEAD || gamemode == GAMEMODE_ADVENTURE) {
    // The present tick of the year less up to one year, so the birth never lies in the future. At
    // tick 100000 a draw of 150000 gives -50000, which becomes tick 353200 of the year before.
    int32_t t = (season * 10080 + season_timer) * 10 - int32_t(random_draw() / YEAR_POINT_DIVISOR);
    if (t <= 0) {
      t += TICKS_PER_YEAR;
      --out_birth_year;
    }
    out_birth_tick = t;
  } else {
    out_birth_tick = -1;
  }

  if (m == -1) {
    out_death_year = out_death_tick = -1;
    return;
  }
  out_death_year = max_age + out_birth_year;
  int32_t t = out_birth_tick + int32_t(random_draw() / YEAR_POINT_DIVISOR);
  if (t >= TICKS_PER_YEAR) {
    ++out_death_year;
    t -= TICKS_PER_YEAR;
  }
  out_death_tick = t;
}
