// Automatic reactions: a smelter starts them on its phase under its standing
// order and never while it holds one; a fuel reaction needs a coal bar at a
// furnace without magma; kitchens never start the same reaction twice while
// smelters may; reagents must lie within reach; only reactions the player's
// people know are started.
#include <gtest/gtest.h>

#include <algorithm>

#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Drives the per-tick update of smelters and kitchens against reactions built on the spot, and
// checks which reaction jobs each building ends up with. The fixture registers a civilisation
// whose raw definition lists the permitted reactions, picks a season_count on which the furnace
// acts, and puts all tiles in one walk group. Jobs are tracked in the world's job handler and in
// the building's own list, so a test that wants a fresh pass clears both. Reactions and buildings
// enter world-wide lists, and the destructor takes them out again.
constexpr int32_t FURNACE = 5, WORKSHOP = 13;

struct ReactionUpdateTest : local_map_test {
  // The standing orders and the civilisation id are globals. Member initialisers run before the
  // constructor body, so these copies are taken before it overwrites the originals.
  uint8_t saved_smelter = standingorder_smelter, saved_kitchen = standingorder_kitchen;
  int32_t saved_civ = plotinfo.civ_id;
  entity_rawst raw;
  historical_entityst civ;
  std::vector<reactionst *> reactions;
  std::vector<buildingst *> made;

  ReactionUpdateTest()
  {
    make_map(1, 1, 1, 43);
    // The groups are written by hand as 1, so that each tile counts as connected to the others and
    // distance on foot never decides a test.
    for (map_blockst *b : world.map_blocks)
      for (auto &column : b->walk_group)
        for (uint32_t &g : column) g = 1;
    civ.id = 3;
    civ.entity_raw = &raw;
    world.entities.push_back(&civ);
    plotinfo.civ_id = civ.id;
    standingorder_smelter = 1;
    standingorder_kitchen = 1;
    // The furnace acts at 20 and at 120 but not at 21; the kitchen tests set 70 instead.
    season_count = 20;
  }
  ~ReactionUpdateTest() override
  {
    // The handler's jobs go first, then each building's list is emptied before the building is
    // deleted, so that its deletion cannot touch a job that is already gone.
    world.job_handler.clear();
    for (buildingst *b : made) {
      b->jobs.clear();
      b->remove_from_kind_lists();
      delete b;
    }
    for (reactionst *r : reactions) {
      std::erase(world.raws.reactions.reactions, r);
      delete r;
    }
    // civ is a member of the fixture, so its pointer has to leave the world's list before the
    // fixture ends.
    std::erase(world.entities, &civ);
    plotinfo.civ_id = saved_civ;
    standingorder_smelter = saved_smelter;
    standingorder_kitchen = saved_kitchen;
  }
  // A known automatic reaction run at the building kind given.
  reactionst *reaction(const char *code, int32_t type, int32_t subtype, bool fuel = false, bool known = true)
  {
    auto *r = new reactionst();
    r->code = code;
    r->name = code;
    r->flags.set_flag(REACTION_AUTOMATIC);
    if (fuel) r->flags.set_flag(REACTION_FUEL);
    // These four lists run in parallel: position 0 in all of them describes the same building
    // kind.
    r->building_type.push_back(type);
    r->building_subtype.push_back(subtype);
    r->building_custom.push_back(-1);
    r->building_hotkey.push_back(0);
    // Taken before the push, the list size equals the position the reaction is about to get. The
    // permitted list names reactions by this number, and one left out of it is unknown to the
    // civilisation.
    r->index = int32_t(world.raws.reactions.reactions.size());
    world.raws.reactions.reactions.push_back(r);
    reactions.push_back(r);
    if (known) raw.permitted_reaction_ids.push_back(r->index);
    return r;
  }
  template <typename T>
  T *building(int32_t type, int16_t subtype, int32_t x)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    // The id follows from the column, 903 for x = 3, so two buildings in one test must stand at
    // different x.
    b->id = 900 + x;
    b->set_subtype(subtype);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = 4;
    b->z = 0;
    b->set_stage(b->get_stage_count());
    b->add_to_kind_lists(true);
    made.push_back(b);
    return b;
  }
  building_furnacest *smelter(int32_t x) { return building<building_furnacest>(BUILDING_TYPE_FURNACE, 1, x); }
  building_workshopst *kitchen(int32_t x) { return building<building_workshopst>(BUILDING_TYPE_WORKSHOP, 19, x); }
  template <typename T>
  static T *ground_item(int16_t x, int16_t y)
  {
    auto *item = new T(false);
    item->add_to_world_lists(true);
    item->move_to_ground(x, y, 0);
    return item;
  }
  // Keeps just the jobs of type 209 and returns their reaction names in job order, so that one
  // comparison checks both which reactions started and in what sequence.
  static std::vector<std::string> reaction_jobs(const buildingst &b)
  {
    std::vector<std::string> names;
    for (const jobst *j : b.jobs)
      if (j->job_type == 209) names.push_back(j->reaction_name);
    return names;
  }
};

