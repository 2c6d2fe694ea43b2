// The wait before a meeting, the requests an official answers and the
// reactions of two units that meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/skills.h"
#include "history/agreement.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "keepstead/play_state_parts.h"
#include "keepstead/plotinfo.h"
#include "defs/professions.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Two units that meet, with the souls their needs and memories live in. The souls are members of
// the fixture and the units only point at them. a and b stay null until souls() runs, so a test
// that makes its own units can leave them alone. The fixed seed makes the random waits repeat from
// run to run.
class unit_meetings : public unit_action_map {
protected:
    unit_meetings() { seed_random_from_tick(3); }
    // This body runs before the soul array and the base map are torn down, so no unit is left
    // pointing at a soul that has ended.
    ~unit_meetings() override
    {
        for (unitst *u : {a, b})
            if (u) {
                // u == b is 0 for a and 1 for b, the same pairing that souls() sets up.
                for (need_entryst *n : soul[u == b].personality.need) delete n;
                soul[u == b].personality.need.clear();
                u->current_soul = nullptr;
            }
    }
    void souls()
    {
        a = &make_unit(1, 1, 1);
        b = &make_unit(2, 2, 2);
        a->current_soul = &soul[0];
        b->current_soul = &soul[1];
    }
    // The entry is freed by the destructor, which skips null units, so souls() has to run in the
    // same test.
    void need(int which, int32_t type, int32_t level)
    {
        auto *n = new need_entryst();
        n->type = type;
        n->level = level;
        soul[which].personality.need.push_back(n);
    }
    unitst *a = nullptr, *b = nullptr;
    unit_soulst soul[2];
};

}  // namespace

// The count is of calls that returned false before the one that ended the meeting. The cap of 100
// keeps a meeting that never ends from hanging the test; it then fails the upper bound instead. No
// unit has id 99, so the last meeting is over on its first call.
TEST_F(unit_meetings, AMeetingWaitsTwentyToThirtyNineStepsAndEndsWhenTheTargetIsGone)
{
    make_unit(1, 1, 1);
    unitst &official = make_unit(2, 2, 2);
    for (int trial = 0; trial < 20; ++trial) {
        meeting_actionst m;
        m.target_id = official.id;
        int32_t steps = 0;
        while (!advance_meeting(official, m) && steps < 100) ++steps;
        EXPECT_GE(steps, 20);
        EXPECT_LE(steps, 39);
    }
    meeting_actionst gone;
    gone.target_id = 99;
    EXPECT_TRUE(advance_meeting(official, gone));
}

// The steps build on each other and nothing is reset between them, so each new result shows which
// cause outranks those already present.
TEST_F(unit_meetings, ReactionsFollowUnmetNeedsThenStress)
{
    souls();
    int32_t ra = 0, rb = 0;
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 165);
    EXPECT_EQ(rb, 165);

    // Only b is stressed, yet both reactions change, and each side gets its own code: 275 for a,
    // 274 for b.
    soul[1].personality.stress = 20000;
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 275);
    EXPECT_EQ(rb, 274);

    need(0, 11, -2000);  // a longs for self-examination
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 272);
    EXPECT_EQ(rb, 273);
    // At -5000 this lies below a's -2000, so b's need now decides for both, and here the two sides
    // share one code.
    need(1, 28, -5000);  // b for abstract thought, worse than any self-examination
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 271);
    EXPECT_EQ(rb, 271);

    // The needs and the stress are still in place; one child in the pair is enough to bring both
    // back to 165.
    a->profession = PROFESSION_CHILD;
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 165);
    EXPECT_EQ(rb, 165);
}

namespace {

// Kind and subject must match in the same entry. The unit needs a current soul, as the pointer is
// followed unchecked.
bool remembers(const unitst &u, int32_t kind, int32_t subject)
{
    for (const emotion_entryst *e : u.current_soul->personality.emotions)
        if (e && e->kind == kind && e->subject == subject) return true;
    return false;
}

// Codes come out in list order, so comparing the result checks the order of the requests as well
// as which remain.
std::vector<int32_t> codes(const unitst &u)
{
    std::vector<int32_t> out;
    for (const unit_meeting_requestst *r : u.meeting_requests) out.push_back(r->code);
    return out;
}

}  // namespace

