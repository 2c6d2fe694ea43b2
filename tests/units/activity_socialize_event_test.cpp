// Drink orders at a tavern: a thirsty unit in the zone orders from each
// worker who stands there while a goblet and a drink are kept in the
// location's zones, and waits on an open order before it orders again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "history/abstract_building.h"
#include "history/occupation.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/actions/action_fixture.h"
#include "units/activity_socialize_event.h"
#include "units/personality.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t SITE = 3, TAVERN = 2, ZONE = 71;

// A scene of four tiles, x 10 to 13 at y 10, in which place_drink_orders is called directly,
// without an activity. The orders land in the posts of world.occupations, where the tests read
// them by index, so the order of the post() calls matters.
class drink_orders : public unit_action_map {
protected:
    drink_orders()
    {
        zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->id = ZONE;
        zone->z = 0;
        zone->site_id = SITE;
        zone->location_id = TAVERN;
        zone->room.x = 10, zone->room.y = 10, zone->room.width = 4, zone->room.height = 1;
        zone->room.extents = new uint8_t[4]{1, 1, 1, 1};
        world.building_handler.all.push_back(zone);
        world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE].push_back(zone);
        world.world_data = new world_datast();
        auto *site = new world_sitest();
        site->id = SITE;
        auto tavern = std::make_unique<abstract_building_inn_tavernst>();
        tavern->id = TAVERN;
        site->buildings.push_back(tavern.release());
        world.world_data->sites.push_back(site);
        // With all facets at 0, no trait of the customer makes it want a drink; a test adds its
        // own reason.
        std::fill(std::begin(soul.personality.facets), std::end(soul.personality.facets), int16_t(0));
        year = 12;
        season_count = 3400;
    }
    ~drink_orders() override
    {
        std::erase(world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE], zone);
        for (occupationst *o : world.occupations) delete o;
        world.occupations.clear();
        world.items.play_items.clear();
        // The customers use the member soul, so the pointer is cleared before that member is
        // destroyed; the units must not be left holding it.
        for (unitst *u : world.units_all) u->current_soul = nullptr;
    }
    occupationst &post(int32_t id, int32_t worker_id)
    {
        // The worker is named by id only and gets no pointer back; -1 leaves the post vacant.
        auto *o = new occupationst();
        o->id = id;
        o->site_id = SITE;
        o->location_id = TAVERN;
        o->unit_id = worker_id;
        world.occupations.push_back(o);
        return *o;
    }
    itemst &on_ground(itemst *item, int16_t x)
    {
        item->move_to_ground(x, 10, 0);
        world.items.play_items.push_back(item);
        return *item;
    }
    // A barrel of the drink at (x, 10).
    void drink_kept(int16_t x, int16_t mat_type, int32_t mat_index)
    {
        // The barrel and the drink in it are both entered in play_items: the barrel by
        // on_ground(), the drink by hand, since it is never laid on the ground.
        itemst &barrel = on_ground(new item_barrelst(false), x);
        auto *drink = new item_drinkst(false);
        drink->set_mat_type(mat_type);
        drink->set_mat_index(mat_index);
        move_item_into_container(*drink, barrel);
        world.items.play_items.push_back(drink);
    }
    unitst &thirsty_customer()
    {
        unitst &u = make_unit(9, 12, 10);
        u.hist_figure_id = 90;
        u.current_soul = &soul;
        // Thirst alone is the wish to drink here; a test that wants another reason sets it to 0.
        u.thirst_timer = 19000;
        return u;
    }

    building_civzonest *zone = nullptr;
    unit_soulst soul;
};

