// The keepstead's locations: making a tavern, temple, library, guildhall or
// hospital for the selected zone and taking the zone out again, the details
// panel's access, desired-count and staff controls, recognising a temple's
// priesthood, and the tier a location's value reaches.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "history/abstract_building.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/figure_positions.h"
#include "history/histfig.h"
#include "history/history_event_hf_entity_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/occupation.h"
#include "defs/entity_vocab.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/location_guilds.h"
#include "keepstead/location_panels.h"
#include "keepstead/location_priesthood.h"
#include "keepstead/location_value.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/unit_selector.h"
#include "units/unit.h"
#include "keepstead/zone_panel.h"
#include "render/texture_indices.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Exercises the location panels and the rules behind them by opening a panel in the global
// interface, clicking a grid cell or calling a function directly, then reading the result from the
// zone, site, entity or event list. Opening comes first, because creation and clicks work on the
// panel's state, and creation looks up a choice by index in the panel's lists. The fixture builds
// a one-site world around a single zone and takes it down again. Tests that put local objects into
// global lists, or cause positions and links to be allocated, remove those themselves before they
// return.
constexpr int32_t SITE = 7;

// Holds a small world in the game's global variables for the length of one test. Members are
// initialised before the constructor body runs, so the saved_ fields capture the old plotinfo
// values before the body overwrites them.
struct LocationsTest : ::testing::Test {
    scoped_screen grid{160, 60};
    game_interfacest &gi = game.main_interface;
    // The constructor hands this pointer to world.world_data->sites, and the destructor deletes
    // world_data but not the site directly. Tests may use it until the fixture is torn down.
    world_sitest *site = new world_sitest();
    // A plain member, so its address must leave the global building lists before the fixture goes
    // away.
    building_civzonest zone;
    int32_t saved_site = plotinfo.site_id, saved_civ = plotinfo.civ_id, saved_group = plotinfo.group_id;
    difficultyst saved_difficulty = plotinfo.difficulty;
    // Owns the entities, while world.entities holds bare pointers to them. The destructor body
    // clears that list first, and this vector is destroyed after the body has finished.
    std::vector<std::unique_ptr<historical_entityst>> entities;