// The visitor brings three requests to an official who holds two offices. The answered ones leave
// the visitor's list, and both sides are checked for what they remember. The same official is then
// tried without a seat.
TEST_F(unit_meetings, AnOfficialAnswersOnlyTheRequestsOfItsOffices)
{
    // These are globals shared with other tests, so they are put back at the end.
    const int32_t saved_group = plotinfo.group_id, saved_civ = plotinfo.civ_id, saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.group_id = 600;
    plotinfo.civ_id = 9;
    historical_entityst group;
    group.id = 600;
    entity_position_assignmentst seat;
    seat.histfig = 50;
    // Both offices point at the one seat, so changing seat.histfig later takes both away at once.
    group.assignments_by_responsibility[3].push_back(&seat);  // meets workers
    group.assignments_by_responsibility[4].push_back(&seat);  // manages production
    world.entities.push_back(&group);

    souls();
    unitst &visitor = *a, &official = *b;
    // This matches seat.histfig, which is what makes this unit the holder of the offices.
    official.hist_figure_id = 50;
    official.civ_id = 9;
    official.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    official.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    for (int32_t code : {25, 92, 28}) {
        auto *r = new unit_meeting_requestst();
        r->code = code;
        visitor.meeting_requests.push_back(r);
    }

    answer_pending_requests(visitor, official);
    // No religion names a priest here, so the temple request stays.
    EXPECT_EQ(codes(visitor), std::vector<int32_t>{92});
    // The official comes away with a request of its own, 26. Its memory of kind 26 is about
    // request 28 and not 25, while the visitor remembers both answered requests under kind 25.
    EXPECT_EQ(codes(official), std::vector<int32_t>{26});
    EXPECT_TRUE(remembers(official, 26, 28));
    EXPECT_FALSE(remembers(official, 26, 25));
    EXPECT_TRUE(remembers(visitor, 25, 25));
    EXPECT_TRUE(remembers(visitor, 25, 28));

    // An official without the office leaves every request where it is.
    seat.histfig = 51;
    // The seat now names figure 51 while the official is still 50, so 27 joins the 92 left over
    // and neither is taken.
    auto *r = new unit_meeting_requestst();
    r->code = 27;
    visitor.meeting_requests.push_back(r);
    answer_pending_requests(visitor, official);
    EXPECT_EQ(codes(visitor), (std::vector<int32_t>{92, 27}));

    // The fixture's destructor frees only needs, so requests and memories have to be freed here.
    for (unitst *u : {&visitor, &official}) {
        for (unit_meeting_requestst *q : u->meeting_requests) delete q;
        u->meeting_requests.clear();
        for (emotion_entryst *e : u->current_soul->personality.emotions) delete e;
        u->current_soul->personality.emotions.clear();
    }
    // group is a local, so the world must let go of it before the test returns.
    world.entities.erase(std::find(world.entities.begin(), world.entities.end(), &group));
    // seat is declared after group and so ends first; emptying the lists keeps group from holding
    // pointers to it by then.
    for (auto &seats : group.assignments_by_responsibility) seats.clear();
    plotinfo.group_id = saved_group;
    plotinfo.civ_id = saved_civ;
    gamemode = saved_mode;
}

