// A unit that sees a fight takes a side it likes, or keeps out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "history/army_controller.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "defs/professions.h"
#include "objects/general_ref.h"
#include "world/next_ids.h"
#include "defs/creature_flags.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conflict.h"
#include "defs/caste_body.h"
#include "defs/d_init.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "units/actions/unit_situation.h"
#include "history/crime.h"
#include "history/incident.h"
#include "history/history_event_agreement_concluded.h"
#include "history/history_event_figure_reunion.h"
#include "core/dated_reference.h"
#include "objects/artifact_record.h"
#include "units/activity_reunion_event.h"
#include "objects/item_kinds.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/support/carried_items.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_action.h"
#include "world/map_event_lists.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Tests what a unit does about those it sees: joining or ignoring a fight, witnessing a feeding,
// learning of a death, meeting a missed loved one, noting who carries an artifact; mouth items and
// vermin are tried along the way. A test fills the situation with the units seen and calls the
// step directly, then reads the unit's soul and lists and the world's activities, incidents and
// crimes. Steps that act by chance are repeated until they must have happened. The derived
// reunion_journeys fixture adds figures, entities and agreements and puts the world's lists back.
class unit_sightings : public unit_action_map {
protected:
    unit_sightings()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~unit_sightings() override { gamemode = saved_mode_; }

