#include "history/figure_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "keepstead/plotinfo.h"
#include "world/world.h"

namespace {

constexpr int32_t GROUP = 30, OTHER = 31;

class FigurePositions : public ::testing::Test {
 protected:
  FigurePositions()
  {
    saved_mode_ = gamemode;
    saved_group_ = plotinfo.group_id;
    auto *creature = new creature_rawst();
    creature->caste = {new caste_rawst()};
    creature->caste[0]->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    world.raws.creatures.creatures.push_back(creature);
    group_.id = GROUP;
    other_.id = OTHER;
    world.entities = {&group_, &other_};
    figure_.global_id = 7;
    figure_.race = figure_.caste = 0;
    figure_.gender = 0;
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, GROUP, 100);
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OTHER, 100);
  }
  ~FigurePositions() override
  {
    world.entities.clear();
    world.raws.creatures.clear_creatures();
    gamemode = saved_mode_;
    plotinfo.group_id = saved_group_;
  }

  static entity_positionst &add_position(historical_entityst &e, int32_t id, int32_t precedence)
  {
    auto *p = new entity_positionst();
    p->id = id;
    p->precedence = precedence;
    p->flags.resize(32);
    e.positions.own.push_back(p);
    return *p;
  }
  static entity_position_assignmentst &add_seat(historical_entityst &e, int32_t id, int32_t position)
  {
    auto *a = new entity_position_assignmentst();
    a->id = id;
    a->position_id = position;
    a->flags.resize(8);
    e.positions.assignments.push_back(a);
    return *a;
  }

  historical_entityst group_, other_;
  history_figurest figure_;
  int32_t saved_mode_ = 0, saved_group_ = -1;
};

}  // namespace

TEST_F(FigurePositions, WhoMayHoldAnOffice)
{
  entity_positionst &office = add_position(group_, 0, 20);
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));
  EXPECT_FALSE(can_hold_position(figure_, nullptr, &group_, nullptr, false));

  office.flags.set_flag(POSITION_FLAG_FORCED_GENDER_MALE);
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false)) << "a woman for a man's office";
  office.flags.clear_flag(POSITION_FLAG_FORCED_GENDER_MALE);

  figure_.u_type = PROFESSION_CHILD;
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false));
  figure_.u_type = PROFESSION_STANDARD;

  historical_entityst stranger;
  stranger.id = 99;
  EXPECT_FALSE(can_hold_position(figure_, &office, &stranger, nullptr, false)) << "not a member";
  EXPECT_TRUE(can_hold_position(figure_, &office, &stranger, nullptr, true)) << "membership waived";

  const std::vector<int32_t> required = {7};
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, &required, false)) << "holds no office 7";

  // Holding an office of precedence 10 elsewhere bars 20 and 10, not 5.
  add_position(other_, 3, 10);
  add_seat(other_, 40, 3);
  assign_position(figure_, 40, OTHER, 100);
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false));
  office.precedence = 10;
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false));
  office.precedence = 5;
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));
  office.precedence = 20;
  // The player's keepstead government seats its people in any number of offices.
  gamemode = GAMEMODE_KEEPSTEAD;
  plotinfo.group_id = GROUP;
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));
}

TEST_F(FigurePositions, ASeatTakenAndGivenUpKeepsTheEntityInStep)
{
  entity_positionst &office = add_position(group_, 0, 20);
  office.responsibilities[POSITION_RESPONSIBILITY_TRADE] = 1;
  entity_position_assignmentst &seat = add_seat(group_, 5, 0);
  seat.flags.set_flag(0);  // listed as open again when its holder leaves
  assign_position(figure_, 5, GROUP, 50);
  EXPECT_EQ(seat.histfig, 7);
  ASSERT_EQ(group_.assignments_by_responsibility[POSITION_RESPONSIBILITY_TRADE].size(), 1u);
  // Taken again with more strength: the same link, only stronger.
  assign_position(figure_, 5, GROUP, 100);
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP)->link_strength, 100);
  assign_position(figure_, 5, GROUP, 10);
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP)->link_strength, 100);

  remove_position_links(figure_, 5, GROUP, false);
  remove_position_links(figure_, 5, GROUP, false);
  EXPECT_EQ(seat.histfig, -1);
  EXPECT_EQ(seat.value2, 7) << "the last holder stays";
  EXPECT_TRUE(group_.assignments_by_responsibility[POSITION_RESPONSIBILITY_TRADE].empty());
  EXPECT_EQ(group_.positions.assignment_links[0].size(), 1u) << "open once";
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP), nullptr);
  EXPECT_NE(figure_.find_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, GROUP), nullptr);

  // Taking it back leaves no former link of that seat and the open list.
  assign_position(figure_, 5, GROUP, 100);
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, GROUP), nullptr);
  EXPECT_TRUE(group_.positions.assignment_links[0].empty());
}

TEST_F(FigurePositions, ResponsibilitiesCallForTheirSkillsOnceEach)
{
  entity_positionst office;
  office.responsibilities[POSITION_RESPONSIBILITY_TRADE] = 1;
  office.responsibilities[POSITION_RESPONSIBILITY_RECEIVE_DIPLOMATS] = 1;
  office.responsibilities[POSITION_RESPONSIBILITY_ACCOUNTING] = 1;
  office.squad_size = 10;
  std::vector<int16_t> skills;
  get_responsibility_skills(office, skills);
  EXPECT_TRUE(std::is_sorted(skills.begin(), skills.end()));
  EXPECT_EQ(std::count(skills.begin(), skills.end(), int16_t(SKILL_PERSUASION)), 1);
  for (int16_t s : {SKILL_APPRAISAL, SKILL_RECORD_KEEPING, SKILL_LEADERSHIP, SKILL_MILITARY_TACTICS})
    EXPECT_NE(std::find(skills.begin(), skills.end(), s), skills.end()) << s;
  EXPECT_EQ(skills.size(), 14u);
}
