// Squad members' training on their own: an order this month keeps idle
// members from it, archers take free lanes of their squad's range, a
// practice is not repeated for 1200 ticks, and members without a ranged
// weapon drill in barracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/id_vector.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "units/actions/action_fixture.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t SQUAD = 7;

// The fixture builds one squad, one crossbow definition and a flat walk map. The tests then add
// members, zones and targets through the helpers. The world lists hold plain pointers, so the
// vectors at the end remember what the destructor has to take out and delete.
class individual_drill : public unit_action_map {
protected:
    individual_drill()
    {
        // Walk groups are written by hand here: the flag is cleared and the 32 by 32 tiles of
        // level 0 all get group 1, so members and zones share one connected area.
        world.walk_groups_dirty = false;
        for (int16_t x = 0; x < 32; ++x)
            for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
        // season_count outlives the test, so its value is kept for the destructor to put back.
        // Starting from 0 places each test in the schedule's first month.
        saved_tick_ = season_count;
        season_count = 0;
        auto *squad = new squadst();
        squad->id = SQUAD;
        squad->schedules.push_back(new squad_schedule_blockst());
        world.squads.push_back(squad);
        auto def = std::make_unique<itemdef_weaponst>();
        def->ammo_token = "BOLT";
        def->range_skill = SKILL_CROSSBOW;
        def->melee_skill = SKILL_HAMMER;
        // The id is taken before the push, so it equals the index the definition is about to get,
        // which is also what crossbow_ holds.
        def->id = int16_t(world.raws.itemdefs.weapons.size());
        world.raws.itemdefs.weapons.push_back(def.get());
        crossbow_ = int16_t(world.raws.itemdefs.weapons.size() - 1);
        // The raws keep a plain pointer while defs_ owns the definition. The destructor body pops
        // that pointer before defs_ is destroyed.
        defs_.push_back(std::move(def));
    }
    // Inventory entries and the items in them are freed separately, because items_ keeps track of
    // the items. The soul pointer is only reset, not deleted: the tests point it at a local
    // variable that no longer exists when this runs.
    ~individual_drill() override
    {
        for (auto &u : units) {
            for (unit_inventory_itemst *e : u->inventory) delete e;
            u->inventory.clear();
            u->current_soul = nullptr;
        }
        for (itemst *item : items_) delete item;
        // This removes the last definition, so a test that pushes another weapon must pop it again
        // before teardown.
        world.raws.itemdefs.weapons.pop_back();
        clear_owned_pointer_list(world.squads);
        for (buildingst *b : zones_) {
            std::erase(world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE], b);
            std::erase(world.building_handler.all, b);
            delete b;
        }
        for (buildingst *b : targets_) delete b;
        season_count = saved_tick_;
    }
    squadst &squad() { return *world.squads[0]; }

    // Members stand at (20, 20) and hold position 0 of the squad. Only an archer gets the
    // crossbow, in an entry with weapon mode, and that is what separates ranged practice from the
    // plain drill.
    unitst &member(int32_t id, bool archer)
    {
        unitst &u = make_unit(id, 20, 20);
        u.squad_id = SQUAD;
        u.squad_position = 0;
        if (archer) {
            itemst *bow = item_handlerst_create_item(ITEM_TYPE_WEAPON, crossbow_, 0, -1, -1, false);
            items_.push_back(bow);
            auto *entry = new unit_inventory_itemst();
            entry->item = bow;
            entry->mode = INVENTORY_WEAPON;
            u.inventory.push_back(entry);
        }
        return u;
    }
    // A zone of the squad over x1..x2, y1..y2 with the training grant.
    building_civzonest &zone(int32_t id, int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        auto *z = new building_civzonest();
        z->id = id;
        z->type = type;
        z->x1 = x1, z->y1 = y1, z->x2 = x2, z->y2 = y2, z->z = 0;
        z->centerx = (x1 + x2) / 2, z->centery = (y1 + y2) / 2;
        z->room.x = x1, z->room.y = y1;
        // Both corners belong to the zone, hence the + 1: x 2..8 and y 2..3 give 7 by 2, so 14
        // extent bytes, all set to 1.
        z->room.width = x2 - x1 + 1, z->room.height = y2 - y1 + 1;
        z->room.extents = new uint8_t[size_t(z->room.width * z->room.height)];
        std::fill_n(z->room.extents, z->room.width * z->room.height, uint8_t(1));
        // Without this entry the zone would not be granted to the squad for training.
        z->squad_uses.push_back(new civzone_squad_usest{SQUAD, SQUAD_ROOM_TRAINING});
        zones_.push_back(z);
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(z);
        // Inserting at the lower bound keeps the list of all buildings ascending by id, whatever
        // order a test creates its zones in.
        auto at = std::lower_bound(world.building_handler.all.begin(), world.building_handler.all.end(), id,
                                   [](const buildingst *b, int32_t v) { return b->id < v; });
        world.building_handler.all.insert(at, z);
        return *z;
    }
    // The target is reachable only through the range's contained buildings and is not entered in
    // the handler's lists, so teardown can delete it without taking it out of them.
    void target(building_civzonest &range, int32_t x, int32_t y)
    {
        auto *t = new building_archerytargetst();
        t->x1 = t->x2 = t->centerx = x;
        t->y1 = t->y2 = t->centery = y;
        t->z = 0;
        targets_.push_back(t);
        range.contained_buildings.push_back(t);
    }
    // The flag starts as true, so a false result means the call itself cleared it. A true result
    // alone proves less, which is why the tests also look at the event that was created.
    static bool drill(unitst &u, bool ordered = false)
    {
        bool started = true;
        u.propose_individual_drill(started, ordered);
        return started;
    }
    // Looks up the activity the unit joined last and returns its first event, or null when the
    // unit has no activity or the id is not found.
    static const activity_eventst *own_event(const unitst &u)
    {
        if (u.activity_ids_b.empty()) return nullptr;
        const int32_t at = id_vector_search(world.activities, u.activity_ids_b.back());
        return at < 0 ? nullptr : world.activities[size_t(at)]->events[0];
    }

    int16_t crossbow_ = -1;
    std::vector<std::unique_ptr<itemdef_weaponst>> defs_;
    std::vector<itemst *> items_;
    std::vector<buildingst *> zones_, targets_;