    LocationsTest()
    {
        gi.reset(0);
        // Set after the reset, since the column numbers used in the tests assume the zone panel on
        // the right.
        gi.zone_panel_on_left = 0;
        world.world_data = new world_datast();
        site->id = SITE;
        world.world_data->sites.push_back(site);
        plotinfo.site_id = SITE;
        // With civ and group at -1 the keepstead starts without a government. A test that needs
        // one adds an entity and sets group_id to its id.
        plotinfo.civ_id = -1;
        plotinfo.group_id = -1;
        zone.id = 40;
        zone.type = CIVZONE_TYPE_MEETING_HALL;
        gi.selected_zone = &zone;
        enabler.mouse_in_grid = true;
    }
    ~LocationsTest() override
    {
        // The details panel keeps raw pointers, such as row_occupations and number_target, so the
        // interface is reset before the occupations and the world data behind them are deleted.
        gi.reset(0);
        auto &zones = world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE];
        // Assigning a location puts the zone in this global list. Erasing by address does nothing
        // when the zone is not there, so tests that never assigned it, or took it out again, need
        // no special case.
        zones.erase(std::remove(zones.begin(), zones.end(), static_cast<buildingst *>(&zone)), zones.end());
        // Opening the details panel of a staffed location allocates vacant posts into
        // world.occupations, and they are freed here. A test must therefore not delete a post
        // itself.
        for (occupationst *o : world.occupations) delete o;
        world.occupations.clear();
        world.entities.clear();
        delete world.world_data;
        world.world_data = nullptr;
        plotinfo.site_id = saved_site;
        plotinfo.civ_id = saved_civ;
        plotinfo.group_id = saved_group;
        plotinfo.difficulty = saved_difficulty;
        plotinfo.petitions.clear();
        plotinfo.petitions_pending.clear();
        enabler.mouse_left_click = enabler.mouse_in_grid = false;
    }

    // Adds an entity that lives as long as the fixture. The returned reference stays valid when
    // more are added, because growing the vector moves the unique_ptrs and not the entities they
    // point to.
    historical_entityst &add_entity(int32_t id, int16_t type)
    {
        entities.push_back(std::make_unique<historical_entityst>());
        historical_entityst &e = *entities.back();
        e.id = id;
        e.type = type;
        world.entities.push_back(&e);
        // Keeps the world's list in ascending id order whatever order a test adds its entities in.
        std::sort(world.entities.begin(), world.entities.end(),
                  [](const historical_entityst *a, const historical_entityst *b) { return a->id < b->id; });
        return e;
    }

    // Describes the same 160 by 60 grid as the scoped screen. Columns count from 0, so the last
    // one, right_col, is 159.
    main_input_framest frame_at(int32_t col, int32_t row) const
    {
        main_input_framest frame;
        frame.mouse_col = col;
        frame.mouse_row = row;
        frame.left_col = 0;
        frame.right_col = 159;
        frame.grid_cols = 160;
        frame.grid_rows = 60;
        return frame;
    }
    // Raises the left-click flag itself, so successive clicks work whether or not the handler
    // lowered the flag the time before.
    main_input_result click_details(int32_t col, int32_t row)
    {
        main_input_framest frame = frame_at(col, row);
        ui_key_set keys;
        enabler.mouse_left_click = true;
        return location_details_panel_link(frame, keys);
    }
    main_input_result click_assign(int32_t col, int32_t row)
    {
        main_input_framest frame = frame_at(col, row);
        ui_key_set keys;
        enabler.mouse_left_click = true;
        return location_assign_panel_link(frame, keys);
    }
    // Opens the panel in layout 0, which ties the new location to the selected zone, then creates
    // it without a click. The choice is an index into the panel's list for that kind, and -1 means
    // none. The result is null when the keepstead's site cannot be found, so check it before use.
    abstract_buildingst *make(int32_t kind, int32_t choice = -1)
    {
        open_location_assign(gi.location_assign_panel, 0);
        return create_location(gi.location_assign_panel, kind, choice);
    }
};

// Details panel geometry with the zone panel on the right: x1 = 4, xa = 6,
// y1 = 4, the count rows from r1 = 13.
constexpr int32_t XA = 6, R1 = 13;

TEST_F(LocationsTest, ANewLocationTakesItsKindsDefaultsAndTheZone)
{
    abstract_buildingst *tavern = make(ABSTRACT_BUILDING_INN_TAVERN);
    ASSERT_NE(tavern, nullptr);
    EXPECT_EQ(tavern->id, 0);
    EXPECT_EQ(tavern->site_id, SITE);
    EXPECT_EQ(tavern->flags, ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS | ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS);
    EXPECT_EQ(tavern->get_contents()->desired_goblets, 10);
    EXPECT_EQ(tavern->get_contents()->desired_instruments, 5);
    // 0 is a real location id, the first one handed out here. A zone without a location holds -1,
    // so a test for zero would misread this tavern.
    EXPECT_EQ(zone.site_structure_id, 0);
    EXPECT_EQ(zone.location_id, 0);
    EXPECT_EQ(zone.site_id, SITE);
    EXPECT_EQ(location_of_zone(zone), tavern);
    EXPECT_EQ(tavern->get_contents()->zone_ids, std::vector<int32_t>{40});

    // A hospital keeps five of every good, the scaled ones in their units.
    abstract_buildingst *hospital = make(ABSTRACT_BUILDING_HOSPITAL);
    ASSERT_NE(hospital, nullptr);
    EXPECT_EQ(hospital->id, 1);
    const location_contentsst &h = *hospital->get_contents();
    // Thread counts in units of 15000, so five of them make 75000.
    EXPECT_EQ(h.desired_thread, 75000);
    EXPECT_EQ(h.desired_cloth, 50000);
    EXPECT_EQ(h.desired_powder, 750);
    EXPECT_EQ(h.desired_soap, 750);
    // Buckets depart from the five of the other goods: the default is a plain 2.
    EXPECT_EQ(h.desired_buckets, 2);
    // A guildhall admits members only; a library keeps two copies of each work.
    EXPECT_EQ(make(ABSTRACT_BUILDING_GUILDHALL)->flags, ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY);
    EXPECT_EQ(make(ABSTRACT_BUILDING_LIBRARY)->get_contents()->copies_to_scribe, 2);
    ASSERT_EQ(site->buildings.size(), 4u);
    // Ids must rise strictly along the site's list, which also rules out duplicates.
    for (size_t i = 1; i < site->buildings.size(); ++i) EXPECT_LT(site->buildings[i - 1]->id, site->buildings[i]->id);

    // Without the keepstead's site nothing is made.
    plotinfo.site_id = 99;
    EXPECT_EQ(make(ABSTRACT_BUILDING_INN_TAVERN), nullptr);
}

