// The accepted location petitions: which agreements stand, the list box's
// rows and texts, the detail box's lines and the look box in their place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/abstract_building.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/location_petitions.h"
#include "keepstead/plotinfo.h"
#include "render/mapview/look_list.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

// The expected numbers fit a bottom edge of 18 plus four rows for each entry: 2 entries end at 26
// and 6 would end at 42. On 40 rows the edge drops by two whole entries to 34, and (34 - 18) / 4
// leaves 4 entries shown.
TEST(LocationPetitions, WholeEntriesAreDroppedOnAShortGrid)
{
    EXPECT_EQ(petition_list_bottom(2, 60), 26);
    EXPECT_EQ(petition_list_bottom(6, 40), 34);  // 42 lowered by 8
    EXPECT_EQ(petition_entries_shown(6, 34), 4);
    EXPECT_EQ(petition_entries_shown(2, 26), 2);
}

TEST(LocationPetitions, TheTopLocationAndTheDate)
{
    // The result is an index, not a value: 500 at index 1 beats 300. A lone zero gives -1, and on
    // a tie the earlier index is kept.
    EXPECT_EQ(top_location_index({300, 500}), 1);
    EXPECT_EQ(top_location_index({0}), -1);
    EXPECT_EQ(top_location_index({500, 500}), 0);
    // A day is 1200 ticks and days are counted from 1, so tick 2400 falls on the 3rd and 21 * 1200
    // on the 22nd. The checks read just the two ends of the text and leave the month between them
    // open.
    const std::string date = petition_date_text(125, 2 * 1200);
    EXPECT_EQ(date.substr(0, 4), "3rd ");
    EXPECT_EQ(date.substr(date.size() - 5), ", 125");
    EXPECT_EQ(petition_date_text(7, 21 * 1200).substr(0, 5), "22nd ");
}

