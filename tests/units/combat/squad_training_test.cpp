// A soldier's training event, order in force and training lists.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/creature_flags.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/activity.h"
#include "units/combat/squad_training.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Each test gets a fresh squad 4 with two positions, activity 9 with three events, and a bow
// definition at the end of the world's weapon list. The fixture owns all of these and the world
// lists only point at them.
struct squad_fixture : ::testing::Test {
    squadst *squad = new squadst();
    activity_entryst *activity = new activity_entryst();
    one_caste_creature creature;
    itemdef_weaponst *bow = new itemdef_weaponst();
    size_t bow_index = 0;

    squad_fixture()
    {
        squad->id = 4;
        for (int i = 0; i < 2; ++i) squad->positions.push_back(new squad_positionst());
        world.squads.push_back(squad);
        activity->id = 9;
        for (int32_t e = 0; e < 3; ++e) {
            auto *event = new activity_event_socializest();
            event->event_id = e;
            event->activity_id = 9;
            activity->events.push_back(event);
        }
        world.activities.push_back(activity);
        bow->range_skill = SKILL_BOW;
        // Taken before the push, so it is the index the bow is about to get. Uniform specs refer
        // to the weapon by this index.
        bow_index = world.raws.itemdefs.weapons.size();
        world.raws.itemdefs.weapons.push_back(bow);
    }
    ~squad_fixture() override
    {
        world.squads.clear();
        world.activities.clear();
        delete squad;
        delete activity;
        // Removes the last entry, so a test must not leave another weapon definition behind the
        // bow.
        world.raws.itemdefs.weapons.pop_back();
        delete bow;
    }

    void soldier(unitst &u, int32_t id)
    {
        u.id = id;
        u.race = creature.race;
        u.caste = 0;
        u.squad_id = 4;
        u.squad_position = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        // Keeps the body state from counting as outdated, so that the grasp counts set by hand on
        // the next line hold.
        u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        u.grasp_part_count = u.usable_grasp_count = 2;
        u.create_soul();
    }

    void give_bow_spec()
    {
        auto *spec = new squad_uniform_specst();
        spec->item_type = ITEM_TYPE_WEAPON;
        spec->item_subtype = int16_t(bow_index);
        squad->positions[0]->uniform[SQUAD_UNIFORM_WEAPON].push_back(spec);
    }
};

// The binary search needs each list to be sorted by id, so whatever fills the lists has to keep
// that order.
bool on(const training_lists &lists, int32_t list, int32_t id)
{
    return std::binary_search(lists[size_t(list)].begin(), lists[size_t(list)].end(), id);
}

// A skill's own list holds the units that still want training in it. The units that already hold
// the skill are in a second set of lists, TRAINING_SKILL_COUNT further on.
bool lacks(const training_lists &lists, int16_t skill, int32_t id)
{
    return on(lists, training_list_of_skill(skill), id);
}

} // namespace

TEST_F(squad_fixture, StaleSlotsAreClearedAndTheHighestLiveSlotWins)
{
    squad_positionst &slot = *squad->positions[0];
    // Each slot points at an event that exists but has ended. Looking up the event also tidies up:
    // both ids of a stale slot go back to -1.
    for (int32_t i = 0; i < 3; ++i) {
        slot.activity_ids[i] = 9;
        slot.event_ids[i] = i;
        activity->events[size_t(i)]->end();
    }
    EXPECT_EQ(find_squad_training_event(4, 0), nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slot.activity_ids[i], -1);
        EXPECT_EQ(slot.event_ids[i], -1);
    }

    // Makes the events live again, but the slots were emptied by the lookup above and have to be
    // filled anew. Slot 1 stays empty, so the search must also get past a gap.
    for (activity_eventst *e : activity->events) e->flags = 0;
    slot.activity_ids[0] = 9;
    slot.event_ids[0] = 0;
    slot.activity_ids[2] = 9;
    slot.event_ids[2] = 2;
    EXPECT_EQ(find_squad_training_event(4, 0), activity->events[2]);
    // Slot 2 now fails because its activity is missing, not because an event ended. The search
    // clears it and falls back to slot 0 in the same call.
    slot.activity_ids[2] = 55;  // an activity that is gone
    EXPECT_EQ(find_squad_training_event(4, 0), activity->events[0]);
    EXPECT_EQ(slot.activity_ids[2], -1);
    // The squad has two positions, so 7 is out of range; like the squad id -1 it gives null.
    EXPECT_EQ(find_squad_training_event(4, 7), nullptr);
    EXPECT_EQ(find_squad_training_event(-1, 0), nullptr);
}

