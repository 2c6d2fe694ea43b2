// A unit taken out of play: its heir, the tomb that keeps its goods, the jobs
// about it, and what a leaving unit carries away (kidnapped children, stolen
// goods).

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item_types.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_artifacts.h"
#include "history/history_event_figure_abducted.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "persist/specific_ref.h"
#include "ui/viewscreen.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

// Checks what detach_from_play does to a unit, its goods, its jobs and whatever it carries, with
// false for a unit that ends here and true for one that leaves the map. The fixture enters six
// units and one people with id 50 in the global world by pointer, and its helpers give a unit
// owned goods or a carried unit. Tests switch flags on the shared civ_raw, or set an
// army_controller, to decide how a leaver counts, so a flag set for one unit also holds for the
// next one of that people until it is cleared. The outcome is read back from owner references,
// reports, history events and the job list.
class UnitDetach : public local_map_test {
protected:
    UnitDetach()
    {
        make_map(1, 1, 1, 254);
        // Ids run from 1 to 6, one above the array index. Ids such as 99 in the tests therefore
        // name no unit of the fixture.
        for (int32_t i = 0; i < 6; ++i) {
            units[i].id = i + 1;
            units[i].race = creature.race;
            units[i].caste = 0;
            units[i].pos = {2, 2, 0};
            world.units_all.push_back(&units[i]);
            world.units_active.push_back(&units[i]);
        }
        // The flag array gets its full size here, before the tests set and clear single flags in
        // it.
        civ_raw.flags.resize(ENTITY_RAW_FLAG_COUNT);
        civ.id = 50;
        civ.entity_raw = &civ_raw;
        world.entities.push_back(&civ);
    }
    // The world holds addresses of this fixture's members, and the base class is destroyed after
    // them. The lists are emptied here so that nothing reaches the units or the people once they
    // are gone.
    ~UnitDetach() override
    {
        for (unitst &u : units) {
            while (!u.inventory.empty()) u.remove_inventory_item(0);
            // Job pointers are dropped before the job handler is cleared below, so no unit still
            // names a job by then.
            u.current_job = nullptr;
        }
        world.units_all.clear();
        world.units_active.clear();
        world.entities.clear();
        // Events made during a test are deleted here, which is why the tests read them from the
        // history without freeing them.
        for (history_eventst *event : world.history.events) delete event;
        world.history.events.clear();
        civ.entity_raw = nullptr;
        world.job_handler.clear();
    }
    // The item lies on the ground at (3, 3), away from its owner at (2, 2), and is tied to it by
    // ownership alone. It is not in the inventory, so these goods test inheritance and not what a
    // leaver carries.
    actual_item_for_test *owned_item(unitst &owner)
    {
        auto *item = new actual_item_for_test(ITEM_TYPE_BAR);
        item->move_to_ground(3, 3, 0);
        item->set_owner(owner);
        return item;
    }
    // Reads the owner from the item's own references instead of the unit's owned_item_ids, so it
    // shows who the item says it belongs to. The first owner reference decides, and -1 means there
    // is none.
    static int32_t owner_of(const itemst &item)
    {
        for (general_refst *ref : item.general_refs)
            if (ref->get_type() == GENERAL_REF_UNIT_ITEMOWNER) return ref->get_id();
        return -1;
    }
    // The unit hauls a sack holding `inside`.
    actual_item_for_test *carry_unit(unitst &carrier, unitst &inside)
    {
        auto *sack = new actual_item_for_test(ITEM_TYPE_BAG);
        sack->move_to_ground(2, 2, 0);
        // The carried unit is named by id in a reference on the sack and stays in the world's unit
        // lists. Detaching the carrier has to get from the inventory to the sack and from there to
        // the unit.
        auto *holds = new general_ref_contains_unitst();
        holds->unit_id = inside.id;
        sack->general_refs.push_back(holds);
        carrier.add_inventory_item(sack, INVENTORY_HAULED, -1, -1, false);
        return sack;
    }
    // With no reports this gives an empty string, since calling back() on an empty list would be
    // undefined. A check for a prefix then simply fails.
    static std::string last_report()
    {
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }

    // Declared ahead of the units, so it is destroyed after them; the constructor gives each unit
    // its race.
    one_caste_creature creature;
    unitst units[6];
    entity_rawst civ_raw;
    historical_entityst civ;
};