TEST_F(LocationsTest, TheAssignmentPanelMakesRemovesAndAssigns)
{
    // With no locations yet the create buttons start at y1 + 10 = 14: "New
    // inn/tavern" at x1 + 2.
    open_location_assign(gi.location_assign_panel, 0);
    EXPECT_TRUE(gi.location_assign_panel.locations.empty());
    // Column 6 is x1 + 2 with x1 = 4, and the click both creates the tavern and closes the panel.
    click_assign(6, 14);
    EXPECT_EQ(gi.location_assign_panel.open, 0);
    ASSERT_EQ(site->buildings.size(), 1u);
    EXPECT_EQ(zone.site_structure_id, 0);

    // The zone now has a location: "Remove current location assignment"
    // stands at buttons_top = y1 + 4 across the middle.
    open_location_assign(gi.location_assign_panel, 0);
    ASSERT_EQ(gi.location_assign_panel.locations.size(), 1u);
    // The panel spans columns 4 to 87, so the middle is (4 + 87) / 2 = 45.
    click_assign((4 + 87) / 2, 8);
    // Removal detaches the zone and leaves the tavern in the site, which is why the list below can
    // offer the same location, id 0, again.
    EXPECT_EQ(zone.site_structure_id, -1);
    EXPECT_EQ(zone.location_id, -1);
    const auto &zones = world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE];
    EXPECT_EQ(std::find(zones.begin(), zones.end(), &zone), zones.end());

    // A row of the list (top = 8 + 10) assigns the zone again.
    open_location_assign(gi.location_assign_panel, 0);
    // The list begins at row 18, so row 19 falls inside its first entry.
    click_assign(10, 19);
    EXPECT_EQ(zone.site_structure_id, 0);

    // "New temple" opens the dedication list; a right click closes only it.
    open_location_assign(gi.location_assign_panel, 0);
    // With a location assigned, the remove button takes row 8 and the create buttons move to 8 + 3
    // = 11. Column 77 lies in the temple button near the right edge.
    click_assign(87 - 10, 8 + 3);
    EXPECT_EQ(gi.location_assign_panel.deity_list_open, 1);
    EXPECT_EQ(gi.location_assign_panel.sublist_row, -1);
    ui_key_set keys;
    main_input_framest frame = frame_at(20, 20);
    enabler.mouse_right_click = true;
    location_assign_panel_link(frame, keys);
    EXPECT_EQ(gi.location_assign_panel.deity_list_open, 0);
    EXPECT_EQ(gi.location_assign_panel.open, 1);
    // Raised again for the second right click, which now finds no sublist open and so closes the
    // panel itself.
    enabler.mouse_right_click = true;
    location_assign_panel_link(frame, keys);
    EXPECT_EQ(gi.location_assign_panel.open, 0);
    // The fixture's destructor lowers the left-click flag but not this one, so it has to be
    // cleared here or it would carry over into later tests.
    enabler.mouse_right_click = false;
}

