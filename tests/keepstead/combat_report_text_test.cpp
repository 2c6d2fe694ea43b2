// The combat report's sentences: the strike sentence with the ending its
// events call for, the adventurer's second person and colours, and one
// sentence for each effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/d_init.h"
#include "keepstead/combat_report_text.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/combat/wound_record.h"
#include "units/unit_records.h"
#include "defs/creature/tissue.h"

namespace {

// Fills the global combat_events by hand, passes it to add_combat_reports and compares the filed
// reports with the expected sentences. The fixture supplies a body whose part 0 is the left upper
// arm, which the strike and the wounds refer to. Reports gather in the world's list, so
// first_report_ marks where a test's own begin and filed() returns those from there on. Events
// stay in combat_events after a call, so a test that wants a new strike must clear them first.
class combat_report_text : public unit_action_map {
protected:
    combat_report_text()
    {
        std::copy(std::begin(d_init.announcement_flags), std::end(d_init.announcement_flags), saved_flags_);
        // Turns the display flag on for each announcement type, so the loaded settings do not
        // decide what the tests see.
        for (uint32_t &f : d_init.announcement_flags) f |= ANNOUNCEMENT_FLAG_A_DISPLAY;
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_ADVENTURE;
        first_report_ = world.reports.reports.size();
        auto *arm = new caste_body_partst();
        arm->name_singular = {"left upper arm"};
        body.body_parts.push_back(arm);
        combat_events.clear();
    }
    ~combat_report_text() override
    {
        std::copy(std::begin(saved_flags_), std::end(saved_flags_), d_init.announcement_flags);
        gamemode = saved_mode_;
        combat_events.clear();
        // The units borrow the fixture's body member, which is destroyed before the base class
        // that holds the units. Clearing the pointers here keeps them from reaching a dead body.
        for (const auto &u : units) u->body = nullptr;
    }
    // The verb goes into the sentence as given, so the caller picks the form: "punch" after "You",
    // "punches" after a name.
    static void event(int16_t kind, int32_t flags = 0, const char *verb = "punch")
    {
        combat_eventst e;
        e.kind = kind;
        e.flags = flags;
        e.verb = verb;
        combat_events.add(e);
    }
    std::vector<const reportst *> filed() const
    {
        std::vector<const reportst *> out;
        for (size_t i = first_report_; i < world.reports.reports.size(); ++i) out.push_back(world.reports.reports[i]);
        return out;
    }
    caste_body_infost body;
    uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES] = {};
    int32_t saved_mode_ = 0;
    size_t first_report_ = 0;
    strike_infost strike;
};

TEST_F(combat_report_text, TheAdventurersGlancingBlowReadsInTheSecondPerson)
{
    unitst &a = make_unit(1, 4, 4, 0, "Urist");
    unitst &d = make_unit(2, 5, 4, 0, "Zon");
    d.body = &body;
    // This alone turns "Urist" into "You" in the sentence.
    world.adventurer = &a;
    event(COMBAT_EVENT_BLOW);
    // The glance does not get a report of its own; it becomes the ending of the blow's sentence,
    // so two events give one report.
    event(COMBAT_EVENT_GLANCED);
    add_combat_reports(combat_events, &a, &d, nullptr, nullptr, strike, 0);
    const auto reports = filed();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->text, "You punch Zon in the left upper arm, but the attack glances away!");
    EXPECT_EQ(reports[0]->type, 38);
    EXPECT_EQ(reports[0]->color, 3);
    EXPECT_EQ(reports[0]->bright, 1);
}

TEST_F(combat_report_text, EffectsFollowTheStrikeOneSentenceEach)
{
    unitst &a = make_unit(1, 4, 4, 0, "Urist");
    unitst &d = make_unit(2, 5, 4, 0, "Zon");
    d.body = &body;
    // The flag 0x02 adds "from the side". The two events after it are effects and get a report
    // each, so three events give three reports.
    event(COMBAT_EVENT_BLOW, 0x02, "punches");
    event(COMBAT_EVENT_PROPELLED);
    event(COMBAT_EVENT_ENRAGED);
    add_combat_reports(combat_events, &a, &d, nullptr, nullptr, strike, 0);
    const auto reports = filed();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0]->text, "Urist punches Zon in the left upper arm from the side!");
    EXPECT_EQ(reports[1]->text, "Zon is propelled away by the force of the blow!");
    EXPECT_EQ(reports[1]->type, 44);
    EXPECT_EQ(reports[2]->text, "Zon has become enraged!");
    EXPECT_EQ(reports[2]->type, 40);
}

