// Small creatures: extracts fill the job's flasks until they run out, tamed
// vermin gather in the first cage, milking restarts the wait.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/products/product_helpers.h"
#include "objects/products/small_creatures.h"
#include "objects/support/test_creature.h"
#include "units/unit.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// These tests run the completions of extracting, taming and milking small vermin and then look at
// where the products went. The fixture builds a one-block map, two extract materials, a caste that
// yields one of them, a shop and a job. Each test attaches items to the job in a chosen order,
// calls one completion function and checks containers, shop and deletion queue. The order matters,
// since flasks are paired with vermin and the first cage is preferred.
constexpr int16_t PLAIN_EXTRACT = 15, ALCOHOL_EXTRACT = 16;

class SmallCreatures : public local_map_test {
protected:
    SmallCreatures()
    {
        make_map(1, 1, 1, 254);
        add_builtin(PLAIN_EXTRACT, 60001, 60001);
        add_builtin(ALCOHOL_EXTRACT, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_ALCOHOL);
        caste->caste_flags.set_flag(CASTE_RAW_FLAG_FISHITEM);
        // Type and index are parallel lists with one entry per extract, so a test that changes one
        // must change the other to the same length.
        caste->extract_mat_type = {PLAIN_EXTRACT};
        caste->extract_mat_index = {0};
        shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        job = new_job();
    }
    ~SmallCreatures() override { world.job_handler.clear(); }

    item_verminst *vermin(int32_t stack = 1)
    {
        // The race goes in the slot where other items take their material type, which ties the
        // vermin to the caste set up above.
        auto *v = static_cast<item_verminst *>(
            item_handlerst_create_item(ITEM_TYPE_VERMIN, -1, test.race, 0, -1, false));
        v->set_stack_size(stack);
        v->add_to_world_lists(true);
        v->move_to_ground(2, 2, 0);
        return v;
    }
    static actual_item_for_test *holder(int16_t type)
    {
        auto *h = new actual_item_for_test(type);
        h->move_to_ground(2, 2, 0);
        return h;
    }
    void add(std::initializer_list<itemst *> items)
    {
        for (itemst *i : items) job->add_item(i, 1, 0, -1);
    }
    static std::vector<itemst *> inside(const itemst &container)
    {
        std::vector<itemst *> out;
        contained_items_of(container, out);
        return out;
    }
    size_t held(int16_t type) const
    {
        size_t n = 0;
        for (const building_itemst *b : shop->contained_items) n += b->item->get_type() == type;
        return n;
    }
    // A used item is queued here, not freed at once, so its pointer can still be looked up.
    static bool used_up(itemst *item) { return world.items.pending_deletion.count(item) != 0; }

    test_creaturest test{-1};
    // Members are initialised in the order they are declared, so the creature must stay above the
    // caste taken from it.
    caste_rawst *caste = test.caste;
    buildingst *shop = nullptr;
    jobst *job = nullptr;
};

TEST_F(SmallCreatures, ExtractsFillTheFlasksUntilTheyRunOut)
{
    item_verminst *v1 = vermin(), *v2 = vermin(), *v3 = vermin(4);
    actual_item_for_test *f1 = holder(ITEM_TYPE_FLASK), *f2 = holder(ITEM_TYPE_FLASK);
    add({v1, v2, v3, f1, f2});
    complete_extract_from_creature(*job, shop, true);
    // The walk runs from the job's last item: v3 and v2 into f2 and f1.
    EXPECT_TRUE(used_up(v3));
    EXPECT_TRUE(used_up(v2));
    // Two flasks serve two vermin; v1 is reached last, finds none left and stays alive.
    EXPECT_FALSE(used_up(v1));
    // This counts fish items, not their stacks: one item for v3, although it was a stack of four,
    // and one for v2.
    EXPECT_EQ(held(ITEM_TYPE_FISH), 2u);
    ASSERT_EQ(inside(*f2).size(), 1u);
    EXPECT_EQ(inside(*f2)[0]->get_stack_size(), 20) << "five for each of the four";
    EXPECT_EQ(inside(*f2)[0]->get_type(), ITEM_TYPE_LIQUID_MISC);
    EXPECT_EQ(inside(*f1).size(), 1u);
}

TEST_F(SmallCreatures, ASecondExtractWithoutAFlaskIsLostAndAlcoholMakesADrink)
{
    caste->extract_mat_type = {ALCOHOL_EXTRACT, PLAIN_EXTRACT};
    caste->extract_mat_index = {0, 0};
    item_verminst *v = vermin();
    actual_item_for_test *flask = holder(ITEM_TYPE_FLASK);
    add({v, flask});
    const size_t before = world.items.all_items.size();
    complete_extract_from_creature(*job, shop, true);
    EXPECT_TRUE(used_up(v));
    ASSERT_EQ(inside(*flask).size(), 1u);
    EXPECT_EQ(inside(*flask)[0]->get_type(), ITEM_TYPE_DRINK);
    // Fish and drink add two and the used vermin leaves the list: 2 - 1 = 1. A second extract
    // would make it two.
    EXPECT_EQ(world.items.all_items.size(), before + 1) << "a fish and one drink for the vermin";

    // Without a flask nothing happens.
    jobst *dry = new_job();
    item_verminst *kept = vermin();
    dry->add_item(kept, 1, 0, -1);
    complete_extract_from_creature(*dry, shop, true);
    EXPECT_FALSE(used_up(kept));
}

TEST_F(SmallCreatures, TamedVerminAllGoIntoTheFirstCage)
{
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_PET);
    actual_item_for_test *c1 = holder(ITEM_TYPE_CAGE), *c2 = holder(ITEM_TYPE_CAGE);
    // Only the cages are attached to the job, so the vermin have to be found through their
    // contents.
    move_item_into_container(*vermin(), *c1);
    move_item_into_container(*vermin(3), *c2);
    add({c1, c2});
    complete_tame_small_creature(*job, shop);
    const auto pets = inside(*c1);
    // The stack of three moves over as an item of its own: two pets, not one merged stack.
    ASSERT_EQ(pets.size(), 2u);
    for (const itemst *pet : pets) EXPECT_EQ(pet->get_type(), ITEM_TYPE_PET);
    EXPECT_TRUE(inside(*c2).empty());
}

TEST_F(SmallCreatures, MilkingRestartsTheWaitEvenWithoutAMilkMaterial)
{
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_MILKABLE);
    caste->milkcounter = 1000;
    item_verminst *v = vermin();
    actual_item_for_test *bucket = holder(ITEM_TYPE_BUCKET);
    add({v, bucket});
    unitst milker;
    milker.pos = {2, 2, 0};
    milk_small_creatures(*job, milker);
    // The wait is taken from the caste's milkcounter although no milk was made.
    EXPECT_EQ(v->milk_timer, 1000);
    EXPECT_TRUE(inside(*bucket).empty());

    caste->milk_mat_type = PLAIN_EXTRACT;
    caste->milk_mat_index = 0;
    // The first milking left 1000 here; zero makes the vermin ready to be milked again.
    v->milk_timer = 0;
    milk_small_creatures(*job, milker);
    ASSERT_EQ(inside(*bucket).size(), 1u);
    EXPECT_EQ(inside(*bucket)[0]->get_stack_size(), 1);
}

}  // namespace