TEST_F(LocationsTest, ResettingTheAssignmentPanelLeavesMinusOnes)
{
    location_assign_panelst panel;
    panel.open = 1;
    // Starts at 0 on purpose: 0 is a real layout, so a reset that merely zeroed the fields would
    // leave the panel looking as if that layout were chosen.
    panel.layout_mode = 0;
    panel.sublist_row = 3;
    panel.scroll = panel.deity_scroll = panel.guild_scroll = 5;
    panel.guild_list_open = panel.deity_list_open = 1;
    panel.professions = {1, 2};
    reset_location_assign_panel(panel);
    EXPECT_EQ(panel.layout_mode, -1);
    EXPECT_EQ(panel.sublist_row, -1);
    EXPECT_EQ(panel.scroll + panel.deity_scroll + panel.guild_scroll, 0);
    EXPECT_EQ(panel.open + panel.guild_list_open + panel.deity_list_open, 0);
    EXPECT_TRUE(panel.professions.empty());
}

TEST_F(LocationsTest, DesiredCountsStepByTheirUnitWithinTheirRange)
{
    abstract_buildingst *tavern = make(ABSTRACT_BUILDING_INN_TAVERN);
    open_location_details(gi.location_details_panel, 0, tavern);
    location_contentsst &c = *tavern->get_contents();
    // Goblets on row r1 + 3: value at xa + 44, plus at + 48, minus at + 52.
    c.desired_goblets = 999;
    click_details(XA + 48, R1 + 4);
    EXPECT_EQ(c.desired_goblets, 999);
    c.desired_goblets = 0;
    click_details(XA + 52, R1 + 4);
    EXPECT_EQ(c.desired_goblets, 0);
    click_details(XA + 48, R1 + 4);
    EXPECT_EQ(c.desired_goblets, 1);
    // The value field takes typed digits times the unit.
    click_details(XA + 44, R1 + 4);
    // The target is the address of the tavern's own count, so typed digits go straight into the
    // location. The pointer is good only while that location exists.
    EXPECT_EQ(gi.location_details_panel.number_target, &c.desired_goblets);
    gi.location_details_panel.number_text = "42";
    take_location_count_digits(gi.location_details_panel);
    // Goblets have a unit of one, so the text 42 gives 42 x 1 = 42.
    EXPECT_EQ(c.desired_goblets, 42);

    // Thread (hospital, r1 + 6, columns from xa + 40) moves by 15000.
    historical_entityst &government = add_entity(3, 1);
    plotinfo.group_id = 3;
    (void)government;
    abstract_buildingst *hospital = make(ABSTRACT_BUILDING_HOSPITAL);
    open_location_details(gi.location_details_panel, 0, hospital);
    // Without a present health manager the hospital's counts do not move.
    click_details(XA + 48, R1 + 7);
    // One step of 15000 either way would show as 90000 or 60000.
    EXPECT_EQ(hospital->get_contents()->desired_thread, 75000);
}

TEST_F(LocationsTest, StaffRowsOfferAssignAndRemove)
{
    abstract_buildingst *tavern = make(ABSTRACT_BUILDING_INN_TAVERN);
    open_location_details(gi.location_details_panel, 0, tavern);
    location_details_panelst &panel = gi.location_details_panel;
    // A tavern keeper's and a performer's row, each vacant.
    ASSERT_EQ(panel.row_occupations.size(), 2u);
    occupationst *keeper = panel.row_occupations[0];
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->type, OCCUPATION_TAVERN_KEEPER);
    EXPECT_EQ(panel.row_occupations[1]->type, OCCUPATION_PERFORMER);
    // Reopening finds the vacant posts instead of making more.
    open_location_details(gi.location_details_panel, 0, tavern);
    // Two posts after two openings: a second set would have made four.
    EXPECT_EQ(world.occupations.size(), 2u);

    // Staff rows start at y1 + 9 + 12 = 25; assign stands at x1 + 26.
    click_details(4 + 26, 26);
    EXPECT_EQ(gi.unit_selector.kind, UNIT_SELECTOR_OCCUPATION);
    // The selector remembers the post by id and not by pointer.
    EXPECT_EQ(gi.unit_selector.occupation_id, keeper->id);
    // The selector belongs to the global interface, so it is put back to its idle state before the
    // next click goes to the details panel.
    gi.unit_selector.close();
    gi.unit_selector.reset_context();
    gi.unit_selector.kind = -1;

    // A held post's remove button (right - 3 with right = x2 - 2) frees it.
    unitst holder;
    holder.id = 900;
    holder.name.has_name = true;
    holder.name.firstname = "Urist";
    world.units_all.push_back(&holder);
    // Holding a post is recorded on both sides, in the post's unit_id and in the unit's own list.
    // The test sets both, and removal has to undo both.
    keeper->unit_id = holder.id;
    holder.occupations.push_back(keeper);
    // With x2 = 87, right is 85 and the button lies at column 82.
    click_details(87 - 2 - 3, 26);
    EXPECT_EQ(keeper->unit_id, -1);
    EXPECT_TRUE(holder.occupations.empty());
    // The holder is a local variable, so its address must leave the global list before the test
    // ends.
    world.units_all.clear();
}

