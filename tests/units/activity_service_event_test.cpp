// Serving a drink order at a tavern: the worker takes the order up, fetches
// a goblet, fills it from the ordered drink and hands it to the customer;
// what a customer brings in rumours.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <memory>

#include "core/dated_reference.h"
#include "defs/item_types.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "history/occupation.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/activity_service_event.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t SITE = 3, TAVERN = 2, ZONE = 71;
constexpr int16_t SERVE_GOAL = 192;

// The whole scene lies in one row, the tavern's tiles x 10 to 13 at y 10. Nothing walks by itself
// here: a test sets the worker's position by hand and then gives the event one turn with step().
// set_up() has to run first, as the other helpers use the pointers it fills.
class serving : public unit_action_map {
protected:
    serving()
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
        // The zone names its location by a pair of ids, site 3 and location 2, so the same pair is
        // given a real site and building here.
        auto *site = new world_sitest();
        site->id = SITE;
        auto tavern = std::make_unique<abstract_building_inn_tavernst>();
        tavern->id = TAVERN;
        site->buildings.push_back(tavern.release());
        world.world_data->sites.push_back(site);
        // These stamp the order when it is placed and the worker's attempt when it ends, so the
        // tests expect exactly 12 and 3400.
        year = 12;
        season_count = 3400;
    }
    ~serving() override
    {
        std::erase(world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE], zone);
        for (occupationst *o : world.occupations) delete o;
        world.occupations.clear();
        world.items.play_items.clear();
    }
    // A worker at (10, 10) holding the tavern's post, a goblet on the floor
    // at (13, 10), a barrel of the drink at (11, 10) and the customer at
    // (12, 10) with one open order.
    void set_up(int32_t drinks = 1)
    {
        worker = &make_unit(1, 10, 10);
        auto *o = new occupationst();
        o->id = 5;
        o->site_id = SITE;
        o->location_id = TAVERN;
        o->unit_id = 1;
        world.occupations.push_back(o);
        // The post is joined from both ends: it names unit 1 as its holder, and the unit keeps a
        // pointer to it.
        worker->occupations.push_back(o);
        occupation = o;
        goblet = new item_gobletst(false);
        on_ground(goblet, 13);
        barrel = new item_barrelst(false);
        on_ground(barrel, 11);
        drink = new item_drinkst(false);
        // Has to be the same pair, 420 and 7, as in the order below, or the barrel would hold the
        // wrong drink.
        drink->set_mat_type(420);
        drink->set_mat_index(7);
        drink->set_stack_size(drinks);
        move_item_into_container(*drink, *barrel);
        world.items.play_items.push_back(drink);
        customer = &make_unit(9, 12, 10);
        auto order = std::make_unique<service_orderst>();
        order->item_type = ITEM_TYPE_DRINK;
        order->mat_type = 420;
        order->mat_index = 7;
        order->customer_unit_id = 9;
        order->order_year = year;
        order->order_tick = season_count;
        // add_order takes the order over and returns a reference to it. this-> is needed because
        // the local pointer of the same name hides the member, and that local is empty after the
        // move.
        this->order = &occupation->add_order(std::move(order));
    }
    // Takes the order up and walks every step through to the hand-over.
    void serve()
    {
        // Five turns in a fixed order: claim goblet and drink and set out, pick up the goblet, set
        // out for the drink, fill the goblet, hand it over. A failed ASSERT leaves only this
        // helper, so the calling test runs on.
        activity_event_fill_service_orderst *event = take_up();
        ASSERT_NE(event, nullptr);
        step(*event);
        worker->pos = {13, 10, 0};
        step(*event);
        step(*event);
        worker->pos = {11, 10, 0};
        step(*event);
        step(*event);
        ASSERT_TRUE(order->flags & 1);
    }
    void on_ground(itemst *item, int16_t x)
    {
        item->move_to_ground(x, 10, 0);
        world.items.play_items.push_back(item);
    }
    activity_event_fill_service_orderst *take_up()
    {
        unit_behaviour_choicest choice;
        // The proposal opens an event or finds the one under way; null means that no serving was
        // offered. The cast is unchecked and relies on this proposal giving a serving event.
        if (!propose_service_order_turn(*worker, choice)) return nullptr;
        return static_cast<activity_event_fill_service_orderst *>(choice.event);
    }
    void step(activity_eventst &event)
    {
        unit_situationst situation;
        event.process_unit(situation, *worker);
    }
    static bool carries(const unitst &u, const itemst *item)
    {
        return std::any_of(u.inventory.begin(), u.inventory.end(),
                           [&](const unit_inventory_itemst *e) { return e && e->item == item; });
    }
    static itemst *content_of(itemst &container)
    {
        // Only the first contained item is reported, which is enough for a goblet or barrel with
        // one drink; null means empty.
        for (general_refst *ref : container.general_refs)
            if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM) return ref->get_item();
        return nullptr;
    }

    building_civzonest *zone = nullptr;
    // Filled by set_up() and null until then, which the rumour fixture's destructor checks for.
    // This fixture does not delete units or items through them.
    unitst *worker = nullptr, *customer = nullptr;
    occupationst *occupation = nullptr;
    service_orderst *order = nullptr;
    itemst *goblet = nullptr, *barrel = nullptr, *drink = nullptr;
};

