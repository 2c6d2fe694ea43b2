// A unit's general references, whether it burns and the artifacts it carries.
#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Makes references for tests of a unit's reference list, its burning state and its search for
// carried artifacts. Units and items live on the stack and are wired by hand into inventories,
// containers and the world's item list, while references and inventory entries come from the heap.
// For that reason the tests with items unhook what they linked before their locals go out of
// scope.
general_refst *ref(int32_t kind, int32_t id)
{
    general_refst *r = make_general_ref(kind);
    r->set_id(id);
    return r;
}

TEST(unit_ref_queries, FindingAndRemovingReferences)
{
    unitst u;
    u.general_refs = {ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 3), ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 5),
                      ref(GENERAL_REF_CONTAINED_IN_ITEM, 9), ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 7)};
    EXPECT_TRUE(u.has_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 5));
    // Id 9 is in the list, but under another kind: kind and id must both match.
    EXPECT_FALSE(u.has_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 9));
    EXPECT_EQ(u.get_container_item(), nullptr);  // item 9 is not in the world
    EXPECT_EQ(u.get_ref_building(GENERAL_REF_BUILDING_HOLDER), nullptr);
    EXPECT_TRUE(u.remove_zone_assignment_ref(5));
    EXPECT_FALSE(u.remove_zone_assignment_ref(5));
    // -1 takes the last assignment first.
    EXPECT_TRUE(u.remove_zone_assignment_ref(-1));
    EXPECT_FALSE(u.has_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 7));
    EXPECT_TRUE(u.has_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 3));
    EXPECT_TRUE(u.remove_general_refs_of_kind(GENERAL_REF_CONTAINED_IN_ITEM));
    // The result tells whether something was removed, so a second call for the same kind returns
    // false.
    EXPECT_FALSE(u.remove_general_refs_of_kind(GENERAL_REF_CONTAINED_IN_ITEM));
    ASSERT_EQ(u.general_refs.size(), 1u);
    EXPECT_TRUE(u.remove_general_refs_of_kind(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED));
    EXPECT_TRUE(u.general_refs.empty());
}

TEST(unit_ref_queries, BurningPartsCountOnlyWhileThere)
{
    unitst u;
    // The second part burns but is missing, so it does not count; the first is there but not
    // alight.
    u.body_part_status = {0, BODY_PART_STATUS_BURNING | BODY_PART_STATUS_MISSING};
    EXPECT_FALSE(u.is_on_fire());
    u.body_part_status[0] = BODY_PART_STATUS_BURNING;
    EXPECT_TRUE(u.is_on_fire());
    u.body_part_status[0] = 0;
    item_barst bar(true);
    auto *entry = new unit_inventory_itemst;
    entry->item = &bar;
    u.inventory.push_back(entry);
    EXPECT_FALSE(u.is_on_fire());
    // With no body part burning, a burning item in the inventory is enough.
    bar.flags |= ITEM_FLAG_BURNING;
    EXPECT_TRUE(u.is_on_fire());
    // The entry leaves the list before it is freed, so u is not destroyed with a dead pointer in
    // its inventory.
    u.inventory.clear();
    delete entry;
}

// An artifact deep inside a bag in a backpack counts; so do loose ones, and
// each id is listed once, ascending.
TEST(unit_ref_queries, ArtifactsAreFoundLooseAndAtAnyDepth)
{
    item_backpackst backpack(true);
    item_boxst bag(true);
    item_barst deep(true), loose(true);
    backpack.id = 1, bag.id = 2, deep.id = 3, loose.id = 4;
    // References hold just an id, so the search reaches the contents of a container through this
    // list.
    world.items.all_items = {&backpack, &bag, &deep, &loose};
    // A container is marked as having contents and also given a reference to the item; the helper
    // keeps the two together.
    auto put_into = [](itemst &container, itemst &item) {
        container.flags |= ITEM_FLAG_HAS_CONTENTS;
        container.general_refs.push_back(ref(GENERAL_REF_CONTAINS_ITEM, item.id));
    };
    put_into(backpack, bag);
    put_into(bag, deep);
    unitst u;
    // The unit carries the loose bar and the backpack directly; the bag and the deep bar are
    // reached through the backpack.
    for (itemst *item : {static_cast<itemst *>(&loose), static_cast<itemst *>(&backpack)}) {
        auto *entry = new unit_inventory_itemst;
        entry->item = item;
        u.inventory.push_back(entry);
    }
    std::vector<int32_t> ids;
    EXPECT_FALSE(u.carries_artifact(false));
    u.collect_carried_artifacts(ids, false);
    EXPECT_TRUE(ids.empty());

    deep.flags |= ITEM_FLAG_ARTIFACT;
    EXPECT_TRUE(u.carries_artifact(false));
    loose.flags |= ITEM_FLAG_ARTIFACT;
    // Id 3 is already listed, so finding the deep bar must not add it twice, while the loose bar
    // adds 4.
    ids = {3};
    u.collect_carried_artifacts(ids, false);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 4}));

    // The references put_into made are freed and their lists emptied before the containers go out
    // of scope.
    for (itemst *item : {static_cast<itemst *>(&backpack), static_cast<itemst *>(&bag)}) {
        for (general_refst *r : item->general_refs) delete r;
        item->general_refs.clear();
    }
    for (unit_inventory_itemst *entry : u.inventory) delete entry;
    u.inventory.clear();
    // The list holds addresses of locals, which must not outlast the test.
    world.items.all_items.clear();
}

}  // namespace