// Siblings are units with the same id in relationship slot 2, and the parent itself need not
// exist. Between the siblings born in years 5 and 7, the later birth year inherits, so the goods
// go to units[2].
TEST_F(UnitDetach, TheYoungestChildInheritsElseTheYoungestSibling)
{
    unitst &dying = units[0];
    dying.relationship_ids[2] = 99;  // a parent no longer here
    itemst *goods = owned_item(dying);
    units[1].relationship_ids[2] = 99;
    units[1].birth_year = 5;
    units[2].relationship_ids[2] = 99;
    units[2].birth_year = 7;
    dying.detach_from_play(false);
    EXPECT_EQ(owner_of(*goods), units[2].id) << "the younger sibling";
    EXPECT_TRUE(dying.owned_item_ids.empty());

    // A child inherits even when a sibling is younger.
    unitst &parent = units[2];
    itemst *more = owned_item(parent);
    // Slot 3 ties this child to the parent, while units[4] becomes a sibling through slot 2. The
    // sibling is born in year 30 and the child in year 1, so choosing by birth year alone would
    // pick the wrong heir.
    units[3].relationship_ids[3] = parent.id;
    units[3].birth_year = 1;
    units[4].relationship_ids[2] = units[2].relationship_ids[2];
    units[4].birth_year = 30;
    parent.detach_from_play(false);
    EXPECT_EQ(owner_of(*more), units[3].id);
}

// The dying unit and units[1] name each other in slot 1, so a closely tied unit is at hand. Owning
// the type 97 building still keeps the goods with the dead unit, and the building stays in its
// list.
TEST_F(UnitDetach, ATombOwnerKeepsItsGoodsAndItsTomb)
{
    building_civzonest tomb;
    tomb.type = 97;
    unitst &dying = units[0];
    dying.owned_buildings.push_back(&tomb);
    itemst *goods = owned_item(dying);
    units[1].relationship_ids[1] = dying.id;
    dying.relationship_ids[1] = units[1].id;
    dying.detach_from_play(false);
    EXPECT_EQ(owner_of(*goods), dying.id);
    EXPECT_EQ(dying.owned_buildings.size(), 1u);
}

TEST_F(UnitDetach, JobsAboutTheUnitGoEvenSideBySide)
{
    unitst &gone = units[0];
    // The two jobs of type 28 are neighbours in the list on purpose: a walk that removes a job and
    // then steps past the following one would leave the second behind.
    for (int16_t type : {28, 28, 108, 46}) {
        jobst *job = new_job();
        job->job_type = type;
        // The reference kind goes with the job type: 28 gets 23, 108 gets 14 and 46 gets 25. Each
        // one names the departing unit, so what differs is how the job is about it.
        job->add_general_ref(type == 28 ? 23 : type == 108 ? 14 : 25, gone.id);
    }
    gone.detach_from_play(false);
    std::vector<int16_t> left;
    // The walk starts at the link after the list's head and collects types in list order, so the
    // comparison also shows any job that was left over by mistake.
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) left.push_back(link->item->job_type);
    EXPECT_EQ(left, (std::vector<int16_t>{108})) << "only the milking job stays";
}

TEST_F(UnitDetach, AKidnapperIsAnnouncedAThiefsCarriedUnitIsNot)
{
    unitst &kidnapper = units[0], &child = units[1];
    kidnapper.civ_id = civ.id;
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_BABYSNATCHER);
    carry_unit(kidnapper, child);
    kidnapper.detach_from_play(true);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The name that follows is left open.
    EXPECT_EQ(last_report().rfind("A kidnapper has made off with ", 0), 0u) << last_report();
    EXPECT_TRUE(child.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);
    EXPECT_TRUE(child.flags2 & UNIT_FLAGS2_LEAVING);

    // The count is taken after the kidnapping report, so the later comparison covers the thief's
    // departure alone. Both units belong to the same people, which is why its flags are switched
    // between the two departures.
    const size_t reports = world.reports.reports.size();
    civ_raw.flags.clear_flag(ENTITY_RAW_FLAG_BABYSNATCHER);
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_ITEM_THIEF);
    unitst &thief = units[2], &taken = units[3];
    thief.civ_id = civ.id;
    carry_unit(thief, taken);
    thief.detach_from_play(true);
    EXPECT_EQ(world.reports.reports.size(), reports);
    EXPECT_TRUE(taken.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);
}

