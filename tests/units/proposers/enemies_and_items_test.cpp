// Hostile creatures go for the nearest enemy they can see on the unit list;
// thieves and curious creatures go for the most valuable item they may take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "defs/creature_flags.h"
#include "objects/general_ref.h"
#include "objects/item_world_lists.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/support/local_map.h"

namespace {

// Checks what propose_attack_nearest_enemy, nearest_enemies_of and choose_item_to_take pick on
// small hand-built maps. Where several targets tie, the tests call many times and bound how often
// each comes up; where one is ruled out, no call may return it. plain_nearest_walk works out the
// nearest enemies afresh from world.units_active, and nearest_enemy_index compares
// nearest_enemies_of with it after changes to the units and the list. The fixtures put units or
// items into global world lists, and the two with several units empty world.units_active in their
// destructors, before the units themselves go.
class nearest_enemy : public local_map_test {
protected:
    unitst u, a, b, c;
    unit_situationst situation;
    nearest_enemy()
    {
        make_map(2, 2, 2, 43);
        u.id = 1, a.id = 2, b.id = 3, c.id = 4;
        u.pos = {10, 10, 0};
        a.pos = {13, 10, 0};
        b.pos = {10, 7, 0};
        // Seven away as plain_nearest_walk measures it: six tiles along y plus one level. The
        // other two are three away, so they tie and beat this one.
        c.pos = {10, 16, 1};
        u.mood = UNIT_MOOD_BERSERK;  // everyone is its enemy
        world.units_active = {&u, &a, &b, &c};
    }
    ~nearest_enemy() override { world.units_active.clear(); }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_attack_nearest_enemy(choice, situation, PRIORITY_MAIN);
        return choice;
    }
};

TEST_F(nearest_enemy, EqualNearestAreDrawnAndAFartherOneNever)
{
    int32_t to_a = 0, to_b = 0;
    for (int i = 0; i < 400; ++i) {
        const unit_behaviour_choicest choice = propose();
        ASSERT_EQ(choice.kind, BEHAVIOUR_GO_TO_AREA_2);
        ASSERT_EQ(choice.priority, PRIORITY_MAIN);
        ASSERT_NE(choice.y, 16) << "the third is farther";
        (choice.x == 13 ? to_a : to_b) += 1;
    }
    // An even draw gives each about 200 of 400 with a spread of about 10, so 150 leaves room for
    // chance yet catches a draw that favours one.
    EXPECT_GT(to_a, 150);
    EXPECT_GT(to_b, 150);
}

TEST_F(nearest_enemy, HiddenOrCagedEnemiesAreNoTargets)
{
    a.flags1 |= UNIT_FLAGS1_HIDDEN;
    b.flags1 |= UNIT_FLAGS1_CAGED;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(propose().z, 1) << "only the third is left";
    c.flags1 |= UNIT_FLAGS1_HIDDEN;
    EXPECT_EQ(propose().kind, -1);
}

TEST_F(nearest_enemy, AChoiceAtTheMainPriorityStays)
{
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_WANDER;
    choice.priority = PRIORITY_MAIN;
    u.propose_attack_nearest_enemy(choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, BEHAVIOUR_WANDER);
}

TEST_F(nearest_enemy, WithoutEnemiesNothingIsWritten)
{
    // The hostility here comes from the berserk mood of u alone, so ending it leaves three visible
    // units and no target.
    u.mood = -1;
    EXPECT_EQ(propose().kind, -1);
}

// The walk the search must agree with: every active unit in list order,
// keeping the nearest enemies seen, each record read as it is now.
std::vector<unitst *> plain_nearest_walk(unitst &u)
{
    constexpr uint32_t skipped = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_HIDDEN | UNIT_FLAGS1_CAGED;
    std::vector<unitst *> nearest;
    // Above what an int16_t distance can hold, so the first enemy met always becomes the best so
    // far.
    int32_t best = 100000;
    for (unitst *other : world.units_active) {
        if (!other || other == &u || (other->flags1 & skipped) || !u.is_hostile_to(*other)) continue;
        const float fx = float(other->pos.x - u.pos.x), fy = float(other->pos.y - u.pos.y);
        // The flat distance is cut to a whole number and the level difference added: 3 across and
        // 1 down gives sqrt(10) = 3.16, so 3, which ties with 3 straight across. The search has to
        // round the same way or its ties would differ.
        const int32_t d = (int16_t)(std::abs(other->pos.z - u.pos.z) + (int32_t)std::sqrt(fx * fx + fy * fy));
        if (d < best) {
            // A strictly nearer enemy throws out the ties gathered so far; an equal one falls
            // through and is appended, which keeps list order.
            nearest.clear();
            best = d;
        } else if (d > best) {
            continue;
        }
        nearest.push_back(other);
    }
    return nearest;
}

