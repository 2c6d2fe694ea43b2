// The activity label of a unit without an ordinary job, its cage suffix and
// its colours.
#include <gtest/gtest.h>

#include <string>

#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/play_state_parts.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

std::string label(const unitst &u)
{
    std::string out;
    u.get_activity_label(out);
    return out;
}

// The -1 starting values are not colours the tests expect, so a colour that was never written
// fails its check.
struct colours {
    int16_t fg = -1, bg = -1;
    bool bright = false;
};

// The text is dropped; callers that need text and colours together call the unit's method
// directly.
colours colours_of(const unitst &u, bool colored, bool highlighted)
{
    colours c;
    std::string out;
    u.get_activity_label_colored(colored, highlighted, out, c.fg, c.bg, c.bright);
    return c;
}

}  // namespace

TEST(UnitActivityLabel, CageAndChainSuffixes)
{
    unitst u;
    EXPECT_EQ(label(u), "No job");
    u.flags1 |= UNIT_FLAGS1_CAGED;
    EXPECT_EQ(label(u), "No job (Caged)");
    u.flags1 |= UNIT_FLAGS1_CHAINED;
    EXPECT_EQ(label(u), "No job (Caged)");  // caged wins
    u.flags1 &= ~UNIT_FLAGS1_CAGED;
    u.flags3 |= UNIT_FLAGS3_GUEST;
    // A guest has "No activity" where others have "No job", and the chain shows now that the cage
    // flag is gone.
    EXPECT_EQ(label(u), "No activity (Chained)");

    unitst baby;
    baby.profession = PROFESSION_BABY;
    // A baby has no label of its own, so the cage or chain word stands alone, without brackets or
    // a leading space.
    EXPECT_EQ(label(baby), "");
    baby.flags1 |= UNIT_FLAGS1_CAGED;
    EXPECT_EQ(label(baby), "Caged");
    baby.flags1 = UNIT_FLAGS1_CHAINED;
    EXPECT_EQ(label(baby), "Chained");
}

TEST(UnitActivityLabel, SoldiersNewArrivalsAndJobsShownAsActivity)
{
    unitst u;
    u.profession = PROFESSION_RECRUIT;
    // The profession alone is enough for this; the unit is in no squad.
    EXPECT_EQ(label(u), "Soldier");
    occupationst slayer, mercenary;
    slayer.type = 4;
    mercenary.type = 3;
    // The profession is still recruit, so an occupation also takes precedence over "Soldier".
    u.occupations = {&slayer, &mercenary};
    EXPECT_EQ(label(u), "Mercenary");  // the last matching occupation
    u.occupations = {&mercenary, &slayer};
    EXPECT_EQ(label(u), "Monster Slayer");
    u.occupations.clear();

    // Timed state 7 marks the new arrival, and it too outranks the recruit profession.
    u.set_status_counter(7, 100);
    EXPECT_EQ(label(u), "New Arrival");

    jobst job;
    job.job_type = 23;
    job.flags |= JOB_FLAG_NAME_AS_ACTIVITY;
    // The job's own name replaces the label because of the flag set above. It wins although the
    // new arrival state and the recruit profession are both still in place.
    u.current_job = &job;
    std::string name;
    job.get_name(name);
    // Guards the next comparison, which two empty strings would pass.
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(label(u), name);
    // The job is declared after the unit and so destroyed first; the unit must let go of it.
    u.current_job = nullptr;
}

TEST(UnitActivityLabel, ColoursFollowTheRequest)
{
    unitst u;
    // A unit without a job is shown in bright 6 when colours are wanted and in bright 0 when they
    // are not.
    colours c = colours_of(u, true, false);
    EXPECT_EQ(c.fg, 6);
    EXPECT_TRUE(c.bright);
    c = colours_of(u, false, false);
    EXPECT_EQ(c.fg, 0);
    EXPECT_TRUE(c.bright);

    u.profession = PROFESSION_SWORDSMAN;
    c = colours_of(u, true, false);
    // A soldier shares colour 6 with the idle unit; only the brightness tells them apart.
    EXPECT_EQ(c.fg, 6);
    EXPECT_FALSE(c.bright);

    // The profession goes back to standard so that the new arrival state is the only thing left to
    // decide the colour.
    u.profession = PROFESSION_STANDARD;
    u.set_status_counter(7, 1);
    c = colours_of(u, true, false);
    EXPECT_EQ(c.fg, 7);
    EXPECT_FALSE(c.bright);

    // Highlighted rows are black on light grey in every case.
    for (int16_t profession : {PROFESSION_STANDARD, PROFESSION_SWORDSMAN, PROFESSION_CHILD}) {
        u.profession = profession;
        c = colours_of(u, true, true);
        EXPECT_EQ(c.fg, 0);
        EXPECT_EQ(c.bg, 7);
        EXPECT_FALSE(c.bright);
    }
}