// Agreements, entities and the keepstead's site made for one test, with the
// globals they replace given back afterwards.
class PetitionBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The saved vectors start empty, so each swap parks the global content in the fixture and
        // leaves the test an empty global list.
        saved_agreements.swap(world.agreements);
        saved_entities.swap(world.entities);
        saved_pending.swap(plotinfo.petitions_pending);
        saved_site = plotinfo.site;
        saved_difficulty = plotinfo.difficulty;
        saved_squads = game.main_interface.squads_panel.open;
        saved_help = game.main_interface.help_popup;
        for (int k = 0; k < 3; ++k) saved_look[k] = game.main_interface.hover_look_tile[k];
        saved_lines = looklist.lines;
        plotinfo.site = &site;
        // Both thresholds are pinned because the detail text prints the required value; a tier 2
        // petition is expected to quote the 10000.
        plotinfo.difficulty.temple_value = 2000;
        plotinfo.difficulty.temple_complex_value = 10000;
        // An open squads panel suppresses the petition list, so hover checks need it closed from
        // the start.
        game.main_interface.squads_panel.open = 0;
    }
    void TearDown() override
    {
        // The deletes must run before the swaps below. At this point the world lists hold just
        // what the test added; after the swaps they would hold the saved objects again.
        for (agreementst *a : world.agreements) delete a;
        for (historical_entityst *e : world.entities) delete e;
        for (abstract_buildingst *b : site.buildings) delete b;
        // The site is a fixture member and outlives this call, so it must not be left holding
        // pointers to deleted buildings.
        site.buildings.clear();
        world.agreements.swap(saved_agreements);
        world.entities.swap(saved_entities);
        plotinfo.petitions_pending.swap(saved_pending);
        // The global has to stop pointing at the fixture's own site before the fixture is
        // destroyed.
        plotinfo.site = saved_site;
        plotinfo.difficulty = saved_difficulty;
        game.main_interface.squads_panel.open = saved_squads;
        game.main_interface.help_popup = saved_help;
        for (int k = 0; k < 3; ++k) game.main_interface.hover_look_tile[k] = saved_look[k];
        looklist.lines = saved_lines;
    }

    // The world list owns the new entity until TearDown deletes it. The type decides the petition
    // texts: 5 gets the temple wording in these tests, while 3 gets empty list texts and a bare
    // heading.
    historical_entityst *add_entity(int32_t id, int16_t type, const std::string &name)
    {
        auto *e = new historical_entityst();
        e->id = id;
        e->type = type;
        e->name.has_name = true;
        e->name.firstname = name;
        world.entities.push_back(e);
        return e;
    }
    // An accepted petition of `entity` for a location of `tier`, party 0 the
    // applicant.
    agreementst *add_petition(int32_t id, int32_t entity, int32_t tier, int32_t detail_type = 12)
    {
        auto *a = new agreementst();
        a->id = id;
        auto *party = new agreement_partyst();
        party->id = 0;
        party->entity_ids.push_back(entity);
        a->parties.push_back(party);
        auto *d = new agreement_detailst();
        d->id = 0;
        d->start_year = 125;
        d->start_tick = 2 * 1200;
        // The type is set before the payload is touched, because the values written below belong
        // to detail type 12.
        agreement_detail_set_type(*d, detail_type);
        if (detail_type == 12) {
            d->payload->values[0] = 0;
            // The entity id is stored twice, here in slot 5 and above in the party's list. A test
            // can therefore empty the party's list while the payload still names the entity.
            d->payload->values[4] = 1;
            d->payload->values[5] = entity;
            d->payload->values[6] = tier;
        }
        a->details.push_back(d);
        world.agreements.push_back(a);
        // The id is queued separately from the agreement itself, which lets a test queue an id
        // that has no agreement behind it.
        plotinfo.petitions_pending.push_back(id);
        return a;
    }

    // Gives the first line placed on that row, or null if the row has none. The pointer refers
    // into the caller's vector, so it is stale once that vector is assigned again.
    static const petition_detail_linest *line_at(const std::vector<petition_detail_linest> &lines, int32_t row)
    {
        for (const petition_detail_linest &l : lines)
            if (l.row == row) return &l;
        return nullptr;
    }

    world_sitest site;
    std::vector<agreementst *> saved_agreements;
    std::vector<historical_entityst *> saved_entities;
    std::vector<int32_t> saved_pending;
    world_sitest *saved_site = nullptr;
    difficultyst saved_difficulty;
    uint8_t saved_squads = 0;
    help_popupst saved_help;
    int16_t saved_look[3] = {};
    std::vector<look_linest> saved_lines;
};

TEST_F(PetitionBoxTest, OnlyStandingLocationPetitionsCount)
{
    add_entity(1, 5, "Faith");
    add_petition(10, 1, 1);
    add_petition(11, 1, 1)->last_value = 2;  // ended
    add_petition(12, 1, 1, 2);               // a residency, not a location
    add_petition(13, 99, 1);                 // its entity is gone
    // The payload still names entity 1 here, yet the petition must not count, because its
    // applicant party has no entity left.
    add_petition(14, 1, 2)->parties.front()->entity_ids.clear();
    plotinfo.petitions_pending.push_back(77);  // no such agreement
    const std::vector<petition_entryst> entries = standing_petitions();
    // Six ids are pending (10 to 14 and 77), and each of the other five fails for a different
    // reason.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].agreement->id, 10);
}

TEST_F(PetitionBoxTest, TheListTextsAndTheHoveredEntry)
{
    add_entity(1, 5, "Abcdefghijklmnopqrstuvwxyz");
    add_entity(2, 3, "Other");
    add_petition(10, 1, 2);
    add_petition(11, 2, 1);
    const std::vector<petition_entryst> entries = standing_petitions();
    ASSERT_EQ(entries.size(), 2u);
    const std::vector<std::string> texts = petition_entry_texts(entries[0]);
    EXPECT_EQ(texts[0], "Build temple complex");
    // The 26-letter name is cut to 22 characters: the first 19 letters and three dots.
    EXPECT_EQ(texts[1].size(), 22u);
    EXPECT_EQ(texts[1].substr(19), "...");
    EXPECT_EQ(texts[2].substr(0, 4), "3rd ");
    // An entity of type 3 has no texts, but its petition still counts as standing and keeps its
    // place in the list.
    EXPECT_EQ(petition_entry_texts(entries[1]), (std::vector<std::string>{"", "", ""}));

    scoped_screen grid(120, 60);
    const int32_t right = 119;  // list box columns 92 to 117
    EXPECT_EQ(find_hovered_petition(right, 100, 19), entries[0].agreement);
    // Entries repeat every four rows, so row 23 is to the second entry what row 19 is to the
    // first.
    EXPECT_EQ(find_hovered_petition(right, 100, 23), entries[1].agreement);
    EXPECT_EQ(find_hovered_petition(right, 100, 22), nullptr) << "the row between entries";
    EXPECT_EQ(find_hovered_petition(right, 91, 19), nullptr);
    draw_location_petitions(right);
    EXPECT_TRUE(shows("Build temple complex"));
    game.main_interface.squads_panel.open = 1;
    EXPECT_EQ(find_hovered_petition(right, 100, 19), nullptr) << "the squads panel stands there";
}