// Follows the links from each unit to its figure by hist_figure_id and from the figure to its
// record by nemesis_id. Both ends must be entered in the world before detaching, or the abduction
// has no figures to work on.
TEST_F(UnitDetach, AKidnappedFigureLeavesItsTiesAndTravelsInItsTakersArmy)
{
    unitst &kidnapper = units[0], &child = units[1];
    kidnapper.civ_id = civ.id;
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_BABYSNATCHER);
    history_figurest taker, taken;
    nemesis_recordst taker_record, taken_record;
    taker.global_id = 30;
    taken.global_id = 31;
    taker_record.id = 5;
    taken_record.id = 6;
    taker.nemesis_id = taker_record.id;
    taken.nemesis_id = taken_record.id;
    taker_record.figure = &taker;
    taken_record.figure = &taken;
    taken_record.unit = &child;
    kidnapper.hist_figure_id = taker.global_id;
    child.hist_figure_id = taken.global_id;
    world.history.figures = {&taker, &taken};
    world.nemesis.all = {&taker_record, &taken_record};
    armyst army;
    army.id = 3;
    world.armies = {&army};
    // State 3 is set first because the next line writes the army id through the figure's
    // whereabouts, which a newly made figure cannot be assumed to have.
    taker.change_state(3, -1, -1, -1, -1, -1, nullptr);
    taker.info->whereabouts->army_id = army.id;
    taken.u_type = 103;
    // The link is to entity 51, not to the taker's people, 50. The checks can thus tell the old
    // tie being cut from the new prisoner link being made.
    taken.add_entity_link(HISTFIG_ENTITY_LINK_SLAVE, civ.id + 1, 50);
    taken.site_links.push_back(new histfig_site_linkst());
    carry_unit(kidnapper, child);

    kidnapper.detach_from_play(true);
    std::vector<const history_event_hist_figure_abductedst *> abductions;
    // The history may hold other kinds of event as well, so the abductions are picked out by type
    // before they are counted.
    for (const history_eventst *event : world.history.events)
        if (const auto *a = dynamic_cast<const history_event_hist_figure_abductedst *>(event)) abductions.push_back(a);
    ASSERT_EQ(abductions.size(), 1u);
    EXPECT_EQ(abductions[0]->target_hfid, taken.global_id);
    EXPECT_EQ(abductions[0]->snatcher_hfid, taker.global_id);
    EXPECT_TRUE(taken.site_links.empty());
    EXPECT_EQ(taken.find_entity_link(HISTFIG_ENTITY_LINK_SLAVE, civ.id + 1), nullptr);
    EXPECT_NE(taken.find_entity_link(HISTFIG_ENTITY_LINK_PRISONER, civ.id), nullptr) << "its taker's prisoner now";
    EXPECT_EQ(taken.u_type, 102);
    ASSERT_EQ(army.members.size(), 1u);

    // The army, the records and the figures are locals of this test. The lists that point to them
    // are emptied before they go out of scope, ahead of the fixture's destructor.
    world.armies.clear();
    world.nemesis.all.clear();
    world.history.figures.clear();
}

TEST_F(UnitDetach, ACuriousBeastStealsOnlyWhatMayBeMissed)
{
    unitst &beast = units[0];
    beast.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    beast.caste_flags.set_flag(CASTE_RAW_FLAG_CURIOUS_BEAST);
    auto *cup = new actual_item_for_test(ITEM_TYPE_GOBLET);
    cup->move_to_ground(2, 2, 0);
    beast.add_inventory_item(cup, INVENTORY_HAULED, -1, -1, false);
    // No figure with id 7 is set up; the theft event is expected to carry the unit's number as it
    // stands.
    beast.hist_figure_id = 7;
    beast.detach_from_play(true);
    EXPECT_NE(last_report().find(" has stolen "), std::string::npos) << last_report();
    ASSERT_EQ(world.history.events.size(), 1u);
    const auto *stolen = dynamic_cast<const history_event_item_stolenst *>(world.history.events.back());
    ASSERT_NE(stolen, nullptr);
    EXPECT_EQ(stolen->hist_figure_id, 7);
    EXPECT_EQ(stolen->item_id, cup->id);
    EXPECT_EQ(stolen->item_type, ITEM_TYPE_GOBLET);

    const size_t reports = world.reports.reports.size();
    // The second beast has the same flags and also a figure id, so the forbid flag on its goblet
    // is the one difference that matters. Neither a report nor an event may be added.
    unitst &other = units[1];
    other.caste_flags = beast.caste_flags;
    auto *junk = new actual_item_for_test(ITEM_TYPE_GOBLET);
    junk->move_to_ground(2, 2, 0);
    junk->flags |= ITEM_FLAG_FORBID;
    other.add_inventory_item(junk, INVENTORY_HAULED, -1, -1, false);
    other.hist_figure_id = 8;
    other.detach_from_play(true);
    EXPECT_EQ(world.reports.reports.size(), reports);
    EXPECT_EQ(world.history.events.size(), 1u) << "what may not be missed is no theft";
}

