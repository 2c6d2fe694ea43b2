// Body-part sizes, whether gear fits a wearer, which items a unit puts away
// and how it arranges what it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_size_fit.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Checks a unit's size, fit and carrying rules against a hand-built body of one torso and two
// grasping hands. Tests create items with make, which registers them in the world's global list,
// and put them in the unit's hands or on its body with carry. They then call the unit's methods
// and read back the returned values, inventory entries and item flags. The fixture owns the items
// and the body, while the unit and the world hold plain pointers to them, so teardown has to
// unlink everything. The game mode is global too and is put back at the end.
struct unit_held_items : ::testing::Test {
    one_caste_creature people, small_people;
    caste_body_infost body;
    std::vector<std::unique_ptr<itemst>> items;
    unitst u;
    itemdef_weaponst bow_def, sword_def;
    itemdef_ammost arrow_def, bolt_def;
    // Read before the constructor body runs, so it holds the mode from before the switch to
    // adventure mode.
    int32_t saved_gamemode = gamemode;

    unit_held_items()
    {
        people.caste().body_size = {7000};
        small_people.caste().body_size = {5000};
        // Three parts: the torso, a right and a left hand.
        for (int i = 0; i < 3; ++i) {
            auto *part = new caste_body_partst();
            part->relsize = i == 0 ? 1000 : 500;
            // Base thickness makes up the whole total, so strength plays no part in a size until a
            // test changes the split.
            part->thickness_total = part->thickness_base = 1000;
            if (i > 0) part->flags.set_flag(BODY_PART_FLAG_GRASP);
            body.body_parts.push_back(part);
        }
        // The sum of the three relsize values, 1000 + 500 + 500. It is the divisor of each part's
        // share, so a part's relsize cannot change alone without shifting what the shares mean.
        body.total_relsize = 2000;
        u.id = 40;
        u.race = people.race;
        u.caste = 0;
        u.body = &body;
        u.size = 60000;
        u.preferred_grasp_part = 1;
        u.body_part_usable = {1, 1, 1};
        u.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        bow_def.ammo_token = "ARROW";
        bow_def.range_skill = 1;
        arrow_def.iclass = "ARROW";
        bolt_def.iclass = "BOLT";
        gamemode = GAMEMODE_ADVENTURE;
    }
    ~unit_held_items() override
    {
        // Inventory entries come from carry as bare allocations and are freed here. An entry that
        // a unit method has already taken out of the inventory is not reached by this loop.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        u.body = nullptr;
        for (auto &item : items) {
            for (general_refst *ref : item->general_refs) delete ref;
            item->general_refs.clear();
        }
        // The global list points at items that die with this fixture, so it is emptied before the
        // next test can look at it.
        world.items.all_items.clear();
        gamemode = saved_gamemode;
    }
    template <class T>
    T *make(int32_t id)
    {
        auto *item = new T(true);
        item->id = id;
        items.emplace_back(item);
        auto &all = world.items.all_items;
        // Keeps the world list in ascending id order whatever order a test creates its items in:
        // making 1, 3 and then 2 still gives 1, 2, 3.
        all.insert(std::upper_bound(all.begin(), all.end(), item,
                                    [](const itemst *a, const itemst *b) { return a->id < b->id; }),
                   item);
        return item;
    }
    // Links both sides as the unit's methods expect: an entry in the inventory, and on the item
    // the container flag and a holder reference naming the unit. Part -1 stands for no body part,
    // as for hauled goods.
    unit_inventory_itemst *carry(itemst *item, int16_t mode, int16_t part)
    {
        auto *e = new unit_inventory_itemst();
        e->item = item;
        e->mode = mode;
        e->body_part_id = part;
        u.inventory.push_back(e);
        item->flags |= ITEM_FLAG_IN_CONTAINER;
        item->add_general_ref(GENERAL_REF_UNIT_HOLDER, u.id);
        return e;
    }
};

}  // namespace

