// An item's temperature against its tile and its material's points: the step
// that stops within one degree, fixed temperatures, melting into a liquid and
// a liquid freezing into a glob.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "objects/building_job_types.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/item_world_lists.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Follows heat from the bare arithmetic of heat_step and heat_add up to what it does to an item:
// melting, freezing, boiling away, burning and coating a wearer. The fixture builds a small map
// and gives one material a melting point of 11000 and a boiling point of 15000. A typical test
// puts an item on a tile, sets its temperature directly, calls check_state_change and then looks
// for the product on that same tile. Settings, creatures, units, jobs and item lists are global,
// so what a test adds there is taken out again before it ends.
constexpr int16_t METAL = MATERIAL_TYPE_COAL;  // a built-in material the test gives its points

class ItemTemperature : public local_map_test {
protected:
    flagarrayst saved_play_flags_;
    materialst *metal = nullptr;
    // The copy is taken in the initializer list, before the body changes the global settings; the
    // destructor puts it back.
    ItemTemperature() : saved_play_flags_(d_init.play_flags)
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        d_init.play_flags.resize(24);
        d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
        metal = add_builtin(METAL, 11000, 15000);
        // The specific heat divides the heat taken in: a larger number means fewer degrees for
        // each step.
        metal->temp_spec_heat = 450;
    }
    ~ItemTemperature() override
    {
        d_init.play_flags = saved_play_flags_;
        // Empties the numbered lists from 1 up, so that the next test does not meet pointers to
        // this one's items.
        for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
    }
    // The liquid or glob lying at the tile, if any.
    template <class T>
    static T *lying_at(int16_t type, int16_t x, int16_t y)
    {
        // Returns the first match by kind, ground flag, x and y. Height is not compared, which is
        // enough while the tests here use level 0. The cast is unchecked, so T has to be the class
        // that belongs to type.
        for (itemst *item : world.items.all_items)
            if (item->get_type() == type && (item->flags & ITEM_FLAG_ON_GROUND) && item->pos.x == x && item->pos.y == y)
                return static_cast<T *>(item);
        return nullptr;
    }
};

// A gap of one degree (10050 against 10051) counts as equal: the call returns false and leaves the
// item alone. This keeps an item from being reported as changed when it has as good as reached its
// tile.
TEST_F(ItemTemperature, WithinOneDegreeNothingChanges)
{
    auto *bar = new item_barst(false);
    bar->mat_type = METAL;
    bar->temperature = 10050;
    EXPECT_FALSE(bar->exchange_heat(10051, 1));
    EXPECT_EQ(bar->temperature, 10050);
    // Further away it moves, the remainder carrying what a step leaves.
    EXPECT_TRUE(bar->exchange_heat(10300, 1));
    // Either sign of movement will do. The gap of 250 is less than the specific heat of 450, so a
    // small step can leave the whole degrees as they were and show up in the fraction only.
    EXPECT_TRUE(bar->temperature > 10050 || bar->temperature_fraction > 0);
}

// The fixed temperature wins over both ways in: setting 14000 still gives 10200, and a later
// exchange with a tile at 14000 reports no change.
TEST_F(ItemTemperature, AFixedTemperatureHolds)
{
    metal->temp_fixed = 10200;
    auto *bar = new item_barst(false);
    bar->mat_type = METAL;
    bar->set_temperature(14000, true, false);
    EXPECT_EQ(bar->temperature, 10200);
    EXPECT_FALSE(bar->exchange_heat(14000, 1));
    EXPECT_EQ(bar->temperature, 10200);
}

