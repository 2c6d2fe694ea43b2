// Meetings with officials: pairing and the waiting queue, a diplomat's
// approach and its failed meeting, an office holder's own requests,
// deliveries, a visitor's stay, citizenship requests, the room the holder
// picks, and the two walks of the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/unit_behaviour.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Drives the meeting proposers one call at a time and checks what they leave in the choice, the
// unit's meeting_state, its request list and the shared pair list and waiting queue of
// plotinfo.meeting. The fixture adds one entity with one seat; the unit whose figure sits there is
// the official, and petitioners name that entity and responsibility. A meeting starts with a pair
// in state 1, goes to state 2 when the requester has reached the holder, and ends when the host
// carries out the meeting, which settles the request and removes the pair. State 3 marks a
// diplomat's failed meeting. Since nearly all of this lives in globals, the fixture clears or
// restores them after each test.
constexpr int32_t GROUP = 600;
constexpr int16_t OFFICE = 3;
constexpr int16_t DIPLOMAT_LEFT_UNHAPPY = 341;

class meetings : public unit_action_map {
protected:
    meetings()
    {
        // A fixed seed makes any random choice in the tested code repeat from run to run.
        seed_random_from_tick(5);
        // The old values are saved before the lines below overwrite them, so the destructor can
        // put them back.
        saved_group_ = plotinfo.group_id;
        saved_civ_ = plotinfo.civ_id;
        saved_mode_ = gamemode;
        saved_year_ = year;
        saved_tick_ = season_count;
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.group_id = GROUP;
        group_.id = GROUP;
        // The entity keeps the address of a fixture member, which it does not own. Who sits there
        // is decided later, by holder() or by a test writing the seat's histfig.
        group_.assignments_by_responsibility[OFFICE].push_back(&seat_);
        world.entities.push_back(&group_);
    }
    ~meetings() override
    {
        // Pairs and the queue refer to the units, so they are dropped while the units still exist.
        meeting_state_reset(plotinfo.meeting);
        for (auto &u : units) {
            for (unit_meeting_requestst *r : u->meeting_requests) delete r;
            u->meeting_requests.clear();
            // A soul may be a local variable of a test that stopped early at a failed ASSERT; by
            // now such a pointer would dangle.
            u->current_soul = nullptr;
            if (u->current_job) {
                delete u->current_job;
                u->current_job = nullptr;
            }
        }
        world.entities.erase(std::find(world.entities.begin(), world.entities.end(), &group_));
        // The seat is destroyed before the group, being declared after it, so the group's lists
        // must give up its address first.
        for (auto &seats : group_.assignments_by_responsibility) seats.clear();
        // This takes the figures out of the world's list; their memory is freed afterwards by
        // figure_store_.
        for (history_figurest *f : figures_) std::erase(world.history.figures, f);
        // A zone was entered in two lists and leaves both before it is deleted, so neither keeps a
        // dead pointer.
        for (buildingst *b : zones_) {
            std::erase(world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE], b);
            std::erase(world.building_handler.all, b);
            delete b;
        }
        plotinfo.group_id = saved_group_;
        plotinfo.civ_id = saved_civ_;
        gamemode = saved_mode_;
        year = saved_year_;
        season_count = saved_tick_;
    }

    // The official: a unit whose figure holds the office.
    unitst &holder(int32_t id, int16_t x, int16_t y)
    {
        // The match between the unit's hist_figure_id and the seat's histfig, both 50, is what
        // makes it the official. No figure object is created; a test that needs one calls
        // figure(50) itself.
        unitst &h = make_unit(id, x, y);
        h.hist_figure_id = 50;
        seat_.histfig = 50;
        return h;
    }
    unitst &petitioner(int32_t id, int16_t x, int16_t y)
    {
        // The request is addressed to an entity and a responsibility, not to a unit, so a
        // petitioner can exist while nobody holds the office.
        unitst &p = make_unit(id, x, y);
        p.request_entity_id = GROUP;
        p.request_responsibility = OFFICE;
        return p;
    }
    // Asks for a pairing and throws the choice away, for tests that look at the pairs, the queue
    // and meeting_state. Tests that need the proposed behaviour call the proposer directly.
    static void pair(unitst &u)
    {
        unit_behaviour_choicest choice;
        unit_situationst situation;
        u.propose_meeting_pairing(choice, situation, PRIORITY_MAIN);
    }
    // Makes an active zone covering the single tile 10, 10, with an owner of -1 for a room that
    // belongs to nobody. The fixture owns the zone and deletes it.
    building_civzonest &zone(int32_t id, int32_t type, int32_t owner)
    {
        auto *z = new building_civzonest();
        z->id = id;
        z->type = type;
        z->owner_id = owner;
        z->zone_flags = CIVZONE_FLAG_ACTIVE;
        z->x1 = z->x2 = z->centerx = 10;
        z->y1 = z->y2 = z->centery = 10;
        z->z = 0;
        zones_.push_back(z);
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(z);
        // The list of all buildings is kept in ascending id order: with 40 and 42 present, 41
        // would go between them.
        auto at = std::lower_bound(world.building_handler.all.begin(), world.building_handler.all.end(), id,
                                   [](const buildingst *b, int32_t v) { return b->id < v; });
        world.building_handler.all.insert(at, z);
        return *z;
    }
    history_figurest &figure(int32_t id)
    {
        // Each figure is allocated separately, so the addresses handed out stay valid when the
        // store grows.
        figure_store_.push_back(std::make_unique<history_figurest>());
        history_figurest &f = *figure_store_.back();
        f.global_id = id;
        // World figures are likewise kept sorted by id, whatever order a test creates them in.
        auto at = std::lower_bound(world.history.figures.begin(), world.history.figures.end(), id,
                                   [](const history_figurest *h, int32_t v) { return h->global_id < v; });
        world.history.figures.insert(at, &f);
        figures_.push_back(&f);
        return f;
    }

    historical_entityst group_;
    entity_position_assignmentst seat_;
    // Owning raw pointers, deleted in the destructor.
    std::vector<buildingst *> zones_;
    std::vector<std::unique_ptr<history_figurest>> figure_store_;
    // The same figures as in figure_store_, kept as plain pointers for taking them out of the
    // world's list.
    std::vector<history_figurest *> figures_;

