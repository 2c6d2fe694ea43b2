// Spheres by token both ways, and the fixed per-sphere knowledge: symbols,
// relations and names.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "defs/converters/sphere_converters.h"
#include "defs/spheres.h"
#include "defs/support/errorlog_capture.h"
#include "history/language.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;
using spheres = std::vector<int16_t>;
using words = std::vector<std::string>;

// Checks the sphere tables both by single known entries and by walking all the sphere numbers, so
// that a slip in one table shows up against another. Tokens are read and written back, relations
// are compared in both directions, and symbol words are then resolved to places in the symbols
// loaded in the global world. This helper runs one relation getter on a list that already holds
// junk and returns the result, so each relation check also proves that the list was replaced.
spheres relation(void (*get)(int16_t, std::vector<int16_t> &), int16_t sphere)
{
  spheres out = {77, 78};  // whatever the list held is replaced
  get(sphere, out);
  return out;
}

TEST(Spheres, TokensFollowTheListNotTheAlphabet)
{
  errorlog_capture log;
  EXPECT_EQ(sphere_from_token("WAR", true), 122);
  // FAMILY comes before FAME here, and KEEPSTEADS before FREEDOM, so sorting the table by name
  // would change the numbers.
  EXPECT_EQ(sphere_from_token("FAMILY", true), 30);
  EXPECT_EQ(sphere_from_token("FAME", true), 31);
  EXPECT_EQ(sphere_from_token("KEEPSTEADS", true), 40);
  EXPECT_EQ(sphere_from_token("FREEDOM", true), 41);
  EXPECT_EQ(sphere_from_token("YOUTH", true), 129);
  // Two spellings read as 121, but writing 121 gives just one of them, so a token read and written
  // back may change its spelling.
  EXPECT_EQ(sphere_from_token("VOLCANOS", true), 121);
  EXPECT_EQ(sphere_from_token("VOLCANOES", true), 121);
  EXPECT_EQ(sphere_tokens.get_token(121), "VOLCANOS");
  EXPECT_EQ(log.take(), lines{});

  // Both words miss, one by case and one by a trailing space, and the second asks for no report,
  // so a single line is logged.
  EXPECT_EQ(sphere_from_token("war", true), -1);
  EXPECT_EQ(sphere_from_token("WAR ", false), -1);
  EXPECT_EQ(log.take(), lines{"Unrecognized Sphere Token: war"});

  size_t pairs = 0;
  std::set<int16_t> numbers;
  sphere_tokens.for_each([&](const std::string &, int16_t v) {
    ++pairs;
    numbers.insert(v);
  });
  // There is one more pair than there are numbers because of the second spelling of 121. With 130
  // distinct numbers running from 0 to 129, there can be no gap.
  EXPECT_EQ(pairs, 131u);
  EXPECT_EQ(numbers.size(), 130u);
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), 129);
}

TEST(Spheres, TokenWriterMatchesTheTableAndLeavesOtherNumbersAlone)
{
  for (int16_t s = 0; s < SPHERE_COUNT; ++s) {
    std::string out = "x";
    EXPECT_EQ(get_sphere_token(s, out), sphere_tokens.get_token(s)) << s;
  }
  // Outside the range the string keeps what it held, unlike the name getters below, which write a
  // fallback text. A caller has to set the string beforehand.
  for (int16_t s : {int16_t(130), int16_t(-1)}) {
    std::string out = "WAR";
    EXPECT_EQ(get_sphere_token(s, out), "WAR");
  }
}

// The whole table at once: friends and enemies are mutual, children are the
// parents read backwards, and nothing names itself.
TEST(Spheres, RelationsOverAllSpheresAreConsistent)
{
  size_t children_total = 0, parents_total = 0;
  for (int16_t a = 0; a < SPHERE_COUNT; ++a) {
    SCOPED_TRACE(a);
    // A count of exactly 1 checks two things: that b lists a in return, and that it does so
    // without a duplicate.
    for (auto get : {get_sphere_enemies, get_sphere_friends}) {
      for (int16_t b : relation(get, a)) {
        ASSERT_TRUE(b >= 0 && b < SPHERE_COUNT);
        EXPECT_NE(a, b);
        spheres back = relation(get, b);
        EXPECT_EQ(std::count(back.begin(), back.end(), a), 1) << b;
      }
    }
    // Each parent link is looked up among that parent's children. This direction alone would miss
    // a child with no matching parent entry, which is why both totals are kept and compared at the
    // end.
    for (int16_t parent : relation(get_sphere_parents, a)) {
      spheres children = relation(get_sphere_children, parent);
      EXPECT_EQ(std::count(children.begin(), children.end(), a), 1) << parent;
      ++parents_total;
    }
    children_total += relation(get_sphere_children, a).size();
  }
  EXPECT_EQ(children_total, parents_total);

  // Comparing whole vectors fixes the order of the entries too, so reordering a table breaks these
  // lines.
  EXPECT_EQ(relation(get_sphere_children, SPHERE_WATER),
            (spheres{SPHERE_LAKES, SPHERE_OCEANS, SPHERE_RIVERS, SPHERE_RAIN}));
  EXPECT_EQ(relation(get_sphere_parents, SPHERE_RAIN), (spheres{SPHERE_WATER, SPHERE_WEATHER}));
  EXPECT_EQ(relation(get_sphere_friends, SPHERE_AGRICULTURE),
            (spheres{SPHERE_FOOD, SPHERE_FERTILITY, SPHERE_RAIN}));
  EXPECT_EQ(relation(get_sphere_enemies, SPHERE_DAY).size(), 7u);
  EXPECT_EQ(relation(get_sphere_friends, SPHERE_RAIN).size(), 9u);
  // BALANCE is a valid sphere without relations, and it gives the same empty list as a number out
  // of range; the result alone cannot tell them apart.
  for (auto get : {get_sphere_parents, get_sphere_children, get_sphere_enemies, get_sphere_friends}) {
    EXPECT_EQ(relation(get, SPHERE_BALANCE), spheres{});
    EXPECT_EQ(relation(get, 130), spheres{});
    EXPECT_EQ(relation(get, -1), spheres{});
  }
}

