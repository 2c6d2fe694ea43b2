// The random traits of a new creature: creature and caste picks, attraction,
// ages with the dates of birth and death, personality, habits and
// attributes. Each roll is run under a pushed seed and checked against the
// same seed's draws, so the number and order of the draws are checked too.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/creature_traits.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

class CreatureTraits : public definitions_test {
protected:
  CreatureTraits() : saved_year(year), saved_season(season), saved_timer(season_timer), saved_mode(gamemode),
                     saved_type(gametype) {}
  ~CreatureTraits() override
  {
    year = saved_year;
    season = saved_season;
    season_timer = saved_timer;
    gamemode = saved_mode;
    gametype = saved_type;
  }
  // A creature with castes of the given sexes, each with population ratio 50.
  static int32_t add_creature(std::vector<int8_t> sexes)
  {
    auto *creature = new creature_rawst();
    for (int8_t sex : sexes) {
      auto *caste = new caste_rawst();
      caste->sex = sex;
      creature->caste.push_back(caste);
      creature->caste_pop_ratios.push_back(50);
    }
    handler().creatures.push_back(creature);
    return int32_t(handler().creatures.size()) - 1;
  }
  static creature_handlerst &handler() { return world.raws.creatures; }
  static caste_rawst &caste(int32_t race, int32_t index = 0) { return *handler().creatures[size_t(race)]->caste[size_t(index)]; }

  // Runs `roll` with the generator seeded, then `replay` with the same seed.
  template <class Roll, class Replay>
  static void seeded(uint32_t seed, Roll roll, Replay replay)
  {
    push_random_seed(seed);
    roll();
    const uint32_t after_roll = mt_genrand();
    pop_random_generator();
    push_random_seed(seed);
    replay();
    const uint32_t after_replay = mt_genrand();
    pop_random_generator();
    EXPECT_EQ(after_roll, after_replay) << "the roll made another number of draws, seed " << seed;
  }

  int32_t saved_year;
  int8_t saved_season;
  int32_t saved_timer, saved_mode, saved_type;
};

TEST_F(CreatureTraits, RandomCreature)
{
  EXPECT_EQ(handler().pick_random_creature(-1), -1);
  const int32_t first = add_creature({0});
  seeded(1, [&] { EXPECT_EQ(handler().pick_random_creature(-1), 0); }, [] {});
  const int32_t second = add_creature({0});
  const int32_t third = add_creature({0});
  handler().creatures[size_t(second)]->flags.set_flag(CREATURE_RAW_FLAG_EVIL);
  // One creature with the flag: no draw.
  seeded(2, [&] { EXPECT_EQ(handler().pick_random_creature(CREATURE_RAW_FLAG_EVIL), second); }, [] {});
  handler().creatures[size_t(third)]->flags.set_flag(CREATURE_RAW_FLAG_EVIL);
  for (uint32_t seed = 3; seed < 8; ++seed) {
    int32_t picked = -2;
    seeded(seed, [&] { picked = handler().pick_random_creature(CREATURE_RAW_FLAG_EVIL); },
           [&] { EXPECT_EQ(picked, random_below(2) == 0 ? second : third); });
    seeded(seed, [&] { picked = handler().pick_random_creature(-1); },
           [&] { EXPECT_EQ(picked, int32_t(random_below(3))); });
  }
  EXPECT_EQ(handler().pick_random_creature(CREATURE_RAW_FLAG_GOOD), -1);
  EXPECT_EQ(handler().pick_random_creature(136), -1);
  (void)first;
}

