// The fixed tables keyed by sphere: priest colours, art image verbs and
// actions with their length check, and the ethic and temple tables.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "defs/converters/ethic_tables.h"
#include "defs/converters/sphere_art_colors.h"
#include "defs/spheres.h"
#include "defs/support/errorlog_capture.h"

namespace {

// Exercises fixed tables that append to lists or add to arrays owned by the caller, so several
// spheres can be merged by calling again with the same containers. Art actions also draw random
// numbers, and those checks replay the same seed to work out the expected choice. Parallel lists
// run through the tests: entries at one index belong together, as with the foreground, background
// and brightness kept here.
struct colorsst {
  std::vector<int16_t> fore, back, bright;
};

// All the spheres share one set of lists, so the result shows the order of the calls and any
// repeats.
colorsst colors_of(std::vector<int16_t> spheres)
{
  colorsst c;
  for (int16_t s : spheres) get_sphere_colors(s, c.fore, c.back, c.bright);
  return c;
}

TEST(SphereTables, PriestColours)
{
  // The deity's list walked from its end: CHAOS after COASTS.
  colorsst c = colors_of({SPHERE_COASTS, SPHERE_CHAOS});
  EXPECT_EQ(c.fore, (std::vector<int16_t>{3, 4, 5, 6}));
  EXPECT_EQ(c.back, (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(c.bright, (std::vector<int16_t>{1, 1, 1, 1}));
  c = colors_of({SPHERE_FISH});
  EXPECT_EQ(c.fore, (std::vector<int16_t>{1, 1, 3, 3}));
  EXPECT_EQ(c.bright, (std::vector<int16_t>{1, 1, 1, 1}));
  // The same sphere twice gives its three colours twice. The brightness list tells the two entries
  // of colour 2 apart.
  c = colors_of({SPHERE_AGRICULTURE, SPHERE_AGRICULTURE});
  EXPECT_EQ(c.fore, (std::vector<int16_t>{6, 2, 2, 6, 2, 2}));
  EXPECT_EQ(c.bright, (std::vector<int16_t>{0, 0, 1, 0, 0, 1}));
  c = colors_of({-1, SPHERE_COUNT});
  EXPECT_TRUE(c.fore.empty() && c.back.empty() && c.bright.empty());
  for (int16_t s = 0; s < SPHERE_COUNT; ++s) {
    c = colors_of({s});
    EXPECT_FALSE(c.fore.empty()) << s;
    EXPECT_EQ(c.fore.size(), c.bright.size());
    for (int16_t b : c.back) EXPECT_EQ(b, 0) << s;
  }
}

TEST(SphereTables, ArtVerbs)
{
  // The 99 already in the list stays first, so TORTURE itself adds 16 verbs.
  std::vector<int32_t> verbs = {99};
  get_sphere_art_verbs(verbs, SPHERE_TORTURE);
  EXPECT_EQ(verbs.size(), 17u);
  EXPECT_EQ(verbs[1], 10);
  EXPECT_EQ(verbs.back(), 46);
  verbs.clear();
  get_sphere_art_verbs(verbs, SPHERE_YOUTH);
  EXPECT_EQ(verbs, (std::vector<int32_t>{28, 31, 24, 37, 47}));
  verbs.clear();
  get_sphere_art_verbs(verbs, 130);
  get_sphere_art_verbs(verbs, -1);
  EXPECT_TRUE(verbs.empty());
  for (int16_t s = 0; s < SPHERE_COUNT; ++s) {
    get_sphere_art_verbs(verbs, s);
    EXPECT_FALSE(verbs.empty()) << s;
    verbs.clear();
  }
}

// One action is one index across the three lists; a second verb of -1 means there is none.
struct actionsst {
  std::vector<int32_t> main, second;
  std::vector<uint8_t> kinds;
};

TEST(SphereTables, ArtActions)
{
  actionsst a;
  // The same seed is used twice: once for the call, once to repeat its draws by hand. The main
  // verb is drawn first out of 4 and the second verb out of 11, and swapping those draws would
  // change both results.
  push_random_seed(7);
  get_sphere_art_actions(a.main, a.second, a.kinds, SPHERE_DEATH);
  const uint32_t after = mt_genrand();
  pop_random_generator();
  push_random_seed(7);
  const int32_t main_verb = std::vector<int32_t>{10, 28, 37, 47}[random_below(4)];
  const int32_t second_verb = std::vector<int32_t>{0, 15, 19, 20, 21, 22, 23, 24, 27, 31, 41}[random_below(11)];
  // Equal next numbers show that the call used up exactly as much of the random stream as the two
  // draws above.
  EXPECT_EQ(mt_genrand(), after);
  pop_random_generator();
  EXPECT_EQ(a.main, (std::vector<int32_t>{40, 16, 2, 8, 45, 9, main_verb}));
  EXPECT_EQ(a.second, (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, second_verb}));
  EXPECT_EQ(a.kinds, (std::vector<uint8_t>{0, 1, 1, 1, 0, 1, 2}));

  a = {};
  push_random_seed(8);
  get_sphere_art_actions(a.main, a.second, a.kinds, SPHERE_AGRICULTURE);
  pop_random_generator();
  push_random_seed(8);
  // A draw of 0 gives 37 and a draw of 1 gives 4.
  EXPECT_EQ(a.second.back(), random_below(2) == 0 ? 37 : 4);
  pop_random_generator();
  EXPECT_EQ(a.main, (std::vector<int32_t>{40, 36, 7, 4}));
  EXPECT_EQ(a.kinds, (std::vector<uint8_t>{0, 0, 1, 3}));

  a = {};
  for (uint32_t seed = 1; seed < 40; ++seed) {
    push_random_seed(seed);
    get_sphere_art_actions(a.main, a.second, a.kinds, SPHERE_CHAOS);
    pop_random_generator();
  }
  // Seeds 1 to 39 each append five actions to the same lists, giving 195; index 4 is therefore the
  // last action of the first call.
  EXPECT_EQ(a.main.size(), 5u * 39);
  EXPECT_EQ(a.kinds[4], 2);

  // Lists out of step are evened out, with a line for each cut.
  errorlog_capture log;
  // The second list starts one entry short. Its two final entries both come from this call, and
  // the other lists are cut to that length, so the older action 1 ends up beside -1 and 40 beside
  // 37.
  a = {{1}, {}, {0}};
  push_random_seed(1);
  get_sphere_art_actions(a.main, a.second, a.kinds, SPHERE_BEAUTY);
  const uint32_t next = mt_genrand();
  pop_random_generator();
  push_random_seed(1);
  EXPECT_EQ(mt_genrand(), next);  // no draw for BEAUTY
  pop_random_generator();
  EXPECT_EQ(a.main, (std::vector<int32_t>{1, 40}));
  EXPECT_EQ(a.second, (std::vector<int32_t>{-1, 37}));
  EXPECT_EQ(a.kinds, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(log.take(), (std::vector<std::string>{"ill-sized art actions (2): beauty",
                                                  "ill-sized art actions (5): beauty"}));
  a = {};
  // An unknown sphere adds nothing, and empty lists are in step, so nothing is logged.
  get_sphere_art_actions(a.main, a.second, a.kinds, 130);
  EXPECT_TRUE(a.main.empty());
  EXPECT_TRUE(log.take().empty());
}

TEST(SphereTables, EthicsAndTemples)
{
  // The order of the arguments matters: swapping 14 and 1 changes -15 into -5. A response outside
  // the range on either side gives 0.
  EXPECT_EQ(ethic_response_opinion(14, 1), -15);
  EXPECT_EQ(ethic_response_opinion(1, 14), -5);
  EXPECT_EQ(ethic_response_opinion(16, 16), 1);
  EXPECT_EQ(ethic_response_opinion(17, 1), 0);
  EXPECT_EQ(ethic_response_opinion(1, -1), 0);
  // The loop goes one past each end of the valid responses, so both edges of the band from 8 to 15
  // are checked.
  for (int32_t r = -1; r <= 17; ++r) EXPECT_EQ(ethic_response_is_disapproval(r), r >= 8 && r <= 15) << r;

  // MURDER and TRUTH, killing members ACCEPTABLE and lying PUNISH_SERIOUS.
  const int32_t KILL_ENTITY_MEMBER = 0, LYING = 11, ASSAULT = 15, KILL_ANIMAL = 3;
  int32_t sum = 0;
  for (int32_t sphere : {SPHERE_MURDER, SPHERE_TRUTH}) {
    sum += sphere_ethic_fit(KILL_ENTITY_MEMBER, 1, sphere);
    sum += sphere_ethic_fit(LYING, 12, sphere);
  }
  // Only the total of the four scores is fixed here, not how they share it.
  EXPECT_EQ(sum, 200);
  EXPECT_EQ(sphere_ethic_fit(KILL_ANIMAL, 1, SPHERE_ANIMALS), 0);  // protecting scores only disapproval
  EXPECT_EQ(sphere_ethic_fit(KILL_ANIMAL, 9, SPHERE_ANIMALS), 50);
  EXPECT_EQ(sphere_ethic_fit(KILL_ANIMAL, 6, SPHERE_HUNTING), -50);
  EXPECT_EQ(sphere_ethic_fit(2, 15, SPHERE_WAR), -100);
  EXPECT_EQ(sphere_ethic_fit(19, 16, SPHERE_WAR), 100);
  EXPECT_EQ(sphere_ethic_fit(ASSAULT, 1, SPHERE_MURDER), 0);

  std::vector<std::pair<int32_t, int32_t>> traits;
  get_sphere_temple_traits(SPHERE_EARTH, traits);
  // Each pair is a trait and a direction, where -1 turns the sphere's weight into a deduction.
  EXPECT_EQ(traits, (std::vector<std::pair<int32_t, int32_t>>{{5, 1}, {1, -1}, {0, -1}}));
  int32_t weights[SPHERE_COUNT] = {};
  int32_t scores[TEMPLE_TRAIT_COUNT];
  // The nines must be gone even when all the weights are zero, so the sum clears the scores before
  // adding.
  std::fill_n(scores, TEMPLE_TRAIT_COUNT, 9);
  sum_temple_traits(scores, weights);
  for (int32_t s : scores) EXPECT_EQ(s, 0);
  weights[SPHERE_EARTH] = 100;
  weights[SPHERE_KEEPSTEADS] = 200;
  sum_temple_traits(scores, weights);
  // EARTH takes 100 from trait 0 and KEEPSTEADS adds 200. Trait 5 gets its 100 from EARTH alone.
  EXPECT_EQ(scores[0], -100 + 200);
  EXPECT_EQ(scores[1], 100);
  EXPECT_EQ(scores[5], 100);
  EXPECT_EQ(scores[12], 200);
  std::vector<int32_t> option = {7};
  get_temple_option_traits(2, option);
  // Unlike the verb and colour getters, this one replaces the list: the 7 is gone, and option 12
  // leaves it empty.
  EXPECT_EQ(option, (std::vector<int32_t>{2, 10}));
  get_temple_option_traits(12, option);
  EXPECT_TRUE(option.empty());

  // Weights from the three calls add up in one array, which the caller must zero first.
  int32_t methods[39] = {};
  add_sphere_execution_weights(methods, SPHERE_TORTURE);
  add_sphere_execution_weights(methods, SPHERE_ORDER);
  add_sphere_execution_weights(methods, SPHERE_ART);
  EXPECT_EQ(methods[31], 0);
  EXPECT_EQ(methods[32], 300);
  EXPECT_EQ(methods[36], 0);
  EXPECT_EQ(methods[38], 25);
  EXPECT_EQ(methods[30], 0);
}

}  // namespace