TEST_F(LocationsTest, TheAccessButtonsAndTheMembersOnlyOffer)
{
    abstract_buildingst *tavern = make(ABSTRACT_BUILDING_INN_TAVERN);
    open_location_details(gi.location_details_panel, 0, tavern);
    constexpr uint32_t all = ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS, residents = ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS,
                       members = ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY;
    // Masks off the three access bits, so other flags on the building cannot disturb the
    // comparisons.
    const uint32_t mask = all | residents | members;
    click_details(XA + 8, 10);  // "Citizens only"
    // Citizens only has no bit of its own: it is the state with all three access bits clear.
    EXPECT_EQ(tavern->flags & mask, 0u);
    click_details(XA + 4, 10);
    EXPECT_EQ(tavern->flags & mask, residents);
    click_details(XA + 12, 10);  // not offered to a tavern
    EXPECT_EQ(tavern->flags & mask, residents);

    historical_entityst &religion = add_entity(5, ENTITY_TYPE_RELIGION);
    open_location_assign(gi.location_assign_panel, 0);
    // Filled by hand after opening, in place of a click on the dedication list. The two vectors
    // run in parallel, so choice 0 reads kind and id from index 0 of each.
    gi.location_assign_panel.deity_kinds = {DEDICATION_RELIGION};
    gi.location_assign_panel.deity_ids = {religion.id};
    abstract_buildingst *temple = create_location(gi.location_assign_panel, ABSTRACT_BUILDING_TEMPLE, 0);
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(temple->dedication_kind(), DEDICATION_RELIGION);
    EXPECT_EQ(temple->religion_id, religion.id);
    open_location_details(gi.location_details_panel, 0, temple);
    click_details(XA + 12, 10);
    // Equality under the mask shows that choosing members also clears the visitor and resident
    // bits the buttons share.
    EXPECT_EQ(temple->flags & mask, members);
}

