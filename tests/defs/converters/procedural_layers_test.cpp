// Procedural layer keys: the generated vocabulary as a whole, the keys at the
// telling places of each family, and the older spellings behind the version
// gate.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/version.h"
#include "defs/converters/procedural_layers.h"
#include "defs/support/errorlog_capture.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Sets the world's definitions version for one test and restores it.
class definitions_version_guard {
 public:
  // The initializer saves the current version before the body overwrites it; the other way round,
  // the destructor would restore the new value.
  explicit definitions_version_guard(int32_t v) : old_(world.definitions_version) { world.definitions_version = v; }
  // Runs at the end of the scope even when a failed ASSERT leaves the test early, so a changed
  // version can't leak into later tests.
  ~definitions_version_guard() { world.definitions_version = old_; }

 private:
  int32_t old_;
};

// Walks both generated token lists and sends every entry through the lookup, so lists and lookup
// can't drift apart. The fixed totals make any added or dropped token fail here.
TEST(ProceduralLayers, EveryTokenIsAcceptedAndEveryKeyReachable)
{
  // Needed for the second walk, as the older spellings are refused from version 3542 on.
  definitions_version_guard old_world(3541);
  // Shared by both walks, so a token that stands in both lists is caught as well as one repeated
  // within a list.
  std::set<std::string> tokens;
  std::vector<int> hits(PROCEDURAL_LAYER_KEY_COUNT, 0);
  auto visit = [&](const std::string &token, int32_t key) {
    EXPECT_TRUE(tokens.insert(token).second) << token << " listed twice";
    // ASSERT_TRUE returns from the lambda only. That keeps a bad key from indexing outside hits,
    // while the walk goes on to the next token.
    ASSERT_TRUE(key >= 0 && key < PROCEDURAL_LAYER_KEY_COUNT) << token;
    EXPECT_EQ(procedural_layer_from_token(token, true), key) << token;
    ++hits[size_t(key)];
  };
  procedural_layer_tokens.for_each(visit);
  EXPECT_EQ(tokens.size(), 1656u);
  // Done before the older tokens are visited, so the current spellings alone must reach every key.
  // A key may have several: WEREBEAST_MONITOR and WEREBEAST_MONITOR_LIZARD both give 239.
  for (int32_t key = 0; key < PROCEDURAL_LAYER_KEY_COUNT; ++key) EXPECT_GE(hits[size_t(key)], 1) << key;

  procedural_layer_older_tokens.for_each(visit);
  // The older list adds 1947 - 1656 = 291 spellings, none of them repeating a current one.
  EXPECT_EQ(tokens.size(), 1947u);
}