TEST_F(CreatureTraits, RandomCaste)
{
  int16_t out_caste = 7;
  uint8_t out_sex = 7;
  handler().pick_random_caste(0, out_caste, out_sex, -2, -1);
  EXPECT_EQ(out_caste, -1);
  EXPECT_EQ(out_sex, 255);
  const int32_t none = add_creature({});
  handler().pick_random_caste(none, out_caste, out_sex, 1, -1);
  EXPECT_EQ(out_caste, -1);
  EXPECT_EQ(out_sex, 255);

  const int32_t race = add_creature({0, 0, 1});
  caste(race, 1).caste_flags.set_flag(CASTE_RAW_FLAG_FLIER);
  for (uint32_t seed = 1; seed < 6; ++seed) {
    // The only male, and the only flier: one weighted draw over one caste.
    seeded(seed, [&] { handler().pick_random_caste(race, out_caste, out_sex, 1, -1); }, [] { random_below(50); });
    EXPECT_EQ(out_caste, 2);
    EXPECT_EQ(out_sex, 1);
    seeded(seed, [&] { handler().pick_random_caste(race, out_caste, out_sex, -2, CASTE_RAW_FLAG_FLIER); },
           [] { random_below(50); });
    EXPECT_EQ(out_caste, 1);
    EXPECT_EQ(out_sex, 0);
    seeded(seed, [&] { handler().pick_random_caste(race, out_caste, out_sex, 0, -1); },
           [&] { EXPECT_EQ(out_caste, int16_t(random_below(100) / 50)); });
  }
  // No male: the pick falls back to every caste.
  const int32_t females = add_creature({0, 0});
  for (uint32_t seed = 1; seed < 6; ++seed)
    seeded(seed, [&] { handler().pick_random_caste(females, out_caste, out_sex, 1, -1); },
           [&] { EXPECT_EQ(out_caste, int16_t(random_below(100) / 50)); });
  EXPECT_EQ(out_sex, 0);
  // Population ratios of 0 throughout.
  handler().creatures[size_t(females)]->caste_pop_ratios = {0, 0};
  log.take();
  handler().pick_random_caste(females, out_caste, out_sex, -2, -1);
  EXPECT_EQ(out_caste, 0);
  EXPECT_EQ(log.take(), std::vector<std::string>{"Biased index vector computation error"});
}

TEST_F(CreatureTraits, Orientation)
{
  const int32_t race = add_creature({1});
  uint32_t bits = 99;
  handler().roll_orientation(race, 1, bits);
  EXPECT_EQ(bits, 0u);
  auto set = [](int32_t *weights, int32_t a, int32_t b, int32_t c) {
    weights[0] = a;
    weights[1] = b;
    weights[2] = c;
  };
  set(caste(race).orientation_male, 75, 20, 5);
  set(caste(race).orientation_female, 0, 0, 0);
  bool seen[3] = {};
  for (uint32_t seed = 1; seed < 60; ++seed)
    seeded(seed, [&] { handler().roll_orientation(race, 0, bits); },
           [&] {
             const uint32_t e = random_below(100);
             const uint32_t expected = e < 75 ? 0 : e < 95 ? 2 : 4;
             EXPECT_EQ(bits, expected) << e;
             seen[expected / 2] = true;
           });
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  // Both weights: the male draw first, then the female one.
  set(caste(race).orientation_male, 0, 0, 1);
  set(caste(race).orientation_female, 5, 20, 75);
  for (uint32_t seed = 1; seed < 10; ++seed)
    seeded(seed, [&] { handler().roll_orientation(race, 0, bits); },
           [&] {
             random_below(1);
             const uint32_t e = random_below(100);
             EXPECT_EQ(bits, 4u | (e < 5 ? 0 : e < 25 ? 8 : 16));
           });
}

TEST_F(CreatureTraits, MaximumAge)
{
  const int32_t race = add_creature({0});
  EXPECT_EQ(handler().roll_max_age(race, 0), -1);
  EXPECT_EQ(handler().roll_max_age(race, 1), 0);
  caste(race).maxage_min = caste(race).maxage_max = 60;
  seeded(1, [&] { EXPECT_EQ(handler().roll_max_age(race, 0), 60); }, [] {});
  caste(race).maxage_max = 80;
  int32_t age = 0;
  for (uint32_t seed = 1; seed < 10; ++seed)
    seeded(seed, [&] { age = handler().roll_max_age(race, 0); }, [&] { EXPECT_EQ(age, 60 + int32_t(random_below(21))); });
  // A reversed range is drawn in order, not over a huge unsigned span.
  caste(race).maxage_min = 80;
  caste(race).maxage_max = 60;
  for (uint32_t seed = 1; seed < 10; ++seed)
    seeded(seed, [&] { age = handler().roll_max_age(race, 0); }, [&] { EXPECT_EQ(age, 60 + int32_t(random_below(21))); });
}

TEST_F(CreatureTraits, DeathTime)
{
  const int32_t race = add_creature({0});
  int32_t y = 0, t = 0;
  roll_death_time(y, t, 100, 5, race, 0);  // no MAXAGE
  EXPECT_EQ(y, -1);
  EXPECT_EQ(t, -1);
  caste(race).maxage_min = caste(race).maxage_max = 60;
  for (uint32_t seed = 1; seed < 10; ++seed)
    seeded(seed, [&] { roll_death_time(y, t, 100, 400000, race, 0); },
           [&] {
             const int32_t point = int32_t(random_draw() / 5327);
             const bool next = 400000 + point >= 403200;
             EXPECT_EQ(y, 160 + (next ? 1 : 0));
             EXPECT_EQ(t, 400000 + point - (next ? 403200 : 0));
           });
  // Without a birth tick the point alone.
  seeded(3, [&] { roll_death_time(y, t, 100, -1, race, 0); }, [&] { EXPECT_EQ(t, int32_t(random_draw() / 5327)); });
}