    // The id is fixed at 1, so a test that needs a second watcher makes it by hand with another
    // id. Every facet is set to a middling 50 before bravery is written, which leaves bravery as
    // the one trait that differs between the tests.
    unitst &onlooker(int16_t bravery)
    {
        unitst &u = make_unit(1, 2, 2);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        for (int16_t &f : u.current_soul->personality.facets) f = 50;
        u.current_soul->personality.facets[FACET_BRAVERY] = bravery;
        return u;
    }
    // A and B fight at the level; the onlooker sees A. Returns the fight's id.
    int32_t fight(unitst &onlooker_unit, int32_t level, bool b_is_a_monster)
    {
        unitst &a = make_unit(2, 4, 4);
        unitst &b = make_unit(3, 5, 4);
        // The flag makes B an enemy of the onlooker, which the expectation below confirms before
        // the test relies on it.
        if (b_is_a_monster) b.caste_flags.set_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
        start_conflict_between(&a, &b, level);
        EXPECT_EQ(onlooker_unit.is_hostile_to(b), b_is_a_monster);
        situation.seen_units[0] = &a;
        situation.seen_count = 1;
        // Gives -1 when no conflict came about, which the callers assert against before they go
        // on.
        return a.activities.empty() ? -1 : a.activities[0];
    }
    static bool has(const std::vector<int32_t> &list, int32_t id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    static int count_thoughts(const unitst &u, int32_t kind)
    {
        int n = 0;
        for (const emotion_entryst *e : u.current_soul->personality.emotions) n += e->kind == kind;
        return n;
    }
    // The side of the given activity that lists the unit, or null when it is on none. The cast is
    // unchecked, so the id must belong to a fight. Two units are on the same side when the
    // returned pointers are equal.
    static const conflict_sidest *side_of(int32_t activity_id, int32_t unit_id)
    {
        for (activity_entryst *a : world.activities)
            if (a->id == activity_id)
                for (activity_eventst *e : a->events)
                    for (conflict_sidest *s : static_cast<activity_event_conflictst *>(e)->sides)
                        if (has(s->unit_ids, unit_id)) return s;
        return nullptr;
    }

    // Cleared for every test, since each test runs on a fixture object of its own.
    unit_situationst situation{};

private:
    int32_t saved_mode_ = 0;
};

// B is hostile to the onlooker and A is not, so there is a side to prefer, and a bravery of 100
// lets it step in. Joining shows in four places: the unit's activities, the side's members, the
// quiet counter and a thought of kind 8.
TEST_F(unit_sightings, ABraveOnlookerJoinsTheSideItLikesAgainstAMonster)
{
    unitst &u = onlooker(100);
    const int32_t id = fight(u, 5, true);
    ASSERT_NE(id, -1);
    activity_event_conflictst *conflict = nullptr;
    for (activity_entryst *a : world.activities)
        if (a->id == id) conflict = static_cast<activity_event_conflictst *>(a->events[0]);
    ASSERT_NE(conflict, nullptr);
    // A value other than 0, so that the reset is visible when somebody joins.
    conflict->quiet_step_count = 150;
    take_sides_in_seen_fights(u, situation);
    EXPECT_TRUE(has(u.activities, id));
    EXPECT_EQ(conflict->quiet_step_count, 0) << "somebody new in the fight";
    EXPECT_FALSE(has(u.ignored_conflicts, id));
    EXPECT_EQ(side_of(id, u.id), side_of(id, 2)) << "on the side of the one it saw";
    EXPECT_EQ(count_thoughts(u, 8), 1);
}

TEST_F(unit_sightings, OtherwiseTheFightIsJudgedOnceAndLeftAlone)
{
    struct row {
        const char *what;
        int16_t bravery;
        int32_t level;
        bool monster;
        bool ignored;
    };
    // Each row takes away one of the conditions of the test above. With no monster there is no
    // side to prefer, and with a bravery of 0 the onlooker will not join; both fights go on the
    // ignored list. At level 1 the fight is neither joined nor ignored, so it can be judged again
    // if it turns serious.
    for (const row &r : {row{"sides alike", 100, 5, false, true}, row{"a coward", 0, 5, true, true},
                         row{"only horseplay", 100, 1, true, false}}) {
        SCOPED_TRACE(r.what);
        unitst &u = onlooker(r.bravery);
        const int32_t id = fight(u, r.level, r.monster);
        ASSERT_NE(id, -1);
        take_sides_in_seen_fights(u, situation);
        EXPECT_FALSE(has(u.activities, id));
        EXPECT_EQ(has(u.ignored_conflicts, id), r.ignored);
        EXPECT_EQ(side_of(id, u.id), nullptr);
        // A second look must not add the fight to the ignored list again, nor lead to a late
        // change of mind.
        take_sides_in_seen_fights(u, situation);
        EXPECT_LE(std::count(u.ignored_conflicts.begin(), u.ignored_conflicts.end(), id), 1);
        EXPECT_EQ(count_thoughts(u, 8), 0);
        // The next row makes units 1 to 3 and a fight afresh, so this row's units and activities
        // have to be gone from the world first.
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        for (activity_entryst *a : world.activities) delete a;
        world.activities.clear();
    }
}

TEST_F(unit_sightings, APetTakesItsOwnersSideHoweverTimid)
{
    unitst &pet = onlooker(0);
    const int32_t id = fight(pet, 5, false);
    ASSERT_NE(id, -1);
    // Unit 3 is the B made by fight(), while the one seen is A. Neither is a monster and the
    // bravery is 0, so ownership alone decides, and it picks the side opposite to the one seen.
    pet.relationship_ids[0] = 3;  // the owner is the one on B's side
    take_sides_in_seen_fights(pet, situation);
    EXPECT_TRUE(has(pet.activities, id));
    EXPECT_EQ(side_of(id, pet.id), side_of(id, 3));
    EXPECT_EQ(count_thoughts(pet, 8), 1);
}

// Draws until the mouth is empty; false when it never was.
bool until_dropped(unitst &u)
{
    // Dropping happens by chance, so it is tried up to 5000 times, and the whole inventory is
    // scanned after each try for anything still held in the mouth.
    for (int i = 0; i < 5000; ++i) {
        drop_mouth_items(u);
        bool held = false;
        for (const unit_inventory_itemst *e : u.inventory) held |= e->mode == INVENTORY_IN_MOUTH;
        if (!held) return true;
    }
    return false;
}

TEST_F(unit_sightings, WhatIsInTheMouthIsDroppedNowAndThen)
{
    carried_items carried;
    // Lives on the stack while the unit points at it, which is why the unit's body is set back to
    // null at the end.
    caste_body_infost body;  // owns its parts
    body.body_parts.push_back(new caste_body_partst());
    body.body_parts[0]->flags.set_flag(24);  // a jaw that spits
    unitst &u = onlooker(50);
    u.body = &body;
    // One status entry for the single part; the mouth item below is attached to that part, index
    // 0.
    u.body_part_status.assign(1, 0);
    need_entryst *need = u.current_soul->personality.raise_need(NEED_BE_EXTRAVAGANT, -1, 1);
    // Far below zero, so the rise to 400 cannot be mistaken for a need that was already met.
    need->level = -500;
    carried_test_itemst *fine = carried.carry(u, 10, INVENTORY_WORN);
    fine->quality = 3;
    carried.carry(u, 11, INVENTORY_IN_MOUTH, 0);

    ASSERT_TRUE(until_dropped(u));
    EXPECT_TRUE(world.reports.reports.empty()) << "dropped without a word outside adventure mode";
    // Only the mouth item goes; the worn one stays, and its quality of 3 is what feeds the need.
    ASSERT_EQ(u.inventory.size(), 1u);
    EXPECT_EQ(u.inventory[0]->item, fine);
    EXPECT_EQ(need->level, 400) << "fine clothes make it feel extravagant";

    gamemode = GAMEMODE_ADVENTURE;
    // Sized from the array itself, so the copy covers every announcement flag whatever their
    // number.
    uint32_t saved_flags[sizeof d_init.announcement_flags / sizeof d_init.announcement_flags[0]];
    std::copy(std::begin(d_init.announcement_flags), std::end(d_init.announcement_flags), saved_flags);
    // Lets every kind of announcement be shown, so the missing or present report depends on the
    // game mode and not on the settings. The saved values go back right after the drop, before the
    // report is examined.
    for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_A_DISPLAY;
    carried.carry(u, 12, INVENTORY_IN_MOUTH, 0);
    ASSERT_TRUE(until_dropped(u));
    std::copy(std::begin(saved_flags), std::end(saved_flags), d_init.announcement_flags);
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_NE(world.reports.reports.back()->text.find(" spits out "), std::string::npos)
        << world.reports.reports.back()->text;
    world.reports.reports.clear();
    u.body = nullptr;
}

}  // namespace


