// The services job completion shares: the building at a tile, items settling
// where they land, ordered indexes, the road graph routines, the five-roll
// craft quality and the quality kept in a job's flags.
#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "history/histfig.h"
#include "objects/building_kinds.h"
#include "objects/craft_quality.h"
#include "objects/job.h"
#include "objects/job_lookups.h"
#include "units/projectile.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"
#include "world/tile_spatter.h"

namespace {

// Exercises shared helpers in two ways: on a small map built by the fixture constructors, and on
// tables and graphs written out by hand. The map tests place buildings and items first, then call
// the lookup or settling routine and read item flags, references and positions back. The table
// tests compare whole result vectors, so numbering and order are pinned as well as content. The
// quality test draws from a generator it seeds itself, which keeps its statistics repeatable.
class job_lookups : public local_map_test {
protected:
    job_lookups() { make_map(1, 1, 1, 43); }
};

TEST_F(job_lookups, TheMostRecentlyListedBuildingStandsAtATile)
{
    EXPECT_EQ(find_building_at(5, 5, 0), nullptr);
    // Both buildings cover the same tile, so the position alone cannot decide and the answer shows
    // which end of the list wins.
    auto *first = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 5, 5, 0);
    auto *second = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 5, 5, 0);
    EXPECT_EQ(find_building_at(5, 5, 0), second);
    EXPECT_NE(find_building_at(5, 5, 0), first);
    EXPECT_EQ(find_building_at(5, 5, 1), nullptr) << "another level";
}

TEST_F(job_lookups, ADrinkLandingAnywhereBecomesSpatter)
{
    auto *drink = new actual_item_for_test(ITEM_TYPE_DRINK);
    drink->mat_type = 6;  // water
    drink->move_to_ground(4, 4, 0);
    auto *boulder = new actual_item_for_test(ITEM_TYPE_BOULDER);
    boulder->move_to_ground(4, 4, 0);
    // One call handles the items on the tile by kind: the drink turns into spatter and is marked
    // removed, while the solid boulder stays as it was.
    settle_items_at_tile(4, 4, 0);
    EXPECT_TRUE(drink->flags & ITEM_FLAG_REMOVED);
    EXPECT_TRUE(tile_has_spatter(world, 4, 4, 0));
    EXPECT_FALSE(boulder->flags & ITEM_FLAG_REMOVED) << "a creature could stand there";
}

class job_lookups_two_levels : public local_map_test {
protected:
    job_lookups_two_levels() { make_map(1, 1, 2, 43); }
};