TEST_F(LocationsTest, PriesthoodRecognitionCreatesPriestThenHighPriest)
{
    historical_entityst &religion = add_entity(5, ENTITY_TYPE_RELIGION);
    auto temple = new_temple();
    temple->id = 0;
    temple->set_dedication(DEDICATION_RELIGION, religion.id);
    // Level 2 is a temple complex, the tier this test needs to reach a high priest.
    temple->contents.temple_level = 2;
    // Zero thresholds let recognition go ahead with no worshippers in the world.
    plotinfo.difficulty.priesthood_unit_count = 0;
    plotinfo.difficulty.high_priesthood_unit_count = 0;

    EXPECT_EQ(recognized_priesthood_level(religion), 0);
    EXPECT_EQ(recognize_priesthood(*temple), PRIESTHOOD_HANDLED);
    EXPECT_EQ(recognized_priesthood_level(religion), 1);
    ASSERT_EQ(religion.positions.own.size(), 1u);
    const entity_positionst &priest = *religion.positions.own[0];
    EXPECT_EQ(priest.code, "PRIEST");
    // No the-X word can be drawn from an empty language: the plain titles.
    EXPECT_EQ(priest.name[0], "priest");
    EXPECT_EQ(priest.name[1], "priests");
    EXPECT_EQ(priest.precedence, 200);
    EXPECT_TRUE(priest.responsibilities[POSITION_RESPONSIBILITY_RELIGION]);

    // Each call raises the priesthood by one step, so the high priest takes a second call even
    // though the temple already qualifies.
    EXPECT_EQ(recognize_priesthood(*temple), PRIESTHOOD_HANDLED);
    EXPECT_EQ(recognized_priesthood_level(religion), 2);
    ASSERT_EQ(religion.positions.own.size(), 2u);
    EXPECT_EQ(religion.positions.own[1]->code, "HIGH_PRIEST");
    EXPECT_EQ(religion.positions.own[1]->name[1], "high priests");
    EXPECT_EQ(religion.positions.own[1]->mandate_max, 2);
    entity_site_linkst *link = find_entity_site_link(religion, SITE);
    ASSERT_NE(link, nullptr);
    // Passing false makes this a lookup that adds nothing, so a null result means recognition did
    // not record the temple in the link.
    auto *entry = get_or_add_id_entry(*link, temple->id, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->second & 0x2);
    // At a temple complex with a high priest the button is spent.
    EXPECT_EQ(recognize_priesthood(*temple), PRIESTHOOD_NOT_APPLICABLE);
    // Recognition allocated these positions and seats. They are deleted and the lists emptied at
    // once, so that no dangling pointers remain in the entity.
    for (entity_positionst *p : religion.positions.own) delete p;
    for (entity_position_assignmentst *a : religion.positions.assignments) delete a;
    religion.positions.own.clear();
    religion.positions.assignments.clear();
    for (entity_site_linkst *l : religion.site_links) delete l;
    religion.site_links.clear();
    site->entity_links.clear();
}

TEST_F(LocationsTest, RemovingAPriestEndsTheSeatInHistory)
{
    historical_entityst &religion = add_entity(5, ENTITY_TYPE_RELIGION);
    auto temple = new_temple();
    temple->id = 0;
    temple->set_dedication(DEDICATION_RELIGION, religion.id);
    temple->contents.temple_level = 1;
    plotinfo.difficulty.priesthood_unit_count = 0;
    ASSERT_EQ(recognize_priesthood(*temple), PRIESTHOOD_HANDLED);
    ASSERT_EQ(religion.positions.assignments.size(), 1u);
    entity_position_assignmentst &seat = *religion.positions.assignments[0];

    ASSERT_TRUE(world.history.figures.empty());
    history_figurest figure;
    // The id has to match the figure's index, which the empty-list assertion above guarantees. The
    // nemesis record below follows the same pattern.
    figure.global_id = 0;  // figure ids run from 0 in the world's list
    figure.name.has_name = true;
    figure.name.firstname = "Ast";
    world.history.figures.push_back(&figure);
    ASSERT_TRUE(world.nemesis.all.empty());
    nemesis_recordst nemesis;
    nemesis.id = 0;
    nemesis.figure = &figure;
    figure.nemesis_id = nemesis.id;
    world.nemesis.all.push_back(&nemesis);
    // Marks where this test's events begin, so that events already in the history are neither
    // counted nor deleted.
    const size_t events_before = world.history.events.size();
    assign_position(figure, seat.id, religion.id, 100, false);
    ASSERT_EQ(seat.histfig, figure.global_id);

    open_location_details(gi.location_details_panel, 0, temple.get());
    ASSERT_FALSE(gi.location_details_panel.row_assignments.empty());
    // Compares addresses: the row must refer to the religion's own seat, not a copy, or the
    // removal below would not reach it.
    ASSERT_EQ(gi.location_details_panel.row_assignments[0], &seat);
    // A temple's staff rows start at y1 + 9 + 15 = 28.
    click_details(87 - 2 - 3, 29);
    EXPECT_EQ(seat.histfig, -1);
    int32_t ended = 0;
    for (size_t i = events_before; i < world.history.events.size(); ++i)
        if (auto *e = dynamic_cast<history_event_remove_hf_entity_linkst *>(world.history.events[i]))
            ended += e->hfid == figure.global_id && e->civ_id == religion.id;
    EXPECT_EQ(ended, 1);

    // Deletes from the back down to the mark. If 3 events were there before and 5 are there now, i
    // takes 4 and then 3, each time the index of the last element.
    for (size_t i = world.history.events.size(); i-- > events_before;) {
        delete world.history.events[i];
        world.history.events.pop_back();
    }
    // Both records are local variables and were pushed last, so popping the back removes exactly
    // them.
    world.nemesis.all.pop_back();
    world.history.figures.pop_back();
    for (entity_positionst *p : religion.positions.own) delete p;
    for (entity_position_assignmentst *a : religion.positions.assignments) delete a;
    religion.positions.own.clear();
    religion.positions.assignments.clear();
    for (entity_site_linkst *l : religion.site_links) delete l;
    religion.site_links.clear();
}