// The watcher who comes second joins the existing incident as a witness instead of opening
// another, as long as fewer than 100 ticks have passed. The two share one crime for the same
// reason.
TEST_F(unit_sightings, TwoWatchersOfOneFeedingShareOneCrime)
{
    gamemode = GAMEMODE_ADVENTURE;
    const int32_t saved_year = year, saved_tick = season_count;
    year = 50;
    season_count = 1000;
    unitst &drinker = make_unit(10, 4, 4);
    unitst &victim = make_unit(11, 5, 4);
    // The feeding exists only as an action in the drinker's queue that names its victim by id.
    unit_actionst &feed = *drinker.new_action();
    feed.kind = UNIT_ACTION_SUCK_BLOOD;
    feed.data.suck_blood.victim_id = victim.id;
    situation.seen_units[0] = &drinker;
    situation.seen_count = 1;
    unitst &first = onlooker(50);
    watch_seen_units(first, situation);
    // Tick 1099 against the incident's 1000, the last moment at which the two sightings still
    // count as one.
    season_count += 99;
    unitst &second = make_unit(12, 3, 3);
    watch_seen_units(second, situation);
    // Watching twice must not list the same witness twice, so the expected list holds each id
    // once.
    watch_seen_units(second, situation);
    ASSERT_EQ(world.incidents.size(), 1u);
    const incidentst &incident = *world.incidents.front();
    EXPECT_EQ(incident.participants[1].unit_id, drinker.id);
    EXPECT_EQ(incident.participants[0].unit_id, victim.id);
    EXPECT_EQ(incident.witnesses, (std::vector<int32_t>{first.id, second.id}));
    ASSERT_EQ(world.crimes.size(), 1u);
    EXPECT_EQ(world.crimes.front()->kind, 10);
    // A hundred ticks on, the same sight is a new crime.
    season_count += 1;
    watch_seen_units(first, situation);
    EXPECT_EQ(world.incidents.size(), 2u);
    EXPECT_EQ(world.crimes.size(), 2u);
    // The crimes are freed by hand here, because the list is global and goes on after the test.
    for (crimest *c : world.crimes) delete c;
    world.crimes.clear();
    year = saved_year;
    season_count = saved_tick;
    gamemode = GAMEMODE_KEEPSTEAD;
}

TEST_F(unit_sightings, ALikedVerminNearbyIsNoticedNowAndThen)
{
    unitst &u = onlooker(50);
    auto *pref = new unit_preference();
    pref->type = 1;
    // The soul likes creatures by race, and both vermin below are given that same race, so only
    // their distance tells them apart.
    pref->ids[0] = creature.race;
    u.current_soul->preferences.push_back(pref);
    verminst near, far;
    near.race = far.race = int16_t(creature.race);
    near.caste = far.caste = 0;
    // One tile east of the onlooker at (2, 2); the other one, at (9, 9), is too far off to count.
    near.x = 3, near.y = 2, near.z = 0;
    far.x = 9, far.y = 9, far.z = 0;
    world.vermin_colonies = {&near, &far};
    // With one chance in three hundred, 3000 tries give about ten thoughts, well inside the range
    // of 1 to 29 checked below.
    for (int i = 0; i < 3000; ++i) notice_vermin(u);
    const int seen = count_thoughts(u, 125);
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 30) << "one chance in three hundred, once per kind";
    // Both vermin are locals, so the global list must not keep their addresses.
    world.vermin_colonies.clear();
}

// The way from the sight to the knowledge runs over several links: the seen adventurer hauls a
// corpse, the corpse names the dead unit, and that unit names incident 300. The incident lists the
// dead first and the killer second, which is how the killer is told apart and learns nothing.
TEST_F(unit_sightings, TheDeadTheAdventurerCarriesAreLearnedOfOnceButNotByTheKiller)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &adventurer = make_unit(20, 4, 4);
    unitst &dead = make_unit(21, 9, 9);
    // The body has left play; only the corpse in the adventurer's hands can give the death away.
    dead.flags1 |= UNIT_FLAGS1_INACTIVE;
    unitst &killer = make_unit(22, 3, 3);
    auto *incident = new incidentst();
    incident->id = 300;
    incident->participants[0].unit_id = dead.id;
    incident->participants[1].unit_id = killer.id;
    world.incidents.push_back(incident);
    dead.incident_id = incident->id;
    auto *corpse = new item_corpsest(false);
    corpse->id = 90;
    corpse->unit_id = dead.id;
    auto *entry = new unit_inventory_itemst();
    entry->item = corpse;
    entry->mode = INVENTORY_HAULED;
    adventurer.inventory.push_back(entry);
    unitst *saved_adventurer = world.adventurer;
    world.adventurer = &adventurer;
    situation.seen_units[0] = &adventurer;
    situation.seen_count = 1;

    unitst &u = onlooker(50);
    watch_seen_units(u, situation);
    watch_seen_units(u, situation);
    ASSERT_EQ(u.incident_reports.size(), 1u) << "learned once";
    EXPECT_EQ(u.incident_reports[0]->incident_id, 300);
    EXPECT_EQ(u.incident_reports[0]->kind, 3);
    // The year stops being -1 once somebody has learned of the death.
    EXPECT_NE(incident->discovered_year, -1);
    watch_seen_units(killer, situation);
    EXPECT_TRUE(killer.incident_reports.empty());

    world.adventurer = saved_adventurer;
    // The entry and the corpse were allocated in this test, so the inventory lets go of them
    // before they are deleted.
    adventurer.inventory.clear();
    delete entry;
    delete corpse;
    gamemode = GAMEMODE_KEEPSTEAD;
}