TEST_F(job_lookups_two_levels, AnItemOverOpenSpaceDropsAndOneOnTheLowestLevelStays)
{
    // The hole at level 1 has a floor below it at level 0; the hole at level 0 has no level to
    // fall to.
    map_set_tiletype(world, 4, 4, 1, TILETYPE_OPEN_SPACE);
    map_set_tiletype(world, 6, 6, 0, TILETYPE_OPEN_SPACE);
    auto *boulder = new actual_item_for_test(ITEM_TYPE_BOULDER);
    boulder->move_to_ground(4, 4, 1);
    auto *strand = new actual_item_for_test(ITEM_TYPE_THREAD);
    strand->flags |= ITEM_FLAG_WEB;
    strand->move_to_ground(4, 4, 1);
    auto *bottom = new actual_item_for_test(ITEM_TYPE_BOULDER);
    bottom->move_to_ground(6, 6, 0);

    // A true result means the item left the tile: it trades its ground flag for a claim and hangs
    // on a projectile until it lands.
    EXPECT_TRUE(boulder->settle_on_tile(4, 4, 1));
    EXPECT_FALSE(boulder->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_TRUE(boulder->flags & ITEM_FLAG_CLAIMED);
    ASSERT_TRUE(boulder->has_general_ref_kind(GENERAL_REF_PROJECTILE));
    // The item knows its projectile only through the id in its last general reference, so the fall
    // is looked up from there.
    auto *fall = static_cast<proj_itemst *>(find_projectile(boulder->general_refs.back()->get_id()));
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->item, boulder);
    EXPECT_EQ(fall->cur_pos.z, 1);
    const uint32_t expected = PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING |
                              PROJ_FLAG_BOUNCING | PROJ_FLAG_LOOSE_ITEM;
    EXPECT_EQ(fall->flags, expected);
    EXPECT_GE(fall->accuracy, 0);
    EXPECT_LE(fall->accuracy, 10);

    EXPECT_FALSE(strand->settle_on_tile(4, 4, 1)) << "a web strand hangs where it is";
    EXPECT_TRUE(strand->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_FALSE(bottom->settle_on_tile(6, 6, 0)) << "nothing below the lowest level";
    EXPECT_TRUE(bottom->flags & ITEM_FLAG_ON_GROUND);

    // Gravity takes it to the floor below, where it lies again.
    int32_t steps = 0;
    while (steps < 200 && !fall->flight_step()) ++steps;
    // The loop gives up at 200 steps, so a fall that never lands fails here instead of hanging the
    // run.
    ASSERT_LT(steps, 200);
    delete_projectile(fall);
    EXPECT_TRUE(boulder->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_FALSE(boulder->flags & ITEM_FLAG_CLAIMED);
    EXPECT_EQ(boulder->pos.x, 4);
    EXPECT_EQ(boulder->pos.y, 4);
    EXPECT_EQ(boulder->pos.z, 0);
}

TEST(job_lookup_tables, IndexesOrderedByValue)
{
    // Zero entries are left out. The two fives, at 1 and 3, come first in index order, then the
    // three at 2.
    EXPECT_EQ(order_indices_by_value({0, 5, 3, 5}), (std::vector<int16_t>{1, 3, 2}));
    EXPECT_TRUE(order_indices_by_value({0, 0}).empty());
    EXPECT_STREQ(get_agreement_clause_label(2), "lumber limits");
    EXPECT_STREQ(get_agreement_clause_label(3), "something");
}

TEST(job_lookup_tables, RoadGraphs)
{
    edge_graphst graph;
    graph.node_count = 4;
    graph.node_a = {0, 2};
    graph.node_b = {1, 3};
    EXPECT_EQ(label_graph_components(graph), 2);
    EXPECT_EQ(graph.labels, (std::vector<int32_t>{2, 2, 1, 1})) << "numbered from the last node";

    // A path 0-1-2-3 keeping 0 and 2: the spur to 3 goes.
    edge_graphst path;
    path.node_count = 4;
    path.node_a = {0, 1, 2};
    path.node_b = {1, 2, 3};
    EXPECT_EQ(label_graph_components(path), 1);
    std::vector<int32_t> states = {EDGE_CHOSEN, EDGE_CANDIDATE, EDGE_CANDIDATE};
    // The keep mask has one entry for each of the four nodes, while the states have one for each
    // of the three edges.
    prune_dead_ends(path, {1, 0, 1, 0}, states);
    EXPECT_EQ(states, (std::vector<int32_t>{EDGE_CANDIDATE, EDGE_CANDIDATE, EDGE_CANDIDATE}));

    std::vector<int32_t> grow_states = {EDGE_CANDIDATE, 0, EDGE_CANDIDATE};
    std::vector<uint8_t> marked;
    grow_random_spanning_set(path, grow_states, 1, marked);
    // The growth is random, but a path has just one way to join its ends, so the result is the
    // same for every draw.
    EXPECT_EQ(marked, (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(grow_states[1], EDGE_CHOSEN) << "the gap is bridged by a chosen edge";
}

TEST(craft_quality, FiveTestsOfSkill)
{
    push_random_seed(11);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(roll_craft_quality(0), 0);
    int32_t fives = 0, fives_bonus = 0;
    constexpr int32_t N = 6000;
    for (int i = 0; i < N; ++i) {
        const int16_t q = roll_craft_quality(30);
        EXPECT_GE(q, 4) << "above 20 rolls like 20";
        fives += q == 5;
        fives_bonus += roll_craft_quality(30, 2) == 5;
    }
    pop_random_generator();
    // Skill 30 counts as 20, so a five is expected in 20/75 = 0.267 of rolls, and with a bonus of
    // 2 in 22/75 = 0.293. Over 6000 rolls the standard deviation is about 0.006, well inside the
    // tolerance.
    EXPECT_NEAR(double(fives) / N, 20.0 / 25 / 3, 0.025);
    EXPECT_NEAR(double(fives_bonus) / N, 22.0 / 25 / 3, 0.025);

    jobst job;
    // Starting with all quality bits set shows that the old quality is cleared before the new one
    // goes in: 5 << 11 is 0x2800, and the unrelated low bit survives.
    job.flags = JOB_FLAG_QUALITY_MASK | 1u;
    store_product_quality(job, 5);
    EXPECT_EQ(job.flags, 0x2800u | 1u);

    history_figurest figure;
    figure.note_masterpiece(7);
    figure.note_masterpiece(7);
    EXPECT_EQ(figure.masterpieces, std::vector<int32_t>{7});
}

}  // namespace
