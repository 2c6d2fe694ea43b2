// An adventurer's crafting by hand: the reaction is performed on the chosen
// items, what is made goes to the adventurer, and the announcement lines say
// what came of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/crafting/adventure_craft.h"
#include "core/game_mode.h"
#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/reaction_parts.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Holds a reaction with one stone reagent and an adventurer to perform it. Game mode, items and
// reports are global, so the fixture notes the mode and the number of reports before a test adds
// its own.
class AdventureCraft : public local_map_test {
protected:
  reactionst reaction;
  unitst adventurer;
  int32_t saved_mode = gamemode;
  size_t reports_before = world.reports.reports.size();

  reaction_reagent_itemst *stones = nullptr;

  AdventureCraft()
  {
    make_map(1, 1, 1);
    gamemode = GAMEMODE_ADVENTURE;
    stones = &add_item_reagent(reaction, "stone", 1);
  }
  ~AdventureCraft() override
  {
    // Walks a copy, because removing an item changes the list being walked. Items left waiting for
    // deletion are freed afterwards, so none reach the next test.
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
    gamemode = saved_mode;
  }
  static itemst *stone(int32_t stack)
  {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, 0, -1, false);
    item->set_stack_size(stack);
    item->add_to_world_lists(true);
    return item;
  }
  // Gives only the reports added since reports_before was last set; a test moves that mark forward
  // to look at its next piece of work alone.
  std::vector<const reportst *> reports() const
  {
    return {world.reports.reports.begin() + std::ptrdiff_t(reports_before), world.reports.reports.end()};
  }
  static std::string named(const itemst *item)
  {
    std::string name;
    item->get_full_name(name, 0, 0);
    return name;
  }
  // The second list must match the items in length, so it is sized from them and filled with
  // zeros.
  reaction_resultst craft(std::vector<itemst *> items)
  {
    return perform_adventure_craft(reaction, adventurer, items, std::vector<int32_t>(items.size(), 0), {});
  }
};

// One stone makes one run of two blocks, and both are named. A stack of three makes three runs and
// so six blocks, of which the line names the first.
TEST_F(AdventureCraft, TwoItemsAreNamedBothAndMoreOnlyTheFirst)
{
  add_item_product(reaction, ITEM_TYPE_BLOCKS, 2);
  const reaction_resultst two = craft({stone(1)});
  ASSERT_EQ(two.made_items.size(), 2u);
  ASSERT_EQ(reports().size(), 1u);
  const reportst &line = *reports()[0];
  EXPECT_EQ(line.text, "You make " + named(two.made_items[0]) + " and " + named(two.made_items[1]) + ".");
  EXPECT_EQ(line.type, 135);
  EXPECT_EQ(line.color, 6);
  EXPECT_EQ(line.bright, 1);

  reports_before = world.reports.reports.size();
  const reaction_resultst six = craft({stone(3)});
  ASSERT_EQ(six.made_items.size(), 6u);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0]->text, "You make " + named(six.made_items[0]) + " and more.");
}

TEST_F(AdventureCraft, WorkThatMakesNothingSaysSo)
{
  // Two stones a run and one at hand: no run, nothing made, nothing used.
  stones->quantity = 2;
  add_item_product(reaction, ITEM_TYPE_BLOCKS, 1);
  // This stone outlives the first attempt because a run that lacks its reagents uses nothing, so
  // the same item can be tried again below.
  itemst *one = stone(1);
  EXPECT_TRUE(craft({one}).made_items.empty());
  EXPECT_EQ(one->get_stack_size(), 1);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0]->text, "You make nothing.");
  EXPECT_EQ(reports()[0]->bright, 0);

  // With a skill set, the line for fruitless work speaks of practice instead of saying that
  // nothing was made.
  reaction.skill = 0;
  reports_before = world.reports.reports.size();
  craft({one});
  ASSERT_EQ(reports().size(), 1u);
  // A search from the end limited to position 0 is a test for a prefix. The skill's name stands
  // between the two checked pieces and is left open.
  EXPECT_EQ(reports()[0]->text.rfind("You practice your ", 0), 0u);
  EXPECT_NE(reports()[0]->text.find(" but make nothing of note."), std::string::npos) << reports()[0]->text;
}

}  // namespace
