// The craft and butcher menu: what it offers where the adventurer stands,
// how its categories nest, and how a reaction's reagents are chosen until
// the work is done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/crafting/craft_menu.h"
#include "core/game_mode.h"
#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/reaction_parts.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Opens the menu for an adventurer standing at 0, 0, 0 on a one-block map. Tests add reactions,
// categories and stones to the world first, then call open, which gathers what the menu offers.
class CraftMenu : public local_map_test {
protected:
  unitst adventurer;
  int32_t saved_mode = gamemode;
  craft_menust menu;
  int32_t saved_rows = gps.rows;

  CraftMenu()
  {
    make_map(1, 1, 1);
    gps.rows = 60;
    adventurer.pos.x = adventurer.pos.y = adventurer.pos.z = 0;
    gamemode = GAMEMODE_ADVENTURE;
    // The active list holds a plain pointer to a member of this fixture, so the destructor has to
    // empty the list before the unit goes away.
    world.units_active.push_back(&adventurer);
  }
  ~CraftMenu() override
  {
    // The menu is reset first, while the reactions and items it points to still exist.
    menu.reset();
    world.units_active.clear();
    for (reactionst *r : world.raws.reactions.reactions) delete r;
    world.raws.reactions.reactions.clear();
    for (reaction_categoryst *c : world.raws.reactions.categories) delete c;
    world.raws.reactions.categories.clear();
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
    gamemode = saved_mode;
    gps.rows = saved_rows;
  }
  // The index is the reaction's place in the world's list, so it is taken before the push. The
  // returned reference stays good as the list grows, since the list holds pointers, and tests use
  // it to add reagents and products.
  static reactionst &add_reaction(const std::string &code, const std::string &category, bool adventure = true)
  {
    auto *r = new reactionst;
    r->code = r->name = code;
    r->category = category;
    r->index = int32_t(world.raws.reactions.reactions.size());
    if (adventure) r->flags.set_flag(REACTION_ADVENTURE_MODE_ENABLED);
    world.raws.reactions.reactions.push_back(r);
    return *r;
  }
  static void add_category(const std::string &id, const std::string &parent, const std::string &name)
  {
    auto *c = new reaction_categoryst;
    c->id = id;
    c->parent = parent;
    c->name = name;
    world.raws.reactions.categories.push_back(c);
  }
  // Lays the stack on the adventurer's own tile, flagged as on the ground, where the menu finds it
  // as an item at hand.
  static itemst *stone_here(int32_t stack)
  {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, 0, -1, false);
    item->set_stack_size(stack);
    item->add_to_world_lists(true);
    item->flags |= ITEM_FLAG_ON_GROUND;
    item->pos.x = item->pos.y = item->pos.z = 0;
    return item;
  }
  // Reads the menu's two parallel lists as text: a reaction shows its code, a category shows its
  // id after a plus, and a row with neither is butchering.
  std::vector<std::string> entries() const
  {
    std::vector<std::string> out;
    for (size_t i = 0; i < menu.action_reactions.size(); ++i)
      out.push_back(menu.action_reactions[i] ? menu.action_reactions[i]->code
                                             : menu.action_categories[i].empty() ? "Butcher" : "+" + menu.action_categories[i]);
    return out;
  }
};

// FORGE lacks the adventure flag, WEAVE_AT_LOOM needs a building and LOST names a category that
// was never added, so none of them is offered. CARVE_FIGURE sits in CARVING, whose parent is
// CRAFTS, and CARVE_BEAD in CRAFTS itself, so both are reached through the single CRAFTS row. The
// key used below is the third option, which is that row.
TEST_F(CraftMenu, OffersButcheringAndTheAdventureReactionsByTheirTopCategory)
{
  add_reaction("KNAP", "");
  add_reaction("CARVE_FIGURE", "CARVING");
  add_reaction("CARVE_BEAD", "CRAFTS");
  add_reaction("FORGE", "", false);
  add_reaction("WEAVE_AT_LOOM", "").building_type = {13};
  add_reaction("LOST", "NOWHERE");
  add_category("CRAFTS", "", "Crafts");
  add_category("CARVING", "CRAFTS", "Carving");
  menu.open();
  ASSERT_TRUE(menu.open_flag);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Butcher", "KNAP", "+CRAFTS"}));
  // Inside a category: its subcategories once, then its own reactions.
  ui_key_set keys{interface_key::OPTION1 + 2};
  EXPECT_FALSE(menu.feed(keys, 0, 79));
  EXPECT_EQ(entries(), (std::vector<std::string>{"+CARVING", "CARVE_BEAD"}));
  // Butcher with nothing to butcher stays in place.
  menu.current_category.clear();
  // Clearing the category does not refresh the rows by itself; the list is rebuilt so that row 0
  // is butchering again.
  menu.build_action_list();
  EXPECT_TRUE(menu.choose(0));
  EXPECT_EQ(menu.step, CRAFT_CHOOSE_ACTION);
  ui_key_set leave{interface_key::LEAVESCREEN};
  EXPECT_TRUE(menu.feed(leave, 0, 79));
  EXPECT_FALSE(menu.open_flag);
}