private:
    int32_t saved_group_ = -1, saved_civ_ = -1, saved_mode_ = 0, saved_year_ = 0, saved_tick_ = 0;
};

}  // namespace

TEST_F(meetings, APairLinksBothAndLaterPetitionersQueueUntilTheyTakeAJob)
{
    unitst &official = holder(1, 5, 5);
    unitst &first = petitioner(2, 6, 5);
    unitst &second = petitioner(3, 7, 5);
    unitst &third = petitioner(4, 8, 5);

    pair(first);
    EXPECT_EQ(first.meeting_state, 1);
    ASSERT_EQ(plotinfo.meeting.pairs.size(), 1u);
    meeting_pairst *p = plotinfo.meeting.pairs[0];
    EXPECT_EQ(p->requester_id, first.id);
    EXPECT_EQ(p->partner_id, official.id);
    EXPECT_EQ(p->flags, MEETING_PAIR_PLAIN_REQUEST);
    // Both units lead to the same pair object, which is how the holder is known to be busy.
    EXPECT_EQ(first_meeting_link(first), p);
    EXPECT_EQ(first_meeting_link(official), p);

    // The holder is taken, so these two are queued by id in the order they asked: 3, then 4.
    pair(second);
    pair(third);
    EXPECT_EQ(second.meeting_state, 0) << "the holder is busy: it waits";
    EXPECT_EQ(plotinfo.meeting.waiting_ids, (std::vector<int32_t>{3, 4}));
    pair(third);
    EXPECT_EQ(plotinfo.meeting.waiting_ids, (std::vector<int32_t>{3, 4})) << "it keeps its place";

    // Unit 3 gets a job but makes no call itself. It is the next call, by unit 4, that strikes it
    // from the queue.
    second.current_job = new jobst();
    pair(third);
    EXPECT_EQ(plotinfo.meeting.waiting_ids, std::vector<int32_t>{4}) << "a petitioner at work loses its place";

    // The first meeting is over: the next in line gets the holder.
    remove_meeting_pair(p);
    EXPECT_TRUE(!has_meeting_link(official));
    // With the holder free and unit 4 at the head of the queue, the same call that queued it
    // before now pairs it and takes it off the queue.
    pair(third);
    EXPECT_TRUE(plotinfo.meeting.waiting_ids.empty());
    EXPECT_EQ(third.meeting_state, 1);
    ASSERT_EQ(plotinfo.meeting.pairs.size(), 1u);
    EXPECT_EQ(plotinfo.meeting.pairs[0]->requester_id, third.id);
}

