// Soldier professions following the weapon skills, with their announcements.
#include <gtest/gtest.h>

#include <cstring>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Checks how a unit's profession follows the skill records of its soul and which announcements a
// change produces. The fixture places one unit and one soul in a keepstead of the unit's own
// civilisation and turns on display for all announcement types, so that a test can count what
// lands in the global report list. A test adds skills with rate(), sets a starting profession,
// calls an update, choose or apply method and then reads the profession and the counts. The
// globals it touches are saved in the constructor and put back in the destructor.
struct unit_profession_test : testing::Test {
  unitst unit;
  unit_soulst soul{true};

  unit_profession_test()
  {
    saved_mode_ = gamemode;
    // The whole table is copied, because the constructor overwrites it and one test later zeroes
    // an entry.
    std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
    for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
    gamemode = GAMEMODE_KEEPSTEAD;
    saved_civ_ = plotinfo.civ_id;
    // The unit's civilisation has to match this one: with a civ_id of -1 against the 4 set here,
    // update_profession leaves the profession as it is.
    plotinfo.civ_id = 4;
    unit.civ_id = 4;
    unit.current_soul = &soul;
    unit.name.has_name = true;
    unit.name.firstname = "Urist";
  }
  ~unit_profession_test() override
  {
    // soul is declared after unit and so is destroyed before it; clearing the pointer keeps unit
    // from holding the address of a dead soul while its own destructor runs.
    unit.current_soul = nullptr;
    world.reports.reports.clear();
    world.reports.announcements.clear();
    plotinfo.civ_id = saved_civ_;
    gamemode = saved_mode_;
    std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
  }
  // Hands a heap record over to the soul's list. The record takes its place by skill and not by
  // order of calls: an axe rated after a sword still comes before it, which the tie tests rely on.
  void rate(int16_t skill, int32_t rating)
  {
    auto *record = new unit_skill();
    record->skill = skill;
    record->rating = rating;
    unit_soulst::add_skill_record(record, soul.skills);
  }
  static size_t reports_of(int16_t type)
  {
    size_t n = 0;
    for (const auto *r : world.reports.reports) n += r->type == type;
    return n;
  }

  int32_t saved_mode_ = 0;
  int32_t saved_civ_ = -1;
  uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES];
};

}  // namespace

TEST_F(unit_profession_test, ASoldierFollowsItsBestWeaponThroughRecruit)
{
  // Axe 5 beats spear 3, so the spearman turns axeman under report type 237. At rating 11 the same
  // skill gives the master grade, reported as type 238.
  rate(SKILL_AXE, 5);
  rate(SKILL_SPEAR, 3);
  unit.profession = PROFESSION_SPEARMAN;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_AXEMAN);
  ASSERT_EQ(reports_of(237), 1u);
  // A result of 0 from rfind with start position 0 means the text begins with this phrase, so the
  // weapon's title is left open.
  EXPECT_EQ(world.reports.reports.back()->text.rfind("Urist has become a ", 0), 0u);
  EXPECT_TRUE(unit.flags4 & UNIT_FLAGS4_REBUILD_TEXTURE);
  EXPECT_TRUE(unit.flags4 & UNIT_FLAGS4_APPEARANCE_CHANGED);

  soul.skills.front()->rating = 11;  // the axe
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_MASTER_AXEMAN);
  EXPECT_EQ(reports_of(238), 1u);
  // Sword 20 would win over axe 11 if the choice were made again, so the unchanged profession
  // shows that it was not.
  rate(SKILL_SWORD, 20);
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_MASTER_AXEMAN) << "masters are never reconsidered";
}

TEST_F(unit_profession_test, WhoKeepsTheirProfession)
{
  rate(SKILL_DAGGER, 9);
  unit.profession = PROFESSION_RECRUIT;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_RECRUIT) << "the dagger makes no soldier";
  // Bite is rated before bow and both stand at 2, yet bow wins: the place in the list decides, not
  // the order of the calls. The dagger at 9 is passed over again.
  rate(SKILL_BITE, 2);
  rate(SKILL_BOW, 2);
  unit.flags2 |= UNIT_FLAGS2_QUIET_SETUP;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_BOWMAN) << "ties go to the earlier record";
  EXPECT_TRUE(world.reports.reports.empty()) << "a quiet set-up says nothing";

  unit.profession = PROFESSION_RECRUIT;
  // The bow at 2 would make a bowman again, so staying a recruit shows that the foreign
  // civilisation stopped the update.
  unit.civ_id = -1;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_RECRUIT);
  unit.civ_id = 4;
  unit.current_soul = nullptr;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_RECRUIT);
}

TEST_F(unit_profession_test, SoldierGrades)
{
  rate(SKILL_WHIP, 15);
  // Whip 15 backs a master lasher and gives 3; a master bowman, with no bow skill to back the
  // title, gets 2.
  unit.profession = PROFESSION_MASTER_LASHER;
  EXPECT_EQ(unit.get_soldier_grade(), 3);
  unit.profession = PROFESSION_MASTER_BOWMAN;
  EXPECT_EQ(unit.get_soldier_grade(), 2);
  unit.profession = PROFESSION_RECRUIT;
  EXPECT_EQ(unit.get_soldier_grade(), 0);
  // A miner is graded by its fighting skill although its profession is civilian: whip 15 gives 3,
  // 11 gives 2 and 1 gives 1.
  unit.profession = PROFESSION_MINER;
  EXPECT_EQ(unit.get_soldier_grade(), 3);
  soul.skills.front()->rating = 11;
  EXPECT_EQ(unit.get_soldier_grade(), 2);
  soul.skills.front()->rating = 1;
  EXPECT_EQ(unit.get_soldier_grade(), 1);
}