TEST_F(CreatureTraits, AgeBirthAndDeath)
{
  const int32_t race = add_creature({0});
  caste_rawst &c = caste(race);
  year = 250;
  // Late in winter, so that no birth tick falls into the year before.
  season = 3;
  season_timer = 10079;
  gamemode = GAMEMODE_KEEPSTEAD;
  int32_t dy, dt, by, bt;
  const int32_t now = (3 * 10080 + 10079) * 10;

  // Without MAXAGE the age rule uses 500 and there is no death.
  for (uint32_t seed = 1; seed < 5; ++seed)
    seeded(seed, [&] { roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'f'); },
           [&] {
             const int32_t age = 166 + int32_t(random_below((500 - 166) / 3));
             EXPECT_EQ(by, 250 - age);
             EXPECT_EQ(bt, now - int32_t(random_draw() / 5327));
           });
  EXPECT_EQ(dy, -1);
  EXPECT_EQ(dt, -1);

  // MAXAGE 4:4 without baby or child state: age 1 exactly.
  c.maxage_min = c.maxage_max = 4;
  seeded(1, [&] { roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'f'); },
         [&] {
           const int32_t tick = now - int32_t(random_draw() / 5327);
           EXPECT_EQ(bt, tick);
           EXPECT_EQ(by, 249);
           const int32_t death = tick + int32_t(random_draw() / 5327);
           EXPECT_EQ(dy, 253 + (death >= 403200 ? 1 : 0));
           EXPECT_EQ(dt, death >= 403200 ? death - 403200 : death);
         });
  // MAXAGE 3: age 0 or 1 by the top bit of a draw.
  c.maxage_min = c.maxage_max = 3;
  for (uint32_t seed = 1; seed < 8; ++seed)
    seeded(seed, [&] { roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'f'); },
           [&] {
             EXPECT_EQ(by, 250 - int32_t(random_draw() >> 30));
             random_draw();
             random_draw();
           });

  // Babies and children by their ages of leaving.
  c.maxage_min = c.maxage_max = 80;
  c.babyleaveage = 1;
  c.childleaveage = 12;
  c.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BABYSTATE);
  c.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_CHILDSTATE);
  gamemode = GAMEMODE_NONE;
  for (uint32_t seed = 1; seed < 8; ++seed) {
    roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'h');
    EXPECT_EQ(by, 250);
    roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'g');
    EXPECT_GE(by, 250 - 11);
    EXPECT_LE(by, 250 - 1);
    roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'f');
    EXPECT_GE(by, 250 - 12 - (80 - 12) / 3);
    EXPECT_LE(by, 250 - 12);
  }
  // Outside keepstead and adventure play: no birth tick, the death tick is
  // -1 plus the point.
  seeded(4, [&] { roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'h'); },
         [&] {
           EXPECT_EQ(bt, -1);
           EXPECT_EQ(dt, -1 + int32_t(random_draw() / 5327));
           EXPECT_EQ(dy, 80 + by);
         });
  // A child whose ages of leaving are reversed is drawn between them.
  c.babyleaveage = 10;
  c.childleaveage = 3;
  for (uint32_t seed = 1; seed < 8; ++seed) {
    push_random_seed(seed);
    roll_age_birth_and_death(dy, dt, by, bt, race, 0, 'g');
    pop_random_generator();
    EXPECT_GE(by, 240);
    EXPECT_LE(by, 248);
  }
}