namespace {

// An order whose answer to "can this soldier follow it" the test sets.
struct fixed_orderst : squad_orderst {
    // Code 0 means the soldier can follow the order; another value is the reason why not.
    int32_t code = 0;
    // The type decides the work shown when the order can be followed, here "Patrol".
    int32_t get_type() const override { return SQUAD_ORDER_PATROL_ROUTE; }
    int32_t get_reason_code(const unitst *) const override { return code; }
};

}  // namespace

TEST(UnitActivityLabel, ASoldiersOrderNamesItsWorkOrWhyItCannotFollowIt)
{
    auto *squad = new squadst();
    squad->id = 5;
    squad->positions.push_back(new squad_positionst());
    auto *order = new fixed_orderst();
    squad->positions[0]->orders.push_back(order);
    // The label finds the order by looking up the squad with the unit's squad_id in this list,
    // then the position by index, then that position's orders.
    world.squads.push_back(squad);

    unitst u;
    u.profession = PROFESSION_SWORDSMAN;
    u.squad_id = 5;
    u.squad_position = 0;
    // The code 99 has no text of its own and shows the general wording; 9 and 14 each have theirs.
    const struct {
        int32_t code;
        const char *text;
    } cases[] = {
        {0, "Patrol"},
        {9, "Soldier (unreachable location)"},
        {14, "Soldier (no patrol route)"},
        {99, "Soldier (cannot follow order)"},
    };
    for (const auto &c : cases) {
        order->code = c.code;
        EXPECT_EQ(label(u), c.text) << c.code;
    }
    u.flags1 |= UNIT_FLAGS1_CAGED;
    order->code = 9;
    // The cage suffix is added after the finished label, so the reason in brackets stays and a
    // second pair follows.
    EXPECT_EQ(label(u), "Soldier (unreachable location) (Caged)");

    // A civilian in the squad that may follow the order still shows it.
    u.flags1 = 0;
    u.profession = PROFESSION_STANDARD;
    order->code = 0;
    EXPECT_EQ(label(u), "Patrol");
    // The squad leaves the world's list before it is deleted, so the list doesn't keep a pointer
    // to freed memory.
    world.squads.clear();
    delete squad;
}

TEST(UnitActivityLabel, MeetingsShowTheOfficialAndTheAttendee)
{
    unitst official, visitor;
    official.id = 1;
    visitor.id = 2;
    world.units_all = {&official, &visitor};
    world.units_active = {&official, &visitor};
    meeting_pairst pair;
    // The pair joins the two by unit id: the visitor asked for the meeting and the official
    // receives it.
    pair.requester_id = 2;
    pair.partner_id = 1;
    plotinfo.meeting.pairs = {&pair};
    unit_meeting_requestst request;
    visitor.meeting_requests = {&request};

    // State 1 already counts as attending for the visitor, but the official conducts nothing until
    // the visitor reaches state 2.
    visitor.meeting_state = 1;
    EXPECT_EQ(label(official), "No job");  // the requester is not in the meeting yet
    EXPECT_EQ(label(visitor), "Attend Meeting");
    visitor.meeting_state = 2;
    EXPECT_EQ(label(official), "Conduct Meeting");
    int16_t fg = 0, bg = 0;
    bool bright = false;
    std::string out;
    official.get_activity_label_colored(false, false, out, fg, bg, bright);
    // Conducting a meeting keeps its bright 3 even when colours were not asked for, unlike the
    // idle label.
    EXPECT_EQ(fg, 3);
    EXPECT_TRUE(bright);

    // In a mood, or with the other side gone from the map, there is no meeting to attend.
    visitor.mood = 2;
    EXPECT_EQ(label(visitor), "No job");
    visitor.mood = -1;
    // The official is still in units_all, so it is the list of active units that decides whether
    // the other side is there.
    world.units_active = {&visitor};
    EXPECT_EQ(label(visitor), "No job");

    // These lists point at locals of this test, so they are emptied before the locals are
    // destroyed.
    visitor.meeting_requests.clear();
    plotinfo.meeting.pairs.clear();
    world.units_all.clear();
    world.units_active.clear();
}

TEST(UnitActivityLabel, AParleyIsAttendedOrItsTreasureReturned)
{
    unitst envoy;
    envoy.id = 3;
    // The second value of an entry holds its marks; 0 means no treasure is being returned.
    envoy.parley_entries = {{8, 0}};
    // Parley entries alone make no attendance: the unit must be in the meeting.
    EXPECT_EQ(label(envoy), "No job");
    envoy.meeting_state = 2;
    EXPECT_EQ(label(envoy), "Attend Parley");
    EXPECT_EQ(colours_of(envoy, false, false).fg, 6);
    envoy.mood = 1;
    EXPECT_EQ(label(envoy), "No job");

    // The first entry's treasure mark wins over attendance and any mood; a
    // later entry's does not count.
    envoy.parley_entries = {{8, 0}, {9, UNIT_PARLEY_RETURNING_TREASURE}};
    EXPECT_EQ(label(envoy), "No job");
    envoy.parley_entries = {{9, UNIT_PARLEY_RETURNING_TREASURE}};
    // The mood hasn't been cleared, so this also shows that the treasure mark is looked at before
    // it.
    EXPECT_EQ(label(envoy), "Return Treasure");
    const colours c = colours_of(envoy, false, false);
    EXPECT_EQ(c.fg, 3);
    EXPECT_TRUE(c.bright);
    // Highlighting still takes over, giving the light grey background instead of this label's own
    // colours.
    EXPECT_EQ(colours_of(envoy, true, true).bg, 7);
}