private:
    int32_t saved_tick_ = 0;
};

}  // namespace

TEST_F(individual_drill, AnOrderThisMonthKeepsIdleMembersFromDrillingAlone)
{
    zone(40, 95, 10, 10, 12, 12);
    unitst &u = member(1, false);
    unit_soulst soul;
    u.current_soul = &soul;
    // This strongly negative need is what makes the member go without being told. The calm member
    // further down has no such need and stays idle unless ordered.
    auto *bored = new need_entryst();
    bored->type = 3;
    bored->level = -1000;
    soul.personality.need.push_back(bored);
    for (int16_t &f : soul.personality.facets) f = 100;  // always keen
    // The order is put into month 0 of the schedule, the month in force at tick 0. Moving the
    // clock on leaves the order in place but out of force.
    auto *line = new squad_schedule_orderst();
    line->order = new squad_order_movest();
    (*squad().schedules[0])[0].orders.push_back(line);

    EXPECT_FALSE(drill(u)) << "the month has an order";
    season_count = 33600;  // the next month has none
    EXPECT_TRUE(drill(u));
    const activity_eventst *event = own_event(u);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->get_type(), ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL);
    EXPECT_EQ(static_cast<const activity_event_individual_skill_drillst *>(event)->zone_id, 40);

    unitst &calm = member(2, false);  // feels no lack of training
    unit_soulst content;
    calm.current_soul = &content;
    EXPECT_FALSE(drill(calm));
    EXPECT_TRUE(drill(calm, true)) << "ordered to train, it goes anyway";
    // The need list holds a plain pointer to this entry, so the list is emptied by hand before the
    // soul goes out of scope.
    delete bored;
    soul.personality.need.clear();
}