TEST_F(CreatureTraits, Personality)
{
  const int32_t race = add_creature({0});
  int16_t facets[FACET_COUNT];
  std::fill_n(facets, FACET_COUNT, int16_t(-5));
  handler().roll_personality(race, 3, facets);
  EXPECT_EQ(facets[0], -5);
  caste_rawst &c = caste(race);
  c.personality_min[1] = 80;  // reversed: drawn between 20 and 80
  c.personality_med[1] = 50;
  c.personality_max[1] = 20;
  c.personality_min[2] = c.personality_med[2] = c.personality_max[2] = 42;
  for (uint32_t seed = 1; seed < 30; ++seed) {
    push_random_seed(seed);
    handler().roll_personality(race, 0, facets);
    pop_random_generator();
    for (int32_t i = 0; i < FACET_COUNT; ++i) {
      const int32_t lo = i == 1 ? 20 : 0, hi = i == 1 ? 80 : 100;
      EXPECT_GE(facets[i], i == 2 ? 42 : lo) << i;
      EXPECT_LE(facets[i], i == 2 ? 42 : hi) << i;
    }
  }
  // The first facet follows the four-way rule.
  for (uint32_t seed = 1; seed < 20; ++seed) {
    int16_t first = 0;
    push_random_seed(seed);
    handler().roll_personality(race, 0, facets);
    first = facets[0];
    pop_random_generator();
    push_random_seed(seed);
    int32_t expected;
    const uint32_t third = 715827883;
    if (random_draw() >= third) expected = 40 + int32_t(random_below(60 - 40 + 1));
    else if (random_draw() >= third) expected = 25 + int32_t(random_below(75 - 25 + 1));
    else if (random_draw() < third) expected = int32_t(random_below(101));
    else expected = 10 + int32_t(random_below(90 - 10 + 1));
    pop_random_generator();
    EXPECT_EQ(first, expected) << seed;
  }
}

TEST_F(CreatureTraits, Habits)
{
  const int32_t race = add_creature({0});
  caste_rawst &c = caste(race);
  std::vector<int16_t> habits;
  handler().roll_habits(race, 0, habits);
  EXPECT_TRUE(habits.empty());
  c.habit_type = {7, 2, 5};
  c.habit_probability = {100, 100, 100};
  // TEST_ALL with certain chances: every habit in the first pass, ascending.
  handler().roll_habits(race, 0, habits);
  EXPECT_EQ(habits, (std::vector<int16_t>{2, 5, 7}));
  // An existing list stops the passes at once.
  c.habit_probability = {0, 0, 1};
  habits = {3};
  seeded(1, [&] { handler().roll_habits(race, 0, habits); }, [] {});
  EXPECT_EQ(habits, std::vector<int16_t>{3});
  // Chances that can never pass give no habit instead of testing forever.
  c.habit_probability = {0, 0, 0};
  habits.clear();
  handler().roll_habits(race, 0, habits);
  EXPECT_TRUE(habits.empty());
  // A counted number of weighted picks; repeats add nothing.
  c.habit_num_min = 2;
  c.habit_num_max = 4;
  c.habit_probability = {1, 0, 0};
  for (uint32_t seed = 1; seed < 5; ++seed) {
    habits.clear();
    seeded(seed, [&] { handler().roll_habits(race, 0, habits); },
           [&] {
             const uint32_t n = 2 + random_below(3);
             for (uint32_t i = 0; i < n; ++i) random_below(1);
           });
    EXPECT_EQ(habits, std::vector<int16_t>{7});
  }
  c.habit_num_min = 0;
  habits.clear();
  handler().roll_habits(race, 0, habits);
  EXPECT_TRUE(habits.empty());
}

TEST_F(CreatureTraits, Attributes)
{
  const int32_t race = add_creature({0});
  caste_rawst &c = caste(race);
  const int32_t points[7] = {100, 400, 700, 1000, 1300, 1600, 1900};
  std::copy_n(points, 7, c.ment_att_range[4]);
  c.ment_att_cap_perc[4] = 500;
  int32_t value = 0, max = 0;
  gametype = GAMETYPE_ARENA;
  seeded(1, [&] { handler().roll_attribute(race, 0, 4, true, value, max); }, [] { random_draw(); });
  EXPECT_EQ(value, 1000);
  EXPECT_EQ(max, 5000);
  gametype = 0;
  for (uint32_t seed = 1; seed < 20; ++seed)
    seeded(seed, [&] { handler().roll_attribute(race, 0, 4, true, value, max); },
           [&] {
             const int32_t f = int32_t(random_draw() / 178957), k = f / 2000, g = f - 2000 * k;
             EXPECT_EQ(value, (g * points[k + 1] + (1999 - g) * points[k]) / 1999);
           });
  EXPECT_GE(value, 100);
  EXPECT_LE(value, 1900);
  // A low cap is raised to the value plus the middle point.
  c.phys_att_cap_perc[0] = 100;
  std::fill_n(c.phys_att_range[0], 7, 800);
  handler().roll_attribute(race, 0, 0, false, value, max);
  EXPECT_EQ(value, 800);
  EXPECT_EQ(max, 1600);
  value = max = -3;
  handler().roll_attribute(race, 0, 6, false, value, max);
  handler().roll_attribute(race + 1, 0, 0, false, value, max);
  EXPECT_EQ(value, -3);
}

}  // namespace