TEST_F(meetings, ADiplomatPairsOnlyNearItsTargetAndLeavesUnhappyWithoutAHolder)
{
    // The announcement's flags are switched on so that the failed meeting leaves a report to
    // check, and are put back once it has been read.
    const uint32_t saved_flags = d_init.announcement_flags[DIPLOMAT_LEFT_UNHAPPY];
    d_init.announcement_flags[DIPLOMAT_LEFT_UNHAPPY] = 0xff;
    unitst &diplomat = petitioner(2, 5, 5);
    // This flag makes the petitioner count as a diplomat, which has to come near its target before
    // any pairing is tried.
    diplomat.flags1 |= UNIT_FLAGS1_VISITING_GROUP_C;
    diplomat.target_pos = {9, 5, 0};
    pair(diplomat);
    EXPECT_EQ(diplomat.meeting_state, 0) << "4 tiles from its target";
    EXPECT_TRUE(plotinfo.meeting.pairs.empty());

    // The target is now 3 tiles off, x 5 to x 8, which is near enough. The attempt goes ahead,
    // finds no holder and fails with a report, whereas at 4 tiles nothing happened at all.
    diplomat.target_pos = {8, 5, 0};
    const size_t reports = world.reports.reports.size();
    pair(diplomat);
    EXPECT_EQ(diplomat.meeting_state, 3) << "nobody holds the office";
    EXPECT_TRUE(plotinfo.meeting.pairs.empty());
    ASSERT_GT(world.reports.reports.size(), reports);
    EXPECT_EQ(world.reports.reports.back()->text, "A diplomat could not complete a meeting and has left unhappy.");
    d_init.announcement_flags[DIPLOMAT_LEFT_UNHAPPY] = saved_flags;

    // Paired, it walks to the holder while the holder keeps the office.
    unitst &official = holder(1, 6, 5);
    // The failed state is cleared by hand so that the diplomat can try again, now that there is a
    // holder.
    diplomat.meeting_state = 0;
    pair(diplomat);
    ASSERT_EQ(diplomat.meeting_state, 1);
    EXPECT_EQ(plotinfo.meeting.pairs[0]->flags, 0) << "a diplomat's pair is no plain request";
    unit_behaviour_choicest choice;
    unit_situationst situation;
    diplomat.propose_meeting_pairing(choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, BEHAVIOUR_JOIN_MEETING);
    EXPECT_EQ(choice.priority, PRIORITY_MAIN);
    EXPECT_EQ(choice.meeting, plotinfo.meeting.pairs[0]);
    EXPECT_EQ(choice.target_unit, &official);
    // The seat passes to figure 77 while the pair still exists. The holder's right to the office
    // is checked again on each proposal, so the diplomat gets no behaviour and fails.
    seat_.histfig = 77;
    unit_behaviour_choicest after;
    diplomat.propose_meeting_pairing(after, situation, PRIORITY_MAIN);
    EXPECT_EQ(after.kind, -1) << "the holder lost the office";
    EXPECT_EQ(diplomat.meeting_state, 3);
}

