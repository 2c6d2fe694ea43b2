// A birthday: a noble thinks of the tomb its office asks for. Day by day
// the looks that change with age follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "defs/creature/caste_records.h"
#include "units/actions/action_fixture.h"
#include "units/support/one_caste_creature.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/unit_soul.h"
#include "world/calendar.h"

namespace {

// Checks celebrate_birthday, which may leave a thought in the unit's soul, and
// advance_daily_growth, which moves body modifiers and holds mental attributes under their caps.
// The fixture fixes the clock and gives one historical figure an office in an entity, and the
// birthday tests tie their units to that figure. The growth tests pass an age in ticks, with 1200
// to a day, and compare the values before and after.
constexpr int32_t FIGURE = 77;

// Builds the chain from a unit to its office: hist_figure_id 77 names the figure, the figure's
// position link names entity 5 and seat 10, and the seat names position 0. A break anywhere in it
// would leave the unit without an office. The tests change only what that office requires.
class unit_growth : public unit_action_map {
protected:
    unit_growth()
    {
        saved_mode_ = gamemode;
        saved_tick_ = season_count;
        gamemode = GAMEMODE_KEEPSTEAD;
        // A fixed tick, so that a birth time equal to it means a birthday right now and one tick
        // more means not yet.
        season_count = 4000;
        people.id = 5;
        world.entities.push_back(&people);
        office = new entity_positionst();
        office->id = 0;
        office->flags.resize(32);
        people.positions.own.push_back(office);
        auto *seat = new entity_position_assignmentst();
        seat->id = 10;
        seat->histfig = FIGURE;
        seat->position_id = 0;
        people.positions.assignments.push_back(seat);
        figure.global_id = FIGURE;
        histfig_entity_linkst *l = make_histfig_entity_link(HISTFIG_ENTITY_LINK_POSITION);
        l->entity_id = people.id;
        l->added[0] = seat->id;
        figure.entity_links.push_back(l);
        world.history.figures.push_back(&figure);
    }
    ~unit_growth() override
    {
        // The entity and the figure are members of the fixture, so the world must let go of their
        // addresses before they are destroyed.
        std::erase(world.entities, &people);
        for (auto *o : people.positions.own) delete o;
        for (auto *s : people.positions.assignments) delete s;
        // Resets the position lists once their contents are deleted, so the entity is not
        // destroyed while still holding freed pointers.
        people.positions = entity_positionsst();
        for (histfig_entity_linkst *l : figure.entity_links) delete l;
        figure.entity_links.clear();
        std::erase(world.history.figures, &figure);
        season_count = saved_tick_;
        gamemode = saved_mode_;
    }
    // A unit whose birthday is at this very tick. The id sets its column, so noble(1) stands at x
    // 2 and noble(3) at x 4, and several can share a map. All of them are figure 77 and hold the
    // same office.
    unitst &noble(int32_t id)
    {
        unitst &u = make_unit(id, int16_t(1 + id), 2);
        u.hist_figure_id = FIGURE;
        u.birth_year = 1;
        u.birth_time = season_count;
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        return u;
    }
    // Needs a current soul, which noble() provides.
    static bool thought_of(const unitst &u, int32_t kind)
    {
        for (const emotion_entryst *e : u.current_soul->personality.emotions)
            if (e->kind == kind) return true;
        return false;
    }

    historical_entityst people;
    history_figurest figure;
    entity_positionst *office = nullptr;

private:
    int32_t saved_mode_ = 0, saved_tick_ = 0;
};

}  // namespace

TEST_F(unit_growth, ANobleWithoutTheTombItsOfficeAsksForMindsItOnItsBirthday)
{
    office->req_tomb = 100;
    unitst &u = noble(1);
    celebrate_birthday(u);
    EXPECT_TRUE(thought_of(u, 171));

    unitst &waiting = noble(2);
    // Status counter 8 still running holds the thought back, although office and birthday are the
    // same as for the first unit.
    waiting.set_status_counter(8, 50);  // it minded its rooms a short while ago
    celebrate_birthday(waiting);
    EXPECT_FALSE(thought_of(waiting, 171));

    unitst &not_today = noble(3);
    not_today.birth_time = season_count + 1;
    celebrate_birthday(not_today);
    EXPECT_FALSE(thought_of(not_today, 171));
}