TEST_F(ReactionUpdateTest, ASmelterStartsItsReactionsOnlyOnItsPhaseAndNotWhileItHoldsOne)
{
  reaction("SMELT_A", FURNACE, 1);
  reaction("SMELT_B", FURNACE, 1);
  // COOK belongs to another building kind and UNKNOWN is missing from the permitted list, so
  // neither may turn up in the furnace's jobs.
  reaction("COOK", WORKSHOP, 19);
  reaction("UNKNOWN", FURNACE, 1, false, false);
  building_furnacest *furnace = smelter(3);
  season_count = 21;
  furnace->update_tick();
  EXPECT_TRUE(furnace->jobs.empty()) << "off its phase";
  season_count = 120;
  standingorder_smelter = 0;
  furnace->update_tick();
  EXPECT_TRUE(furnace->jobs.empty()) << "the standing order is off";
  standingorder_smelter = 1;
  furnace->update_tick();
  EXPECT_EQ(reaction_jobs(*furnace), (std::vector<std::string>{"SMELT_A", "SMELT_B"}))
      << "every known reaction of the furnace in definition order, one pass";
  ASSERT_FALSE(furnace->jobs.empty());
  EXPECT_EQ(furnace->jobs[0]->pos.x, 3);
  // The count is still 120 and the order still on, so only the jobs already held keep this second
  // update from doubling the two to four.
  furnace->update_tick();
  EXPECT_EQ(furnace->jobs.size(), 2u) << "none while it holds a reaction job";
}

TEST_F(ReactionUpdateTest, AFuelReactionNeedsACoalBarAtAFurnaceWithoutMagma)
{
  reaction("BURN", FURNACE, 1, true);
  reaction("COLD", FURNACE, 1);
  reaction("BURN_TOO", FURNACE, 1, true);
  building_furnacest *furnace = smelter(3);
  // No bar exists yet. COLD stands between the two fuel reactions and still starts, which shows
  // that missing fuel skips a reaction instead of ending the pass.
  furnace->update_tick();
  EXPECT_EQ(reaction_jobs(*furnace), std::vector<std::string>{"COLD"});
  world.job_handler.clear();
  furnace->jobs.clear();
  auto *bar = ground_item<item_barst>(8, 8);
  bar->mat_type = 0;
  furnace->update_tick();
  EXPECT_EQ(reaction_jobs(*furnace), std::vector<std::string>{"COLD"}) << "a bar of another material is no fuel";
  world.job_handler.clear();
  furnace->jobs.clear();
  // The same bar, on the same tile, becomes fuel by its material alone, and all three reactions
  // then start in definition order.
  bar->mat_type = 7;
  furnace->update_tick();
  EXPECT_EQ(reaction_jobs(*furnace), (std::vector<std::string>{"BURN", "COLD", "BURN_TOO"}));
}