TEST_F(LocationsTest, AnAcceptedPetitionAllowsRecognitionWithoutWorshippers)
{
    historical_entityst &religion = add_entity(5, ENTITY_TYPE_RELIGION);
    auto temple = new_temple();
    temple->set_dedication(DEDICATION_RELIGION, religion.id);
    temple->contents.temple_level = 1;
    plotinfo.difficulty.priesthood_unit_count = 10;
    // Without the petition ten worshippers are wanted: nothing happens.
    EXPECT_EQ(recognize_priesthood(*temple), PRIESTHOOD_HANDLED);
    EXPECT_TRUE(religion.positions.own.empty());

    agreementst agreement;
    agreement.id = 12;
    auto *party = new agreement_partyst();
    party->id = 0;
    party->entity_ids = {religion.id};
    agreement.parties.push_back(party);
    auto *detail = new agreement_detailst();
    agreement_detail_set_type(*detail, 12);
    ASSERT_NE(detail->payload, nullptr);
    // Index 0 must exist before the next line writes to it, and a fresh payload may be empty.
    if (detail->payload->values.empty()) detail->payload->values.resize(1);
    // Matches the id given to the party above, the one that carries the religion.
    detail->payload->values[0] = 0;
    agreement.details.push_back(detail);
    world.agreements.push_back(&agreement);
    // This 12 is the agreement's id. The 12 passed as the detail's type is a separate number that
    // happens to be equal.
    plotinfo.petitions_pending = {12};

    EXPECT_EQ(recognize_priesthood(*temple), PRIESTHOOD_HANDLED);
    EXPECT_EQ(recognized_priesthood_level(religion), 1);
    // Recognition uses the petition up: it leaves the pending list and the agreement is marked
    // with bit 0x2, while the threshold of ten stays as it was.
    EXPECT_TRUE(plotinfo.petitions_pending.empty());
    EXPECT_TRUE(agreement.last_value & 0x2);
    // The agreement is a local variable, so the global list must let go of it before the test
    // ends.
    world.agreements.clear();
    for (entity_positionst *p : religion.positions.own) delete p;
    for (entity_position_assignmentst *a : religion.positions.assignments) delete a;
    religion.positions.own.clear();
    religion.positions.assignments.clear();
    for (entity_site_linkst *l : religion.site_links) delete l;
    religion.site_links.clear();
    site->entity_links.clear();
}