TEST_F(serving, TheWorkerFetchesFillsAndHandsOverTheOrderedDrink)
{
    set_up();
    activity_event_fill_service_orderst *event = take_up();
    ASSERT_NE(event, nullptr);
    // Order and event point at each other by id: the order knows who serves it, the event knows
    // its worker and post.
    EXPECT_EQ(order->server_activity_id, event->activity_id);
    EXPECT_EQ(order->server_event_id, event->event_id);
    EXPECT_EQ(event->server_unit_id, 1);
    EXPECT_EQ(event->occupation_id, 5);
    unit_behaviour_choicest again;
    EXPECT_TRUE(propose_service_order_turn(*worker, again));
    EXPECT_EQ(again.event, event) << "the serving under way takes the turn; no second one is opened";

    step(*event);
    EXPECT_EQ(event->tagged_items.size(), 2u);
    EXPECT_TRUE(goblet->flags & ITEM_FLAG_CLAIMED);
    EXPECT_TRUE(drink->flags & ITEM_FLAG_CLAIMED);
    EXPECT_EQ(worker->path_goal_kind, SERVE_GOAL);
    EXPECT_EQ(worker->path_goal.x, 13) << "off to the goblet";

    worker->pos = {13, 10, 0};
    step(*event);
    EXPECT_TRUE(carries(*worker, goblet));
    step(*event);
    EXPECT_EQ(worker->path_goal.x, 11) << "off to the drink";
    worker->pos = {11, 10, 0};
    step(*event);
    EXPECT_EQ(content_of(*goblet), drink) << "a single drink goes into the goblet whole";
    // The drink's claim ends with the filling, the goblet's only with the hand-over, checked
    // below.
    EXPECT_FALSE(drink->flags & ITEM_FLAG_CLAIMED);

    step(*event);  // the customer stands next to the worker
    EXPECT_TRUE(carries(*customer, goblet));
    EXPECT_FALSE(carries(*worker, goblet));
    EXPECT_FALSE(goblet->flags & ITEM_FLAG_CLAIMED);
    EXPECT_TRUE(order->flags & 1) << "served";
    EXPECT_TRUE(event->flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(order->attempt_year, 12);
    EXPECT_EQ(order->attempt_tick, 3400);
}

TEST_F(serving, OneDrinkOfAStackIsPouredAndTheRestStays)
{
    set_up(5);
    activity_event_fill_service_orderst *event = take_up();
    ASSERT_NE(event, nullptr);
    step(*event);
    worker->pos = {13, 10, 0};
    step(*event);
    worker->pos = {11, 10, 0};
    step(*event);
    step(*event);
    // The stack of 5 is split: a new item of 1 goes into the goblet and the old item keeps 4.
    itemst *poured = content_of(*goblet);
    ASSERT_NE(poured, nullptr);
    EXPECT_NE(poured, drink);
    EXPECT_EQ(poured->get_stack_size(), 1);
    EXPECT_EQ(drink->get_stack_size(), 4);
    EXPECT_EQ(content_of(*barrel), drink) << "the rest stays in its barrel";
    EXPECT_FALSE(drink->flags & ITEM_FLAG_CLAIMED);
    EXPECT_FALSE(drink->has_general_ref_kind(GENERAL_REF_ACTIVITY_EVENT)) << "only its activity link goes";
}

TEST_F(serving, ACustomerGoneEndsTheOrderAndNoGobletLeavesItOpen)
{
    set_up();
    // (1, 1) is outside the tavern's row. Just asking for a turn closes the order, and no event is
    // handed back.
    customer->pos = {1, 1, 0};  // left the tavern
    EXPECT_EQ(take_up(), nullptr);
    EXPECT_TRUE(order->flags & 1) << "no one waits on it any more";

    // Reopens the same order for the second half, where the goblet is what is missing.
    order->flags = 0;
    customer->pos = {12, 10, 0};
    goblet->flags |= ITEM_FLAG_FORBID;
    activity_event_fill_service_orderst *event = take_up();
    ASSERT_NE(event, nullptr);
    step(*event);
    EXPECT_TRUE(event->flags & ACTIVITY_EVENT_FINISHED) << "no goblet to fill";
    EXPECT_TRUE(order->is_open()) << "a later attempt may serve it";
    EXPECT_EQ(order->attempt_tick, 3400);
    EXPECT_FALSE(drink->flags & ITEM_FLAG_CLAIMED);

    std::string name;
    event->get_name(name, -1);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(name.rfind("Serve ", 0), 0u);
    // No post has the id 99, so the name falls back to the general wording. It replaces the text
    // of the call before instead of adding to it.
    event->occupation_id = 99;
    event->get_name(name, -1);
    EXPECT_EQ(name, "Serve Customer");
}

// A customer parched enough drinks the moment it is served; one tick short
// of that it keeps the goblet full.
class serving_thirst : public serving, public ::testing::WithParamInterface<int32_t> {};

TEST_P(serving_thirst, AParchedCustomerDrinksAtOnce)
{
    set_up();
    customer->thirst_timer = GetParam();
    serve();
    // An empty goblet after the hand-over means the drink was drunk: at 19899 it is still there,
    // at 19900 it is gone.
    EXPECT_EQ(content_of(*goblet) == nullptr, GetParam() >= 19900);
}
INSTANTIATE_TEST_SUITE_P(thirst, serving_thirst, ::testing::Values(19899, 19900));

// The player hears what a stranger brings by how much it is.
struct rumour_casest {
    int32_t fresh;
    const char *ends;  // null: nothing is told
};
// Names each case by its count, so the test names stay the same from build to build.
void PrintTo(const rumour_casest &c, std::ostream *out) { *out << c.fresh << " fresh"; }
class serving_rumours : public serving, public ::testing::WithParamInterface<rumour_casest> {
protected:
    serving_rumours()
    {
        group.id = 40;
        world.entities.push_back(&group);
        plotinfo.group_id = 40;
    }
    ~serving_rumours() override
    {
        plotinfo.group_id = -1;
        std::erase(world.entities, &group);
        if (customer) {
            for (dated_referencest *r : customer->known_topics) delete r;
            customer->known_topics.clear();
        }
        // The group's list is freed apart from the customer's, so the two must not share a record:
        // a shared one would be deleted twice.
        for (dated_referencest *r : group.knowledge) delete r;
        group.knowledge.clear();
    }
    historical_entityst group;
};

TEST_P(serving_rumours, AStrangersRumoursAreAnnouncedByHowManyItBrings)
{
    const rumour_casest c = GetParam();
    set_up();
    for (int32_t n = 0; n < c.fresh; ++n) {
        auto *r = new dated_referencest();
        dated_ref_init(*r, 1);
        // Ids from 100 upwards differ from each other, so that no rumour counts as a repeat of
        // another.
        r->id[0] = 100 + n;
        r->year = r->qualifier1 = year;
        r->tick = 0, r->qualifier2 = 0, r->flags = 0;
        customer->known_topics.push_back(r);
    }
    const size_t before = world.reports.reports.size();
    serve();
    if (!c.ends) {
        EXPECT_EQ(world.reports.reports.size(), before);
    } else {
        ASSERT_GT(world.reports.reports.size(), before);
        EXPECT_NE(last_report_text().find(c.ends), std::string::npos) << last_report_text();
    }
}
// One, four and five fresh rumours each get their own wording, so the step from a few to many lies
// between 4 and 5.
INSTANTIATE_TEST_SUITE_P(rumours, serving_rumours,
                         ::testing::Values(rumour_casest{0, nullptr}, rumour_casest{1, " has shared a rumor from abroad."},
                                           rumour_casest{4, " has shared a few rumors."},
                                           rumour_casest{5, " has shared many tales from beyond "}));

TEST_F(serving, TheAdventurerIsToldWhoServesIt)
{
    gamemode = GAMEMODE_ADVENTURE;
    set_up();
    // The customer plays the adventurer only for the serving; the pointer is taken back right
    // after it, so that it does not outlast the unit.
    world.adventurer = customer;
    serve();
    world.adventurer = nullptr;
    EXPECT_NE(last_report_text().find(" gives you "), std::string::npos) << last_report_text();
}

TEST_F(serving, OnlyFreshRumoursNewToThePlayerCount)
{
    unitst &visitor = make_unit(9, 12, 10);
    auto rumour = [](int32_t kind, int32_t id, int32_t heard_year, int32_t topic_year, int32_t flags) {
        auto *r = new dated_referencest();
        dated_ref_init(*r, kind);
        r->id[0] = id;
        r->year = heard_year;
        r->tick = 0;
        r->qualifier1 = topic_year;
        r->qualifier2 = 0;
        r->flags = flags;
        return r;
    };
    visitor.known_topics = {
        rumour(1, 1, 11, 11, 0),  // fresh: counted
        rumour(1, 2, 11, 9, 0),   // three years old: heard, not counted
        rumour(2, 3, 11, 11, 0),  // a kind no one passes on
        rumour(1, 4, 11, 11, 1),  // marked to be forgotten
        rumour(1, 5, 13, 13, 0),  // heard in a year still to come
        rumour(1, 6, 11, 11, 0),  // the player knows it already
        rumour(1, 7, 10, 11, 0),  // fresh: counted
    };
    std::vector<dated_referencest *> player{rumour(1, 6, 10, 11, 0)};
    // The year is 12. Rumours 1 and 7 are new and their topics date from year 11, so 2 count.
    // Rumour 2 is from year 9 and is heard without counting, which brings the player's list from 1
    // to 1 + 3 = 4.
    EXPECT_EQ(count_brought_rumours(visitor, player), 2);
    EXPECT_EQ(player.size(), 4u) << "the two fresh ones and the old one are heard";
    EXPECT_EQ(count_brought_rumours(visitor, player), 0) << "nothing is new a second time";
    for (dated_referencest *r : visitor.known_topics) delete r;
    visitor.known_topics.clear();
    for (dated_referencest *r : player) delete r;
}

}  // namespace