// The reaction needs three stones. Taking the stack of two leaves 3 - 2 = 1 to find and drops that
// stack from the candidates; the single stone brings it to 0, and that same choice performs the
// work and closes the menu without a call to logic.
TEST_F(CraftMenu, ReagentsAreChosenUntilTheirAmountIsMetAndTheWorkIsDoneAtOnce)
{
  reactionst &knap = add_reaction("KNAP", "");
  reaction_reagent_itemst &stones = add_item_reagent(knap, "stone", 3);
  stones.item_type = ITEM_TYPE_BOULDER;
  add_item_product(knap, ITEM_TYPE_BLOCKS, 1);
  itemst *pair = stone_here(2);
  itemst *single = stone_here(1);
  menu.open();
  ASSERT_EQ(menu.items_at_hand.size(), 2u);
  ASSERT_TRUE(menu.choose(1) == false);  // KNAP, after Butcher
  ASSERT_EQ(menu.step, CRAFT_CHOOSE_REAGENTS);
  ASSERT_EQ(menu.candidates, (std::vector<itemst *>{pair, single}));
  EXPECT_EQ(menu.count_left, 3);
  EXPECT_TRUE(menu.choose(0));
  EXPECT_EQ(menu.count_left, 1) << "the stack of two counts twice";
  EXPECT_EQ(menu.candidates, std::vector<itemst *>{single});
  EXPECT_TRUE(menu.choose(0));
  EXPECT_FALSE(menu.open_flag);
  int32_t blocks = 0, boulders = 0;
  // Counts items rather than stack sizes, each comparison adding 0 or 1.
  for (const itemst *item : world.items.all_items) {
    blocks += item->get_type() == ITEM_TYPE_BLOCKS;
    boulders += item->get_type() == ITEM_TYPE_BOULDER;
  }
  EXPECT_EQ(blocks, 1);
  EXPECT_EQ(boulders, 0) << "the stones went into the work";
}

// A statue waits for the image the player designs for it; giving up on the
// design gives up on the work.
TEST_F(CraftMenu, AStatueIsCarvedOnlyOnceItsImageIsChosen)
{
  image_designerst &designer = game.main_interface.image_designer;
  adventurer.hist_figure_id = add_figure(700, "urist")->global_id;
  reactionst &carve = add_reaction("CARVE", "");
  add_item_reagent(carve, "stone", 1).item_type = ITEM_TYPE_BOULDER;
  add_item_product(carve, ITEM_TYPE_STATUE, 1).code = "statue";
  // Counts the statues in the whole world, including those left by an earlier pass of the loop.
  auto statues = [] {
    int32_t n = 0;
    for (const itemst *item : world.items.all_items) n += item->get_type() == ITEM_TYPE_STATUE;
    return n;
  };
  // The pass that goes through comes first and makes one statue. The pass that gives up must leave
  // the count at that same 1, which shows it added none.
  for (const bool give_up : {false, true}) {
    // Each pass needs a stone of its own, since the finished work uses one up.
    stone_here(1);
    menu.open();
    ASSERT_FALSE(menu.choose(1));
    menu.choose(0);
    ASSERT_EQ(menu.step, CRAFT_WAIT_FOR_IMAGE) << give_up;
    ASSERT_TRUE(designer.open);
    EXPECT_EQ(designer.context, IMAGE_DESIGNER_ADVENTURE_ACTION);
    EXPECT_EQ(designer.title, "Image information for statue");
    menu.logic();
    EXPECT_TRUE(menu.open_flag) << "the menu waits while the designer shows";
    if (give_up) designer.abandon();
    else designer.write_reference(IMAGE_REF_FIGURE, 700, -1);
    if (!give_up) {
      EXPECT_EQ(menu.image_requests[0]->image_id, 700);
    }
    // The menu learns of the designer's outcome on its next logic step, whether the image was
    // chosen or abandoned.
    menu.logic();
    EXPECT_FALSE(menu.open_flag);
    EXPECT_EQ(statues(), 1) << give_up;
  }
  // The designer belongs to the global game interface, which the fixture's destructor does not
  // touch.
  designer.reset();
}

}  // namespace
