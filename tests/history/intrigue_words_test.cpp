// The legends words of the intrigue roles, strategies and plot kinds, and
// the roles that make up a schemer's network.
#include <gtest/gtest.h>

#include <string>

#include "history/intrigue_words.h"

// Checks the lookups that turn intrigue numbers into words, and which roles count as part of a
// network. A number without a word, such as role 22 or plot type 16, gives an empty string. The
// results are wrapped in std::string so that the text is compared and not the address.
TEST(IntrigueWords, RolesStrategiesAndPlotKinds)
{
  EXPECT_EQ(std::string(intrigue_actor_role_word(INTRIGUE_ROLE_POSSIBLE_THREAT)), "possible threat");
  EXPECT_EQ(std::string(intrigue_actor_role_word(INTRIGUE_ROLE_CORRUPT_POSITION_HOLDER)), "corrupt position holder");
  EXPECT_EQ(std::string(intrigue_actor_role_word(INTRIGUE_ROLE_POSSIBLY_UNKNOWN_DIRECTOR)), "possibly unknown director");
  EXPECT_EQ(std::string(intrigue_actor_role_word(22)), "");
  EXPECT_EQ(std::string(intrigue_actor_role_word(INTRIGUE_ROLE_NONE)), "");
  EXPECT_EQ(std::string(intrigue_actor_strategy_word(INTRIGUE_STRATEGY_CORRUPT_AND_PACIFY)), "corrupt and pacify");
  EXPECT_EQ(std::string(intrigue_actor_strategy_word(INTRIGUE_STRATEGY_TORMENT)), "torment");
  EXPECT_EQ(std::string(intrigue_plot_type_word(11)), "corrupt actor's government");
  EXPECT_EQ(std::string(intrigue_plot_type_word(15)), "infiltrate society");
  EXPECT_EQ(std::string(intrigue_plot_type_word(16)), "");
}

TEST(IntrigueWords, TheNetworkIsFundsAssetsLieutenantsAndCorruptHolders)
{
  int32_t members = 0;
  // Counts over the values from -1 to 21. The total of exactly 5 catches a role wrongly let in or
  // left out that the three named checks below would miss.
  for (int32_t role = -1; role <= 21; ++role) members += intrigue_role_in_network(role) ? 1 : 0;
  EXPECT_EQ(members, 5);
  EXPECT_TRUE(intrigue_role_in_network(INTRIGUE_ROLE_SOURCE_OF_FUNDS_FOR_MASTER));
  EXPECT_TRUE(intrigue_role_in_network(INTRIGUE_ROLE_LIEUTENANT));
  EXPECT_FALSE(intrigue_role_in_network(INTRIGUE_ROLE_MASTER));
}
