/*
 * Tests the announcement of a death: the wording for cause and sight, the report type for each
 * kind of victim, and what follows for the bereaved. The helpers tie units to historical figures,
 * because marriage is recorded both as a relationship id on the unit and as links between figures.
 * The incident must be attached to the unit before the announcement where a test checks that it
 * gets marked as discovered. Reports gather in a global list, and the tests read the newest one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "units/syndromes/support/figures_on_map.h"
#include "units/syndromes/death_report.h"
#include "units/syndromes/ghost_record.h"
#include "world/world.h"

namespace {

class death_report : public figures_on_map {
protected:
    // The id is the list size plus one, so it is unique as long as incidents are just added, and
    // the unit is pointed at it.
    incidentst &death_incident(unitst &u)
    {
        auto *incident = new incidentst();
        incident->id = int32_t(world.incidents.size()) + 1;
        incident->type = INCIDENT_TYPE_DEATH;
        world.incidents.push_back(incident);
        u.incident_id = incident->id;
        return *incident;
    }
    // Married units with figures 10 and 11; answers the survivor's figure.
    history_figurest &marry(unitst &dead, unitst &spouse)
    {
        // Slot 1 of the relationship ids holds the spouse. The figure of the dead is made before
        // that of the survivor, and the widow test relies on this order.
        dead.relationship_ids[1] = spouse.id;
        history_figurest &df = figure_of(dead, 10);
        history_figurest &sf = figure_of(spouse, 11);
        df.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 11, 100);
        sf.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 10, 100);
        return sf;
    }
    const reportst &last() const { return *world.reports.reports.back(); }
};

// Keeps the order of the units, so the tests check the order of the bereaved as well as who they
// are.
std::vector<int32_t> ids_of(const std::vector<unitst *> &units)
{
    std::vector<int32_t> ids;
    for (const unitst *u : units) ids.push_back(u->id);
    return ids;
}

}  // namespace

TEST_F(death_report, FoundBodiesAndMissingKillersReadAsTheTableSays)
{
    struct row {
        int16_t cause;
        bool seen;
        const char *text;
    } rows[] = {
        {20, true, "been murdered by somebody!"},
        {34, false, "been found dead, drowned."},
        {35, false, "been found dead, badly burned."},
        {23, true, "died."},
        {24, false, "died."},
        {-1, true, "died."},
        {55, false, "died."},
    };
    // No killer is passed, so cause 20 falls back to somebody. Causes 23, 24, -1 and 55 all end in
    // the plain wording, whether the death was seen or not.
    for (const row &r : rows) EXPECT_EQ(death_cause_text(r.cause, r.seen, nullptr), r.text) << r.cause;
}

TEST_F(death_report, TheSentenceOpensByModeAndNamesTheUnitsConcerned)
{
    unitst &nameless = make_unit(1, 1, 1);
    unitst &killer = make_unit(2, 1, 1, 0, "Urist");
    // Slot 4 of the relationship ids names the killer; the text must take his name from there.
    nameless.relationship_ids[4] = killer.id;
    std::string name;
    nameless.get_name_with_training(name, false);
    announce_death(nameless, true, 20);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    EXPECT_EQ(last().text, "The " + name + " has been murdered by Urist!");
    EXPECT_EQ(last().type, 106);
    EXPECT_EQ(last().color, 5);

    nameless.flags1 |= UNIT_FLAGS1_TAME;
    // The name is fetched again because the tame flag was set after the first call and the wording
    // of the name may depend on it.
    nameless.get_name_with_training(name, false);
    announce_death(nameless, false, 23);
    EXPECT_EQ(last().type, 107);
    EXPECT_EQ(last().text, "The " + name + " has died.");

    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &killer;
    // The adventurer is addressed directly, so the sentence opens with "You have" instead of a
    // name, and the report gets a type of its own.
    announce_death(killer, true, 5);
    EXPECT_EQ(last().type, 105);
    EXPECT_EQ(last().text, "You have drowned.");
}

TEST_F(death_report, AGhostsDeathNamesNoUnitsAndGrievesNobody)
{
    unitst &ghost = make_unit(1, 1, 1, 0, "Ghost");
    unitst &spouse = make_unit(2, 1, 1);
    ghost.flags3 |= UNIT_FLAGS3_GHOST;
    history_figurest &sf = marry(ghost, spouse);
    death_incident(ghost);
    announce_death(ghost, true, 44);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    // The closing phrase is 22 characters long, so finding it at size - 22 proves that it ends the
    // text and that nothing about a killer follows.
    EXPECT_EQ(world.reports.reports.back()->text.find(" has been put to rest."), world.reports.reports.back()->text.size() - 22);
    EXPECT_NE(sf.find_hf_link(HISTFIG_HF_LINK_SPOUSE, 10), nullptr) << "no grief, no widowing";
    // The incident is marked as discovered even though the other consequences are skipped.
    EXPECT_TRUE(world.incidents.back()->flags & INCIDENT_FLAG_DISCOVERED);
}

TEST_F(death_report, TheWidowKeepsADeceasedSpouseLinkOnly)
{
    unitst &dead = make_unit(1, 1, 1);
    unitst &spouse = make_unit(2, 1, 1);
    history_figurest &sf = marry(dead, spouse);
    // The first figure in the history is that of the dead, since marry makes it first.
    history_figurest &df = *world.history.figures.front();
    death_incident(dead);
    announce_death(dead, false, 0);
    // Both sides of the marriage change: the survivor's link becomes one to a deceased spouse, and
    // the dead figure's becomes one to a former spouse.
    EXPECT_EQ(sf.find_hf_link(HISTFIG_HF_LINK_SPOUSE, 10), nullptr);
    EXPECT_NE(sf.find_hf_link(HISTFIG_HF_LINK_DECEASED_SPOUSE, 10), nullptr);
    EXPECT_EQ(df.find_hf_link(HISTFIG_HF_LINK_SPOUSE, 11), nullptr);
    EXPECT_NE(df.find_hf_link(HISTFIG_HF_LINK_FORMER_SPOUSE, 11), nullptr);
    announce_death(dead, false, 0);  // a second report adds no second link
    int32_t deceased = 0;
    for (const histfig_hf_linkst *l : sf.histfig_links) deceased += l->get_type() == HISTFIG_HF_LINK_DECEASED_SPOUSE;
    EXPECT_EQ(deceased, 1);
}

TEST_F(death_report, FamilyByAKnownParentAndFriendsLearnOfTheDeath)
{
    unitst &dead = make_unit(1, 1, 1);
    unitst &half_sibling = make_unit(2, 1, 1);
    unitst &stranger = make_unit(3, 1, 1);
    unitst &child = make_unit(4, 1, 1);
    unitst &friend_unit = make_unit(5, 1, 1);
    unitst &mother = make_unit(6, 1, 1);
    dead.relationship_ids[2] = mother.id;
    // No unit has the id 50. Sharing the same known father id is enough to make siblings, even
    // when the father is not around.
    dead.relationship_ids[3] = 50;
    half_sibling.relationship_ids[3] = 50;  // the father only
    child.relationship_ids[2] = dead.id;
    figure_of(dead, 10);
    history_figurest &ff = figure_of(friend_unit, 12);
    ff.info = new histfig_infost();
    auto *record = new histfig_relationshipst();
    // The friendship is stored on the friend's figure and points to figure 10, that of the dead.
    record->figure_id = 10;
    record->rapport = 60;
    ff.info->relationships.push_back(record);
    // The order is parent, sibling, child, friend: 6, 2, 4, 5. The stranger, unit 3, must not
    // appear.
    EXPECT_EQ(ids_of(find_bereaved(dead)), (std::vector<int32_t>{6, 2, 4, 5}));
    (void)stranger;

    // Two units without a known father are no siblings by it.
    unitst &orphan = make_unit(7, 1, 1);
    // The dead, the half-sibling and the orphan now all have -1 as father. Equal values of -1 must
    // not count as a match, so the child and the friend alone remain.
    dead.relationship_ids[2] = -1;
    dead.relationship_ids[3] = -1;
    half_sibling.relationship_ids[3] = -1;
    (void)orphan;
    EXPECT_EQ(ids_of(find_bereaved(dead)), (std::vector<int32_t>{4, 5}));
}
