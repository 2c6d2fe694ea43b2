// Entity links, army goods, profession words, mission titles and the room walker.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "keepstead/missions.h"
#include "objects/item.h"
#include "world/world.h"
#include "worldgen/rect_walker.h"

namespace {

// Supplies the two overrides that let the tests create items directly. The name is appended to
// out, so text already there stays.
struct plain_item : itemst {
    int16_t get_type() const override { return ITEM_TYPE_ROCK; }
    void get_display_name(std::string &out, uint8_t) const override { out += "rock"; }
};

TEST(SmallOperations, EntityLinksListChildrenOnce)
{
    historical_entityst e;
    // The first argument is the link type. Only type 1 targets reach children, so 7 stays out, and
    // the repeated link to 40 is kept in entity_links but listed once among the children.
    e.add_entity_link(1, 40);
    e.add_entity_link(0, 7);
    e.add_entity_link(1, 12);
    e.add_entity_link(1, 40);
    ASSERT_EQ(e.entity_links.size(), 4u);
    // No strength is passed to add_entity_link, so the 100 on the second link is the one it sets
    // itself.
    EXPECT_EQ(e.entity_links[1]->strength, 100);
    // Children come out in ascending order: 12 stands before 40 although 40 was added first.
    EXPECT_EQ(e.children, (std::vector<int32_t>{12, 40}));
}

TEST(SmallOperations, AnArmyDiscardsItsGoods)
{
    armyst army;
    auto *a = new plain_item();
    a->id = 3;
    auto *b = new plain_item();
    b->id = 8;
    // Item b is in both lists and a only in the world's, so the discard has to take b out of each
    // and leave a alone.
    world.items.all_items = {a, b};
    army.items = {b};
    army_discard_goods(army);
    EXPECT_TRUE(army.items.empty());
    EXPECT_EQ(world.items.all_items, (std::vector<itemst *>{a}));
    // The world outlives the test, so its list is emptied before a is deleted and no dangling
    // pointer remains.
    world.items.all_items.clear();
    delete a;
}

// The army leaves the world list and its controller's entity's list, lets its
// items go without deleting them and deletes its members and groups; the
// controller stays. A controller whose entity is gone still lets it leave.
TEST(SmallOperations, RemovingAnArmyTakesItOutOfTheWorld)
{
    historical_entityst entity;
    entity.id = 5;
    army_controllerst controller;
    controller.entity_id = 5;
    armyst kept, gone, orphan;
    kept.id = 1;
    gone.id = 2;
    orphan.id = 3;
    for (armyst *a : {&gone, &orphan}) {
        a->controller = &controller;
        a->controller_id = 9;
    }
    // The item lives on the stack, so the removal may only drop the pointer to it. The member and
    // the group are allocated with new because the removal deletes them.
    plain_item carried;
    gone.items = {&carried};
    gone.members.push_back(new army_memberst());
    gone.population_groups.push_back(new population_groupst());
    world.entities = {&entity};
    world.armies = {&kept, &gone, &orphan};
    // The orphan is not in the entity's list, only in the world's and under the same controller.
    entity.armies = {&kept, &gone};

    army_remove_wrapper(gone);
    EXPECT_EQ(world.armies, (std::vector<armyst *>{&kept, &orphan}));
    EXPECT_EQ(entity.armies, (std::vector<armyst *>{&kept}));
    EXPECT_TRUE(gone.items.empty() && gone.members.empty() && gone.population_groups.empty());
    EXPECT_EQ(gone.controller, &controller);
    EXPECT_EQ(gone.controller_id, 9);

    controller.entity_id = 77;  // no such entity any more
    remove_army(orphan);
    EXPECT_EQ(world.armies, (std::vector<armyst *>{&kept}));
    // These lists point at locals of this test and must be empty before those go out of scope.
    world.entities.clear();
    world.armies.clear();
}

TEST(SmallOperations, CreatureProfessionWords)
{
    creature_handlerst handler;
    auto *c = new creature_rawst();
    // Only index 25 is given words. Index 26 exists but is blank, so has_profession_name must
    // judge the text and not just the index.
    c->singular[25] = "stonecrafter";
    c->plural[25] = "stonecrafters";
    handler.creatures.push_back(c);
    std::string out;
    EXPECT_TRUE(handler.has_profession_name(0, -1, 25));
    EXPECT_FALSE(handler.has_profession_name(0, -1, 26));
    EXPECT_FALSE(handler.has_profession_name(0, -1, 135));
    // The handler holds a single creature, index 0, so race 1 is out of range and answers false.
    EXPECT_FALSE(handler.has_profession_name(1, -1, 25));
    // With both switches on, the plural "stonecrafters" is taken and its first letter capitalised.
    EXPECT_TRUE(handler.get_profession_name(out, 0, -1, 25, true, true));
    EXPECT_EQ(out, "Stonecrafters");
    EXPECT_FALSE(handler.get_profession_name(out, 0, -1, 135, false, false));
    EXPECT_FALSE(handler.get_profession_name(out, 0, -1, 3, false, false));
}

TEST(SmallOperations, MissionTitles)
{
    const struct {
        std::vector<int16_t> goals;
        const char *title;
    } cases[] = {{{16, 10}, "Demand surrender"}, {{14, 1}, "Make peace"}, {{16}, "Improve trade"},
                 {{2, 3}, "Diplomacy"},           {{}, "Diplomacy"}};
    // Goals are read in combination: 16 with 10 demands surrender, while 16 alone improves trade.
    // An unmatched pair and an empty list both fall back to "Diplomacy".
    for (const auto &c : cases) {
        std::string out;
        mission_title(c.goals, out);
        EXPECT_EQ(out, c.title);
    }
}

TEST(SmallOperations, RoomWalkerRowsAndStart)
{
    // Several seeds are tried because the side from which the rows are swept is random, so py may
    // be 1 or -1. With a single row the start is (2, 3) either way.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        push_random_seed(seed);
        rect_walkerst w;
        w.x1 = 2;
        w.y1 = 3;
        w.x2 = 5;
        w.y2 = 3;
        rect_walk_set_direction(w, 3);  // east
        // Both corners are inclusive: x from 2 to 5 gives a row of 5 - 2 + 1 = 4, and y from 3 to
        // 3 gives one row.
        EXPECT_EQ(w.row_length, 4);
        EXPECT_EQ(w.row_count, 1);
        EXPECT_EQ(w.start_x, 2);
        EXPECT_EQ(w.start_y, 3);
        EXPECT_EQ(w.px, 0);
        EXPECT_EQ(std::abs(w.py), 1);
        pop_random_generator();
    }
    push_random_seed(9);
    rect_walkerst w;
    // x1 and y1 keep their defaults of 0, so a row along y has 6 - 0 + 1 = 7 steps and there are 1
    // - 0 + 1 = 2 rows.
    w.x2 = 1;
    w.y2 = 6;
    rect_walk_set_direction(w, 0);  // south: rows run along y
    EXPECT_EQ(w.row_length, 7);
    EXPECT_EQ(w.row_count, 2);
    EXPECT_EQ(w.start_y, 0);
    pop_random_generator();
}

} // namespace