TEST_F(meetings, AnOfficeHolderSettlesItsOwnRequestsAtOnce)
{
    unitst &official = holder(1, 5, 5);
    auto *r = new unit_meeting_requestst();
    // The unit that makes the request also holds the office asked for. It would have to meet
    // itself, so the request is removed without a pair and without a behaviour.
    r->code = 26;  // goes to the office that meets workers
    official.meeting_requests.push_back(r);
    unit_behaviour_choicest choice;
    unit_situationst situation;
    official.propose_requested_meeting(choice, situation, PRIORITY_MAIN);
    EXPECT_TRUE(official.meeting_requests.empty());
    EXPECT_EQ(choice.kind, -1);
    EXPECT_TRUE(plotinfo.meeting.pairs.empty());
}

TEST_F(meetings, DeliveriesHandOverNowOrLookForAReceiverOfTheGroup)
{
    unitst &carrier = make_unit(2, 5, 5);
    auto *request = new unit_delivery_requestst();
    request->group_id = 7;
    // With this flag no receiver is looked for: the return is proposed at once and no pair is
    // needed.
    request->flags = DELIVERY_HAND_OVER_NOW;
    own_delivery_requests(carrier).push_back(request);
    unit_behaviour_choicest choice;
    unit_situationst situation;
    carrier.propose_delivery_request(choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, BEHAVIOUR_RETURN_ARTIFACT);
    EXPECT_EQ(choice.priority, PRIORITY_MAIN);

    // Without the flag the same request goes looking for a unit whose invasion_id equals its
    // group, here 7.
    request->flags = 0;
    // This unit belongs to the group, is made earlier and stands nearer than the receiver, but it
    // is berserk and lacks the caste flag given to the other, so it is passed over.
    unitst &berserk = make_unit(3, 6, 5);
    berserk.invasion_id = 7;
    berserk.mood = UNIT_MOOD_BERSERK;
    unitst &receiver = make_unit(4, 7, 5);
    receiver.invasion_id = 7;
    receiver.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unit_behaviour_choicest second;
    carrier.propose_delivery_request(second, situation, PRIORITY_MAIN);
    EXPECT_EQ(request->receiver_id, receiver.id);
    EXPECT_EQ(carrier.meeting_state, 1);
    ASSERT_EQ(plotinfo.meeting.pairs.size(), 1u);
    EXPECT_EQ(plotinfo.meeting.pairs[0]->partner_id, receiver.id);
    EXPECT_EQ(second.kind, BEHAVIOUR_WANDER) << "paired, it waits";

    // A group of -1 names nobody who could receive the goods, so the request is taken off the
    // carrier's list even though a pair was already made.
    request->group_id = -1;
    unit_behaviour_choicest third;
    carrier.propose_delivery_request(third, situation, PRIORITY_MAIN);
    EXPECT_TRUE(delivery_requests_of(carrier).empty()) << "a request of no group is dropped";
}

TEST_F(meetings, AVisitorLeavesOnItsDepartureTickWhateverItsGoals)
{
    unitst &visitor = make_unit(2, 5, 5);
    auto *stay = new unit_visit_recordst();
    set_visit_record(visitor, stay);
    stay->departure_year = 110;
    stay->departure_tick = 5000;
    stay->flags = VISIT_HAS_GOALS;
    stay->goals.push_back({4, 0, -1, 9});
    year = 110;
    // One tick before the departure at 5000 the visitor still works on its goals: it enters itself
    // as taker of the petition and is directed to the office.
    season_count = 4999;
    unit_behaviour_choicest choice;
    unit_situationst situation;
    visitor.propose_scheduled_meeting_step(choice, situation, PRIORITY_MAIN);
    EXPECT_NE(choice.kind, BEHAVIOUR_LEAVE_MAP_2);
    EXPECT_EQ(stay->goals[0].taker_id, visitor.id) << "it took up its petition";
    EXPECT_EQ(visitor.request_responsibility, OFFICE);

    // The departure tick itself already counts as time to go. The open petition is closed as done,
    // the date is recorded on the stay, and leaving is proposed instead of a meeting.
    season_count = 5000;
    unit_behaviour_choicest leaving;
    visitor.propose_scheduled_meeting_step(leaving, situation, PRIORITY_MAIN);
    EXPECT_EQ(leaving.kind, BEHAVIOUR_LEAVE_MAP_2);
    EXPECT_EQ(leaving.priority, PRIORITY_MAIN);
    EXPECT_TRUE(stay->goals[0].flags & VISIT_GOAL_DONE);
    EXPECT_EQ(stay->recorded_year, 110);
    EXPECT_EQ(stay->recorded_tick, 5000);
}