TEST_F(unit_growth, AnOfficeThatAsksForNoTombGivesNoThought)
{
    office->req_tomb = 0;
    unitst &u = noble(1);
    celebrate_birthday(u);
    // Neither of the two thoughts may appear when the requirement is 0, though it is the unit's
    // birthday.
    EXPECT_FALSE(thought_of(u, 171));
    EXPECT_FALSE(thought_of(u, 170));
}

TEST_F(unit_growth, TheLooksThatChangeWithAgeFollowItDayByDayAndWeekByWeek)
{
    one_caste_creature kind;
    caste_rawst &caste = kind.caste();
    // Taller every day up to 110, broader every week, and a beard that
    // only starts to grow at 20 days.
    auto modifier = [&](int16_t scale, int32_t rate, int32_t start, int32_t max) {
        auto *m = caste.body_appearance_modifiers.push_back(new caste_appearance_modifierst());
        m->rate_scale = scale;
        m->rate = rate;
        m->rate_start = start;
        m->rate_max = max;
        // Files the modifier under its rate by index: the first one added gets 0, the next 1. The
        // same index picks its entry in the unit's body_modifiers, so the order of the three calls
        // below is the order of the expected values.
        caste.body_mods_by_rate_scale[scale].push_back(int32_t(caste.body_appearance_modifiers.size()) - 1);
    };
    modifier(APPEARANCE_RATE_DAILY, 4, 0, 110);
    modifier(APPEARANCE_RATE_WEEKLY, 10, 0, 10000);
    modifier(APPEARANCE_RATE_DAILY, 5, 20, 10000);
    season_count = 20000;
    unitst &u = make_unit(3, 2, 2);
    u.race = kind.race;
    u.caste = 0;
    // Born in the current year, so the age in ticks is simply season_count less birth_time.
    u.birth_year = year;
    u.body_modifiers = {100, 100, 100};
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls.back();

    u.birth_time = season_count - 1200;  // a day old: the daily looks only
    advance_daily_growth(u, 1200);
    EXPECT_EQ(u.body_modifiers, (std::vector<int32_t>{104, 100, 100}));
    u.birth_time = season_count - 8400;  // a week old: the weekly ones too
    advance_daily_growth(u, 8400);
    // 8400 is seven days of 1200 and also a full week: the first goes from 104 to 108, the second
    // from 100 to 110, and the third waits for its twentieth day.
    EXPECT_EQ(u.body_modifiers, (std::vector<int32_t>{108, 110, 100}));
    // 9000 ticks is seven and a half days. The next call, at 9600, is day eight: 108 plus 4 would
    // be 112 and is held at 110, while the weekly look is not due.
    advance_daily_growth(u, 8400 + 600);  // between days nothing changes
    advance_daily_growth(u, 9600);
    EXPECT_EQ(u.body_modifiers, (std::vector<int32_t>{110, 110, 100})) << "held at its bound";

    // A unit that does not age keeps its looks.
    u.curse_added_life |= 1;
    advance_daily_growth(u, 9600);
    EXPECT_EQ(u.body_modifiers, (std::vector<int32_t>{110, 110, 100}));
}

TEST_F(unit_growth, CappedMentalAttributesAreHeldDownOnceADay)
{
    unitst &u = make_unit(1, 2, 2);
    // Two souls, because the caps are expected to apply to every soul and not just the current
    // one.
    for (int i = 0; i < 2; ++i) u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls[0];
    for (unit_soulst *soul : u.souls)
        for (unit_attribute &a : soul->mental_attrs) a.value = 1500;
    // Caps on the second and fourth attributes; -30000 is no cap, and an
    // attribute outside the list is passed over.
    u.attribute_cap_ids = {1, 3, 2, 99};
    // Paired by position with the ids above. With all values at 1500, attribute 1 drops to 1200,
    // attribute 3 stays under its 2000, and attribute 2 would fall to -30000 if that number were
    // taken as a cap.
    u.attribute_caps = {1200, 2000, -30000, 10};
    advance_daily_growth(u, 600);
    EXPECT_EQ(u.souls[0]->mental_attrs[1].value, 1500) << "between days nothing is held down";
    advance_daily_growth(u, 1200);
    for (unit_soulst *soul : u.souls) {
        EXPECT_EQ(soul->mental_attrs[1].value, 1200);
        EXPECT_EQ(soul->mental_attrs[3].value, 1500) << "under its cap";
        EXPECT_EQ(soul->mental_attrs[2].value, 1500);
        EXPECT_EQ(soul->mental_attrs[0].value, 1500);
    }
}