TEST_F(unit_sightings, AUnitThatMissesALovedOneAndSeesItIsReunitedOnce)
{
    unitst &u = onlooker(50);
    u.hist_figure_id = 800;
    unitst &x = make_unit(30, 4, 4);
    x.hist_figure_id = 700;
    x.souls.push_back(new unit_soulst());
    x.current_soul = x.souls.back();
    // Emotion kind 6 is the longing, and its subject is the other's figure id, 700, not its unit
    // id, 30. The reunion replaces it with kind 7 for the same subject.
    u.current_soul->personality.add_emotion(6, 700, 0, false);
    situation.seen_units[0] = &x;
    situation.seen_count = 1;
    hold_reunions(u, situation);
    bool longing = false, reunited = false;
    for (const emotion_entryst *e : u.current_soul->personality.emotions) {
        longing |= e->kind == 6;
        reunited |= e->kind == 7 && e->subject == 700;
    }
    EXPECT_FALSE(longing) << "the longing is over";
    EXPECT_TRUE(reunited);
    ASSERT_EQ(world.incidents.size(), 1u);
    const incidentst &reunion = *world.incidents[0];
    EXPECT_EQ(reunion.type, INCIDENT_TYPE_REUNION);
    // The one who sees is stored as participant 1 and the one seen as participant 0, the reverse
    // of the order one might expect.
    EXPECT_EQ(reunion.participants[1].figure, 800);
    EXPECT_EQ(reunion.participants[0].figure, 700);
    ASSERT_EQ(u.incident_reports.size(), 1u);
    // The one who held the reunion knows of it by a report of kind 2; the other gets kind 3 later
    // in this test.
    EXPECT_EQ(u.incident_reports[0]->kind, 2);
    // The history keeps it, and the two go to embrace in one reunion.
    ASSERT_FALSE(world.history.events.empty());
    auto *event = dynamic_cast<history_event_hist_figure_reunionst *>(world.history.events.back());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->group_1_hfid, (std::vector<int32_t>{800}));
    EXPECT_EQ(event->group_2_hfid, (std::vector<int32_t>{700}));
    EXPECT_EQ(event->assistant_hfid, -1) << "nobody helped outside adventure play";
    ASSERT_EQ(u.activities.size(), 1u);
    EXPECT_EQ(x.activities, u.activities);
    ASSERT_EQ(world.activities.size(), 1u);
    EXPECT_EQ(world.activities[0]->type, ACTIVITY_KIND_REUNION);
    ASSERT_EQ(world.activities[0]->events.size(), 1u);
    const auto *embrace = dynamic_cast<const activity_event_reunionst *>(world.activities[0]->events[0]);
    ASSERT_NE(embrace, nullptr);
    // Both lists are in rising order, each by its own ids, so equal positions do not mean the same
    // person: figure 700 comes first but is unit 30, while unit 1 is figure 800.
    EXPECT_EQ(embrace->participants, (std::vector<int32_t>{700, 800}));
    EXPECT_EQ(embrace->participant_units, (std::vector<int32_t>{1, 30}));
    EXPECT_EQ(embrace->start_year, year);
    EXPECT_FALSE(embrace->is_over());
    // This fixture does not put the history back, so the test removes its event and frees it.
    world.history.events.pop_back();
    delete event;
    // The longing was used up by the first call, so seeing the same unit again opens nothing new.
    hold_reunions(u, situation);
    EXPECT_EQ(world.incidents.size(), 1u) << "nothing more to long for";

    // The other one, who missed the unit too, learns of the same reunion.
    x.current_soul->personality.add_emotion(6, 800, 0, false);
    // The same meeting seen from the other side needs a situation of its own, with the first unit
    // as the one seen.
    unit_situationst back{};
    back.seen_units[0] = &u;
    back.seen_count = 1;
    hold_reunions(x, back);
    EXPECT_EQ(world.incidents.size(), 1u);
    ASSERT_EQ(x.incident_reports.size(), 1u);
    EXPECT_EQ(x.incident_reports[0]->kind, 3);
    EXPECT_EQ(world.activities.size(), 1u) << "no second embrace";
}