// Petitions arise in two ways here: from the goals of a visit record, and from a request put to an
// official. Both add to world.agreements and plotinfo.petitions.
TEST_F(unit_meetings, OpenWishesBecomePetitionsOnceAndACitizenshipRequestIsOne)
{
    const int32_t saved_group = plotinfo.group_id, saved_site = plotinfo.site_id;
    std::vector<agreementst *> saved_agreements;
    // The world starts with no agreements, so back() below is the one just made, and those deleted
    // at the end are only this test's.
    saved_agreements.swap(world.agreements);
    const std::vector<int32_t> saved_petitions = plotinfo.petitions;
    plotinfo.petitions.clear();
    plotinfo.group_id = 600;
    plotinfo.site_id = 31;

    souls();
    unitst &visitor = *a, &official = *b;
    visitor.hist_figure_id = 77;
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    std::fill(std::begin(creature.caste().skill_rate_improve), std::end(creature.caste().skill_rate_improve), 100);
    // Points both souls at the race and caste whose learning flag and skill rates were just set.
    for (unit_soulst &s : soul) {
        s.race = creature.race;
        s.caste = 0;
    }
    auto *visit = new unit_visit_recordst();
    // A mercenary company's petition, a prayer (no petition), a refuge
    // already heard and the wish to speak for the group.
    visit->goals = {unit_visit_goalst{6, 0, -1, 12}, unit_visit_goalst{0, 0, -1, -1},
                    unit_visit_goalst{9, VISIT_GOAL_DONE, -1, -1}, unit_visit_goalst{8, 0, -1, -1}};
    // The local pointer is kept so that the goals' flags can be read after the calls.
    set_visit_record(visitor, visit);

    EXPECT_TRUE(make_wish_petitions(visitor)) << "it also speaks for its group";
    ASSERT_EQ(plotinfo.petitions.size(), 1u);
    const agreementst *petition = world.agreements.back();
    EXPECT_EQ(petition->id, plotinfo.petitions[0]);
    ASSERT_EQ(petition->parties.size(), 2u);
    // The first party is the petitioner, entity 12 from the goal's last field; the second is the
    // player's group.
    EXPECT_EQ(petition->parties[0]->entity_ids, std::vector<int32_t>{12});
    EXPECT_EQ(petition->parties[1]->entity_ids, std::vector<int32_t>{600});
    ASSERT_EQ(petition->details.size(), 1u);
    EXPECT_EQ(petition->details[0]->type, 2);
    const std::vector<int32_t> &values = petition->details[0]->payload->values;
    // After 43 come the ids of the two parties in order, then the site, 31 from plotinfo.
    EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + 4),
              (std::vector<int32_t>{43, petition->parties[0]->id, petition->parties[1]->id, 31}));
    // The done mark is what stops a second petition; the prayer made none and stays unmarked.
    EXPECT_TRUE(visit->goals[0].flags & VISIT_GOAL_DONE);
    EXPECT_FALSE(visit->goals[1].flags & VISIT_GOAL_DONE);
    make_wish_petitions(visitor);
    EXPECT_EQ(plotinfo.petitions.size(), 1u) << "a wish heard once is not petitioned again";

    // Citizenship asked of the official who meets workers: a type-3
    // petition for the visitor's figure, and the talk trains both.
    historical_entityst group;
    group.id = 600;
    entity_position_assignmentst seat;
    seat.histfig = 50;
    group.assignments_by_responsibility[3].push_back(&seat);
    world.entities.push_back(&group);
    official.hist_figure_id = 50;
    auto *r = new unit_meeting_requestst();
    r->code = 48;
    visitor.meeting_requests.push_back(r);
    answer_pending_requests(visitor, official);
    EXPECT_TRUE(visitor.meeting_requests.empty());
    ASSERT_EQ(plotinfo.petitions.size(), 2u);
    const agreementst *citizenship = world.agreements.back();
    // Here the petitioner is a single figure, where the company's petition named an entity.
    EXPECT_EQ(citizenship->parties[0]->figure_ids, std::vector<int32_t>{77});
    EXPECT_EQ(citizenship->details[0]->type, 3);

    auto *production = new unit_meeting_requestst();
    production->code = 25;
    visitor.meeting_requests.push_back(production);
    // The seat gains this second office only now, so the citizenship request was answered through
    // the first alone.
    group.assignments_by_responsibility[4].push_back(&seat);
    answer_pending_requests(visitor, official);
    for (unit_soulst *s : {visitor.current_soul, official.current_soul}) {
        const unit_skill *negotiation = nullptr;
        for (const unit_skill *k : s->skills)
            if (k->skill == SKILL_NEGOTIATION) negotiation = k;
        ASSERT_NE(negotiation, nullptr) << "group 2 trains negotiation";
        // 50 * 300 is 15000, and dividing by 800 in integers gives 18, the same for both souls.
        EXPECT_EQ(negotiation->experience, 50 * 300 / 800);
    }

    for (unitst *u : {&visitor, &official}) {
        for (unit_meeting_requestst *q : u->meeting_requests) delete q;
        u->meeting_requests.clear();
        for (emotion_entryst *e : u->current_soul->personality.emotions) delete e;
        u->current_soul->personality.emotions.clear();
        for (unit_skill *k : u->current_soul->skills) delete k;
        u->current_soul->skills.clear();
    }
    set_visit_record(visitor, nullptr);
    world.entities.erase(std::find(world.entities.begin(), world.entities.end(), &group));
    for (auto &seats : group.assignments_by_responsibility) seats.clear();
    // These are freed before the swap, which then brings back the agreements the world held
    // earlier.
    for (agreementst *made : world.agreements) delete made;
    world.agreements.swap(saved_agreements);
    plotinfo.petitions = saved_petitions;
    plotinfo.group_id = saved_group;
    plotinfo.site_id = saved_site;
}