TEST_F(squad_fixture, OwnOrdersOverrideTheSquadsWhichOverrideTheRoutine)
{
    const int32_t saved_tick = season_count;
    // A month is 33600 ticks, so this is 10 ticks into the month with index 5, the one filled in
    // below.
    season_count = 33600 * 5 + 10;  // the sixth month
    auto *block = new squad_schedule_blockst();
    // An entry in assignments belongs to the position with the same index and names an order in
    // the list: position 0 gets order 0, and -1 gives position 1 none.
    auto *line = new squad_schedule_orderst();
    line->order = new squad_orderst();
    (*block)[5].orders.push_back(line);
    (*block)[5].assignments.push_back(new int32_t(0));
    (*block)[5].assignments.push_back(new int32_t(-1));
    squad->schedules.push_back(block);
    unitst u;
    soldier(u, 1);
    EXPECT_EQ(u.get_squad_schedule_entry(), &(*block)[5]);
    EXPECT_EQ(u.get_current_squad_order(), line->order);
    u.squad_position = 1;
    EXPECT_EQ(u.get_current_squad_order(), nullptr) << "the routine gives the second position nothing";

    auto *squad_order = new squad_orderst();
    squad->orders.push_back(squad_order);
    EXPECT_EQ(u.get_current_squad_order(), squad_order);
    auto *own = new squad_orderst();
    // Belongs to position 1 alone, so moving the unit back to position 0 below brings the squad's
    // order into force again.
    squad->positions[1]->orders.push_back(own);
    EXPECT_EQ(u.get_current_squad_order(), own);
    u.squad_position = 0;
    EXPECT_EQ(u.get_current_squad_order(), squad_order);
    // Only one schedule was added, so routine 3 has nothing behind it and the entry is null rather
    // than a read past the end.
    squad->cur_routine = 3;
    EXPECT_EQ(u.get_squad_schedule_entry(), nullptr);
    season_count = saved_tick;
}

TEST_F(squad_fixture, ARangedSpecWithAQuiverTrainsRangedAndDoesNotSpar)
{
    give_bow_spec();
    for (bool quiver : {true, false}) {
        // Item 77 is never created. The position only needs a quiver id other than -1 for the
        // soldier to train ranged combat instead of melee and sparring.
        squad->positions[0]->quiver = quiver ? 77 : -1;
        unitst u;
        soldier(u, 3);
        training_lists lists;
        u.add_to_training_lists(lists);
        EXPECT_TRUE(lacks(lists, SKILL_BOW, 3)) << quiver;
        EXPECT_EQ(lacks(lists, SKILL_RANGED_COMBAT, 3), quiver);
        EXPECT_EQ(lacks(lists, SKILL_MELEE_COMBAT, 3), !quiver);
        EXPECT_TRUE(lacks(lists, SKILL_WRESTLING, 3));
        EXPECT_TRUE(lacks(lists, SKILL_DODGING, 3));
        EXPECT_EQ(on(lists, TRAINING_LIST_SPARRING, 3), !quiver);
        EXPECT_TRUE(on(lists, TRAINING_LIST_EXAMINED, 3));
        EXPECT_FALSE(on(lists, TRAINING_LIST_RANGED, 3)) << "no training ammunition anywhere";
    }
}