// Result 0 is a fit, 1 means the gear was made for too small a body and 2 for too large a one. In
// the second case 5000 x 8 / 7 is about 5714, which 7000 exceeds.
TEST_F(unit_held_items, ArmourFitsByTheMakersAndTheWearersSize)
{
    struct fit_case {
        int32_t maker, wearer, expected;
    } cases[] = {
        {people.race, small_people.race, 2},  // 7000 x 6 / 7 = 6000 is at least 5000
        {small_people.race, people.race, 1},  // 7000 is at least 5000 x 8 / 7
        {people.race, people.race, 0},
        {-1, people.race, 0},                 // an unknown maker counts as 7000
    };
    for (const fit_case &c : cases)
        EXPECT_EQ(get_size_fit_by_kind(ITEM_TYPE_HELM, 0, c.maker, c.wearer), c.expected)
            << c.maker << " for " << c.wearer;
    // The same pair of races gives 2 for a helm, so amulets are not judged by size at all.
    EXPECT_EQ(get_size_fit_by_kind(ITEM_TYPE_AMULET, 0, people.race, small_people.race), 0);

    auto *helm = make<item_helmst>(1);
    helm->maker_race = (int16_t)people.race;
    EXPECT_EQ(helm->get_size_fit(small_people.race), 2);
    // Gear that does not fit is not worn.
    u.race = small_people.race;
    // Starts at 0 so that the -1 expected below can only have been written by the call.
    int16_t mode = 0, part = 0;
    int32_t at = 0;
    EXPECT_FALSE(u.get_equip_slot_for_item(helm, mode, part, at, false));
    EXPECT_EQ(mode, -1);
    u.race = people.race;

    auto *heavy = new itemdef_weaponst();
    heavy->size_lim = 6000;
    // The subtype is the index in the shared weapon list, so the definition must be there while it
    // is looked up. It is popped again before being deleted. The limit of 6000 lies between the
    // two body sizes: 5000 falls short, 7000 does not.
    world.raws.itemdefs.weapons.push_back(heavy);
    const int16_t subtype = int16_t(world.raws.itemdefs.weapons.size() - 1);
    EXPECT_EQ(get_size_fit_by_kind(ITEM_TYPE_WEAPON, subtype, -1, small_people.race), 2);
    EXPECT_EQ(get_size_fit_by_kind(ITEM_TYPE_WEAPON, subtype, -1, people.race), 0);
    world.raws.itemdefs.weapons.pop_back();
    delete heavy;
}

TEST_F(unit_held_items, PartSizeIsTheBodysShareWithMuscleByStrength)
{
    // Size times relsize over the total: 60000 x 1000 / 2000 = 30000, and half that for a hand.
    // Part 7 does not exist and gives 0.
    EXPECT_EQ(u.get_body_part_size(0), 30000);
    EXPECT_EQ(u.get_body_part_size(1), 15000);
    EXPECT_EQ(u.get_body_part_size(7), 0);

    // Half the torso is muscle: at STRENGTH 2000 it counts twice.
    caste_body_partst &torso = *body.body_parts[0];
    torso.thickness_base = 500;
    torso.thickness_strength = 500;
    // The muscle half is scaled by 2000 / 1000, so thickness counts as 500 + 1000 against a total
    // of 1000, and 30000 becomes 45000.
    u.physical_attrs[PHYSICAL_ATTRIBUTE_STRENGTH].value = 2000;
    EXPECT_EQ(u.get_body_part_size(0), 45000);
    // No muscle gains nothing from strength.
    torso.thickness_base = 1000;
    torso.thickness_strength = 0;
    EXPECT_EQ(u.get_body_part_size(0), 30000);
    // A tiny part of a big body is still at least 1.
    u.size = 1;
    // The share is 1 x 500 / 2000, which whole numbers would round down to 0.
    EXPECT_EQ(u.get_body_part_size(1), 1);
}

TEST_F(unit_held_items, PartSizeOfABodyWithoutSizesIsZero)
{
    body.total_relsize = 0;
    EXPECT_EQ(u.get_body_part_size(0), 0);
    // Restored so that the next zero comes from the part's own thickness alone; the torso is
    // unaffected by it.
    body.total_relsize = 2000;
    body.body_parts[1]->thickness_total = 0;
    EXPECT_EQ(u.get_body_part_size(1), 0);
    EXPECT_EQ(u.get_body_part_size(0), 30000);
}