TEST_F(meetings, CitizenshipIsAskedForTwoYearsAfterArrivalAndOnlyOnce)
{
    unitst &resident = make_unit(2, 5, 5);
    resident.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unit_soulst soul;
    resident.current_soul = &soul;
    resident.hist_figure_id = 900;
    // The resident belongs to the same civilization as the player's group.
    resident.civ_id = plotinfo.civ_id = 9;
    history_figurest &f = figure(900);
    // The arrival date is read from the figure's whereabouts, so the unit needs a figure with this
    // record: year 100, tick 1.
    f.info = new histfig_infost();
    f.info->whereabouts = new histfig_state_profilest();
    f.info->whereabouts->year = 100;
    f.info->whereabouts->season_count = 1;
    year = 102;
    season_count = 0;  // 806399 ticks later
    unit_behaviour_choicest choice;
    unit_situationst situation;
    resident.request_noble_meeting(choice, situation, PRIORITY_MAIN);
    EXPECT_TRUE(resident.meeting_requests.empty());
    // Two years are 806400 ticks, and this tick completes them exactly, so the limit is inclusive.
    season_count = 1;
    resident.request_noble_meeting(choice, situation, PRIORITY_MAIN);
    // The repeated call finds the first request still open and adds no second one.
    resident.request_noble_meeting(choice, situation, PRIORITY_MAIN);
    ASSERT_EQ(resident.meeting_requests.size(), 1u);
    EXPECT_EQ(resident.meeting_requests[0]->code, 48);
    EXPECT_EQ(choice.kind, -1);
    // The list is emptied after this, so that the missing request below is due to the stress and
    // not to one already waiting.
    soul.personality.stress = 20000;
    for (unit_meeting_requestst *r : resident.meeting_requests) delete r;
    resident.meeting_requests.clear();
    resident.request_noble_meeting(choice, situation, PRIORITY_MAIN);
    EXPECT_TRUE(resident.meeting_requests.empty()) << "a stressed resident asks for nothing";
    // The soul is a local variable and the unit outlives it, so the pointer is cleared before the
    // test returns.
    resident.current_soul = nullptr;
    delete f.info;
    f.info = nullptr;
}

