// Projectiles in the world's list, and the item projectile's hold on the item
// it carries.
#include <gtest/gtest.h>

#include <memory>

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

class Projectile : public ::testing::Test {
protected:
    Projectile() : saved_next(next_proj_global_id) { next_proj_global_id = 40; }
    ~Projectile() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        next_proj_global_id = saved_next;
    }
    // Launches the item with a new projectile, as the flight code does.
    static proj_itemst *launch(itemst &item)
    {
        proj_itemst *p = new_item_projectile();
        p->item = &item;
        item.add_general_ref(GENERAL_REF_PROJECTILE, p->id);
        item.flags |= ITEM_FLAG_CLAIMED;
        return p;
    }
    int32_t saved_next;
};

TEST_F(Projectile, NewProjectilesJoinTheEndOfTheList)
{
    proj_itemst *first = new_item_projectile();
    EXPECT_EQ(first->id, 40);
    EXPECT_EQ(world.proj_list.next->projectile, first);
    EXPECT_EQ(first->item, nullptr);
    EXPECT_TRUE(first->is_empty());
    auto *magic = new proj_magicst(false);
    EXPECT_FALSE(magic->is_empty());
    EXPECT_EQ(first->list_node->next->projectile, magic);
    EXPECT_EQ(next_proj_global_id, 42);
    EXPECT_EQ(find_projectile(41), magic);
    delete_projectile(first);
    EXPECT_EQ(world.proj_list.next->projectile, magic);
    EXPECT_EQ(magic->list_node->prev, &world.proj_list);
    delete_projectile(nullptr);
}

TEST_F(Projectile, TheItemStaysClaimedWhileAnyProjectileHoldsIt)
{
    item_rockst rock(true);
    proj_itemst *a = launch(rock);
    proj_itemst *b = launch(rock);
    delete_projectile(a);
    EXPECT_TRUE(rock.flags & ITEM_FLAG_CLAIMED);
    EXPECT_TRUE(rock.has_general_ref(GENERAL_REF_PROJECTILE, b->id));
    EXPECT_FALSE(rock.has_general_ref(GENERAL_REF_PROJECTILE, 40));
    delete_projectile(b);
    EXPECT_FALSE(rock.flags & ITEM_FLAG_CLAIMED);
    EXPECT_FALSE(rock.has_general_ref_kind(GENERAL_REF_PROJECTILE));
}

TEST_F(Projectile, ALinkGoneFromTheItemSideIsLeftAlone)
{
    item_rockst rock(true);
    proj_itemst *p = launch(rock);
    p->flags |= PROJ_FLAG_ITEM_LINK_GONE;
    delete_projectile(p);
    EXPECT_TRUE(rock.flags & ITEM_FLAG_CLAIMED);
    EXPECT_TRUE(rock.has_general_ref_kind(GENERAL_REF_PROJECTILE));
    rock.remove_general_refs_of_kind(GENERAL_REF_PROJECTILE);

    // Stripping the item's links marks its projectile to go without it.
    proj_itemst *q = launch(rock);
    rock.remove_all_refs(1);
    EXPECT_EQ(q->flags & (PROJ_FLAG_ITEM_LINK_GONE | PROJ_FLAG_REMOVE), PROJ_FLAG_ITEM_LINK_GONE | PROJ_FLAG_REMOVE);
    EXPECT_FALSE(rock.flags & ITEM_FLAG_CLAIMED);
}

TEST_F(Projectile, AMovingItemStrikesOnlyAboveTheVelocityLimit)
{
    item_rockst cart(true);
    unitst flyer;
    static int strikes;
    static uint32_t flags_during;
    strikes = 0;
    set_projectile_strike_resolver([](unitst *, unitst *, projst *p) {
        ++strikes;
        flags_during = p->flags;
    });
    EXPECT_FALSE(strike_unit_with_moving_item(&cart, &flyer, 1, 2, 3, 9999, -9999, 0));
    EXPECT_EQ(next_proj_global_id, 40);
    EXPECT_TRUE(strike_unit_with_moving_item(&cart, &flyer, 1, 2, 3, 0, -15000, 300));
    set_projectile_strike_resolver(nullptr);
    EXPECT_EQ(strikes, 1);
    EXPECT_TRUE(flags_during & PROJ_FLAG_STRIKING);
    EXPECT_TRUE(flags_during & PROJ_FLAG_MOVING_ITEM_STRIKE_A);
    EXPECT_EQ(next_proj_global_id, 41);
    EXPECT_EQ(world.proj_list.next, nullptr);
    EXPECT_TRUE(cart.general_refs.empty());
    EXPECT_EQ(cart.flags, 0u);
}

}  // namespace