// Forty units on a 32 x 32 map of two levels; the berserk ones are everyone's
// enemies. The search is asked once first, so that every change below comes
// after the compact index was made, as changes within a tick do.
class nearest_enemy_index : public local_map_test {
public:
    static constexpr int32_t COUNT = 40;
    // Held by pointer so that the unit addresses, which world.units_active keeps, stay put when a
    // test adds another unit to this vector.
    std::vector<std::unique_ptr<unitst>> units;
    // A fixed start makes the sequence repeatable. It must not be zero, for the shifts and xors in
    // next() would then give zero for ever.
    uint64_t seed = 12345;
    nearest_enemy_index()
    {
        make_map(2, 2, 2, 43);
        for (int32_t i = 0; i < COUNT; ++i) {
            units.push_back(std::make_unique<unitst>());
            unitst &o = *units.back();
            o.id = 10 + i;
            o.pos = {int16_t(next() % 32), int16_t(next() % 32), int16_t(next() % 2)};
            // Indices 0, 3, 6 and so on up to 39 are berserk, 14 of the 40; the tests pick units
            // by index with this in mind.
            if (i % 3 == 0) o.mood = UNIT_MOOD_BERSERK;
            world.units_active.push_back(&o);
        }
        std::vector<unitst *> ignored;
        nearest_enemies_of(*units[0], ignored);
    }
    ~nearest_enemy_index() override { world.units_active.clear(); }
    uint32_t next()
    {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return uint32_t(seed >> 11);
    }
    // Every unit searching: the search and the plain walk find the same units
    // in the same order.
    void expect_agreement(const char *after)
    {
        std::vector<unitst *> found;
        for (unitst *u : world.units_active) {
            if (!u) continue;
            nearest_enemies_of(*u, found);
            ASSERT_EQ(found, plain_nearest_walk(*u)) << "unit " << u->id << " after " << after;
        }
    }
};

TEST_F(nearest_enemy_index, AgreesWithThePlainWalkAfterEachChangeWithinATick)
{
    struct changest {
        const char *name;
        std::function<void(nearest_enemy_index &)> apply;
    };
    // The changes pile up and none is undone, so each is checked on top of those before it. Units
    // 3, 6, 9, 12, 15, 18 and 21 start berserk, so altering them alters what others may find; unit
    // 4 starts calm and turns hostile.
    const changest changes[] = {
        {"a step", [](nearest_enemy_index &f) { f.units[3]->move_to_tile(16, 16, 0, true); }},
        {"a placement", [](nearest_enemy_index &f) { f.units[6]->place_at(1, 30, 1); }},
        {"a death", [](nearest_enemy_index &f) { f.units[9]->flags1 |= UNIT_FLAGS1_INACTIVE; }},
        {"hiding", [](nearest_enemy_index &f) { f.units[12]->flags1 |= UNIT_FLAGS1_HIDDEN; }},
        {"a cage", [](nearest_enemy_index &f) { f.units[15]->flags1 |= UNIT_FLAGS1_CAGED; }},
        {"a change of side", [](nearest_enemy_index &f) { f.units[4]->mood = UNIT_MOOD_BERSERK; }},
        {"calming down", [](nearest_enemy_index &f) { f.units[18]->mood = -1; }},
        {"leaving the list", [](nearest_enemy_index &f) { f.units[21]->remove_from_active_list(); }},
        {"joining the list",
         [](nearest_enemy_index &f) {
             f.units.push_back(std::make_unique<unitst>());
             f.units.back()->id = 99;
             f.units.back()->mood = UNIT_MOOD_BERSERK;
             f.units.back()->pos = {20, 20, 1};
             f.units.back()->add_to_active_list();
         }},
        {"a list filled anew", [](nearest_enemy_index &f) { std::swap(world.units_active[1], world.units_active[2]); }},
        {"the map shifted", [](nearest_enemy_index &f) {
             // The active units all shift alike, so the distances stay the same while each tile
             // remembered from before is out of date.
             for (unitst *u : world.units_active) u->shift_coordinates(-2, 3, 0);
         }},
        // A move that bypasses the writers: caught where the search reads
        // the unit, which is where the answer could change.
        {"an unnoticed move away", [](nearest_enemy_index &f) {
             for (unitst *u : world.units_active) u->pos.x = int16_t(u->pos.x + 40);
         }},
    };
    for (const changest &change : changes) {
        change.apply(*this);
        expect_agreement(change.name);
        // A failed ASSERT in expect_agreement leaves only that helper, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
    }
}

