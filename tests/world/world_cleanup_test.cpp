// The seed cap and the periodic cleanup of items, dated notes, activities,
// army controllers and units' activity lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/version.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material/material_registry.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/occupation.h"
#include "objects/item.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_world_lists.h"
#include "objects/job_item.h"
#include "units/activity.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"
#include "world/world_cleanup.h"

namespace {

// Raised by the destructor of each seed_itemst, including those on the stack, so a test can tell a
// seed that was destroyed from one that was merely marked.
int freed_items = 0;

// Returns the world's own list by reference, so clearing it in TearDown and counting it in the
// tests act on the real thing.
std::vector<itemst *> &seeds_list() { return *world.items.list(item_type_list_number(ITEM_TYPE_SEEDS)); }

// A seed whose plant is given by mat_index; -1 stands for a seed that belongs to no plant.
struct seed_itemst : itemst {
    int16_t mat_type = MATERIAL_TYPE_PLANT_FIRST;
    int32_t mat_index = -1;
    ~seed_itemst() override { ++freed_items; }
    int16_t get_type() const override { return ITEM_TYPE_SEEDS; }
    int16_t get_mat_type() const override { return mat_type; }
    int32_t get_mat_index() const override { return mat_index; }
    void get_display_name(std::string &out, uint8_t) const override { out += "seed"; }
};

// The tests work on the global world and d_init, so whatever they fill or change has to be put
// back in TearDown. Plants 0 to 2 are ordinary and plant 3 is a tree.
class world_cleanup : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_cap_ = d_init.keepstead_seed_cap;
        freed_items = 0;
        for (int i = 0; i < 4; ++i) {
            auto *plant = new plant_rawst();
            plant->flags.resize(88);
            world.raws.plants.plants.push_back(plant);
        }
        world.raws.plants.plants[3]->flags.set_flag(PLANT_TREE);
    }
    void TearDown() override
    {
        d_init.keepstead_seed_cap = saved_cap_;
        // The type and ground lists are emptied before the items are deleted, so neither is left
        // holding freed pointers. The loop that follows ends only because an item's destructor
        // takes it out of all_items.
        seeds_list().clear();
        world.items.list(WORLD_ITEM_LIST_NEW_GROUND)->clear();
        while (!world.items.all_items.empty()) delete world.items.all_items.back();
        world.raws.plants.clear();
        clear_owned_pointer_list_for_test(world.activities);
        clear_owned_pointer_list_for_test(world.occupations);
        // Controllers and armies belong to the test that made them, so here the pointers are
        // dropped without a delete, unlike the activities and occupations above.
        world.army_controllers.clear();
        world.armies.clear();
        year = season_count = 0;
    }
    template <class T>
    static void clear_owned_pointer_list_for_test(std::vector<T *> &list)
    {
        for (T *r : list) delete r;
        list.clear();
    }

    // Files the seed in both the full list and the seeds list, as the cap works on the latter and
    // the cleanup on the former. Ids rise from 1, and the world's list owns the object from here
    // on.
    seed_itemst *seed(int32_t plant, uint32_t flags = 0)
    {
        auto *s = new seed_itemst();
        s->mat_index = plant;
        s->id = next_id_++;
        s->flags = flags;
        world.items.all_items.push_back(s);
        seeds_list().push_back(s);
        return s;
    }
    // Counts marked items that are still in the full list; once the cleanup has run they are gone
    // from it.
    static int32_t pending()
    {
        int32_t n = 0;
        for (itemst *item : world.items.all_items)
            if (item->flags & ITEM_FLAG_PENDING_DELETION) ++n;
        return n;
    }

private:
    int32_t saved_cap_ = 0;
    int32_t next_id_ = 1;
};

} // namespace