TEST_F(unit_held_items, AttackSizeDoublesForGraspsAndHalvesForStances)
{
    body.body_parts[0]->flags.set_flag(BODY_PART_FLAG_STANCE);
    // The stance flag was added after the body was set up, so part sizes must not count as
    // current.
    u.flags3 &= ~UNIT_FLAGS3_PART_SIZES_CURRENT;
    EXPECT_EQ(u.get_part_attack_size(0), 501);
    EXPECT_EQ(u.get_part_attack_size(1), 1000);
}

TEST_F(unit_held_items, RoundsThatFitNoWieldedWeaponArePutAwayEvenWhenOwned)
{
    auto *bow = make<item_weaponst>(1);
    bow->subtype_def = &bow_def;
    carry(bow, INVENTORY_WEAPON, 1);
    auto *bolts = make<item_ammost>(2);
    bolts->subtype_def = &bolt_def;
    auto *arrows = make<item_ammost>(3);
    arrows->subtype_def = &arrow_def;
    // Both stacks are owned, so only the match between the bow's ammo token and the rounds' class
    // can tell them apart.
    u.owned_item_ids = {2, 3};
    EXPECT_TRUE(u.should_put_away_item(*bolts));
    EXPECT_FALSE(u.should_put_away_item(*arrows));

    // Other gear: kept when owned or in the unit's set, else put away.
    auto *shield = make<item_shieldst>(4);
    EXPECT_TRUE(u.should_put_away_item(*shield));
    u.item_sets[0] = {4};
    EXPECT_FALSE(u.should_put_away_item(*shield));
    // Emptied so that ownership alone has to keep the shield in the last check.
    u.item_sets[0].clear();
    u.owned_item_ids.push_back(4);
    EXPECT_FALSE(u.should_put_away_item(*shield));
}

TEST_F(unit_held_items, ArrangingMovesTheWeaponToTheMainHandAndRoundsIntoTheQuiver)
{
    auto *sword = make<item_weaponst>(1);
    sword->subtype_def = &sword_def;
    unit_inventory_itemst *held = carry(sword, INVENTORY_WEAPON, 2);
    auto *quiver = make<item_quiverst>(2);
    carry(quiver, INVENTORY_WORN, 0);
    auto *arrows = make<item_ammost>(3);
    arrows->subtype_def = &arrow_def;
    carry(arrows, INVENTORY_HAULED, -1);

    u.arrange_held_items();
    // The sword began in part 2 and ends in part 1, the preferred grasp.
    EXPECT_EQ(held->body_part_id, 1);
    // Three entries became two: the arrows lost their own entry and now lie in the quiver, which
    // is why they still carry the container flag.
    ASSERT_EQ(u.inventory.size(), 2u);
    EXPECT_TRUE(quiver->flags & ITEM_FLAG_HAS_CONTENTS);
    EXPECT_TRUE(arrows->flags & ITEM_FLAG_IN_CONTAINER);
}

TEST_F(unit_held_items, AShieldLeavesTheMainHandOnlyWithTwoHandsFree)
{
    auto *shield = make<item_shieldst>(1);
    unit_inventory_itemst *held = carry(shield, INVENTORY_WEAPON, 1);
    u.arrange_held_items();
    EXPECT_EQ(held->body_part_id, 1) << "only the left hand is free";

    auto *part = new caste_body_partst();
    part->flags.set_flag(BODY_PART_FLAG_GRASP);
    body.body_parts.push_back(part);
    // The usable list runs parallel to the body parts, so the new hand, part 3, needs its own
    // entry.
    u.body_part_usable.push_back(1);
    // With two free hands the choice is random. The seed makes the run repeatable, and either hand
    // is accepted.
    push_random_seed(7);
    u.arrange_held_items();
    pop_random_generator();
    EXPECT_TRUE(held->body_part_id == 2 || held->body_part_id == 3);
}