// The three items cover the cases: the plain coin gets an event and a report, the forbidden
// artifact an event without a report, and the forbidden cloth neither.
TEST_F(UnitDetach, AThiefOnAMissionIsRecordedForWhatItTookAndAnArtifactEvenWhenNotMissed)
{
    army_controllerst mission;
    unitst &thief = units[0];
    thief.army_controller = &mission;
    thief.hist_figure_id = 9;
    auto *coin = new actual_item_for_test(ITEM_TYPE_COIN);
    auto *relic = new actual_item_for_test(ITEM_TYPE_FIGURINE);
    auto *rag = new actual_item_for_test(ITEM_TYPE_CLOTH);
    relic->flags |= ITEM_FLAG_ARTIFACT | ITEM_FLAG_FORBID;
    rag->flags |= ITEM_FLAG_FORBID;
    for (actual_item_for_test *item : {coin, relic, rag}) {
        item->move_to_ground(2, 2, 0);
        thief.add_inventory_item(item, INVENTORY_HAULED, -1, -1, false);
    }
    const size_t reports = world.reports.reports.size();
    thief.detach_from_play(true);
    // The controller is a local, so the unit lets go of it before the test ends.
    thief.army_controller = nullptr;
    std::vector<int32_t> taken;
    for (const history_eventst *event : world.history.events)
        if (const auto *stolen = dynamic_cast<const history_event_item_stolenst *>(event)) taken.push_back(stolen->item_id);
    // The events come in the reverse of the order in which the items were added: relic before
    // coin. A change in the order the inventory is walked would show here.
    EXPECT_EQ(taken, (std::vector<int32_t>{relic->id, coin->id}));
    // Without a figure to keep them, the goods leave play with the thief.
    EXPECT_TRUE(thief.inventory.empty());
    // The items can still be read after the thief has gone, because they are marked as removed and
    // not deleted on the spot.
    for (actual_item_for_test *item : {coin, relic, rag}) EXPECT_TRUE(item->flags & ITEM_FLAG_REMOVED);
    ASSERT_EQ(world.reports.reports.size(), reports + 1) << "only the coin is announced";
    EXPECT_EQ(last_report().rfind("A thief has stolen ", 0), 0u) << last_report();
}

// A skulking people (entity flag 45) keeps count: a child taken counts 3,
// each item a unit on a mission hauls off 1, even one not to be missed.
TEST_F(UnitDetach, ASkulkingPeopleCountsWhatItsMembersTook)
{
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_SKULKING);
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_BABYSNATCHER);
    unitst &kidnapper = units[0], &child = units[1];
    kidnapper.civ_id = civ.id;
    carry_unit(kidnapper, child);
    kidnapper.detach_from_play(true);
    EXPECT_EQ(civ.theft_count, 3);

    army_controllerst mission;
    unitst &thief = units[2];
    thief.civ_id = civ.id;
    thief.army_controller = &mission;
    auto *coin = new actual_item_for_test(ITEM_TYPE_COIN);
    auto *rag = new actual_item_for_test(ITEM_TYPE_CLOTH);
    rag->flags |= ITEM_FLAG_FORBID;
    for (actual_item_for_test *item : {coin, rag}) {
        item->move_to_ground(2, 2, 0);
        thief.add_inventory_item(item, INVENTORY_HAULED, -1, -1, false);
    }
    thief.detach_from_play(true);
    thief.army_controller = nullptr;
    // The child's 3 stands from before, and the coin and the forbidden cloth add 1 each, which
    // makes 5.
    EXPECT_EQ(civ.theft_count, 5);

    // Any other people counts nothing.
    civ_raw.flags.clear_flag(ENTITY_RAW_FLAG_SKULKING);
    unitst &other = units[3];
    other.civ_id = civ.id;
    other.army_controller = &mission;
    auto *cup = new actual_item_for_test(ITEM_TYPE_GOBLET);
    cup->move_to_ground(2, 2, 0);
    other.add_inventory_item(cup, INVENTORY_HAULED, -1, -1, false);
    other.detach_from_play(true);
    other.army_controller = nullptr;
    EXPECT_EQ(civ.theft_count, 5);
}

