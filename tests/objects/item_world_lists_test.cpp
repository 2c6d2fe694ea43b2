// Which world lists each kind of item joins, and leaving them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "defs/item/itemdef_armor.h"
#include "defs/itemdef_flags.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job_item.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// The numbers of every list (1 to 135) that holds the item.
std::vector<int32_t> lists_holding(const itemst &item)
{
    // The numbers come out in rising order, since n counts up. Callers that compare the whole
    // result must therefore sort the lists they expect first.
    std::vector<int32_t> out;
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) {
        const std::vector<itemst *> &list = *world.items.list(n);
        if (std::find(list.begin(), list.end(), &item) != list.end()) out.push_back(n);
    }
    return out;
}

// Works on the global world, whose lists hold bare item pointers. The items of a test are mostly
// locals of its body, so they are gone before the destructor here runs; the lists must be emptied
// so that no later test meets their addresses.
struct world_lists_test : ::testing::Test {
    // Read before the constructor body runs and put back by the destructor, so the ids a test uses
    // up don't shift those of later tests.
    int32_t saved_id = next_item_global_id;
    // Other fixtures free their items without emptying every list; a freed
    // item's address can come back as one of ours.
    world_lists_test() { clear_lists(); }
    // Dropping the pointers never follows them, so this works even on lists that still name freed
    // items.
    static void clear_lists()
    {
        for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
    }
    ~world_lists_test() override
    {
        clear_lists();
        // Items point into these definitions through subtype_def. Clearing them has to wait until
        // the test body and its items are gone, which holds here.
        world.raws.itemdefs.clear();
        next_item_global_id = saved_id;
    }
};

using lists = std::vector<int32_t>;

// Rotten meat is compared with its complete set of lists, while fresh meat is only checked for the
// food lists it must gain.
TEST_F(world_lists_test, RottenMeatIsRefuseAndNoFood)
{
    item_meatst meat(false);
    meat.flags |= ITEM_FLAG_ROTTEN;
    // The argument decides about the play list: true puts the meat in it, while the false below
    // leaves it out, as the last check shows.
    meat.add_to_world_lists(true);
    lists expected{WORLD_ITEM_LIST_PLAY, WORLD_ITEM_LIST_REFUSE, WORLD_ITEM_LIST_PERISHABLES,
                   WORLD_ITEM_LIST_KITCHEN_GOODS, item_type_list_number(ITEM_TYPE_MEAT)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lists_holding(meat), expected);

    // Fresh, it is food for every diet and for vermin.
    meat.remove_from_world_lists();
    // The flag is changed only between leaving and joining, because the lists are chosen from the
    // item's state at the moment it is added.
    meat.flags &= ~ITEM_FLAG_ROTTEN;
    meat.add_to_world_lists(false);
    const lists fresh = lists_holding(meat);
    for (int32_t n : {WORLD_ITEM_LIST_FRESH_ORGANICS, WORLD_ITEM_LIST_EDIBLE, WORLD_ITEM_LIST_CARNIVORE_FOOD,
                      WORLD_ITEM_LIST_BONECARN_FOOD, WORLD_ITEM_LIST_VERMIN_FOOD, WORLD_ITEM_LIST_VERMIN_TARGETS})
        EXPECT_NE(std::find(fresh.begin(), fresh.end(), n), fresh.end()) << n;
    EXPECT_EQ(std::find(fresh.begin(), fresh.end(), WORLD_ITEM_LIST_PLAY), fresh.end());
}