TEST_F(meetings, TheHolderPicksItsBestRoomOnceTheRequesterArrivedAndTheMeetingEnds)
{
    unitst &official = holder(1, 10, 10);
    unitst &visitor = petitioner(2, 11, 10);
    auto *r = new unit_meeting_requestst();
    r->code = 27;
    visitor.meeting_requests.push_back(r);
    // All three rooms cover the same tile, so distance cannot decide between them; type and owner
    // must. Office 41 has no owner, while 42 belongs to 99 and is left out.
    zone(40, CIVZONE_TYPE_DINING_HALL, -1);
    zone(41, CIVZONE_TYPE_OFFICE, -1);
    zone(42, CIVZONE_TYPE_OFFICE, 99);  // someone else's office
    // Here the official's figure has to exist in the world, with a position link to the group.
    history_figurest &f = figure(50);
    auto *link = new histfig_entity_link_positionst();
    link->entity_id = GROUP;
    f.entity_links.push_back(link);

    pair(visitor);
    ASSERT_EQ(visitor.meeting_state, 1);
    unit_situationst situation;
    unit_behaviour_choicest waiting;
    // The pair exists, but the visitor is still in state 1. The host proposes nothing until that
    // becomes 2.
    official.propose_meeting_place(waiting, situation, PRIORITY_MAIN);
    EXPECT_EQ(waiting.kind, -1) << "the requester is still on its way";

    // The requester's walk: within 3 tiles it has arrived.
    unit_behaviour_choicest walk;
    visitor.propose_meeting_pairing(walk, situation, PRIORITY_MAIN);
    ASSERT_EQ(walk.kind, BEHAVIOUR_JOIN_MEETING);
    // The visitor stands at x 11 and the holder at x 10, so carrying out the walk finds it already
    // arrived and moves it to state 2.
    visitor.carry_out_behaviour(walk, situation);
    EXPECT_EQ(visitor.meeting_state, 2);

    unit_behaviour_choicest host;
    official.propose_meeting_place(host, situation, PRIORITY_MAIN);
    ASSERT_EQ(host.kind, BEHAVIOUR_HOLD_MEETING);
    meeting_pairst *p = plotinfo.meeting.pairs[0];
    EXPECT_EQ(p->room_id, 41) << "a free office beats a dining hall";
    EXPECT_TRUE(p->flags & MEETING_PAIR_ROOM_CHOSEN);
    // Moved to x 14 the visitor is 4 tiles from the host. The host still sets out for the room,
    // but the meeting cannot be held yet.
    visitor.pos = {14, 10, 0};
    official.carry_out_behaviour(host, situation);
    EXPECT_EQ(official.target_pos.x, 10) << "the host heads for the room";
    EXPECT_EQ(official.target_param, 19);
    EXPECT_EQ(plotinfo.meeting.pairs.size(), 1u) << "the requester is 4 tiles off: not yet";
    visitor.pos = {11, 10, 0};

    // The same choice is carried out a second time, now with the visitor 1 tile away. This one
    // call removes the pair, the request and both links and sets the visitor back to state 0, so p
    // must not be used after it.
    official.carry_out_behaviour(host, situation);
    EXPECT_TRUE(plotinfo.meeting.pairs.empty()) << "both stand in the room: the meeting is held";
    EXPECT_TRUE(visitor.meeting_requests.empty());
    EXPECT_EQ(visitor.meeting_state, 0);
    EXPECT_TRUE(!has_meeting_link(visitor));
    EXPECT_TRUE(!has_meeting_link(official));
    // The link was allocated in this test, so it is freed here and the list emptied before the
    // figure is destroyed.
    for (histfig_entity_linkst *l : f.entity_links) delete l;
    f.entity_links.clear();
}

TEST_F(meetings, TheMeetingRungLeavesActivitiesOnlyWhenAProposerWrote)
{
    unitst &carrier = make_unit(2, 5, 5);
    unit_behaviour_choicest choice;
    unit_situationst situation;
    // The return value tells whether a proposer wrote a choice. With no request of any kind there
    // is nothing to write.
    EXPECT_FALSE(ask_meeting_proposers(carrier, choice, situation));
    auto *request = new unit_delivery_requestst();
    request->group_id = 7;
    request->flags = DELIVERY_HAND_OVER_NOW;
    own_delivery_requests(carrier).push_back(request);
    EXPECT_TRUE(ask_meeting_proposers(carrier, choice, situation));
    EXPECT_EQ(choice.kind, BEHAVIOUR_RETURN_ARTIFACT);
    // The test leaves the delivery request in place, so the mood is what turns the answer to
    // false. A fresh choice keeps the earlier result out of it.
    carrier.mood = 2;
    unit_behaviour_choicest moody;
    EXPECT_FALSE(ask_meeting_proposers(carrier, moody, situation)) << "a unit in a mood meets nobody";
}