TEST_F(UnitDetach, WhatTheLeaverWasOfferedPassesIntoItsGoods)
{
    unitst &trader = units[0];
    auto *chest = new actual_item_for_test(ITEM_TYPE_BOX);
    auto *sack = new actual_item_for_test(ITEM_TYPE_BAG);
    auto *cloth = new actual_item_for_test(ITEM_TYPE_CLOTH);
    for (actual_item_for_test *item : {chest, sack, cloth}) item->move_to_ground(2, 2, 0);
    // Links holder to content in one direction, with a reference on the holder that names the
    // inner item by id. The goods are reached by following these references downwards from the
    // chest.
    auto put_in = [](itemst &holder, itemst &inside) {
        auto *holds = new general_ref_contains_itemst();
        holds->item_id = inside.id;
        holder.general_refs.push_back(holds);
    };
    // The chest carries no offer; the sack in it does, and passes it on.
    put_in(*chest, *sack);
    put_in(*sack, *cloth);
    auto *offer = new general_ref_entity_offeredst();
    offer->entity_id = civ.id;
    sack->general_refs.push_back(offer);
    trader.add_inventory_item(chest, INVENTORY_HAULED, -1, -1, false);
    trader.detach_from_play(true);
    // The offer moves inwards from the sack to the cloth and not outwards to the chest, so both
    // directions are checked.
    EXPECT_TRUE(cloth->has_general_ref(GENERAL_REF_ENTITY_OFFERED, civ.id));
    EXPECT_FALSE(chest->has_general_ref(GENERAL_REF_ENTITY_OFFERED, civ.id));
}

}  // namespace

// Only a unit that leaves for good lets go of the screens tied to it; a
// screen still running is asked to close, one already closing is left as it
// is, and the unit's other direct links stay.
TEST_F(UnitDetach, ALeaverLetsGoOfItsScreensClosingTheRunningOnes)
{
    viewscreenst running, quitting;
    quitting.state = VIEWSCREEN_QUIT;
    unitst &leaver = units[0];
    // The reference stores an untyped pointer, and kind alone tells what the object is. A kind
    // that does not match the object would make the code treat it as the wrong type.
    auto link = [&leaver](int32_t kind, void *object) {
        auto *ref = new specific_refst();
        ref->kind = kind;
        ref->object = object;
        leaver.specific_refs.push_back(ref);
    };
    // The unit link sits between the two screen links, so removing the screens must neither skip
    // an entry nor take the middle one along.
    link(SPECIFIC_REF_VIEWSCREEN, &running);
    link(SPECIFIC_REF_UNIT, &units[1]);
    link(SPECIFIC_REF_VIEWSCREEN, &quitting);

    leaver.detach_from_play(false);
    EXPECT_EQ(leaver.specific_refs.size(), 3u) << "a death keeps them";
    EXPECT_EQ(running.state, VIEWSCREEN_RUNNING);

    // The same unit is detached a second time, now as a leaver, so the change from three links to
    // one comes from the argument alone.
    leaver.detach_from_play(true);
    ASSERT_EQ(leaver.specific_refs.size(), 1u);
    EXPECT_EQ(leaver.specific_refs[0]->kind, SPECIFIC_REF_UNIT);
    EXPECT_EQ(running.state, VIEWSCREEN_REMOVE);
    EXPECT_EQ(quitting.state, VIEWSCREEN_QUIT);
    // The remaining link was made by the test and is freed by it, then taken off the list so that
    // the unit is not left with a dangling pointer.
    delete leaver.specific_refs[0];
    leaver.specific_refs.clear();
}