TEST_F(ReactionUpdateTest, TwoKitchensNeverStartTheSameReactionAndTwoSmeltersCan)
{
  reaction("COOK", WORKSHOP, 19);
  reaction("SMELT", FURNACE, 1);
  season_count = 70;
  building_workshopst *first = kitchen(3), *second = kitchen(7);
  first->update_tick();
  // The first kitchen still holds its COOK job at this point, and that is what keeps the second
  // one idle.
  second->update_tick();
  EXPECT_EQ(reaction_jobs(*first), std::vector<std::string>{"COOK"});
  EXPECT_TRUE(second->jobs.empty());
  season_count = 20;
  building_furnacest *a = smelter(11), *b = smelter(14);
  a->update_tick();
  b->update_tick();
  EXPECT_EQ(reaction_jobs(*a), std::vector<std::string>{"SMELT"});
  EXPECT_EQ(reaction_jobs(*b), std::vector<std::string>{"SMELT"});
}

TEST_F(ReactionUpdateTest, AReactionStartsOnlyWithItsReagentsAtHand)
{
  reactionst *r = reaction("GUT", WORKSHOP, 19);
  auto *fish = new reaction_reagent_itemst();
  fish->item_type = ITEM_TYPE_FISH_RAW;
  fish->quantity = 2;
  r->reagents.push_back(fish);
  // A reagent carried inside another's container asks nothing by itself.
  auto *inside = new reaction_reagent_itemst();
  inside->item_type = ITEM_TYPE_BAR;
  inside->reagent_flags = REAGENT_CONTAINED;
  r->reagents.push_back(inside);
  season_count = 70;
  building_workshopst *shop = kitchen(3);
  ground_item<item_fish_rawst>(9, 9);
  shop->update_tick();
  EXPECT_TRUE(shop->jobs.empty()) << "one fish of two";
  // The second fish brings the count up to the reagent's quantity of 2. No bar is ever put down,
  // so the contained reagent does not hold the reaction back.
  ground_item<item_fish_rawst>(10, 9);
  shop->update_tick();
  EXPECT_EQ(reaction_jobs(*shop), std::vector<std::string>{"GUT"});
}

TEST_F(ReactionUpdateTest, OnlyReactionsThePlayersPeopleKnowAreAvailable)
{
  reactionst *known = reaction("KNOWN", FURNACE, 1);
  reactionst *open = reaction("OPEN", FURNACE, 1, false, false);
  // This flag opens a reaction by itself: the civilisation's list does not name it, and it stays
  // available below even when no civilisation is set.
  open->flags.set_flag(REACTION_KEEPSTEAD_MODE_ENABLED);
  reactionst *unknown = reaction("UNKNOWN", FURNACE, 1, false, false);
  EXPECT_TRUE(reaction_available_to_player(known->index));
  EXPECT_TRUE(reaction_available_to_player(open->index));
  EXPECT_FALSE(reaction_available_to_player(unknown->index));
  // A craft made for the people itself is theirs though no definition names it.
  civ.reaction_indices = {unknown->index};
  EXPECT_TRUE(reaction_available_to_player(unknown->index));
  civ.reaction_indices.clear();
  // Valid indices run from 0 to size - 1, so this and the next check ask just outside both ends
  // and expect a plain false.
  EXPECT_FALSE(reaction_available_to_player(-1));
  EXPECT_FALSE(reaction_available_to_player(int32_t(world.raws.reactions.reactions.size())));
  plotinfo.civ_id = -1;
  EXPECT_FALSE(reaction_available_to_player(known->index));
  EXPECT_TRUE(reaction_available_to_player(open->index));
  building_furnacest *furnace = smelter(3);
  // OPEN is still available here, yet nothing starts: the update needs a civilisation whatever the
  // availability of a single reaction.
  furnace->update_tick();
  EXPECT_TRUE(furnace->jobs.empty()) << "no reactions without the player's civilisation";
}

}  // namespace