TEST(UnitActivityLabel, AnOfficeExemptFromMenialWorkReadsNoble)
{
    historical_entityst group;
    group.id = 3;
    auto *office = new entity_positionst();
    office->id = 1;
    office->flags.resize(POSITION_FLAG_COUNT);
    office->flags.set_flag(POSITION_FLAG_MENIAL_WORK_EXEMPTION);
    auto *seat = new entity_position_assignmentst();
    // The seat joins the person to the office: histfig 40 holds position 1, whose flag gives the
    // exemption. All of it has to belong to the entity named by plotinfo.group_id.
    seat->histfig = 40;
    seat->position_id = 1;
    group.positions.own.push_back(office);
    group.positions.assignments.push_back(seat);
    world.entities = {&group};
    const int32_t saved_group = plotinfo.group_id;
    plotinfo.group_id = 3;

    unitst u;
    u.hist_figure_id = 40;
    EXPECT_EQ(label(u), "Noble");
    u.flags1 |= UNIT_FLAGS1_CHAINED;
    EXPECT_EQ(label(u), "Noble (Chained)");
    int16_t fg = 0, bg = 0;
    // Starts as true so that the check for false proves the call has written it.
    bool bright = true;
    std::string out;
    u.get_activity_label_colored(true, false, out, fg, bg, bright);
    EXPECT_EQ(fg, 5);
    EXPECT_FALSE(bright);
    // Figure 41 holds no seat in the group, so the office no longer applies.
    u.hist_figure_id = 41;
    u.flags1 = 0;
    EXPECT_EQ(label(u), "No job");

    world.entities.clear();
    // The group id is shared state, so it returns to its old value along with the cleared entity
    // list.
    plotinfo.group_id = saved_group;
}

TEST(UnitActivityLabel, AnOfficeOnAMissionAbroadNamesTheErrandAndTheSite)
{
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 8;
    site->name.has_name = true;
    site->name.firstname = "lakeward";
    world.world_data->sites.push_back(site);
    std::string site_name;
    site->name.get_translated_name(site_name, true, false);
    // The expected labels are built from this name; if it were empty, they could no longer show
    // that the site is named.
    ASSERT_FALSE(site_name.empty());

    army_controllerst controller;
    controller.id = 30;
    controller.kind = 25;
    controller.values[ARMY_CONTROLLER_SITE_VALUE] = 8;
    army_controller_payloadst payload;
    payload.shorts = {15, 1};  // peace comes before contact whatever the order of the list
    controller.payload = &payload;
    world.army_controllers = {&controller};

    historical_entityst group;
    group.id = 3;
    auto *seat = new entity_position_assignmentst();
    seat->id = 4;
    seat->histfig = 40;
    // The way to the errand runs from the unit's figure 40 over its position link to entity 3 and
    // seat 4, from there to army controller 30, and by the controller's site value to site 8. Each
    // id has to match the next record.
    seat->values[ASSIGNMENT_ARMY_CONTROLLER_VALUE] = 30;
    group.positions.assignments.push_back(seat);
    world.entities = {&group};
    history_figurest figure;
    figure.global_id = 40;
    histfig_entity_link_positionst link;
    link.entity_id = 3;
    // For a position link, the first added value is the id of the seat, not of the office.
    link.added[0] = 4;
    figure.entity_links = {&link};
    world.history.figures = {&figure};

    unitst u;
    u.hist_figure_id = 40;
    // For a controller of kind 25 the payload's list picks the errand.
    EXPECT_EQ(label(u), "Make peace at " + site_name);
    // Kind 19 gives its own wording even though the same payload is still attached.
    controller.kind = 19;
    EXPECT_EQ(label(u), "Make Request of " + site_name);
    controller.values[ARMY_CONTROLLER_SITE_VALUE] = 9;  // no such site: nothing to say
    EXPECT_EQ(label(u), "No job");
    controller.values[ARMY_CONTROLLER_SITE_VALUE] = 8;
    controller.kind = 4;  // a controller of another kind sends it on no errand
    EXPECT_EQ(label(u), "No job");

    figure.entity_links.clear();
    world.history.figures.clear();
    world.entities.clear();
    // The payload is a local declared after the controller and so destroyed before it; the pointer
    // is dropped first.
    controller.payload = nullptr;
    world.army_controllers.clear();
    delete world.world_data;
    // The pointer is global, so it is reset to null and later code can't reach the deleted world
    // data.
    world.world_data = nullptr;
}