TEST_F(combat_report_text, EachWoundedPartGetsOneSentenceOfArteriesNervesAndLigaments)
{
    unitst &a = make_unit(1, 4, 4, 0, "Urist");
    unitst &d = make_unit(2, 5, 4, 0, "Zon");
    d.body = &body;
    event(COMBAT_EVENT_BLOW, 0, "punches");
    combat_eventst nerve;
    nerve.kind = 31;
    combat_events.add(nerve);
    combat_eventst ligament;
    ligament.kind = 28;
    ligament.values[1] = 0x200 | 0x80;
    combat_events.add(ligament);
    add_combat_reports(combat_events, &a, &d, nullptr, nullptr, strike, 0);
    auto reports = filed();
    // The blow is one report, and the nerve and the ligament share the second because they belong
    // to the same part.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]->text, "A motor nerve has been severed and a ligament has been torn!");
    EXPECT_EQ(reports[1]->type, 39);

    // The same three events are told again, so the mark moves up to leave the first call's reports
    // out.
    first_report_ = world.reports.reports.size();
    // The last argument is the part aimed at. The wounds are on part 0, so 5 does not match and
    // the arm is named, once, after the first injury and not again after the second.
    add_combat_reports(combat_events, &a, &d, nullptr, nullptr, strike, 5);
    reports = filed();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]->text, "A motor nerve has been severed in the left upper arm and a ligament has been torn!")
        << "the part is named when it was not the one aimed at";
}

TEST_F(combat_report_text, NothingIsFiledWithoutEvents)
{
    unitst &a = make_unit(1, 4, 4, 0, "Urist");
    unitst &d = make_unit(2, 5, 4, 0, "Zon");
    // The constructor emptied combat_events, so there is neither a strike nor an effect to tell.
    add_combat_reports(combat_events, &a, &d, nullptr, nullptr, strike, 0);
    EXPECT_TRUE(filed().empty());
}

}  // namespace

TEST_F(combat_report_text, TheWoundsLayersCollapseAndGeldingAreSpelledOut)
{
    // The arm is skin, muscle and bone.
    const char *names[3] = {"skin", "muscle", "bone"};
    // Tissue, layer and global index share the number i, so 0, 1 and 2 mean skin, muscle and bone
    // throughout this test.
    for (int i = 0; i < 3; ++i) {
        auto *tissue = new tissuest();
        tissue->tissue_name_singular = names[i];
        creature.creature().tissue.push_back(tissue);
        auto *layer = new caste_tissue_layerst();
        layer->tissue = i;
        layer->global_index = i;
        body.body_parts[0]->layers.push_back(layer);
    }
    unitst &a = make_unit(1, 4, 4, 0, "Urist");
    unitst &d = make_unit(2, 5, 4, 0, "Zon");
    d.body = &body;
    unit_woundst wound;
    auto add_part = [&](int32_t layer, int16_t penetration, int16_t contact) {
        auto *wp = new unit_wound_partst();
        wp->global_layer_id = layer;
        wp->body_part = 0;
        wp->layer = layer;
        wp->penetration_percent = penetration;
        wp->contact_percent = contact;
        insert_wound_part(wound, wp);
    };
    // Each layer's percentages choose its verb. Skin at 100 penetration and 100 contact is
    // shattered, muscle at 0 and 40 is bruised, and bone at 50 and 100 is fractured.
    add_part(0, 100, 100);
    add_part(1, 0, 40);
    add_part(2, 50, 100);
    // Both values are indexes into the wound's parts, in the order they were inserted above.
    auto layer_event = [](int32_t first, int32_t main) {
        combat_eventst e;
        e.kind = 5;
        e.values[1] = first;
        e.values[2] = main;
        combat_events.add(e);
    };
    // The pair {0, 2} names its two ends and skips the muscle between them, while {0, 0} names the
    // skin once. A collapse replaces the layer wording although the layer event is present. In {0,
    // 7} the second index is past the wound's three parts, so the whole entry is dropped, skin
    // included.
    struct row {
        std::vector<std::pair<int32_t, int32_t>> entries;
        bool collapse;
        const char *text;
    } rows[] = {
        {{{0, 2}}, false, "Urist punches Zon in the left upper arm, shattering the skin and fracturing the bone!"},
        {{{0, 0}, {1, 1}}, false, "Urist punches Zon in the left upper arm, shattering the skin and bruising the muscle!"},
        {{{0, 2}}, true, "Urist punches Zon in the left upper arm and the injured part is crushed!"},
        {{{0, 7}}, false, "Urist punches Zon in the left upper arm!"},
    };
    for (const row &r : rows) {
        // Without this, a row would also tell the events of the rows before it.
        combat_events.clear();
        event(COMBAT_EVENT_BLOW, 0, "punches");
        for (const auto &[first, main] : r.entries) layer_event(first, main);
        if (r.collapse) {
            combat_eventst e;
            e.kind = 35;
            combat_events.add(e);
        }
        first_report_ = world.reports.reports.size();
        add_combat_reports(combat_events, &a, &d, nullptr, &wound, strike, 0);
        const auto reports = filed();
        ASSERT_EQ(reports.size(), 1u) << r.text;
        EXPECT_EQ(reports[0]->text, r.text);
    }

    // A gelding gets its own line, by the kind of attack.
    for (int32_t edge : {0, 1000}) {
        combat_events.clear();
        event(COMBAT_EVENT_BLOW, 0, "punches");
        combat_eventst e;
        e.kind = 36;
        combat_events.add(e);
        strike.edge = edge;
        first_report_ = world.reports.reports.size();
        add_combat_reports(combat_events, &a, &d, nullptr, &wound, strike, 0);
        const auto reports = filed();
        // The blow's sentence comes first and the gelding is filed separately after it.
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[1]->text, edge ? "It is a gelding strike!" : "It is a gelding blow!");
        EXPECT_EQ(reports[1]->type, 39);
    }
}