TEST_F(nearest_enemy_index, AgreesWithThePlainWalkThroughManyStepsAndChanges)
{
    for (int32_t round = 0; round < 300; ++round) {
        unitst &u = *units[next() % units.size()];
        switch (next() % 5) {
        case 0: u.flags1 ^= UNIT_FLAGS1_HIDDEN; break;
        case 1: u.mood = u.mood == UNIT_MOOD_BERSERK ? int16_t(-1) : int16_t(UNIT_MOOD_BERSERK); break;
        default: u.move_to_tile(int16_t(next() % 32), int16_t(next() % 32), int16_t(next() % 2), true); break;
        }
        std::vector<unitst *> found;
        unitst &seeker = *units[next() % units.size()];
        nearest_enemies_of(seeker, found);
        ASSERT_EQ(found, plain_nearest_walk(seeker)) << "round " << round;
    }
}

// A record ends and another is made at the same address: the list looks the
// same, but the index does not keep the old unit's tile.
TEST_F(nearest_enemy_index, ARecordRemadeAtTheSameAddressIsNotTakenForTheOld)
{
    unitst *slot = units[5].get();
    slot->~unitst();  // takes it off the list
    new (slot) unitst();
    // Back in place 5, where it stood before, so the list holds the same pointers in the same
    // order as when the index was made.
    world.units_active.insert(world.units_active.begin() + 5, slot);
    slot->id = 15;
    slot->mood = UNIT_MOOD_BERSERK;
    slot->pos = {units[0]->pos.x, units[0]->pos.y, units[0]->pos.z};
    expect_agreement("a record remade");
    std::vector<unitst *> found;
    nearest_enemies_of(*units[0], found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], slot) << "it stands on the searcher's own tile";
}

// A loose item whose worth is set directly.
struct priced_item : itemst_for_test {
    int32_t worth = 0;
    int32_t get_dye_value() const override { return worth; }
    int32_t get_base_volume() const override { return 10; }
};

class item_to_take : public local_map_test {
protected:
    unitst thief;
    int32_t next_id = 1;
    item_to_take()
    {
        make_map(2, 2, 1, 43);
        thief.id = 1;
        thief.pos = {3, 3, 0};
        thief.race = 0;
        thief.profession = 101;
        world.walk_groups_dirty = true;
    }
    priced_item *add(int32_t worth, int16_t x, int16_t y)
    {
        auto *item = new priced_item;
        item->worth = worth;
        item->id = next_id++;
        item->pos = {x, y, 0};
        item->flags |= ITEM_FLAG_ON_GROUND;
        world.items.all_items.push_back(item);
        world.items.list(WORLD_ITEM_LIST_SMALL_GOODS)->push_back(item);
        return item;
    }
};

TEST_F(item_to_take, TheMostValuableItemsAreDrawnAndCheaperOnesNever)
{
    // The cheap item lies nearest to the thief at 3, 3, and the two dear ones lie at different
    // distances, so nearness may neither beat worth nor tilt the draw between equals.
    priced_item *x = add(50, 5, 5), *y = add(50, 8, 8), *cheap = add(10, 4, 4);
    int32_t got_x = 0, got_y = 0;
    for (int i = 0; i < 300; ++i) {
        // Coordinates of -30000 stand for no given place, so the search is not tied to a tile; the
        // last call of this test names 4, 4 and gets the cheap item.
        itemst *chosen = choose_item_to_take(-30000, -30000, -30000, thief);
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(chosen, cheap);
        if (chosen == x) ++got_x;
        else if (chosen == y) ++got_y;
    }
    EXPECT_GT(got_x, 100);
    EXPECT_GT(got_y, 100);
    EXPECT_EQ(choose_item_to_take(4, 4, 0, thief), cheap) << "at a given place only what lies there";
}

TEST_F(item_to_take, NothingForACreatureThatWantsNoItems)
{
    add(50, 5, 5);
    thief.profession = 102;
    EXPECT_EQ(choose_item_to_take(-30000, -30000, -30000, thief), nullptr);
}

TEST_F(item_to_take, AnItemInAContainerInAContainerIsNeverTaken)
{
    priced_item *inner = add(90, 5, 5), *box = add(1, 5, 5), *crate = add(1, 5, 5);
    auto in = [](itemst *item, itemst *holder) {
        auto *ref = new general_ref_contained_in_itemst();
        ref->item_id = holder->id;
        item->general_refs.push_back(ref);
        item->flags |= ITEM_FLAG_IN_CONTAINER;
    };
    in(inner, box);
    in(box, crate);
    // Inner is worth 90 against 1 for box and crate, so by worth alone it would be drawn each
    // time.
    for (int i = 0; i < 50; ++i) ASSERT_NE(choose_item_to_take(-30000, -30000, -30000, thief), inner);
}

TEST_F(item_to_take, AnInvalidCasteIsNoAmbushPredator)
{
    // One index below the range and one far above it: both must answer true, meaning the trait is
    // lacking.
    EXPECT_TRUE(caste_lacks_ambushpredator(-1, 0));
    EXPECT_TRUE(caste_lacks_ambushpredator(9999, 0));
}

} // namespace