TEST_F(world_lists_test, WornOutClothingIsRefuseUnlessAnArtifact)
{
    auto *shirt_def = static_cast<itemdef_armorst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_ARMOR));
    // Level 0 makes the piece count as clothing rather than armour, so only wear and the artifact
    // flag decide between the two items below.
    shirt_def->armorlevel = 0;
    item_armorst shirt(false);
    shirt.subtype_def = shirt_def;
    shirt.wear = 3;
    shirt.add_to_world_lists(true);
    lists held = lists_holding(shirt);
    EXPECT_NE(std::find(held.begin(), held.end(), WORLD_ITEM_LIST_REFUSE), held.end());
    EXPECT_EQ(std::find(held.begin(), held.end(), WORLD_ITEM_LIST_CLOTHING), held.end());

    item_armorst relic(false);
    relic.subtype_def = shirt_def;
    relic.wear = 3;
    // Same definition and same wear as the shirt, so this flag alone accounts for the relic
    // staying in the clothing list.
    relic.flags |= ITEM_FLAG_ARTIFACT;
    relic.add_to_world_lists(true);
    held = lists_holding(relic);
    EXPECT_NE(std::find(held.begin(), held.end(), WORLD_ITEM_LIST_CLOTHING), held.end());
    EXPECT_NE(std::find(held.begin(), held.end(), WORLD_ITEM_LIST_ARTIFACTS), held.end());

    // Removal takes them out of both, whatever their state says now.
    shirt.wear = 0;
    // With wear back at 0 the shirt would now count as clothing. A removal that worked out the
    // lists from present state would look there and leave the pointer behind in refuse.
    shirt.remove_from_world_lists();
    relic.flags &= ~ITEM_FLAG_ARTIFACT;
    relic.remove_from_world_lists();
    EXPECT_TRUE(lists_holding(shirt).empty());
    EXPECT_TRUE(lists_holding(relic).empty());
}

// Both definitions have level 0 and the same flag. Only the helm gets level 1 from it, and filing
// follows get_armor_level: the helm goes to the armour lists, the mail to clothing.
TEST_F(world_lists_test, MetalArmourLevelsLiftHelmsButNotArmour)
{
    auto *cap_def = static_cast<itemdef_helmst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_HELM));
    cap_def->armorlevel = 0;
    cap_def->flags.set_flag(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS);
    auto *mail_def = static_cast<itemdef_armorst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_ARMOR));
    mail_def->armorlevel = 0;
    mail_def->flags.set_flag(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS);
    item_helmst helm(false);
    helm.subtype_def = cap_def;
    helm.mat_type = 0;
    EXPECT_EQ(helm.get_armor_level(), 1);
    // Same helm, same definition: with material type 37 the flag lifts nothing, so the level
    // depends on the item's material as well as on its definition.
    helm.mat_type = 37;
    EXPECT_EQ(helm.get_armor_level(), 0);
    // Must be set back before filing, or the helm would be at level 0 when its lists are chosen.
    helm.mat_type = 0;
    item_armorst mail(false);
    mail.subtype_def = mail_def;
    mail.mat_type = 0;
    EXPECT_EQ(mail.get_armor_level(), 0);
    helm.add_to_world_lists(true);
    mail.add_to_world_lists(true);
    const lists helm_lists = lists_holding(helm), mail_lists = lists_holding(mail);
    EXPECT_NE(std::find(helm_lists.begin(), helm_lists.end(), WORLD_ITEM_LIST_ARMORED_HEAD), helm_lists.end());
    EXPECT_NE(std::find(helm_lists.begin(), helm_lists.end(), WORLD_ITEM_LIST_ARMOR_STOCK), helm_lists.end());
    EXPECT_NE(std::find(mail_lists.begin(), mail_lists.end(), WORLD_ITEM_LIST_CLOTHING), mail_lists.end());
}

// One row of the table: an item of this type gets the flags and must then be in exactly these
// lists plus the two the test adds. The order within category is free, as the test sorts it.
struct kind_lists_case {
    int16_t type;
    uint32_t flags;
    lists category;  // beside play and the kind list
};