// Tests both sides of the limit: 10999 leaves the bar lying there, 11000 melts it. A melted item
// is flagged as removed and its object can still be read afterwards, while the liquid appears on
// its tile with the material, stack size, temperature and forbid flag taken over.
TEST_F(ItemTemperature, ExactlyTheMeltingPointMelts)
{
    auto *cool = new item_barst(false);
    cool->mat_type = METAL;
    cool->stack_size = 2;
    cool->move_to_ground(3, 3, 0);
    cool->temperature = 10999;
    EXPECT_FALSE(cool->check_state_change());
    EXPECT_TRUE(cool->flags & ITEM_FLAG_ON_GROUND);

    auto *bar = new item_barst(false);
    bar->mat_type = METAL;
    bar->stack_size = 2;
    bar->flags |= ITEM_FLAG_FORBID;
    bar->move_to_ground(5, 5, 0);
    bar->temperature = 11000;
    EXPECT_TRUE(bar->check_state_change());
    EXPECT_TRUE(bar->flags & ITEM_FLAG_REMOVED);
    auto *molten = lying_at<item_liquid_miscst>(ITEM_TYPE_LIQUID_MISC, 5, 5);
    ASSERT_TRUE(molten);
    EXPECT_EQ(molten->mat_type, METAL);
    EXPECT_EQ(molten->stack_size, 2);
    EXPECT_EQ(molten->dimension, 150);
    EXPECT_EQ(molten->temperature, 11000);
    EXPECT_TRUE(molten->flags & ITEM_FLAG_FORBID);

    // Coins melt by the hundred.
    auto *coins = new item_coinst(false);
    // The stack of 250 makes 3 units of liquid and not 2, so the begun hundred counts as a whole
    // one.
    coins->mat_type = METAL;
    coins->stack_size = 250;
    coins->move_to_ground(7, 7, 0);
    coins->temperature = 12000;
    EXPECT_TRUE(coins->check_state_change());
    auto *pool = lying_at<item_liquid_miscst>(ITEM_TYPE_LIQUID_MISC, 7, 7);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->stack_size, 3);
}

TEST_F(ItemTemperature, ALiquidFreezesIntoAGlobAndBoilsAway)
{
    auto *liquid = new item_liquid_miscst(false);
    liquid->mat_type = METAL;
    liquid->mat_index = -1;
    liquid->stack_size = 4;
    liquid->dimension = 90;
    liquid->move_to_ground(2, 2, 0);
    // The melting point itself still counts as liquid; one degree less freezes it. With the solid
    // side melting at exactly 11000, an item at that temperature cannot flip back and forth
    // between the two states.
    liquid->temperature = 11000;
    EXPECT_FALSE(liquid->check_state_change());
    liquid->temperature = 10999;
    EXPECT_TRUE(liquid->check_state_change());
    auto *glob = lying_at<item_globst>(ITEM_TYPE_GLOB, 2, 2);
    ASSERT_TRUE(glob);
    EXPECT_EQ(glob->stack_size, 4);
    EXPECT_EQ(glob->dimension, 90);

    auto *hot = new item_liquid_miscst(false);
    hot->mat_type = METAL;
    hot->move_to_ground(4, 2, 0);
    // Exactly the boiling point is enough. The liquid is removed and must leave no glob behind.
    hot->temperature = 15000;
    EXPECT_TRUE(hot->check_state_change());
    EXPECT_TRUE(hot->flags & ITEM_FLAG_REMOVED);
    EXPECT_EQ(lying_at<item_globst>(ITEM_TYPE_GLOB, 4, 2), nullptr);
}

}  // namespace