// Follows an artifact from a holder's inventory to a watcher's known topics, in adventure mode, in
// the keepstead, and with a full list. The item ids 50 to 52 become artifacts 150 to 152.
TEST_F(unit_sightings, ArtifactsCarriedInTheOpenAreNotedWithTheirHolder)
{
    unitst &holder = make_unit(40, 4, 4);
    holder.hist_figure_id = 900;
    holder.flags4 |= UNIT_FLAGS4_TOOK_ARTIFACT;
    carried_items carried;
    struct shown {
        int32_t item_id;
        int16_t mode;
        bool noted;
    };
    // Hauled and wielded items are noted; the one carried in mode 5 must not be.
    const shown items[] = {{50, INVENTORY_HAULED, true}, {51, INVENTORY_WEAPON, true}, {52, 5, false}};
    std::vector<artifact_recordst *> saved_artifacts = world.artifacts;
    std::vector<std::unique_ptr<artifact_recordst>> records;
    for (const shown &i : items) {
        itemst *item = carried.carry(holder, i.item_id, i.mode);
        records.push_back(std::make_unique<artifact_recordst>(true));
        records.back()->id = i.item_id + 100;
        // Ties record and item together, without which the watcher could not tell that the carried
        // item is an artifact.
        bind_artifact_record(*records.back(), *item);
        world.artifacts.push_back(records.back().get());
    }
    situation.seen_units[0] = &holder;
    situation.seen_count = 1;
    // A topic matches only when it is of kind 28 and names both the artifact and figure 900, the
    // holder. A topic about the right artifact in other hands does not count.
    const auto noted = [](const unitst &u, int32_t artifact) {
        return std::any_of(u.known_topics.begin(), u.known_topics.end(), [&](const dated_referencest *t) {
            return t->kind == 28 && t->id[0] == artifact && t->id[1] == 900;
        });
    };

    // In adventure play anyone who sees it notes it at once.
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = onlooker(50);
    watch_seen_units(u, situation);
    for (const shown &i : items) EXPECT_EQ(noted(u, i.item_id + 100), i.noted) << i.item_id;

    // In the keepstead only a visitor does, now and then; a citizen never.
    gamemode = GAMEMODE_KEEPSTEAD;
    const int32_t saved_civ = plotinfo.civ_id;
    const std::vector<historical_entityst *> saved_entities = world.entities;
    historical_entityst civ;
    // The player's civilisation becomes 12 while the visitor belongs to 7, so the visitor cannot
    // pass for a citizen.
    civ.id = plotinfo.civ_id = 12;
    world.entities = {&civ};
    unitst &visitor = make_unit(41, 3, 3);
    visitor.civ_id = 7;
    visitor.flags2 |= UNIT_FLAGS2_VISITOR;
    // Stops as soon as artifact 150 is noted. Artifact 151 is then expected without another look,
    // so one lucky sighting has to cover everything the holder shows.
    for (int i = 0; i < 3000 && !noted(visitor, 150); ++i) watch_seen_units(visitor, situation);
    EXPECT_TRUE(noted(visitor, 150));
    EXPECT_TRUE(noted(visitor, 151));
    EXPECT_FALSE(noted(visitor, 152));
    // The civ is a local of this test, so the world's list is put back before it goes out of
    // scope.
    world.entities = saved_entities;
    plotinfo.civ_id = saved_civ;

    // The list keeps the newest 200 topics.
    unitst &keeper = make_unit(42, 3, 2);
    for (int32_t i = 0; i < 200; ++i) {
        dated_referencest t;
        dated_ref_init(t, 28);
        t.id[0] = 1000 + i;
        t.id[1] = 1;
        // The tick falls as i rises: topic 1000 is dated 200 and is the newest, topic 1199 is
        // dated 1 and is the oldest. Age and insertion order thus run opposite ways, and dropping
        // the first entry instead of the oldest would fail the check.
        keeper.add_known_topic(t, 10, 200 - i);
    }
    note_artifact_holder_seen(keeper, holder, *records[0]);
    EXPECT_EQ(keeper.known_topics.size(), 200u);
    EXPECT_TRUE(noted(keeper, 150));
    EXPECT_FALSE(std::any_of(keeper.known_topics.begin(), keeper.known_topics.end(),
                             [](const dated_referencest *t) { return t->id[0] == 1199; }))
        << "the oldest went";

    // The records belong to this test, so the world gets its old list back before they are
    // destroyed.
    world.artifacts = saved_artifacts;
}