TEST_F(drink_orders, OneOrderWithEachWorkerPresentAndNoneWhileOneIsOpen)
{
    make_unit(1, 10, 10);
    make_unit(2, 11, 10);
    make_unit(3, 1, 1);  // works here but stands outside the zone
    // By index, post 0 has worker 1, post 1 is vacant, post 2 has worker 3, who is outside, and
    // post 3 has worker 2. So 2 orders are placed, in posts 0 and 3.
    post(5, 1);
    post(6, -1);  // vacant
    post(7, 3);
    post(8, 2);
    on_ground(new item_gobletst(false), 13);
    drink_kept(13, 420, 7);
    unitst &customer = thirsty_customer();

    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 2);
    const occupationst &first = *world.occupations[0];
    ASSERT_EQ(first.entries.size(), 1u);
    const service_orderst &o = *first.entries[0];
    EXPECT_EQ(o.id, 0);
    // Each post numbers its own orders from 0, so the second round gives post 0 an order with id
    // 1.
    EXPECT_EQ(first.next_order_id, 1);
    EXPECT_TRUE(o.is_open());
    EXPECT_EQ(o.item_type, ITEM_TYPE_DRINK);
    EXPECT_EQ(o.item_subtype, -1);
    EXPECT_EQ(o.mat_type, 420);
    EXPECT_EQ(o.mat_index, 7);
    EXPECT_EQ(o.customer_hfid, 90);
    EXPECT_EQ(o.customer_unit_id, 9);
    EXPECT_EQ(o.order_year, 12);
    EXPECT_EQ(o.order_tick, 3400);
    EXPECT_EQ(o.server_activity_id, -1);
    EXPECT_TRUE(world.occupations[2]->entries.empty()) << "its worker is not in the zone";
    EXPECT_EQ(world.occupations[3]->entries.size(), 1u);

    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0) << "it waits on its open orders";
    // One order served is not enough: the open one in post 3 still holds back a new order with
    // either worker.
    world.occupations[0]->entries[0]->flags |= 1;  // served
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0) << "still waiting on the other worker";
    world.occupations[3]->entries[0]->flags |= 1;
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 2);
    EXPECT_EQ(world.occupations[0]->entries.back()->id, 1);
}

TEST_F(drink_orders, NothingIsOrderedWithoutAGobletADrinkOrTheWish)
{
    make_unit(1, 10, 10);
    post(5, 1);
    unitst &customer = thirsty_customer();
    drink_kept(11, 420, 7);
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0) << "no goblet in the zones";

    // The goblet is first missing, then outside, then forbidden, so each call fails for one reason
    // while drink, worker and thirst are in place.
    itemst &goblet = on_ground(new item_gobletst(false), 1);  // outside the zone
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0);
    goblet.move_to_ground(13, 10, 0);
    goblet.flags |= ITEM_FLAG_FORBID;
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0) << "a forbidden goblet is not on offer";
    goblet.flags &= ~ITEM_FLAG_FORBID;

    customer.thirst_timer = 0;
    soul.personality.facets[10] = 0;
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0) << "not thirsty, no craving, temperate";
    // With thirst and facet at 0, this need at level -10 is the sole reason to drink, and it leads
    // to an order once the hands are free.
    auto *need = new need_entryst();
    need->type = NEED_DRINK_ALCOHOL;
    need->level = -10;
    soul.personality.need.push_back(need);

    item_gobletst cup(false);
    unit_inventory_itemst held;
    held.item = &cup;
    held.mode = INVENTORY_WEAPON;
    customer.inventory.push_back(&held);
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 0) << "it holds a goblet already";
    // The entry and the cup are locals, so the inventory must not keep them past the test; taking
    // them out also allows the order below.
    customer.inventory.clear();
    EXPECT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 1) << "the need for alcohol";
}

TEST_F(drink_orders, TheLikedDrinkIsOrderedWhenItIsOnOffer)
{
    make_unit(1, 10, 10);
    post(5, 1);
    on_ground(new item_gobletst(false), 13);
    // Six kinds of drink, material indexes 0 to 5, are on offer at one tile. The preference names
    // 420 and 4, so ids[2] and ids[3] line up with the order's mat_type and mat_index.
    for (int32_t i = 0; i < 6; ++i) drink_kept(11, 420, i);
    auto *like = new unit_preference();
    like->type = UNIT_PREFERENCE_FOOD;
    like->ids[0] = ITEM_TYPE_DRINK;
    like->ids[2] = 420;
    like->ids[3] = 4;
    soul.preferences.push_back(like);
    unitst &customer = thirsty_customer();
    ASSERT_EQ(place_drink_orders(customer, *zone, SITE, TAVERN), 1);
    EXPECT_EQ(world.occupations[0]->entries[0]->mat_index, 4);
}

}  // namespace
