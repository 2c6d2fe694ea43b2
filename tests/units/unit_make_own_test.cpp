// Making a unit the keepstead's own: who is refused, and how the figure's
// memberships move to the player's civilisation and site government.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_make_own.h"
#include "world/world.h"

namespace {

// Sets up a player with civilisation 10, site government 11 and site 5, and a unit of civilisation
// 21 whose figure is 900. Entities of type 0 are civilisations and those of type 1 site
// governments, a difference that decides which memberships end.
class MakeOwn : public ::testing::Test {
protected:
  // Saved as the members are initialised, before the constructor's body overwrites these globals;
  // the destructor puts them back.
  int32_t saved_mode = gamemode;
  int32_t saved_civ = plotinfo.civ_id, saved_site = plotinfo.site_id, saved_group = plotinfo.group_id;
  std::vector<std::unique_ptr<historical_entityst>> owned;
  unitst unit;
  history_figurest *figure = new history_figurest;

  MakeOwn()
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = 10;
    plotinfo.group_id = 11;
    plotinfo.site_id = 5;
    entity(10, 0);
    entity(11, 1);
    entity(20, 1);  // another site's government
    entity(21, 0);  // another civilisation
    unit.caste_flags.resize(CASTE_FLAG_BYTES * 8);
    unit.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unit.civ_id = 21;
    // The unit knows its figure by id alone, so the figure must also be in the world's list to be
    // found.
    figure->global_id = 900;
    unit.hist_figure_id = 900;
    world.history.figures.push_back(figure);
  }
  // Pointers leave the world's lists before their objects are freed: the figure just ahead of its
  // delete, the entities ahead of the owned list, which is destroyed after this body. Entries that
  // are not the fixture's stay.
  ~MakeOwn() override
  {
    std::erase(world.history.figures, figure);
    delete figure;
    for (auto &e : owned) std::erase(world.entities, e.get());
    gamemode = saved_mode;
    plotinfo.civ_id = saved_civ;
    plotinfo.site_id = saved_site;
    plotinfo.group_id = saved_group;
  }
  void entity(int32_t id, int16_t type)
  {
    owned.push_back(std::make_unique<historical_entityst>());
    owned.back()->id = id;
    owned.back()->type = type;
    world.entities.push_back(owned.back().get());
  }
  int32_t strength(histfig_entity_link_type kind, int32_t entity_id) const
  {
    return figure->get_entity_link_strength(kind, entity_id);
  }
};

TEST_F(MakeOwn, AMemberOfAnotherGovernmentJoinsThePlayersOnly)
{
  // The figure starts with a membership in another government, one in another civilisation and an
  // older former link to that same government, so that the three can be told apart afterwards.
  figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 20, 100);
  figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 21, 70);
  figure->add_entity_link(HISTFIG_ENTITY_LINK_FORMER_MEMBER, 20, 30);
  figure->site_links.push_back(new histfig_site_link_hangoutst);
  figure->site_links.back()->site_id = 3;
  figure->site_links.push_back(new histfig_site_link_occupationst);
  figure->site_links.back()->site_id = 5;
  // Two bits are set to show that joining clears 0x10 and leaves 0x1 alone.
  unit.flags1 = 0x10 | 0x1;
  unitst_make_own(&unit);

  EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 10), 100);
  EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 11), 100);
  // The membership is ended, not doubled: its strength as a member drops to 0 and a former link
  // takes its place.
  EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 20), 0);
  // The ended membership becomes a former one beside the older former link.
  int32_t former = 0;
  for (const histfig_entity_linkst *l : figure->entity_links)
    former += l->get_type() == HISTFIG_ENTITY_LINK_FORMER_MEMBER && l->entity_id == 20;
  EXPECT_EQ(former, 2);
  // Civilisations are not governments: that membership stays.
  EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 21), 70);
  // The hangout at site 3 is dropped, while the occupation at the player's own site 5 is kept.
  ASSERT_EQ(figure->site_links.size(), 1u);
  EXPECT_EQ(figure->site_links[0]->site_id, 5);
  EXPECT_EQ(unit.civ_id, 10);
  EXPECT_EQ(figure->quick_entity_id, 10);
  ASSERT_NE(figure->get_whereabouts(), nullptr);
  EXPECT_EQ(figure->get_whereabouts()->state, 1);
  EXPECT_EQ(figure->get_whereabouts()->site_id, 5);
  EXPECT_EQ(unit.flags1, 0x1u);
}

TEST_F(MakeOwn, RefusedUnitsAndPlacesStayAsTheyWere)
{
  figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 20, 100);
  struct casest {
    const char *what;
    void (*set)(unitst &);
  };
  // Each case spoils one condition of a unit that would otherwise be taken in. The lambdas capture
  // nothing, so they can be held as plain function pointers.
  const casest cases[] = {
      {"outside keepstead mode", [](unitst &) { gamemode = GAMEMODE_ADVENTURE; }},
      {"cannot learn", [](unitst &u) { u.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS); }},
      {"a curse takes learning away", [](unitst &u) { u.curse_removed_traits = 1u << 25; }},
      {"berserk", [](unitst &u) { u.mood = 7; }},
      {"kept apart", [](unitst &u) { u.flags4 = 0x1000; }},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    // A new unit for each case, so that no earlier change adds a second reason to refuse. They
    // share figure 900, whose membership must still have strength 100 after every refusal.
    unitst u;
    u.caste_flags.resize(CASTE_FLAG_BYTES * 8);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.hist_figure_id = 900;
    u.civ_id = 21;
    c.set(u);
    unitst_make_own(&u);
    EXPECT_EQ(u.civ_id, 21);
    EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 20), 100);
    // The first case changes a global, not the unit. Left so, it would have every later case
    // refused for the mode and not for its own reason.
    gamemode = GAMEMODE_KEEPSTEAD;
  }
}

TEST_F(MakeOwn, WithoutAPlayerCivilisationTheOldTiesStillGo)
{
  // With no civilisation to join, the unit keeps civ_id 21. The site government 11 is still set,
  // so the old government is left and the player's is joined all the same.
  plotinfo.civ_id = -1;
  figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 20, 100);
  unitst_make_own(&unit);
  EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 20), 0);
  EXPECT_EQ(unit.civ_id, 21);
  EXPECT_EQ(strength(HISTFIG_ENTITY_LINK_MEMBER, 11), 100);
}

}  // namespace