namespace {

// One heat_step call and its expected outcome. The remainder is heat that did not yet make up a
// whole degree, so it counts in the same unit as the specific heat and is carried into the next
// step.
struct heat_case {
    uint16_t value, remainder, target, specific_heat;
    int32_t rate;
    bool changed;
    uint16_t value_after, remainder_after;
};

// Bodies answer for their creature (their unit while it is known), live
// creatures for their caste, everything else for its material.
TEST_F(ItemTemperature, WhatHeatHarmsAtEachLevel)
{
    const uint32_t immunities[] = {0, CASTE_RAW_FLAG_FIREIMMUNE, CASTE_RAW_FLAG_FIREIMMUNE_SUPER};
    // Races are positions in the global creature list. The three test creatures go on the end, so
    // their numbers start at the old size and existing ones keep theirs.
    const int16_t first = int16_t(world.raws.creatures.creatures.size());
    for (uint32_t flag : immunities) {
        auto *creature = new creature_rawst();
        auto *caste = new caste_rawst();
        caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        if (flag) caste->caste_flags.set_flag(flag);
        creature->caste.push_back(caste);
        world.raws.creatures.creatures.push_back(creature);
    }
    const int16_t plain = first, immune = first + 1, super = first + 2;
    const auto levels = [](const itemst &item) {
        return std::vector<bool>{item.is_heat_affected(0), item.is_heat_affected(1), item.is_heat_affected(2)};
    };
    using hits = std::vector<bool>;

    item_corpsest corpse(true);
    corpse.caste = 0;
    // For a body the stronger flag covers all three levels, while the plain immunity stops the
    // first two. The last row points past the end of the creature list and is harmed like a
    // creature without immunity.
    const struct {
        int16_t race;
        hits expected;
    } bodies[] = {{plain, {true, true, true}}, {immune, {false, false, true}}, {super, {false, false, false}},
                  {int16_t(first + 9), {true, true, true}}};
    for (const auto &b : bodies) {
        corpse.race = b.race;
        EXPECT_EQ(levels(corpse), b.expected) << "race " << b.race;
    }
    // Its unit decides while it is known.
    unitst unit;
    unit.id = 31;
    unit.race = plain;
    unit.caste = 0;
    world.units_all.push_back(&unit);
    corpse.race = super;
    // The body's own race would give three times false. Getting true at each level shows that the
    // unit's race was used instead.
    corpse.unit_id = unit.id;
    EXPECT_EQ(levels(corpse), (hits{true, true, true}));
    // The list holds a pointer to a unit on the stack, so it is emptied before that unit goes
    // away.
    world.units_all.clear();

    // A live creature: the full immunity alone guards only against the worst.
    item_verminst vermin(true);
    vermin.caste = 0;
    const struct {
        int16_t race;
        hits expected;
    } critters[] = {{plain, {true, true, true}}, {immune, {false, false, true}}, {super, {true, true, false}}};
    for (const auto &c : critters) {
        vermin.race = c.race;
        EXPECT_EQ(levels(vermin), c.expected) << "race " << c.race;
    }

    item_barst bar(true);
    // In these rows a material harmed at one level is harmed at the higher ones too. The vermin
    // table above shows that this does not hold for live creatures.
    const struct {
        int16_t mat_type;
        hits expected;
    } materials[] = {{MATERIAL_TYPE_INORGANIC, {false, false, true}}, {14, {false, false, false}},
                     {3, {false, true, true}}, {MATERIAL_TYPE_WATER, {true, true, true}}};
    for (const auto &m : materials) {
        bar.mat_type = m.mat_type;
        EXPECT_EQ(levels(bar), m.expected) << "material " << m.mat_type;
    }

    // The checks above use EXPECT and do not leave the function, so this cleanup runs even after a
    // failure.
    for (int i = 0; i < 3; ++i) {
        delete world.raws.creatures.creatures.back();
        world.raws.creatures.creatures.pop_back();
    }
}

// The gap times the rate is added to the remainder and divided by the specific heat. In the fourth
// row 350 + 100 = 450, which at 400 to the degree gives one degree and leaves 50. The last row
// shows that a specific heat of 0 is accepted and ends on the target.
TEST(HeatStep, MovesTowardTheTargetWithItsRemainder)
{
    const heat_case cases[] = {
        {100, 0, 101, 1, 1, false, 100, 0},
        {100, 0, 102, 1, 1, true, 102, 0},
        {10000, 0, 10100, 400, 1, true, 10000, 100},
        {10000, 350, 10100, 400, 1, true, 10001, 50},
        {10000, 0, 20000, 60001, 1, true, 10000, 0},  // no specific heat: counts, moves nothing
        {59990, 0, 60000, 0, 10, true, 60000, 0},
    };
    for (const heat_case &c : cases) {
        uint16_t value = c.value, remainder = c.remainder;
        EXPECT_EQ(heat_step(value, remainder, c.target, c.specific_heat, c.rate), c.changed) << c.value;
        EXPECT_EQ(value, c.value_after) << c.value;
        EXPECT_EQ(remainder, c.remainder_after) << c.value;
    }
    // 800 / 400 adds two degrees. Taking 30000 from 10002 would go below zero, which the unsigned
    // value cannot hold, so the result stops at 0.
    uint16_t value = 10000, remainder = 0;
    heat_add(value, remainder, 800, 400);
    EXPECT_EQ(value, 10002);
    heat_add(value, remainder, -30000, 1);
    EXPECT_EQ(value, 0);
}

// Marking for melting clears the dump mark, and the flag and the global melt list change together.
// Once the mark is gone, cancel_melting has nothing to do and returns false.
TEST(MeltMark, TogglingMarksAndUnmarks)
{
    item_barst bar(true);
    bar.id = 5;
    bar.flags |= ITEM_FLAG_DUMP;
    bar.toggle_melt_designation();
    EXPECT_TRUE(bar.flags & ITEM_FLAG_MELT);
    EXPECT_FALSE(bar.flags & ITEM_FLAG_DUMP);
    EXPECT_EQ(world.items.list(WORLD_ITEM_LIST_MELT)->size(), 1u);
    bar.toggle_melt_designation();
    EXPECT_FALSE(bar.flags & ITEM_FLAG_MELT);
    EXPECT_TRUE(world.items.list(WORLD_ITEM_LIST_MELT)->empty());
    EXPECT_FALSE(bar.cancel_melting());
}

TEST(MeltMark, CancellingTakesTheMeltJobsOfTheItemAlong)
{
    item_barst bar(true), other(true);
    bar.id = 5;
    other.id = 6;
    bar.toggle_melt_designation();
    // Nothing here links the job into the world's list by hand, yet the checks below expect to
    // find it there.
    auto melt_job = [](itemst &item) {
        jobst *job = new_job();
        job->job_type = JOB_TYPE_MELT_METAL_OBJECT;
        job->add_item(&item, 1, -1, -1);
        return job;
    };
    melt_job(bar);
    jobst *kept = melt_job(other);
    EXPECT_TRUE(bar.cancel_melting());
    // The list starts with a head link that carries no job, so the first job is at next. Only the
    // other item's job may be left.
    ASSERT_NE(world.job_handler.list.next, nullptr);
    EXPECT_EQ(world.job_handler.list.next->item, kept);
    EXPECT_EQ(world.job_handler.list.next->next, nullptr);
    EXPECT_FALSE(bar.flags & ITEM_FLAG_CLAIMED);
    // The remaining job refers to an item on the stack and is dropped while that item still
    // exists.
    world.job_handler.clear();
}

}  // namespace