namespace {

// The world's figures, entities and agreements for a reunion of a traveller
// and its kin, put back as they were afterwards.
class reunion_journeys : public unit_sightings {
protected:
    // Copies the lists of pointers, not what they point to, so a test may add to the lists freely
    // but must leave the older objects in place.
    reunion_journeys()
        : saved_figures_(world.history.figures), saved_events_(world.history.events),
          saved_entities_(world.entities), saved_agreements_(world.agreements), saved_nemesis_(world.nemesis.all),
          saved_event_id_(next_histevent_global_id)
    {
    }
    // Events past the old size were made during the test and are deleted: with 12 saved and 15
    // present, those at 12 to 14 go. This relies on new events being appended at the end. The
    // lists are restored in this body, before the members that own the figures, entities and
    // agreements are destroyed.
    ~reunion_journeys() override
    {
        for (size_t i = saved_events_.size(); i < world.history.events.size(); ++i) delete world.history.events[i];
        world.history.events = saved_events_;
        next_histevent_global_id = saved_event_id_;
        world.history.figures = saved_figures_;
        world.entities = saved_entities_;
        world.agreements = saved_agreements_;
        world.nemesis.all = saved_nemesis_;
    }
    // Adds a figure and sorts the world's list by id, so tests can create 800 before 700 and still
    // leave the list in order. The fixture owns each figure through a pointer of its own, so the
    // returned reference stays valid when more are added.
    history_figurest &figure(int32_t id)
    {
        figures_.push_back(std::make_unique<history_figurest>());
        figures_.back()->global_id = id;
        world.history.figures.push_back(figures_.back().get());
        std::sort(world.history.figures.begin(), world.history.figures.end(),
                  [](const history_figurest *a, const history_figurest *b) { return a->global_id < b->global_id; });
        // Still the new figure, because the sort touched the world's list and not this one.
        return *figures_.back();
    }
    // The figure plays the active adventurer through the hero unit.
    static std::unique_ptr<nemesis_recordst> make_active_adventurer(history_figurest &adventurer, unitst &hero)
    {
        auto record = std::make_unique<nemesis_recordst>();
        record->id = 3;
        record->figure = &adventurer;
        // Room for the flags has to exist before one of them is set.
        record->flags.resize(16);
        record->flags.set_flag(NEMESIS_FLAG_ACTIVE_ADVENTURER);
        // Replaces the whole list, so this is the only record in the world. The list does not own
        // it: the caller has to keep the returned pointer for as long as the record is needed.
        world.nemesis.all = {record.get()};
        general_refst *ref = make_general_ref(GENERAL_REF_IS_NEMESIS);
        // The unit points to its record by id, and the record points on to the figure, which
        // together tie the hero to the adventurer.
        ref->set_id(record->id);
        hero.general_refs.push_back(ref);
        return record;
    }
    // Appends in the order of the calls, without the sorting that figures get. The reference stays
    // valid, as the fixture owns the entity separately.
    historical_entityst &entity(int32_t id, int16_t type)
    {
        entities_.push_back(std::make_unique<historical_entityst>());
        entities_.back()->id = id;
        entities_.back()->type = type;
        world.entities.push_back(entities_.back().get());
        return *entities_.back();
    }
    // An agreement whose one detail is a journey of the sub-kind naming the
    // figure; the member's companion link to the leader names it.
    agreementst &journey(int32_t id, int32_t sub_kind, int32_t named_figure)
    {
        agreements_.push_back(std::make_unique<agreementst>());
        agreementst &a = *agreements_.back();
        a.id = id;
        auto *detail = new agreement_detailst();
        // The type is set first, and only then are the values written through the payload.
        agreement_detail_set_type(*detail, 0);
        detail->payload->values[JOURNEY_SUB_KIND] = sub_kind;
        detail->payload->values[JOURNEY_FIGURE_ID] = named_figure;
        a.details.push_back(detail);
        world.agreements.push_back(&a);
        return a;
    }
    // Links the two figures in both directions, and both links carry the agreement's id in their
    // first value. Ending the companionship therefore means removing two links, and the tests look
    // for both.
    static void companions(history_figurest &member, history_figurest &leader, int32_t agreement)
    {
        member.add_hf_link(HISTFIG_HF_LINK_COMPANION, leader.global_id, 100)->companion_values[0] = agreement;
        leader.add_hf_link(HISTFIG_HF_LINK_COMPANION, member.global_id, 100)->companion_values[0] = agreement;
    }
    // Prepares a reunion: u misses x, and x is the only one in sight. The figure id of x and the
    // soul of u must be set before the call, and an earlier seen unit is overwritten.
    void long_for(unitst &u, unitst &x)
    {
        u.current_soul->personality.add_emotion(6, x.hist_figure_id, 0, false);
        situation.seen_units[0] = &x;
        situation.seen_count = 1;
    }

private:
    std::vector<std::unique_ptr<history_figurest>> figures_;
    std::vector<std::unique_ptr<historical_entityst>> entities_;
    std::vector<std::unique_ptr<agreementst>> agreements_;
    std::vector<history_figurest *> saved_figures_;
    std::vector<history_eventst *> saved_events_;
    std::vector<historical_entityst *> saved_entities_;
    std::vector<agreementst *> saved_agreements_;
    std::vector<nemesis_recordst *> saved_nemesis_;
    int32_t saved_event_id_ = 0;
};

}  // namespace