// No version guard is set, so these tokens must resolve under the version the world has by
// default.
TEST(ProceduralLayers, KeysFollowTheirRules)
{
  errorlog_capture log;
  struct casest {
    const char *token;
    int32_t key;
  };
  // Related tokens needn't have neighbouring keys: BEAST_WORM_SHORT_WINGS_BAT_BACK is 39 but its
  // FRONT form is 738, and BEAST_SNAKE is 2 while BEAST_ORGANIC_SNAKE is 412. A key can't be
  // worked out by adding a fixed step to a similar one.
  const casest cases[] = {
      {"BEAST_AMORPHOUS", 0},
      {"BEAST_AMORPHOUS_SHELL_BACK", 1},
      {"BEAST_SNAKE", 2},
      {"BEAST_WORM_SHORT_WINGS_BAT_BACK", 39},
      {"BEAST_WORM_SHORT_EYE_ONE", 40},
      {"BEAST_INSECT_SHELL_FRONT", 56},
      {"BEAST_WALRUS_MANDIBLES_BACK", 179},
      {"BEAST_WALRUS_WINGS_LACY_BACK", 180},
      {"WEREBEAST_ANTEATER", 194},
      {"WEREBEAST_MONITOR", 239},
      {"WEREBEAST_MONITOR_LIZARD", 239},
      {"WEREBEAST_MOOSE", 240},
      {"WEREBEAST_ZEBRA", 265},
      {"EXPERIMENT_HUMANOID_SHADOW", 266},
      {"EXPERIMENT_HUMANOID_TORSO_FUR", 282},
      {"EXPERIMENT_HUMANOID_HORN_LONG_SPIRAL_1", 292},
      {"EXPERIMENT_HUMANOID_HORN_LONG_STRAIGHT_5", 321},
      {"EXPERIMENT_HUMANOID_WINGS_BAT", 324},
      {"EXPERIMENT_HUMANOID_PORTRAIT_TORSO_FUR", 325},
      {"EXPERIMENT_HUMANOID_PORTRAIT_HEAD_EYE_THREE_SKINLESS", 355},
      {"EXPERIMENT_HUMANOID_PORTRAIT_ANTENNA_RIGHT_KNOBBING", 373},
      {"EXPERIMENT_HUMANOID_PORTRAIT_HORN_LONG_STRAIGHT_5", 409},
      {"BEAST_ORGANIC_SNAKE", 412},
      {"BEAST_SNAKE_DECORATION_1", 609},
      {"BEAST_SPIDER_WINGS_FEATHERED_FRONT_DECORATION_3", 660},
      {"BEAST_WALRUS_WINGS_FEATHERED_FRONT_DECORATION_3", 737},
      {"BEAST_WORM_SHORT_WINGS_BAT_FRONT", 738},
      {"BEAST_WALRUS_WINGS_BAT_FRONT", 752},
      {"BEAST_ORGANIC_WORM_SHORT_WINGS_BAT_FRONT", 753},
      {"BEAST_WALRUS_MANDIBLES_FRONT", 768},
      {"BEAST_ORGANIC_WALRUS_MANDIBLES_FRONT", 769},
      {"BEAST_HUMANOID_ARMLESS", 771},
      {"BEAST_SNAKE_QUILLS", 775},
      {"BEAST_WALRUS_HORNS2", 846},
      {"BEAST_ORGANIC_WALRUS_HORNS2", 923},
      {"BEAST_SCORPION_CRUSTACEAN_TAIL", 924},
      {"BEAST_SMALL_AMORPHOUS_SHELL", 926},
      {"BEAST_SMALL_SNAKE", 933},
      {"BEAST_SMALL_HUMANOID_ARMS", 1106},
      {"BEAST_SMALL_SCORPION_CRUSTACEAN_TAIL", 1046},
      {"BEAST_SMALL_WALRUS_EYE_THREE", 1219},
      {"BEAST_SMALL_ORGANIC_SNAKE", 1228},
      {"BEAST_SMALL_AMORPHOUS_WINGS_FEATHERED_BACK_DECORATION_1", 1520},
      {"BEAST_SMALL_SNAKE_DECORATION_1", 1523},
      {"BEAST_SMALL_SPIDER_WINGS_FEATHERED_BACK_DECORATION_1", 1572},
      {"BEAST_SMALL_WALRUS_WINGS_FEATHERED_FRONT_DECORATION_3", 1654},
  };
  for (const casest &c : cases) EXPECT_EQ(procedural_layer_from_token(c.token, true), c.key) << c.token;

  // Words of one size or form that the other does not have.
  const char *unknown[] = {
      "beast_snake", " BEAST_SNAKE", "BEAST_SNAKE ", "BEAST_SMALL_SNAKE_ORGANIC", "BEAST_SMALL_AMORPHOUS_SHELL_BACK",
      "BEAST_SMALL_HUMANOID_ARMLESS", "BEAST_HUMANOID_ARMS", "BEAST_ORGANIC_SCORPION_CRUSTACEAN_TAIL",
      "BEAST_ORGANIC_SNAKE_DECORATION_1", "BEAST_SMALL_ORGANIC_SNAKE_DECORATION_1",
      "BEAST_SPIDER_WINGS_FEATHERED_BACK_DECORATION_1", "BEAST_AMORPHOUS_WINGS_FEATHERED_FRONT_DECORATION_1",
      "BEAST_SMALL_AMORPHOUS_WINGS_FEATHERED_FRONT_DECORATION_1", ""};
  // Matching is exact: lower case or a space at either end makes a token unknown. Reporting is
  // off, so the log must stay empty.
  for (const char *token : unknown) EXPECT_EQ(procedural_layer_from_token(token, false), -1) << token;
  EXPECT_EQ(log.take(), lines{});
  // The same empty token went by silently in the loop above; with reporting on it logs a line with
  // nothing after the colon.
  EXPECT_EQ(procedural_layer_from_token("", true), -1);
  EXPECT_EQ(procedural_layer_from_token("BEAST_SNAKE_HEX", true), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Procedural Layer Token: ",
                               "Unrecognized Procedural Layer Token: BEAST_SNAKE_HEX"}));
}

// Runs each token on both sides of the limit: 3541 is the last version that takes the older
// spellings and 3542 the first that refuses them. Current spellings must give the same key in
// both.
TEST(ProceduralLayers, OlderSpellingsEndAfterVersion3541)
{
  struct casest {
    const char *token;
    // The keys expected at 3541 and 3542, with -1 for refused. An older spelling shares the key of
    // its current form: BEAST_INSECT_SHELL_BACK gives 56, just as BEAST_INSECT_SHELL_FRONT does.
    int32_t old_world, new_world;
  };
  const casest cases[] = {
      {"BEAST_SNAKE_ORGANIC", 412, -1},
      {"BEAST_ORGANIC_SNAKE", 412, 412},
      {"BEAST_WORM_SHORT_ORGANIC_WINGS_BAT_FRONT", 753, -1},
      {"BEAST_WALRUS_ORGANIC_MANDIBLES_FRONT", 769, -1},
      {"BEAST_WALRUS_ORGANIC_HORNS2", 923, -1},
      {"BEAST_INSECT_SHELL_FRONT", 56, 56},
      {"BEAST_INSECT_SHELL_BACK", 56, -1},
      {"BEAST_BIPEDAL_DINOSAUR_SHELL_BACK", 102, -1},
      {"BEAST_INSECT_ORGANIC_SHELL_BACK", 466, -1},
      {"BEAST_BIPEDAL_DINOSAUR_ORGANIC_SHELL_BACK", 512, -1},
  };
  for (const casest &c : cases) {
    {
      // The inner braces end this guard before the next one starts, so each saves and restores the
      // version the run began with.
      definitions_version_guard v(3541);
      EXPECT_EQ(procedural_layer_from_token(c.token, false), c.old_world) << c.token;
    }
    {
      definitions_version_guard v(3542);
      EXPECT_EQ(procedural_layer_from_token(c.token, false), c.new_world) << c.token;
    }
  }
  EXPECT_EQ(world.definitions_version, CURRENT_SAVE_VERSION);  // a world made in this run
  EXPECT_EQ(procedural_layer_from_token("BEAST_SNAKE_ORGANIC", false), -1);
}

}  // namespace