// One meeting is tried three times, with the speaker's controller and the official's note changed
// in between.
TEST_F(unit_meetings, AGroupsSpeakerIsNotedAndTalksUntilANoteIsSettled)
{
    unitst &official = make_unit(1, 1, 1);
    unitst &speaker = make_unit(2, 2, 2);
    auto *visit = new unit_visit_recordst();
    visit->goals = {unit_visit_goalst{8, 0, -1, -1}};
    set_visit_record(speaker, visit);
    speaker.flags1 |= UNIT_FLAGS1_VISITING_GROUP_C;
    // Every call starts from a new action, so what carries over from one to the next lies in the
    // units and plotinfo, not in m.
    auto meet = [&] {
        meeting_actionst m;
        m.target_id = speaker.id;
        m.flags = 0;
        const bool over = advance_meeting(official, m);
        return std::pair<bool, meeting_actionst>{over, m};
    };

    // Nothing noted by either side and no diplomat: settled at once.
    auto [over, settled] = meet();
    EXPECT_TRUE(over);
    EXPECT_TRUE(settled.flags & MEETING_SETTLED);
    EXPECT_TRUE(official.meeting_notes.empty());

    // A speaker with a visiting group's controller is noted once; the note
    // holds the talk open, so the two are paired.
    army_controllerst controller;
    controller.kind = 17;
    controller.payload = new army_controller_payloadst();
    controller.payload->values = {55};
    speaker.army_controller = &controller;
    auto [talking, held] = meet();
    EXPECT_FALSE(talking);
    EXPECT_TRUE(held.in_progress);
    ASSERT_EQ(official.meeting_notes.size(), 1u);
    EXPECT_EQ(official.meeting_notes[0].unit_id, speaker.id);
    // 55 is the first value of the controller's payload.
    EXPECT_EQ(official.meeting_notes[0].value, 55);
    ASSERT_EQ(plotinfo.meeting.pairs.size(), 1u);
    EXPECT_EQ(plotinfo.meeting.pairs[0]->requester_id, speaker.id);
    EXPECT_EQ(plotinfo.meeting.pairs[0]->partner_id, official.id);
    EXPECT_EQ(plotinfo.meeting.pairs[0]->value2, 33600);

    // Once the note is settled the meeting waits, noting nothing twice and
    // pairing no one again.
    official.meeting_notes[0].flags = 1;
    auto [waiting, after] = meet();
    // Both this result and the held talk return false; in_progress tells the two apart.
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(after.in_progress);
    EXPECT_EQ(official.meeting_notes.size(), 1u);
    EXPECT_EQ(plotinfo.meeting.pairs.size(), 1u);

    // The controller is a local and the unit outlives it, so the pointer is cleared first.
    speaker.army_controller = nullptr;
    // The pairs hang from the global plotinfo, and the counts above rely on that list being empty
    // at the start.
    for (meeting_pairst *p : plotinfo.meeting.pairs) delete p;
    plotinfo.meeting.pairs.clear();
    set_visit_record(speaker, nullptr);
}