TEST(Spheres, SymbolsAppendSelectAndCullLists)
{
  // These words are culled for the spheres below, except where a row says otherwise. Select and
  // cull may overlap: NIGHTMARES selects EVIL and still culls it.
  const words common = {"DOMESTIC", "SUBORDINATE", "NEGATIVE", "UGLY", "NEGATOR", "EVIL", "DEATH", "VIOLENT"};
  struct casest {
    int16_t sphere;
    words select;
    words cull;
  };
  // FOOD leaves out DOMESTIC, the first of the common words, and culls the other seven.
  words food_cull(common.begin() + 1, common.end());
  // MUSIC and SILENCE each cull the other, and that word goes ahead of the common ones.
  words music_cull = {"SILENCE"}, silence_cull = {"MUSIC"};
  music_cull.insert(music_cull.end(), common.begin(), common.end());
  silence_cull.insert(silence_cull.end(), common.begin(), common.end());
  const casest cases[] = {
      {SPHERE_AGRICULTURE, {"NATURE", "FOOD"}, common},
      {SPHERE_NIGHTMARES, {"EVIL", "VIOLENT", "UGLY", "DEATH", "MYSTERY", "DARKNESS"}, common},
      {SPHERE_BALANCE, {"BALANCE"}, common},
      {SPHERE_BOUNDARIES, {"BOUNDARY"}, common},
      {SPHERE_CAVERNS, {"NAME_CAVE"}, common},
      {SPHERE_BLIGHT, {"UGLY", "DEATH"}, common},
      {SPHERE_FOOD, {"FOOD"}, food_cull},
      {SPHERE_MUSIC, {"FLOWERY", "MUSIC"}, music_cull},
      {SPHERE_SILENCE, {"PEACE", "SILENCE"}, silence_cull},
      {130, {}, common},
      {-1, {}, common},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.sphere);
    // The word already in the list must stay in front, since the getter appends and does not
    // clear.
    words select = {"KEPT"}, cull;
    get_sphere_symbols(c.sphere, select, cull);
    words expected = {"KEPT"};
    expected.insert(expected.end(), c.select.begin(), c.select.end());
    EXPECT_EQ(select, expected);
    EXPECT_EQ(cull, c.cull);
  }

  // A second call appends again.
  words select, cull;
  get_sphere_symbols(SPHERE_WAR, select, cull);
  get_sphere_symbols(SPHERE_WAR, select, cull);
  // Two calls give twice three selected words and twice eight culled ones, so repeats are not
  // filtered out.
  EXPECT_EQ(select.size(), 6u);
  EXPECT_EQ(cull.size(), 16u);
}

TEST(Spheres, SymbolIdsComeFromTheLoadedSymbolsLastTokenFirst)
{
  // With no symbols loaded, words that cannot be found are left out; no -1 is put in their place.
  std::vector<int32_t> select, cull;
  get_sphere_symbol_ids(SPHERE_AGRICULTURE, select, cull);
  EXPECT_TRUE(select.empty());  // nothing loaded
  EXPECT_TRUE(cull.empty());

  // FOOD is loaded at places 2 and 4 to show that the first match wins. Six of the common cull
  // words are not loaded at all and must simply drop out.
  for (const char *token : {"NATURE", "EVIL", "FOOD", "DOMESTIC", "FOOD"}) {
    auto *symbol = new language_symbolst();
    symbol->token = token;
    world.language.symbols.push_back(symbol);
  }
  get_sphere_symbol_ids(SPHERE_AGRICULTURE, select, cull);
  EXPECT_EQ(select, (std::vector<int32_t>{2, 0}));  // FOOD's first place, then NATURE
  EXPECT_EQ(cull, (std::vector<int32_t>{1, 3}));    // EVIL, then DOMESTIC
  // The world is global, so symbols left here would be found by later tests.
  world.language.clear();
}

TEST(Spheres, NamesAndDefiniteNames)
{
  struct casest {
    int16_t sphere;
    const char *name, *definite;
  };
  const casest cases[] = {
      {SPHERE_AGRICULTURE, "agriculture", "agriculture"},
      {SPHERE_VOLCANOS, "volcanos", "volcanos"},
      {SPHERE_KEEPSTEADS, "keepsteads", "keepsteads"},
      {SPHERE_SUN, "sun", "the sun"},
      {SPHERE_DEATH, "death", "death"},
      {SPHERE_SEASONS, "seasons", "the seasons"},
      {130, "no sphere", "no sphere"},
      {-1, "no sphere", "no sphere"},
  };
  for (const casest &c : cases) {
    std::string name = "old", definite = "old";
    EXPECT_EQ(get_sphere_name(c.sphere, name), c.name);
    EXPECT_EQ(get_sphere_definite_name(c.sphere, definite), c.definite);
  }
  int with_the = 0;
  for (int16_t s = 0; s < SPHERE_COUNT; ++s) {
    std::string definite;
    // Searching backwards from position 0 can match only at the start, so this counts names that
    // begin with the article, such as "the sun".
    with_the += get_sphere_definite_name(s, definite).rfind("the ", 0) == 0;
  }
  EXPECT_EQ(with_the, 10);
}

}  // namespace