TEST_F(PetitionBoxTest, TheDetailsOfATemplePetition)
{
    add_entity(1, 5, "Faith");
    add_petition(10, 1, 2);
    const std::vector<petition_entryst> entries = standing_petitions();
    ASSERT_EQ(entries.size(), 1u);
    std::vector<petition_detail_linest> lines = petition_detail_lines(entries[0]);
    ASSERT_NE(line_at(lines, 7), nullptr);
    EXPECT_EQ(line_at(lines, 7)->text, "Build a temple complex");
    EXPECT_EQ(line_at(lines, 11)->text, std::string("The associated zones must have enough value. (10000") + char(15) + ")");
    EXPECT_EQ(line_at(lines, 12)->text, "A high priest must then be elevated.");
    EXPECT_EQ(line_at(lines, 14)->text, "No temple location currently assigned to a zone.");
    EXPECT_EQ(line_at(lines, 14)->fg, 4);
    EXPECT_EQ(line_at(lines, 18)->text.substr(0, 20), "Agreement date: 3rd ");

    // A matching temple whose value is 0 counts but is never shown.
    auto *temple = new abstract_buildingst(ABSTRACT_BUILDING_TEMPLE);
    // The temple matches because its religion id equals the petitioning entity's id, 1.
    temple->religion_id = 1;
    site.buildings.push_back(temple);
    lines = petition_detail_lines(entries[0]);
    EXPECT_EQ(line_at(lines, 14)->text, "No temple location currently assigned to a zone.");

    // Any other petitioner gets the heading alone.
    world.entities.front()->type = 3;
    // The entry taken before the type change is reused, so the petitioner's type must be read on
    // this call and not remembered from when the entry was made.
    lines = petition_detail_lines(entries[0]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Accepted petition:");
}

TEST_F(PetitionBoxTest, TheLookBoxAndTheHelpPopup)
{
    scoped_screen grid(120, 60);
    game_interfacest &gi = game.main_interface;
    gi.help_popup = help_popupst{};
    gi.hover_look_tile[0] = 5;
    look_entryst line;
    line.text = "Rough granite floor";
    looklist.lines = {line};
    draw_look_list(119);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(find_seen("Rough granite floor", x, y));
    EXPECT_EQ(y, 5);
    // With the right edge at 119 the text starts at column 24. The same text moves from row 5 to
    // row 8 once the help popup is open and lets it show.
    EXPECT_EQ(x, 119 - 97 + 2);

    // The grid keeps what was drawn before, so it is wiped to make sure a later search cannot find
    // the old text.
    gps.clear();
    gi.help_popup.open = 1;
    draw_look_list(119);
    EXPECT_FALSE(shows("Rough granite floor")) << "the popup hides it unless its state allows";
    gi.help_popup.flags = 0x4;
    draw_look_list(119);
    ASSERT_TRUE(find_seen("Rough granite floor", x, y));
    EXPECT_EQ(y, 8);

    gps.clear();
    // A first coordinate of -30000 means no tile is hovered. The popup still permits the box here,
    // so the missing tile alone must hide it.
    gi.hover_look_tile[0] = -30000;
    draw_look_list(119);
    EXPECT_FALSE(shows("Rough granite floor"));
}

} // namespace