TEST_F(world_lists_test, EachKindJoinsItsLists)
{
    // Rows of one type with and without a flag show what the flag changes. A plain corpse piece
    // joins six lists; with ITEM_FLAG_MOOD_REMAINS it keeps body components, loses the other five
    // and gains claimed remains.
    const kind_lists_case cases[] = {
        {ITEM_TYPE_SEEDS, 0, {WORLD_ITEM_LIST_FRESH_ORGANICS, WORLD_ITEM_LIST_VERMIN_FOOD,
                              WORLD_ITEM_LIST_VERMIN_TARGETS, WORLD_ITEM_LIST_KITCHEN_GOODS}},
        {ITEM_TYPE_BAG, 0, {WORLD_ITEM_LIST_FRESH_ORGANICS, WORLD_ITEM_LIST_FURNITURE,
                            WORLD_ITEM_LIST_VERMIN_TARGETS, WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_BAG_STOCK,
                            WORLD_ITEM_LIST_CONTAINERS}},
        {ITEM_TYPE_DRINK, 0, {WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS, WORLD_ITEM_LIST_DRINK_STOCK,
                              WORLD_ITEM_LIST_KITCHEN_GOODS}},
        {ITEM_TYPE_CAGE, 0, {WORLD_ITEM_LIST_LIVE_GOODS, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES,
                             WORLD_ITEM_LIST_USABLE_CAGES_AND_TRAPS,
                             WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CONTAINERS}},
        // A citizen's cage is no usable trap, a citizen's table no furniture.
        {ITEM_TYPE_TABLE, ITEM_FLAG_CITIZEN_REMAINS, {WORLD_ITEM_LIST_CITIZEN_REMAINS}},
        {ITEM_TYPE_CAGE, ITEM_FLAG_CITIZEN_REMAINS,
         {WORLD_ITEM_LIST_LIVE_GOODS, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES, WORLD_ITEM_LIST_CITIZEN_REMAINS,
          WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CONTAINERS}},
        {ITEM_TYPE_CORPSEPIECE, 0, {WORLD_ITEM_LIST_REFUSE, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES,
                                    WORLD_ITEM_LIST_VERMIN_FOOD, WORLD_ITEM_LIST_VERMIN_TARGETS,
                                    WORLD_ITEM_LIST_PERISHABLES, WORLD_ITEM_LIST_BODY_COMPONENTS}},
        {ITEM_TYPE_CORPSEPIECE, ITEM_FLAG_MOOD_REMAINS,
         {WORLD_ITEM_LIST_CLAIMED_REMAINS, WORLD_ITEM_LIST_BODY_COMPONENTS}},
        {ITEM_TYPE_THREAD, ITEM_FLAG_WEB, {WORLD_ITEM_LIST_WEBS}},
        {ITEM_TYPE_THREAD, 0, {WORLD_ITEM_LIST_SMALL_GOODS}},
        {ITEM_TYPE_GLOB, 0, {WORLD_ITEM_LIST_REFUSE, WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS,
                             WORLD_ITEM_LIST_PERISHABLES}},
        {ITEM_TYPE_VERMIN, 0, {WORLD_ITEM_LIST_LIVE_GOODS, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES,
                               WORLD_ITEM_LIST_EDIBLE, WORLD_ITEM_LIST_CARNIVORE_FOOD, WORLD_ITEM_LIST_BONECARN_FOOD,
                               WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CRITTERS}},
        {ITEM_TYPE_BOULDER, ITEM_FLAG_ENCASED, {WORLD_ITEM_LIST_ENCASED}},
        {ITEM_TYPE_BLOCKS, ITEM_FLAG_IN_CONSTRUCTION, {WORLD_ITEM_LIST_SMALL_GOODS, WORLD_ITEM_LIST_CONSTRUCTION}},
        {ITEM_TYPE_TABLE, 0, {WORLD_ITEM_LIST_FURNITURE}},
        {ITEM_TYPE_CHEESE, 0, {WORLD_ITEM_LIST_FRESH_ORGANICS, WORLD_ITEM_LIST_EDIBLE, WORLD_ITEM_LIST_VERMIN_FOOD,
                               WORLD_ITEM_LIST_VERMIN_TARGETS, WORLD_ITEM_LIST_PERISHABLES,
                               WORLD_ITEM_LIST_KITCHEN_GOODS}},
    };
    for (const kind_lists_case &c : cases) {
        std::unique_ptr<itemst> item(new_item_of_type(c.type, false));
        // Set before the first add, since flags that change later do not move an item that is
        // already filed.
        item->flags |= c.flags;
        item->add_to_world_lists(true);
        item->add_to_world_lists(true);  // twice: still once in each list
        // For the plain table this grows from furniture alone to furniture, play and the table's
        // kind list. Equality then also catches a list the item should not have joined.
        lists expected = c.category;
        expected.push_back(WORLD_ITEM_LIST_PLAY);
        expected.push_back(item_type_list_number(c.type));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lists_holding(*item), expected) << "type " << c.type << " flags " << c.flags;
        // lists_holding reports a list once however often the item is in it, so a double entry
        // from the second add shows only by counting.
        for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) {
            const std::vector<itemst *> &list = *world.items.list(n);
            EXPECT_LE(std::count(list.begin(), list.end(), item.get()), 1);
        }
        // Has to come before the item is freed at the end of the round: the next row's item may
        // get the same address and would seem to be in this one's lists.
        item->remove_from_world_lists();
        EXPECT_TRUE(lists_holding(*item).empty());
    }
}

