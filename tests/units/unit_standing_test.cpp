// Caste flags under curses, and who counts as the player's, a friend, and in
// which list category.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"

namespace {

constexpr int32_t PLAYER_CIV = 7;

class unit_standing : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_mode_ = gamemode;
    saved_civ_ = plotinfo.civ_id;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = PLAYER_CIV;
    u.civ_id = PLAYER_CIV;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  }
  void TearDown() override {
    gamemode = saved_mode_;
    plotinfo.civ_id = saved_civ_;
  }
  unitst u;
  int32_t saved_mode_ = 0, saved_civ_ = 0;
};

TEST_F(unit_standing, curses_add_and_remove_caste_flags) {
  EXPECT_TRUE(u.can_learn());
  u.curse_removed_traits = 1u << 25;
  EXPECT_FALSE(u.can_learn());
  u.curse_removed_traits = 0;
  EXPECT_FALSE(u.can_speak());
  u.curse_added_traits = 1u << 24;
  EXPECT_TRUE(u.can_speak());
  u.undead_info = reinterpret_cast<unit_undead_infost *>(&u);  // any record: animated dead
  EXPECT_FALSE(u.can_speak());
  EXPECT_FALSE(u.can_learn());
  u.undead_info = nullptr;

  // A crazed caste whose curse removes the craze is sane; a curse adding it
  // to a sane unit makes it a stranger.
  u.caste_flags.set_flag(CASTE_RAW_FLAG_CRAZED);
  EXPECT_FALSE(u.is_player_civ_member());
  u.curse_removed_traits = 1u << 27;
  EXPECT_TRUE(u.is_player_civ_member());
  u.caste_flags.clear_flag(CASTE_RAW_FLAG_CRAZED);
  u.curse_removed_traits = 0;
  u.curse_added_traits = 1u << 27;
  EXPECT_FALSE(u.is_player_civ_member());
  EXPECT_EQ(u.get_list_category(), 14);
  // A flag outside the stored bytes reads as clear.
  EXPECT_FALSE(u.has_caste_flag(5000));
}

// Who may settle at a site: a thinking caste keeps it unless a curse takes
// it away, a curse can give it to an unthinking one, and an animated body
// never settles.
TEST_F(unit_standing, residents_are_thinking_living_creatures) {
  constexpr uint32_t LEARNS = 1u << 25;
  struct row {
    bool caste_learns;
    uint32_t added, removed;
    bool undead, resident;
  };
  for (const row &r : {row{true, 0, 0, false, true}, row{true, 0, LEARNS, false, false},
                       row{true, LEARNS, LEARNS, false, false}, row{false, LEARNS, 0, false, true},
                       row{false, 0, 0, false, false}, row{false, ~LEARNS, 0, false, false},
                       row{true, 0, 0, true, false}}) {
    SCOPED_TRACE(testing::Message() << r.caste_learns << " " << r.added << " " << r.removed << " " << r.undead);
    unitst v;
    v.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    if (r.caste_learns) v.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    v.curse_added_traits = r.added;
    v.curse_removed_traits = r.removed;
    if (r.undead) v.undead_info = reinterpret_cast<unit_undead_infost *>(&v);  // any record: animated dead
    EXPECT_EQ(v.is_resident(), r.resident);
    v.undead_info = nullptr;
  }
  // Standing with the player's people does not decide it: a tame beast of
  // the civilisation is no resident, a stranger who thinks is.
  u.flags1 |= UNIT_FLAGS1_TAME;
  u.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  EXPECT_TRUE(u.is_player_civ_member());
  EXPECT_FALSE(u.is_resident());
  u.flags1 &= ~UNIT_FLAGS1_TAME;
  u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  u.civ_id = PLAYER_CIV + 1;
  EXPECT_TRUE(u.is_resident());
  u.civ_id = PLAYER_CIV;
}

TEST_F(unit_standing, membership_friendliness_and_categories) {
  EXPECT_TRUE(u.is_player_civ_member());
  EXPECT_EQ(u.get_list_category(), 7);
  u.mood = 7;  // a berserk citizen
  EXPECT_FALSE(u.is_player_civ_member());
  EXPECT_EQ(u.get_list_category(), 5);
  u.mood = -1;

  u.civ_id = 3;
  EXPECT_FALSE(u.is_player_civ_member());
  EXPECT_EQ(u.get_list_category(), 10);
  u.flags1 |= UNIT_FLAGS1_TAME;  // tame comes before the civilisation test
  EXPECT_TRUE(u.is_player_civ_member());
  EXPECT_EQ(u.get_list_category(), 7);
  u.flags1 = 0;

  u.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;
  u.arrival_link_id = 4;
  EXPECT_FALSE(u.is_friendly_to_player());
  u.flags4 |= UNIT_FLAGS4_FRIENDLY_ARRIVAL;
  EXPECT_TRUE(u.is_friendly_to_player());
  u.flags1 = 0;
  u.flags4 = 0;

  u.civ_id = -1;
  u.flags2 |= UNIT_FLAGS2_VISITOR;
  EXPECT_EQ(u.get_list_category(), 8);
  u.flags2 = 0;
  u.group_link.id = 12;
  EXPECT_EQ(u.get_list_category(), 0);
  u.group_link.second = 3;
  EXPECT_EQ(u.get_list_category(), 11);
  u.group_link = {};
  EXPECT_EQ(u.get_list_category(), 8);
  u.flags2 |= UNIT_FLAGS2_RESIDENT;
  EXPECT_EQ(u.get_list_category(), 13);

  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_FALSE(u.is_player_civ_member());
  u.civ_id = 3;
  EXPECT_EQ(u.get_list_category(), 2);
}

} // namespace