TEST_F(unit_profession_test, CivilianSkillsGiveTheirOwnOrTheGroupsProfession)
{
  // Half of carpentry 10 is 5, so woodcutting at 6 brings in the group's profession while 5 does
  // not. In the last row suturing at 9 is the best skill, and the weaker carpentry does not step
  // in for it. A 0 means no record at all, not a record rated 0.
  struct casest {
    int32_t carpentry, woodcutting, suture;
    int16_t profession;
  } cases[] = {
      {10, 6, 0, PROFESSION_WOODWORKER},  // woodcutting above half of carpentry
      {10, 5, 0, PROFESSION_CARPENTER},
      {0, 0, 0, PROFESSION_STANDARD},
      {3, 0, 9, PROFESSION_STANDARD},  // suturing names no profession
  };
  for (const casest &c : cases) {
    // The list holds raw pointers to the records rate() allocated, so they are freed before the
    // next case starts from an empty list.
    for (unit_skill *s : soul.skills) delete s;
    soul.skills.clear();
    if (c.carpentry) rate(SKILL_CARPENTRY, c.carpentry);
    if (c.woodcutting) rate(SKILL_WOODCUTTING, c.woodcutting);
    if (c.suture) rate(SKILL_SUTURE, c.suture);
    EXPECT_EQ(unit.choose_civilian_profession(), c.profession) << c.carpentry << " " << c.woodcutting;
  }
  unitst soulless;
  EXPECT_EQ(soulless.choose_civilian_profession(), PROFESSION_STANDARD);
}

TEST_F(unit_profession_test, ACivilianTakesItsSkillsProfessionWithOneMessage)
{
  rate(SKILL_MASONRY, 4);
  unit.profession = PROFESSION_STANDARD;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_MASON);
  EXPECT_EQ(reports_of(236), 1u);
  unit.update_profession(false);
  EXPECT_EQ(reports_of(236), 1u) << "no change, no message";

  // A guest poet keeps its profession; a merchant is never recomputed.
  unit.flags3 |= UNIT_FLAGS3_GUEST;
  // Masonry still stands at 4, so a recomputed profession would come out as mason here and for the
  // merchant below.
  unit.profession = PROFESSION_POET;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_POET);
  unit.profession = PROFESSION_MERCHANT;
  unit.update_profession(false);
  EXPECT_EQ(unit.profession, PROFESSION_MERCHANT);
}

TEST_F(unit_profession_test, TheSoldierProfessionIsTheBestFightingSkillsTheEarlierWinningTies)
{
  EXPECT_EQ(unit.choose_soldier_profession(), PROFESSION_RECRUIT);
  rate(SKILL_SWORD, 11);
  rate(SKILL_AXE, 11);
  EXPECT_EQ(unit.choose_soldier_profession(), PROFESSION_MASTER_AXEMAN);
  unit_skill *axe = nullptr;
  for (unit_skill *s : soul.skills)
    if (s->skill == SKILL_AXE) axe = s;
  // Axe 10 now loses to sword 11, and 11 is enough for a master.
  axe->rating = 10;
  EXPECT_EQ(unit.choose_soldier_profession(), PROFESSION_MASTER_SWORDSMAN);
  // With the sword at 0 the axe leads again, but 10 gives the plain title: the master grade starts
  // at 11.
  for (unit_skill *s : soul.skills) s->rating = s->skill == SKILL_AXE ? 10 : 0;
  EXPECT_EQ(unit.choose_soldier_profession(), PROFESSION_AXEMAN);
  rate(SKILL_BITE, 12);  // every unarmed skill makes a wrestler
  EXPECT_EQ(unit.choose_soldier_profession(), PROFESSION_MASTER_WRESTLER);
  unitst soulless;
  EXPECT_EQ(soulless.choose_soldier_profession(), PROFESSION_RECRUIT);
}

TEST_F(unit_profession_test, BecomingASoldierIsAnnouncedOnlyOnAChange)
{
  constexpr int16_t BECOMES_SOLDIER = 282, BECOMES_NONSOLDIER = 283;
  rate(SKILL_SPEAR, 3);
  unit.profession = PROFESSION_MINER;
  // A route is set up to show that taking the soldier's profession discards it.
  unit.group_route = std::make_unique<unit_group_routest>();
  unit.group_route->x = {1};
  unit.apply_soldier_profession();
  EXPECT_EQ(unit.profession, PROFESSION_SPEARMAN);
  EXPECT_FALSE(unit.group_route);
  EXPECT_EQ(reports_of(BECOMES_SOLDIER), 1u);
  EXPECT_NE(unit.flags4 & UNIT_FLAGS4_REBUILD_TEXTURE, 0u);
  // The unit is already a spearman, so the second call changes nothing and the count stays at 1.
  unit.apply_soldier_profession();
  EXPECT_EQ(reports_of(BECOMES_SOLDIER), 1u);

  // Not shown in this mode: changed silently.
  d_init.announcement_flags[BECOMES_NONSOLDIER] = 0;
  // The spear names no civilian profession, so the unit falls back to the standard one.
  unit.apply_civilian_profession();
  EXPECT_EQ(unit.profession, PROFESSION_STANDARD);
  EXPECT_EQ(reports_of(BECOMES_NONSOLDIER), 0u);
}