TEST_F(squad_fixture, HeldSkillsCountWhateverTheRatingAndTirednessEndsSparring)
{
    // Sparring stops at an exhaustion of 4000, with 3999 still allowed. A unit that has lost the
    // use of both its grasps is kept out, but one whose body has none to begin with may spar.
    struct casest {
        int32_t exhaustion;
        int16_t usable, all;
        bool spars;
    } cases[] = {{3999, 2, 2, true}, {4000, 2, 2, false}, {0, 0, 2, false}, {0, 0, 0, true}};
    for (const casest &c : cases) {
        unitst u;
        soldier(u, 5);
        u.exhaustion = c.exhaustion;
        u.usable_grasp_count = c.usable;
        u.grasp_part_count = c.all;
        auto *skill = new unit_skill();
        // A skill entry counts as held even at rating 0, so the unit goes on the list of those
        // holding it and not on the list of those who lack it.
        skill->skill = SKILL_AXE;  // rating 0, and not asked for
        u.current_soul->skills.push_back(skill);
        training_lists lists;
        u.add_to_training_lists(lists);
        EXPECT_EQ(on(lists, TRAINING_LIST_SPARRING, 5), c.spars) << c.exhaustion << " " << c.usable;
        EXPECT_TRUE(on(lists, TRAINING_SKILL_COUNT + training_list_of_skill(SKILL_AXE), 5));
        EXPECT_FALSE(lacks(lists, SKILL_AXE, 5));
        EXPECT_TRUE(lacks(lists, SKILL_MELEE_COMBAT, 5));
    }
    unitst soulless;
    soldier(soulless, 6);
    // The same soul is also in the souls list, so both references are dropped after the delete;
    // otherwise the unit would keep pointers to freed memory.
    delete soulless.current_soul;
    soulless.souls.clear();
    soulless.current_soul = nullptr;
    training_lists lists;
    soulless.add_to_training_lists(lists);
    EXPECT_TRUE(lists[TRAINING_LIST_EXAMINED].empty());
}

TEST_F(squad_fixture, OnlyRoundsNotClaimedByOthersMakeARangedPractice)
{
    give_bow_spec();
    squad->positions[0]->quiver = 20;
    item_quiverst quiver(true);
    quiver.id = 20;
    quiver.flags |= ITEM_FLAG_HAS_CONTENTS;
    item_ammost round(true);
    round.id = 30;
    // Registered so that the ids used below can be looked up: the position names quiver 20, and
    // the quiver's reference and the squad's ammunition both name round 30.
    world.items.all_items = {&quiver, &round};
    auto *ref = new general_ref_contains_itemst();
    ref->set_id(30);
    quiver.general_refs.push_back(ref);
    auto *spec = new ammunition_specst();
    spec->flags = SQUAD_AMMO_TRAINING;
    spec->assigned_items = {30};
    squad->ammunition.push_back(spec);
    // The two claim lists run in parallel: the unit at an index has claimed the item at the same
    // index. They have to be filled and cleared together.
    squad->ammunition_claim_items = {30};
    squad->ammunition_claim_units = {8};
    unitst u;
    soldier(u, 3);
    auto *entry = new unit_inventory_itemst();
    entry->item = &quiver;
    entry->mode = INVENTORY_WORN;
    u.inventory.push_back(entry);
    // Unit 8 is someone else, so its claim hides the only round. With -1 there are no claims at
    // all, and with 3 the soldier holds the claim itself; in both cases the round can be used.
    for (int32_t claimant : {8, -1, 3}) {
        if (claimant == -1) {
            squad->ammunition_claim_items.clear();
            squad->ammunition_claim_units.clear();
        } else {
            squad->ammunition_claim_items = {30};
            squad->ammunition_claim_units = {claimant};
        }
        training_lists lists;
        u.add_to_training_lists(lists);
        EXPECT_EQ(on(lists, TRAINING_LIST_RANGED, 3), claimant != 8) << claimant;
    }
    // The quiver is a local, so the entry pointing to it is removed by hand, and its reference is
    // deleted next. The world's item list is emptied last, because both its items go out of scope
    // here.
    delete entry;
    u.inventory.clear();
    for (general_refst *r : quiver.general_refs) delete r;
    quiver.general_refs.clear();
    world.items.all_items.clear();
}