TEST_F(individual_drill, ArchersTakeFreeLanesAndWaitBeforeTheNextPractice)
{
    building_civzonest &range = zone(41, CIVZONE_TYPE_ARCHERY_RANGE, 2, 2, 8, 3);
    range.kind_data = 1;  // shots travel east to the targets
    range.kind_data2 = 0;
    // One target in each of the two rows makes two lanes, y 2 and y 3. Three archers therefore
    // compete for two places.
    target(range, 8, 2);
    target(range, 8, 3);
    unitst &a = member(1, true), &b = member(2, true), &c = member(3, true);

    // The weapon's ranged skill is collected apart from the others: its melee skill and dodging go
    // into the second list, and ranged practice trains only the first.
    std::vector<int16_t> ranged, skills;
    a.collect_drill_skills(ranged, skills);
    EXPECT_EQ(ranged, std::vector<int16_t>{SKILL_CROSSBOW});
    EXPECT_EQ(skills, (std::vector<int16_t>{SKILL_HAMMER, SKILL_DODGING}));
    ASSERT_TRUE(drill(a, true));
    ASSERT_TRUE(drill(b, true));
    EXPECT_FALSE(drill(c, true)) << "both lanes are taken";
    const auto *pa = static_cast<const activity_event_ranged_practicest *>(own_event(a));
    const auto *pb = static_cast<const activity_event_ranged_practicest *>(own_event(b));
    ASSERT_EQ(pa->get_type(), ACTIVITY_EVENT_RANGED_PRACTICE);
    EXPECT_EQ(pa->lane_y, 2);
    EXPECT_EQ(pb->lane_y, 3);
    // Shots go east to the target at x 8, so the far end of the lane is the range's west edge, x
    // 2.
    EXPECT_EQ(pa->lane_x, 2) << "the farthest reachable tile of the range";
    EXPECT_EQ(pa->skills, std::vector<int16_t>{SKILL_CROSSBOW});
    EXPECT_EQ(*a.get_status_counter(41), 1200);

    // The first practice ended: its lane is free, but not yet for its archer.
    for (activity_eventst *e : world.activities[0]->events) e->end();
    // Both refusal and success are needed here: the second archer still holds its lane, so the
    // third can only be using the freed one, while the first is held back by its own counter.
    EXPECT_FALSE(drill(a, true)) << "no second practice within 1200 ticks";
    EXPECT_TRUE(drill(c, true));
}

TEST_F(individual_drill, WithoutARangedWeaponAMemberDrillsInBarracksOnly)
{
    building_civzonest &range = zone(41, CIVZONE_TYPE_ARCHERY_RANGE, 2, 2, 8, 3);
    range.kind_data = 1;
    // This zone contains the member's own tile (20, 20). The range is also granted to the squad,
    // so choosing this zone shows that the weapon decided, not a lack of alternatives.
    zone(42, 95, 20, 20, 22, 22);
    unitst &u = member(1, false);
    ASSERT_TRUE(drill(u, true));
    EXPECT_EQ(own_event(u)->get_type(), ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL);
    std::vector<int16_t> ranged, skills;
    u.collect_drill_skills(ranged, skills);
    EXPECT_TRUE(ranged.empty());
    EXPECT_EQ(skills, std::vector<int16_t>{SKILL_DODGING});
    EXPECT_FALSE(drill(u, true)) << "the drill waits 1200 ticks";

    // This unit has no earlier drill to wait for and stands in the same zone, so the missing squad
    // is what stops it, even when ordered.
    unitst &nosquad = make_unit(5, 20, 20);
    EXPECT_FALSE(drill(nosquad, true));
}