namespace {

TEST_F(ItemTemperature, GoodsMeltingOnAWearerCoatItsBodyPart)
{
    unitst wearer;
    wearer.id = 31;
    world.units_all.push_back(&wearer);
    auto *bar = new item_barst(false);
    bar->mat_type = METAL;
    // The wearer is linked from both sides: this entry gives the body part, and the holder
    // reference leads from the item back to the unit by its id, which is why the unit has to be in
    // units_all.
    auto *entry = new unit_inventory_itemst();
    entry->item = bar;
    entry->mode = INVENTORY_WORN;
    entry->body_part_id = 3;
    wearer.inventory.push_back(entry);
    bar->add_general_ref(GENERAL_REF_UNIT_HOLDER, wearer.id);
    bar->flags |= ITEM_FLAG_IN_CONTAINER;
    bar->temperature = 11000;
    const size_t items_before = world.items.all_items.size();
    EXPECT_TRUE(bar->check_state_change());
    EXPECT_TRUE(bar->flags & ITEM_FLAG_REMOVED);
    EXPECT_EQ(world.items.all_items.size(), items_before);  // no liquid was made
    ASSERT_EQ(wearer.body_contaminants.size(), 1u);
    EXPECT_EQ(wearer.body_contaminants[0]->body_part, 3);
    EXPECT_EQ(wearer.body_contaminants[0]->mat_type, METAL);
    EXPECT_TRUE(wearer.inventory.empty());
    world.units_all.clear();
}

TEST_F(ItemTemperature, ABurningItemHeatsTheTilesAroundIt)
{
    // The bar's 10400 is below both its ignition point and its melting point, so the burning flag
    // alone accounts for the heat. Its own tile and its neighbours, diagonals included, reach
    // 10700; a tile two steps away keeps 10000.
    metal->temp_ignite_point = 10500;
    auto *bar = new item_barst(false);
    bar->mat_type = METAL;
    bar->move_to_ground(5, 5, 0);
    bar->temperature = 10400;
    bar->flags |= ITEM_FLAG_BURNING;
    EXPECT_TRUE(bar->check_temperature_effects());
    for (const auto &[x, y] : {std::pair{5, 5}, std::pair{4, 4}, std::pair{6, 5}})
        EXPECT_EQ(block_at(0, 0, 0)->temperature[x][y], 10700) << x << "," << y;
    EXPECT_EQ(block_at(0, 0, 0)->temperature[7][5], 10000);
}

}  // namespace