TEST_F(world_lists_test, ListsStayInIdOrder)
{
    // Ids rise in the order of declaration. Adding c first means that plain appending would give
    // c, a, b instead of a, b, c.
    item_barst a(false), b(false), c(false);
    c.add_to_world_lists(true);
    a.add_to_world_lists(true);
    b.add_to_world_lists(true);
    // A reference to the live list, so the later checks see each removal without fetching it
    // again.
    const std::vector<itemst *> &bars = *world.items.list(item_type_list_number(ITEM_TYPE_BAR));
    EXPECT_EQ(bars, (std::vector<itemst *>{&a, &b, &c}));
    b.remove_from_world_lists();
    EXPECT_EQ(bars, (std::vector<itemst *>{&a, &c}));
    // Never added: nothing changes.
    item_barst stray(false);
    // A removal that took out an entry without checking that it is this very item would lose a or
    // c here.
    stray.remove_from_world_lists();
    EXPECT_EQ(bars, (std::vector<itemst *>{&a, &c}));
}

// Leaving takes the item out of the lists it was filed in, whatever its state
// says now, and out of the lists other code fills directly.
TEST_F(world_lists_test, LeavingFollowsWhereTheItemWasFiled)
{
    // The meat lies between two others by id, so the checks also show that its neighbours stay, in
    // order, when it leaves.
    item_meatst first(false), meat(false), last(false);
    for (itemst *m : {&first, &meat, &last}) m->add_to_world_lists(true);
    meat.flags |= ITEM_FLAG_ROTTEN | ITEM_FLAG_ARTIFACT;  // changed without leaving first
    // Put in without add_to_world_lists, so anything that add records about where it filed the
    // item knows nothing of this entry.
    world.items.list(WORLD_ITEM_LIST_NEW_GROUND)->push_back(&meat);
    world.items.encased_items.push_back(&meat);
    meat.remove_from_world_lists();
    EXPECT_TRUE(lists_holding(meat).empty());
    const std::vector<itemst *> &kind = *world.items.list(item_type_list_number(ITEM_TYPE_MEAT));
    EXPECT_EQ(kind, (std::vector<itemst *>{&first, &last}));
    EXPECT_EQ(*world.items.list(WORLD_ITEM_LIST_FRESH_ORGANICS), (std::vector<itemst *>{&first, &last}));
    // Filed again in its new state, and out once more.
    meat.add_to_world_lists(true);
    // The flags set above count only from this add on. Unlike worn clothing, rotten meat that is
    // an artifact is still refuse, so it is in both lists.
    EXPECT_EQ(*world.items.list(WORLD_ITEM_LIST_ARTIFACTS), (std::vector<itemst *>{&meat}));
    EXPECT_EQ(*world.items.list(WORLD_ITEM_LIST_REFUSE), (std::vector<itemst *>{&meat}));
    meat.remove_from_world_lists();
    EXPECT_TRUE(lists_holding(meat).empty());
    // The two were filed alike, so any difference would mean that the meat's comings and goings
    // had disturbed one of them.
    EXPECT_EQ(lists_holding(first), lists_holding(last));
}

}  // namespace
