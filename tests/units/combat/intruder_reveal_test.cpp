// Exposing hidden intruders: the band comes out together, and the find is
// announced by what kind of intruder it is.

#include "units/combat/intruder_reveal.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "world/world.h"

namespace {

// Sets up a map with one civilisation that the intruders belong to. Tests choose the kind of
// intruder by setting flags on civ_raw, which the intruder's civ_id leads to by way of the world's
// entity list.
class intruder_reveal : public unit_action_map {
protected:
    intruder_reveal()
    {
        civ_raw.flags.resize(ENTITY_RAW_FLAG_COUNT);
        civ.id = 50;
        civ.entity_raw = &civ_raw;
        // The world keeps a bare pointer to a member of this fixture, so the destructor must empty
        // the list before the member goes.
        world.entities.push_back(&civ);
    }
    ~intruder_reveal() override
    {
        world.entities.clear();
        civ.entity_raw = nullptr;
    }
    // Makes a hidden member of the civilisation at x = 2 + id, so that units with different ids
    // stand on different tiles.
    unitst &intruder(int32_t id)
    {
        unitst &u = make_unit(id, int16_t(2 + id), 3);
        u.civ_id = civ.id;
        u.flags1 |= UNIT_FLAGS1_HIDDEN;
        return u;
    }
    // Gives an empty string when nothing was reported, so a missing announcement fails the text
    // comparison instead of reading an empty list.
    static std::string last_text() { return world.reports.reports.empty() ? "" : world.reports.reports.back()->text; }

    entity_rawst civ_raw;
    historical_entityst civ;
};

}  // namespace

// Adventure mode must leave the unit hidden and the report list empty.
TEST_F(intruder_reveal, OutsideTheKeepsteadNothingChanges)
{
    unitst &u = intruder(1);
    gamemode = GAMEMODE_ADVENTURE;
    reveal_from_hiding(u);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_HIDDEN);
    EXPECT_TRUE(world.reports.reports.empty());
}

// The kind comes from the civilisation's flags, and some kinds also depend on profession and
// consciousness. A thief found unconscious is reported as hidden away, while an unconscious cavern
// dweller still gets its kind's own cry.
TEST_F(intruder_reveal, TheAnnouncementFollowsTheIntrudersKind)
{
    struct case_t {
        int32_t flag;
        int16_t profession;
        bool unconscious;
        const char *text;
    } cases[] = {
        {ENTITY_RAW_FLAG_LAYER_LINKED, -1, true, "Cavern dwellers!  Send them back to the darkness!"},
        {ENTITY_RAW_FLAG_ITEM_THIEF, PROFESSION_THIEF, false, "Thief!  Protect the hoard from skulking filth!"},
        {ENTITY_RAW_FLAG_ITEM_THIEF, PROFESSION_THIEF, true, "hidden away here."},
        {ENTITY_RAW_FLAG_BABYSNATCHER, PROFESSION_MASTER_THIEF, false, "Snatcher!  Protect the children!"},
        {ENTITY_RAW_FLAG_AMBUSHER, -1, false, "An ambush!  Curse them!"},
        {-1, -1, false, " has sprung from ambush!"},
    };
    int32_t id = 1;
    // The cases share one civilisation, so its four kind flags are cleared before each one.
    for (const case_t &c : cases) {
        for (int32_t f : {ENTITY_RAW_FLAG_LAYER_LINKED, ENTITY_RAW_FLAG_ITEM_THIEF, ENTITY_RAW_FLAG_BABYSNATCHER,
                          ENTITY_RAW_FLAG_AMBUSHER})
            civ_raw.flags.clear_flag(f);
        // A flag of -1 sets none of the four, which leads to the general ambush message.
        if (c.flag != -1) civ_raw.flags.set_flag(c.flag);
        unitst &u = intruder(id++);
        u.profession = c.profession;
        u.unconscious = c.unconscious ? 10 : 0;
        reveal_from_hiding(u);
        const std::string text = last_text();
        // Looks for a part of the text, as some messages have more words in front.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_HIDDEN);
    }
}

// The civilisation stays flagged as layer linked throughout. If it were asked first, the agitated
// unit and the resident would both be announced as cavern dwellers.
TEST_F(intruder_reveal, ThePlacedOriginsComeBeforeTheCivilisation)
{
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_LAYER_LINKED);
    unitst &wild = intruder(1);
    wild.flags4 |= UNIT_FLAGS4_AGITATED;
    reveal_from_hiding(wild);
    EXPECT_EQ(last_text(), "The wilds are turning on us!  Curse these lands!");
    unitst &resident = intruder(2);
    resident.flags2 |= UNIT_FLAGS2_RESIDENT;
    resident.unconscious = 5;
    reveal_from_hiding(resident);
    EXPECT_NE(last_text().find(" hidden away here."), std::string::npos) << "incapacitated: found hidden";
    unitst &own = intruder(3);
    // With no civilisation to go by, the mischievous caste flag decides, and the announcement uses
    // the caste's name.
    own.civ_id = -1;
    own.caste_flags.set_flag(CASTE_RAW_FLAG_MISCHIEVOUS);
    creature.caste().caste_name = "gremlin";
    reveal_from_hiding(own);
    EXPECT_EQ(last_text(), "gremlin!  Drive it away!");
}

// The links run from 3 to 2 to 1 and back to 3. Revealing any one member has to reach all three
// and still come to an end.
TEST_F(intruder_reveal, TheWholeBandComesOutAndAnAmbushersBandBreaksUp)
{
    civ_raw.flags.set_flag(ENTITY_RAW_FLAG_AMBUSHER);
    unitst &leader = intruder(1);
    unitst &a = intruder(2);
    unitst &b = intruder(3);
    a.group_leader_id = 1;
    b.group_leader_id = 2;
    // Leader links that loop back must not walk for ever.
    leader.group_leader_id = 3;
    for (unitst *u : {&leader, &a, &b}) {
        // Gives each member a route of two points, so that the emptiness checked below is the work
        // of the reveal.
        u->item_route_x = {4, 5};
        u->item_route_y = {4, 5};
        u->item_route_z = {0, 0};
    }
    // Starts from the unit furthest from the leader, so the band must be found by following the
    // links and not just from the leader down.
    reveal_from_hiding(b);
    for (unitst *u : {&leader, &a, &b}) {
        EXPECT_FALSE(u->flags1 & UNIT_FLAGS1_HIDDEN) << u->id;
        EXPECT_EQ(u->group_leader_id, -1) << u->id;
        EXPECT_TRUE(u->item_route_x.empty() && u->item_route_y.empty() && u->item_route_z.empty())
            << "each goes its own way: " << u->id;
    }
}