// The traveller has a leader both as a unit, through relationship slot 5, and as a figure, through
// the companion link, and both must end. It then takes over its kin's home: the hangout at site 9,
// the membership in entity 60 at the same strength of 40, and the whereabouts. Its own lair and
// its membership in entity 61 are given up.
TEST_F(reunion_journeys, ATravellerBroughtHomeLeavesItsPartyAndSettlesWithItsKin)
{
    unitst &u = onlooker(50);
    u.hist_figure_id = 800;
    unitst &x = make_unit(30, 4, 4);
    x.hist_figure_id = 700;
    unitst &leader = make_unit(31, 5, 4);
    leader.hist_figure_id = 710;
    x.relationship_ids[5] = leader.id;
    history_figurest &home = figure(800), &traveller = figure(700), &guide = figure(710);
    entity(60, 1);
    entity(61, 1);
    // The kin lives at site 9 as a member of its government.
    home.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 60, 40);
    // The first of the kin's two site links is meant to be shared; the occupation link after it
    // must not be copied.
    histfig_site_linkst *hangout = make_histfig_site_link(HISTFIG_SITE_LINK_HANGOUT);
    hangout->site_id = 9;
    home.site_links.push_back(hangout);
    home.site_links.push_back(make_histfig_site_link(HISTFIG_SITE_LINK_OCCUPATION));
    home.change_state(1, 9, -1, -1, 2, 2, nullptr);
    // The traveller, a hunter, belongs to another site's government.
    traveller.u_type = PROFESSION_HUNTER;
    traveller.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 61, 20);
    histfig_site_linkst *old_home = make_histfig_site_link(HISTFIG_SITE_LINK_LAIR);
    old_home->site_id = 3;
    traveller.site_links.push_back(old_home);
    // The journey names the traveller itself and both companion links carry its number, 5, which
    // is how the party is recognised as one that was bringing it home.
    journey(5, 23, 700);
    companions(traveller, guide, 5);

    long_for(u, x);
    hold_reunions(u, situation);
    EXPECT_EQ(x.relationship_ids[5], -1) << "the journey home is over";
    EXPECT_EQ(traveller.find_hf_link(HISTFIG_HF_LINK_COMPANION, 710), nullptr);
    EXPECT_EQ(guide.find_hf_link(HISTFIG_HF_LINK_COMPANION, 700), nullptr);
    EXPECT_EQ(traveller.u_type, PROFESSION_STANDARD);
    ASSERT_EQ(traveller.site_links.size(), 1u) << "the old home gone, the kin's hangout taken, not its work";
    EXPECT_EQ(traveller.site_links[0]->get_type(), HISTFIG_SITE_LINK_HANGOUT);
    EXPECT_EQ(traveller.site_links[0]->site_id, 9);
    EXPECT_EQ(traveller.get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, 60), 40);
    EXPECT_EQ(traveller.find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 61), nullptr);
    ASSERT_NE(traveller.get_whereabouts(), nullptr);
    EXPECT_EQ(traveller.get_whereabouts()->site_id, 9);

    // A party on any other errand stays together, and so do two who both
    // travel with a party.
    unitst &y = make_unit(32, 6, 4);
    y.hist_figure_id = 720;
    y.relationship_ids[5] = leader.id;
    history_figurest &merchant = figure(720);
    merchant.u_type = PROFESSION_MERCHANT;
    // Set up like the first journey except for the sub-kind, 2 instead of 23, so the errand alone
    // keeps this party together.
    journey(6, 2, 720);
    companions(merchant, guide, 6);
    // Made by hand, since onlooker() would give id 1 a second time; the soul is needed to hold the
    // longing.
    unitst &v = make_unit(2, 3, 2);
    v.souls.push_back(new unit_soulst());
    v.current_soul = v.souls.back();
    v.hist_figure_id = 801;
    figure(801);
    long_for(v, y);
    hold_reunions(v, situation);
    EXPECT_EQ(y.relationship_ids[5], leader.id);
    EXPECT_NE(merchant.find_hf_link(HISTFIG_HF_LINK_COMPANION, 710), nullptr);
}

// Companions of the adventurer are judged one by one by the agreement their link carries.
// Agreement 6 names figure 700, who is now reunited, so that escort leaves; agreement 7 names 555,
// who is not, so the guard stays. The unit that saw its kin keeps its place behind the hero.
TEST_F(reunion_journeys, TheAdventurersEscortsOfTheReunitedAreReleased)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = onlooker(50);
    u.hist_figure_id = 800;
    unitst &x = make_unit(30, 4, 4);
    x.hist_figure_id = 700;
    unitst &hero = make_unit(31, 5, 4);
    hero.hist_figure_id = 900;
    unitst &escort = make_unit(33, 6, 4), &guard = make_unit(34, 6, 5);
    escort.hist_figure_id = 720;
    guard.hist_figure_id = 730;
    // The unit travels with the adventurer, whom its kin did not know.
    u.relationship_ids[5] = escort.relationship_ids[5] = guard.relationship_ids[5] = hero.id;
    figure(800);
    figure(700);
    history_figurest &adventurer = figure(900);
    history_figurest &escort_figure = figure(720), &guard_figure = figure(730);
    // The links join figures, so each figure has to know its unit for the release to reach the
    // unit's own leader slot.
    escort_figure.unit_id = escort.id;
    guard_figure.unit_id = guard.id;
    // Held in a local although nothing reads it, because the world's list only borrows the record.
    auto record = make_active_adventurer(adventurer, hero);
    // One came along to bring the kin here; the other to guard the way.
    journey(6, 24, 700);
    journey(7, 24, 555);
    companions(escort_figure, adventurer, 6);
    companions(guard_figure, adventurer, 7);

    long_for(u, x);
    hold_reunions(u, situation);
    EXPECT_EQ(escort.relationship_ids[5], -1) << "its errand is done";
    EXPECT_EQ(adventurer.find_hf_link(HISTFIG_HF_LINK_COMPANION, 720), nullptr);
    EXPECT_EQ(guard.relationship_ids[5], hero.id);
    EXPECT_NE(adventurer.find_hf_link(HISTFIG_HF_LINK_COMPANION, 730), nullptr);
    EXPECT_EQ(u.relationship_ids[5], hero.id) << "no journey home behind the unit's own party";
}