TEST_F(LocationsTest, TwoGuildhallsOfOneProfessionBothJoinTheGuildsLink)
{
    historical_entityst &guild = add_entity(8, ENTITY_TYPE_GUILD);
    guild.guild_professions = {{0, 0}};  // miners
    // Here true creates the link when there is none, so both halls find an existing link to join.
    entity_site_linkst *link = get_site_link(guild, SITE, true);
    ASSERT_NE(link, nullptr);
    open_location_assign(gi.location_assign_panel, 1);
    gi.location_assign_panel.professions = {0};
    abstract_buildingst *a = create_location(gi.location_assign_panel, ABSTRACT_BUILDING_GUILDHALL, 0);
    // Reuses the panel without reopening it, so choice 0 picks the same profession for the second
    // hall.
    abstract_buildingst *b = create_location(gi.location_assign_panel, ABSTRACT_BUILDING_GUILDHALL, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->get_contents()->profession, 0);
    for (const abstract_buildingst *hall : {a, b}) {
        auto *entry = get_or_add_id_entry(*link, hall->id, false);
        ASSERT_NE(entry, nullptr);
        // Asks for both bits, 0x1 and 0x4. An entry of 0x7 passes, while 0x4 alone would give 0x4
        // and fail, which a plain non-zero check would let through.
        EXPECT_EQ(entry->second & 0x5, 0x5);
    }
    // Layout 1 leaves the zone alone.
    EXPECT_EQ(zone.site_structure_id, -1);
    for (entity_site_linkst *l : guild.site_links) delete l;
    guild.site_links.clear();
    site->entity_links.clear();
}

TEST_F(LocationsTest, TheZonePanelShowsATemplesTierAndAGuildhallsLevel)
{
    open_location_assign(gi.location_assign_panel, 0);
    abstract_buildingst *temple = create_location(gi.location_assign_panel, ABSTRACT_BUILDING_TEMPLE, 0);
    ASSERT_NE(temple, nullptr);
    // After a plain opening, choice 0 yields a temple without a dedication, unlike the tests that
    // fill the lists themselves.
    EXPECT_EQ(temple->dedication_kind(), DEDICATION_NONE);
    temple->name.has_name = true;
    temple->name.firstname = "Shrine";
    location_contentsst &c = *temple->get_contents();
    c.temple_level = 0;
    EXPECT_EQ(zone_kind_picture(zone), TS_ZONE_SHRINE);
    // The picture follows the location's present level, so changing the field is enough and
    // nothing has to be reopened.
    c.temple_level = 2;
    EXPECT_EQ(zone_kind_picture(zone), TS_ZONE_TEMPLE_COMPLEX);
    EXPECT_EQ(zone_panel_lines(zone).second, "No particular deity");
    // Moves the same zone to a new location, so the picture below comes from the hall and no
    // longer from the temple.
    abstract_buildingst *hall = make(ABSTRACT_BUILDING_GUILDHALL);
    ASSERT_NE(hall, nullptr);
    // Guildhalls keep their tier in temple_level too, despite the field's name.
    hall->get_contents()->temple_level = 2;
    hall->name.has_name = true;
    hall->name.firstname = "Hall";
    EXPECT_EQ(zone_kind_picture(zone), TS_ZONE_GRAND_GUILDHALL);
    const std::string second = zone_panel_lines(zone).second;
    EXPECT_NE(second.find("grand guildhall"), std::string::npos) << second;
}

// Needs no world or fixture, since the tier depends on just the difficulty settings, the kind and
// the value.
TEST(LocationTiers, ValueAgainstTheThresholds)
{
    difficultyst d;
    d.temple_value = 2000;
    d.temple_complex_value = 10000;
    d.guildhall_value = 3000;
    d.grand_guildhall_value = 12000;
    struct casest {
        int32_t kind, value, tier;
    };
    // Thresholds are inclusive: a temple at 1999 is tier 0 and at 2000 tier 1. A tavern has no
    // tiers, so even 50000 gives 0.
    const casest cases[] = {
        {ABSTRACT_BUILDING_TEMPLE, 1999, 0},      {ABSTRACT_BUILDING_TEMPLE, 2000, 1},
        {ABSTRACT_BUILDING_TEMPLE, 10000, 2},     {ABSTRACT_BUILDING_GUILDHALL, 2999, 0},
        {ABSTRACT_BUILDING_GUILDHALL, 3000, 1},   {ABSTRACT_BUILDING_GUILDHALL, 12000, 2},
        {ABSTRACT_BUILDING_INN_TAVERN, 50000, 0},
    };
    // The kind and value are printed on failure, because the line number alone would not tell
    // which case failed.
    for (const casest &c : cases) EXPECT_EQ(location_tier_for_value(d, c.kind, c.value), c.tier) << c.kind << " " << c.value;
}

}  // namespace
