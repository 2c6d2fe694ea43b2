// Counting creatures and picking them by flags: the ordinary full-sized
// creature test, the lists of creature and caste pairs, and the token lookup
// in a list of names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Builds small creatures directly in the world's list, with no raw text, and queries them through
// the creature handler. Each call to add appends one creature and returns its index, which the
// tests then pass to the handler or expect back from it. The last test needs no creatures and
// checks a plain name lookup.
class CreatureSelection : public definitions_test {
protected:
  // A creature whose castes have these adult sizes (an empty list for -1).
  static int16_t add(std::initializer_list<int32_t> adult_sizes, std::initializer_list<int32_t> flags = {},
                     std::initializer_list<int32_t> caste_flags = {})
  {
    auto *creature = new creature_rawst;
    // The flag sets are sized before any flag is set in them.
    creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
    for (int32_t f : flags) creature->flags.set_flag(f);
    for (int32_t size : adult_sizes) {
      auto *caste = new caste_rawst;
      caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      for (int32_t f : caste_flags) caste->caste_flags.set_flag(f);
      // The adult size goes last, after a smaller one: 900 gives {90, 900}. A size of -1 leaves
      // the list as a new caste has it.
      if (size >= 0) caste->body_size = {size / 10, size};
      creature->caste.push_back(caste);
    }
    world.raws.creatures.creatures.push_back(creature);
    return (int16_t)(world.raws.creatures.creatures.size() - 1);
  }
  const creature_handlerst &handler() const { return world.raws.creatures; }
};

TEST_F(CreatureSelection, OrdinaryLargeCreaturesAverageTheirAdultSizes)
{
  // The limit is an average of 1000: (900 + 1100) / 2 just reaches it, while (900 + 1099) / 2
  // falls short.
  const int16_t even = add({900, 1100});
  const int16_t short_by_one = add({900, 1099});
  // 5000 is far above the limit, so only the flag can be what rejects this creature and the next.
  const int16_t small_race = add({5000}, {CREATURE_RAW_FLAG_SMALL_RACE});
  const int16_t titan = add({5000}, {CREATURE_RAW_FLAG_HAS_ANY_TITAN});
  const int16_t no_castes = add({});
  const int16_t one_sizeless = add({2000, -1});
  // Indices start at 0 and this creature was added last, so its index plus one is the count.
  EXPECT_EQ(handler().get_creature_count(), one_sizeless + 1);
  EXPECT_TRUE(handler().is_ordinary_large_creature(even));
  EXPECT_FALSE(handler().is_ordinary_large_creature(short_by_one));
  EXPECT_FALSE(handler().is_ordinary_large_creature(small_race));
  EXPECT_FALSE(handler().is_ordinary_large_creature(titan));
  EXPECT_FALSE(handler().is_ordinary_large_creature(no_castes));
  EXPECT_TRUE(handler().is_ordinary_large_creature(one_sizeless));  // (2000 + 0) / 2
  // -1 and the count itself lie just outside the valid indices at either end, and both must give
  // false.
  EXPECT_FALSE(handler().is_ordinary_large_creature(-1));
  EXPECT_FALSE(handler().is_ordinary_large_creature((int16_t)handler().get_creature_count()));
}

TEST_F(CreatureSelection, CasteListsByCreatureAndCasteFlags)
{
  const int16_t cow = add({5000, 6000}, {}, {CASTE_RAW_FLAG_COMMON_DOMESTIC});
  const int16_t cart = add({100}, {CREATURE_RAW_FLAG_EQUIPMENT});
  // The lists start with a stale 7 to show that a call replaces their contents and does not
  // append.
  std::vector<int16_t> creatures{7}, castes{7};
  handler().list_castes_with_flags(creatures, castes, -1, -1);
  // One pair per caste: the cow's two castes give two entries with the same creature. A filter of
  // -1 lets everything through.
  EXPECT_EQ(creatures, (std::vector<int16_t>{cow, cow, cart}));
  EXPECT_EQ(castes, (std::vector<int16_t>{0, 1, 0}));
  handler().list_castes_with_flags(creatures, castes, -1, CASTE_RAW_FLAG_COMMON_DOMESTIC);
  EXPECT_EQ(creatures, (std::vector<int16_t>{cow, cow}));
  handler().list_castes_with_flags(creatures, castes, CREATURE_RAW_FLAG_EQUIPMENT, -1);
  EXPECT_EQ(creatures, (std::vector<int16_t>{cart}));
  // Unlike -1, a creature filter of -2 matches nothing, and both lists come back empty.
  handler().list_castes_with_flags(creatures, castes, -2, -1);
  EXPECT_TRUE(creatures.empty());
  EXPECT_TRUE(castes.empty());
}

TEST(FindStringInList, FirstWholeMatch)
{
  // BREW stands at both ends, so a result of 0 shows that the first match wins. It is also a
  // prefix of BREW_DRINK, which must not count as a match.
  const std::vector<std::string> names{"BREW", "BREW_DRINK", "BREW"};
  EXPECT_EQ(find_string_in_list(names, "BREW"), 0);
  EXPECT_EQ(find_string_in_list(names, "BREW_DRINK"), 1);
  EXPECT_EQ(find_string_in_list(names, "BRE"), -1);
  EXPECT_EQ(find_string_in_list({}, "BREW"), -1);
}

}  // namespace