// An escort sent after someone known only by an assumed name finds it by
// that identity, and leaving the adventurer's party undoes every tie: the
// party lists, the party's controller, the bond and the agreement.
TEST_F(reunion_journeys, AnEscortSentAfterAnAssumedNameIsReleasedAndLeavesEveryTie)
{
    // Builds two followers who differ only in the name they were sent after, 42 or 43. The figure
    // found goes by 42, so one errand is fulfilled and the other is not, and each tie is checked
    // for both: the escort's gone, the guard's kept.
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = onlooker(50);
    u.hist_figure_id = 800;
    unitst &x = make_unit(30, 4, 4);
    x.hist_figure_id = 700;
    unitst &hero = make_unit(31, 5, 4);
    hero.hist_figure_id = 900;
    unitst &escort = make_unit(33, 6, 4), &guard = make_unit(34, 6, 5);
    escort.hist_figure_id = 720;
    guard.hist_figure_id = 730;
    u.relationship_ids[5] = hero.id;
    escort.group_leader_id = guard.group_leader_id = hero.id;  // followers by group only
    figure(800);
    history_figurest &kin = figure(700);
    kin.info = new histfig_infost();
    // The journey can match the figure only through this identity, as it names no figure id.
    kin.info->current_identity_id = 42;
    history_figurest &adventurer = figure(900);
    history_figurest &escort_figure = figure(720), &guard_figure = figure(730);
    escort_figure.unit_id = escort.id;
    guard_figure.unit_id = guard.id;
    auto record = make_active_adventurer(adventurer, hero);
    // Both journeys name no figure: one seeks the name the kin goes by,
    // the other someone else's.
    std::vector<int32_t> &sought = journey(6, 24, -1).details[0]->payload->values;
    // Writes into the agreement itself through a reference, which stays valid while journey() adds
    // the next agreement because each is allocated separately. The same reference is read again
    // after the release to see the end date.
    sought[JOURNEY_ENTITY_ID] = 42;
    journey(7, 24, -1).details[0]->payload->values[JOURNEY_ENTITY_ID] = 43;
    companions(escort_figure, adventurer, 6);
    companions(guard_figure, adventurer, 7);
    army_controllerst party;
    party.id = 12;
    party.kind = 10;
    party.values[ARMY_CONTROLLER_LEADER_VALUE] = 900;
    // Both followers share one controller on the stack, so releasing the escort must clear its own
    // pointer and id without touching the controller the guard still uses.
    escort.army_controller = guard.army_controller = &party;
    escort.army_controller_id = guard.army_controller_id = party.id;
    unitst *saved_adventurer = world.adventurer;
    world.adventurer = &hero;
    const std::vector<int32_t> saved_lists[] = {adventure.party_figure_ids, adventure.party_animal_figure_ids,
                                                adventure.party_figure_list_3, adventure.party_figure_list_4};
    // The escort is entered in all four lists and the guard in the first and third, so the checks
    // show both that 720 is removed everywhere and that the others in a list are left in order.
    adventure.party_figure_ids = {900, 720, 730};
    adventure.party_animal_figure_ids = {720};
    adventure.party_figure_list_3 = {720, 730};
    adventure.party_figure_list_4 = {720};
    // Marks where the new events begin, so that conclusions recorded earlier are not counted.
    const size_t events_before = world.history.events.size();

    long_for(u, x);
    hold_reunions(u, situation);
    EXPECT_EQ(escort.group_leader_id, -1) << "found by the identity it was sent after";
    // The journey ends today and still names the one it sought.
    EXPECT_EQ(sought[JOURNEY_END_YEAR], year);
    EXPECT_EQ(sought[JOURNEY_END_TICK], season_count);
    EXPECT_EQ(sought[JOURNEY_ENTITY_ID], 42);
    EXPECT_EQ(adventurer.find_hf_link(HISTFIG_HF_LINK_COMPANION, 720), nullptr);
    EXPECT_EQ(escort_figure.find_hf_link(HISTFIG_HF_LINK_COMPANION, 900), nullptr);
    EXPECT_EQ(escort.army_controller, nullptr);
    EXPECT_EQ(escort.army_controller_id, -1);
    EXPECT_EQ(adventure.party_figure_ids, (std::vector<int32_t>{900, 730}));
    EXPECT_TRUE(adventure.party_animal_figure_ids.empty());
    EXPECT_EQ(adventure.party_figure_list_3, (std::vector<int32_t>{730}));
    EXPECT_TRUE(adventure.party_figure_list_4.empty());
    // The guard sought another name and stays with the party.
    EXPECT_EQ(guard.group_leader_id, hero.id);
    EXPECT_EQ(guard.army_controller, &party);
    EXPECT_NE(adventurer.find_hf_link(HISTFIG_HF_LINK_COMPANION, 730), nullptr);

    std::vector<const history_event_agreement_concludedst *> ended;
    // The reunion writes other events as well, so the new ones are filtered by type, and exactly
    // one concluded agreement must remain: number 6, ended by the escort's figure.
    for (size_t i = events_before; i < world.history.events.size(); ++i)
        if (auto *e = dynamic_cast<const history_event_agreement_concludedst *>(world.history.events[i]))
            ended.push_back(e);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]->concluder_hfid, 720);
    EXPECT_EQ(ended[0]->agreement_id, 6);
    EXPECT_EQ(ended[0]->agreement_subject_id, -1);
    EXPECT_EQ(ended[0]->reason, 37);

    // The adventurer and the party lists are globals that this fixture does not restore, so the
    // test does it itself.
    world.adventurer = saved_adventurer;
    adventure.party_figure_ids = saved_lists[0];
    adventure.party_animal_figure_ids = saved_lists[1];
    adventure.party_figure_list_3 = saved_lists[2];
    adventure.party_figure_list_4 = saved_lists[3];
}