TEST_F(world_cleanup, EvenKindsLoseEqualSharesDownToTheCapAndTheCleanupFreesThemLater)
{
    for (int plant = 0; plant < 3; ++plant)
        for (int i = 0; i < 10; ++i) seed(plant);
    d_init.keepstead_seed_cap = 24;
    enforce_seed_cap(world);
    // Shares of 6 / 3 + 1 = 3 seeds, the last cut where the cap is reached.
    EXPECT_EQ(seeds_list().size(), 24u);
    // The six seeds have left the seeds list but remain in all_items, still allocated, until
    // periodic_cleanup runs.
    EXPECT_EQ(pending(), 6);
    EXPECT_EQ(freed_items, 0) << "marked now, destroyed by the next cleanup";
    int per_plant[3] = {};
    for (itemst *s : seeds_list()) ++per_plant[s->get_mat_index()];
    // The first kind gives 3 (30 to 27) and the second 3 (27 to 24). The cap is then met, so the
    // third kind keeps all 10.
    EXPECT_EQ(per_plant[0], 7);
    EXPECT_EQ(per_plant[1], 7);
    EXPECT_EQ(per_plant[2], 10);
    periodic_cleanup(world);
    EXPECT_EQ(freed_items, 6);
    EXPECT_EQ(world.items.all_items.size(), 24u);
}

