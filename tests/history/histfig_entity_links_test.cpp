// A figure's entity links with the entities' member lists kept in step, its
// site links and its whereabouts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Drives a figure's links and whereabouts through the figure's own calls and reads the result on
// both sides. The fixture makes entities and lists them in the world, which is how a link call
// given only an id reaches the entity and updates its histfig_ids and histfigs. The fixture owns
// the entities while the world holds plain pointers, so the destructor has to take those out
// again.
class FigureLinks : public ::testing::Test {
protected:
  std::vector<std::unique_ptr<historical_entityst>> owned;
  history_figurest figure;

  FigureLinks() { figure.global_id = 7; }
  ~FigureLinks() override
  {
    // The destructor body runs before the members are destroyed, so the world drops each pointer
    // while its entity still exists.
    for (auto &entity : owned) std::erase(world.entities, entity.get());
  }
  historical_entityst &entity(int32_t id)
  {
    // Each entity has its own allocation, so a reference returned earlier stays valid when a later
    // call makes the vector grow.
    owned.push_back(std::make_unique<historical_entityst>());
    owned.back()->id = id;
    world.entities.push_back(owned.back().get());
    return *owned.back();
  }
  histfig_entity_linkst *link(histfig_entity_link_type kind, int32_t entity_id) const
  {
    for (histfig_entity_linkst *l : figure.entity_links)
      if (l->get_type() == kind && l->entity_id == entity_id) return l;
    return nullptr;
  }
};

TEST_F(FigureLinks, AMembershipTakesOverItsFormerLinksStrengthAndNeverWeakens)
{
  historical_entityst &civ = entity(1);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_FORMER_MEMBER, 1, 80);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 1, 50);
  ASSERT_EQ(figure.entity_links.size(), 1u);
  // The former link at 80 is gone and the new membership asked for 50, so the one remaining link
  // carries the larger of the two, 80.
  EXPECT_EQ(link(HISTFIG_ENTITY_LINK_MEMBER, 1)->link_strength, 80);
  EXPECT_EQ(civ.histfig_ids, std::vector<int32_t>{7});
  EXPECT_EQ(civ.histfigs, std::vector<history_figurest *>{&figure});

  // Adding a kind that is already there changes its strength only upwards: 60 leaves the 80 alone,
  // 95 replaces it. No second link or second list entry appears.
  figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 1, 60);
  EXPECT_EQ(link(HISTFIG_ENTITY_LINK_MEMBER, 1)->link_strength, 80);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 1, 95);
  EXPECT_EQ(link(HISTFIG_ENTITY_LINK_MEMBER, 1)->link_strength, 95);
  EXPECT_EQ(figure.entity_links.size(), 1u);
  EXPECT_EQ(civ.histfig_ids.size(), 1u);
}

TEST_F(FigureLinks, EndingLinksLeavesFormerKindsAndKeepsOtherMemberships)
{
  historical_entityst &civ = entity(1);
  historical_entityst &group = entity(2);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 1, 100);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_PRISONER, 1, 40);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 2, 100);
  figure.add_entity_link(HISTFIG_ENTITY_LINK_FORMER_SLAVE, 2, 10);

  // Still a prisoner of the civilisation: still on its member lists.
  figure.remove_entity_links(HISTFIG_ENTITY_LINK_MEMBER, 1);
  EXPECT_NE(link(HISTFIG_ENTITY_LINK_FORMER_MEMBER, 1), nullptr);
  EXPECT_EQ(civ.histfig_ids, std::vector<int32_t>{7});

  // Becoming the group's enemy ends the membership; the former link stays.
  figure.add_entity_link(HISTFIG_ENTITY_LINK_ENEMY, 2, 100);
  EXPECT_EQ(link(HISTFIG_ENTITY_LINK_MEMBER, 2), nullptr);
  EXPECT_NE(link(HISTFIG_ENTITY_LINK_FORMER_MEMBER, 2), nullptr);
  EXPECT_NE(link(HISTFIG_ENTITY_LINK_FORMER_SLAVE, 2), nullptr);
  EXPECT_NE(link(HISTFIG_ENTITY_LINK_ENEMY, 2), nullptr);
  // The enemy link still names the group, yet the group lists nobody: an enemy link, like the
  // former kinds, does not keep a figure on the member lists.
  EXPECT_TRUE(group.histfig_ids.empty());

  // Here -1 stands for any kind and any entity, so each current link ends at once. The prisoner
  // link, the last that kept the figure on the civilisation's lists, turns into its former kind.
  figure.remove_entity_links(-1, -1);
  for (const histfig_entity_linkst *l : figure.entity_links) {
    EXPECT_NE(l->get_type(), HISTFIG_ENTITY_LINK_MEMBER);
    EXPECT_NE(l->get_type(), HISTFIG_ENTITY_LINK_PRISONER);
    EXPECT_NE(l->get_type(), HISTFIG_ENTITY_LINK_ENEMY);
  }
  EXPECT_NE(link(HISTFIG_ENTITY_LINK_FORMER_PRISONER, 1), nullptr);
  EXPECT_TRUE(civ.histfig_ids.empty());
  EXPECT_TRUE(civ.histfigs.empty());
}

TEST_F(FigureLinks, WhereaboutsChangeWithTheirDate)
{
  const int32_t saved_year = year;
  year = 120;
  world_sitest site;
  site.global_x1 = 30;
  site.global_x2 = 35;
  site.global_y1 = 10;
  site.global_y2 = 13;
  figure.change_state(1, 4, -1, -1, -1, -1, &site);
  const histfig_state_profilest *where = figure.get_whereabouts();
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(where->state, 1);
  EXPECT_EQ(where->site_id, 4);
  // With a site given, the position is its middle in whole numbers: (30 + 35) / 2 = 32 and (10 +
  // 13) / 2 = 11, which gives 97 and 34.
  EXPECT_EQ(where->abs_smm_x, 32 * 3 + 1);
  EXPECT_EQ(where->abs_smm_y, 11 * 3 + 1);
  EXPECT_EQ(where->year, 120);

  // The same place again moves the position only.
  year = 121;
  figure.change_state(1, 4, -1, -1, 2, 3, nullptr);
  EXPECT_EQ(where->abs_smm_x, 2 * 48 + 1);
  EXPECT_EQ(where->year, 120);
  // State and place both differ now, so the date moves to 121. The negative x unsets both
  // coordinates although y is 3. The pointer fetched earlier sees this because the profile is
  // changed in place.
  figure.change_state(0, -1, 9, -1, -5, 3, nullptr);
  EXPECT_EQ(where->abs_smm_x, -1);
  EXPECT_EQ(where->abs_smm_y, -1);
  EXPECT_EQ(where->subregion_id, 9);
  EXPECT_EQ(where->year, 121);
  year = saved_year;

  figure.site_links.push_back(new histfig_site_link_hangoutst);
  // Index 3 lies past the single link, so the call must leave the list as it is.
  figure.remove_site_link(3);
  EXPECT_EQ(figure.site_links.size(), 1u);
  figure.remove_site_link(0);
  EXPECT_TRUE(figure.site_links.empty());
}

}  // namespace