TEST_F(world_cleanup, TheLargestKindGivesUpItsFirstSeeds)
{
    std::vector<seed_itemst *> big;
    for (int i = 0; i < 9; ++i) big.push_back(seed(0));
    for (int i = 0; i < 5; ++i) seed(1);
    for (int i = 0; i < 5; ++i) seed(2);
    // There are 9 + 5 + 5 = 19 seeds, 3 too many. Kind 0 can give all three and still have 6, more
    // than the others, so kinds 1 and 2 lose none.
    d_init.keepstead_seed_cap = 16;
    enforce_seed_cap(world);
    EXPECT_EQ(pending(), 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ((big[(size_t)i]->flags & ITEM_FLAG_PENDING_DELETION) != 0, i < 3) << "seed " << i;
}

TEST_F(world_cleanup, CapZeroSparesOnlyPlantedSeeds)
{
    // Being in a building spares a seed only if its plant is not a tree and no trader owns it; the
    // next two seeds each break one of these conditions.
    seed_itemst *planted = seed(0, ITEM_FLAG_IN_BUILDING);
    seed_itemst *tree_planted = seed(3, ITEM_FLAG_IN_BUILDING);
    seed_itemst *traded = seed(1, ITEM_FLAG_IN_BUILDING | ITEM_FLAG_TRADER);
    seed_itemst *loose = seed(1);
    seed_itemst *no_plant = seed(-1);
    d_init.keepstead_seed_cap = 0;
    enforce_seed_cap(world);
    EXPECT_FALSE(planted->flags & ITEM_FLAG_PENDING_DELETION);
    for (seed_itemst *s : {tree_planted, traded, loose, no_plant})
        EXPECT_TRUE(s->flags & ITEM_FLAG_PENDING_DELETION);
    // Going over the cap sets the removed flag as well as the pending one, so the seed already
    // counts as gone before it is freed.
    EXPECT_TRUE(loose->flags & ITEM_FLAG_REMOVED);
}

TEST_F(world_cleanup, FinishedServiceOrdersGoAndOpenOnesStay)
{
    auto *occupation = new occupationst();
    world.occupations.push_back(occupation);
    struct casest {
        int32_t state, flags;
        bool kept;
    };
    // Only state 0 with flag bit 1 is dropped. The same bit with state 2 stays, and so does state
    // 0 with just bit 2 set.
    const casest cases[] = {{0, 0, true}, {0, 1, false}, {2, 1, true}, {0, 2, true}, {1, 0, true}};
    for (const casest &c : cases) {
        auto o = std::make_unique<service_orderst>();
        o->state = c.state;
        o->flags = c.flags;
        occupation->add_order(std::move(o));
    }
    periodic_cleanup(world);
    std::vector<int32_t> kept;
    for (const auto &o : occupation->entries) kept.push_back(o->id);
    // Orders get ids from 0 in the order of the rows, so the missing 1 is the second case.
    EXPECT_EQ(kept, (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(occupation->next_order_id, 5) << "a removed order's id is not handed out again";
}

TEST_F(world_cleanup, ActivitiesAndControllersWithoutPurposeGo)
{
    // The test owns the controllers, so the retired one can still be read after the cleanup has
    // taken it out of the world's list.
    std::vector<std::unique_ptr<army_controllerst>> controllers;
    auto controller = [&](int32_t id, int32_t kind) {
        controllers.push_back(std::make_unique<army_controllerst>());
        army_controllerst *c = controllers.back().get();
        c->id = id;
        c->kind = kind;
        world.army_controllers.push_back(c);
        return c;
    };
    // Each of these differs in what keeps it: the escort is named by activity 10, followed is the
    // master of follower, and carried leads an army. Nothing refers to idle, which is of kind 0.
    // The mover has no reference either, but its kind 2 is enough.
    army_controllerst *escort = controller(1, 1);
    army_controllerst *mover = controller(2, 2);
    army_controllerst *idle = controller(3, 0);
    army_controllerst *followed = controller(4, 0);
    army_controllerst *follower = controller(5, 2);
    follower->values[ARMY_CONTROLLER_MASTER_VALUE] = 4;
    army_controllerst *carried = controller(6, 3);
    armyst army;
    army.controller = carried;
    world.armies.push_back(&army);

    // Every activity gets one unfinished event, so that an activity goes for the reason under test
    // and not for having nothing left to do.
    auto activity = [&](int32_t id, int16_t type, int32_t controller_id) {
        auto *a = new activity_entryst();
        a->id = id;
        a->type = type;
        a->army_controller_id = controller_id;
        a->events.push_back(new activity_event_socializest());
        world.activities.push_back(a);
    };
    activity(10, 3, 1);   // its escort controller is of type 1: kept
    activity(11, 3, 99);  // its controller vanished
    activity(12, 4, 1);   // needs a controller of type 5
    activity(13, 2, -1);
    // back() is activity 13 here, so this line has to follow directly after its creation.
    world.activities.back()->events[0]->flags |= ACTIVITY_EVENT_FINISHED;  // nothing left to do

    unitst u;
    // Nothing survives in this list: 10 is of type 3, -1 names no activity, and 13 has the right
    // type but is itself removed.
    u.activity_ids_b = {10, -1, 13};
    u.activities = {10, 11, 12};
    world.units_active.push_back(&u);
    periodic_cleanup(world);
    // The unit lives on the stack, and the ASSERT below may leave the test early, so its pointer
    // is taken out of the world first.
    world.units_active.clear();

    ASSERT_EQ(world.activities.size(), 1u);
    EXPECT_EQ(world.activities[0]->id, 10);
    EXPECT_TRUE(u.activity_ids_b.empty()) << "the first list keeps only activities of kind 2";
    EXPECT_EQ(u.activities, (std::vector<int32_t>{10}));
    EXPECT_TRUE(idle->flags & 1) << "retired";
    for (army_controllerst *kept : {escort, mover, followed, follower, carried}) EXPECT_FALSE(kept->flags & 1);
    // Six controllers were added and only idle is dropped.
    EXPECT_EQ(world.army_controllers.size(), 5u);
    for (army_controllerst *c : world.army_controllers) EXPECT_FALSE(c->flags & 2) << "no mark left behind";
    world.armies.clear();
}

// Every way an item comes to carry the removal mark lists it, and the
// clean-up takes out and frees exactly the items a look at every item would
// find marked, keeping the others in their order.
TEST_F(world_cleanup, ItemsMarkedByEveryPathGoAsALookAtEveryItemWouldFindThem)
{
    std::vector<seed_itemst *> items;
    for (int i = 0; i < 12; ++i) items.push_back(seed(i % 3));
    remove_item_for_cleanup(*items[1]);  // the seed cap, rot, wear and loss
    mark_item_for_cleanup(*items[4]);
    mark_item_for_cleanup(*items[4]);  // listed twice, freed once
    items[7]->flags |= ITEM_FLAG_PENDING_DELETION;  // copied from a butchered body
    list_item_if_marked_for_cleanup(*items[7]);
    list_item_if_marked_for_cleanup(*items[8]);  // no mark: not listed
    mark_item_for_cleanup(*items[2]);
    // Clearing the flag leaves the entry in the cleanup list, so the cleanup has to look at the
    // flag again before it frees anything.
    items[2]->flags &= ~ITEM_FLAG_PENDING_DELETION;  // the mark taken back: it stays
    mark_item_for_cleanup(*items[11]);
    delete items[11];  // freed before the clean-up: it leaves the list
    // The local vector must not keep the pointer to the seed just deleted.
    items.pop_back();

    // Read from a file with its mark.
    scratch_folder folder;
    const std::string path = folder.file("marked.dat");
    {
        seed_itemst saved;
        saved.id = 100;
        saved.flags = ITEM_FLAG_REMOVED | ITEM_FLAG_PENDING_DELETION;
        compressed_filest out;
        ASSERT_TRUE(out.open(path, false));
        saved.write_file(out);
        ASSERT_TRUE(out.close());
    }
    // The deleted items[11] and the stack copy written to the file have already been counted, so
    // the count starts afresh.
    freed_items = 0;
    auto *loaded = new seed_itemst();
    compressed_filest in;
    ASSERT_TRUE(in.open(path, true));
    // Nothing else lists the loaded item, so reading a marked item must itself enter it for
    // cleanup.
    ASSERT_TRUE(loaded->read_file(in, CURRENT_SAVE_VERSION));
    world.items.all_items.push_back(loaded);

    // The entries are items 1, 4 twice, 7, 2 and the loaded one; item 8 was never listed and item
    // 11 left on deletion.
    EXPECT_EQ(items_marked_for_cleanup(world).size(), 6u);
    // The expectation is worked out before the cleanup, while every item can still be read;
    // afterwards only pointers are compared.
    std::vector<itemst *> expected_kept;
    int32_t expected_gone = 0;
    for (itemst *item : world.items.all_items) {
        if (item->flags & ITEM_FLAG_PENDING_DELETION) ++expected_gone;
        else expected_kept.push_back(item);
    }
    // Items 1, 4, 7 and the loaded one: the second entry for 4 and the unmarked item 2 make the
    // difference from six.
    ASSERT_EQ(expected_gone, 4);
    periodic_cleanup(world);
    EXPECT_EQ(world.items.all_items, expected_kept);
    EXPECT_EQ(freed_items, expected_gone);
    EXPECT_TRUE(items_marked_for_cleanup(world).empty());
    EXPECT_TRUE(world.items.pending_deletion.empty());
}

// An item taken out of the lists is known to be out of all of them; one
// laid on the ground afterwards is filed in the new-ground list by hand, and
// the clean-up must still find it there.
TEST_F(world_cleanup, AnItemLaidDownAfterItsRemovalLeavesTheGroundListWithTheCleanup)
{
    seed_itemst *kept = seed(0);
    seed_itemst *gone = seed(0);
    // This takes the seed out of the seeds list at once but leaves it allocated, so it can still
    // be laid down below.
    remove_item_for_cleanup(*gone);
    EXPECT_TRUE(seeds_list().size() == 1 && seeds_list()[0] == kept);
    gone->lay_on_ground(3, 4, 0);
    // Held by reference, so the check after the cleanup looks at the world's list and not at an
    // earlier copy.
    std::vector<itemst *> &ground = *world.items.list(WORLD_ITEM_LIST_NEW_GROUND);
    ASSERT_EQ(ground.size(), 1u);
    periodic_cleanup(world);
    EXPECT_TRUE(ground.empty());
    EXPECT_EQ(freed_items, 1);
    EXPECT_EQ(world.items.all_items, std::vector<itemst *>{kept});
}
