// The zone panel of main mode 3: the selected zone's name, label, squads and
// kind buttons, a meeting area named by its furniture or its location, and
// the hint and palette without a selection.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "history/abstract_building.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/squad.h"
#include "keepstead/zone_panel.h"
#include "objects/building_civzone.h"
#include "render/interface_icons.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Puts one selected zone into different states and checks what the zone panel makes of it, either
// as text on a drawn grid or straight from the helpers that give its lines, picture, squad count
// and buttons. The buildings made here carry nothing but a type, which is enough for naming a
// meeting area by its furniture. The fixture shares the global interface state with the panel, so
// it resets that state on both sides of each test. Tests that also fill the global world empty it
// again before they end.
struct test_buildingst : buildingst {
    int16_t kind;
    explicit test_buildingst(int16_t k) : kind(k) {}
    int16_t get_type() const override { return kind; }
};

// Owns the furniture and the squad uses, while the zone's lists only point to them. The zone is
// selected from the start, so a test merely has to change its fields and draw.
struct ZonePanelTest : ::testing::Test {
    building_civzonest zone;
    game_interfacest &gi = game.main_interface;
    // Keeps the buildings of earlier furnish() calls too, so that they can still be deleted after
    // the zone has dropped them.
    std::vector<test_buildingst *> furniture;

    ZonePanelTest()
    {
        gi.reset(0);
        gi.zone_panel_on_left = 1;
        zone.room.width = zone.room.height = 1;
        zone.room.extents = new uint8_t[1]{1};
        gi.selected_zone = &zone;
    }
    ~ZonePanelTest() override
    {
        gi.reset(0);
        // The zone is a member and is destroyed after this body has run. Its lists are emptied
        // here so that it does not go down still pointing to deleted buildings and squad uses.
        zone.contained_buildings.clear();
        for (test_buildingst *b : furniture) delete b;
        for (civzone_squad_usest *use : zone.squad_uses) delete use;
        zone.squad_uses.clear();
    }

    void furnish(std::initializer_list<int16_t> kinds)
    {
        // The new kinds replace the old furniture instead of adding to it. The replaced buildings
        // live on in the furniture list until the fixture ends.
        zone.contained_buildings.clear();
        for (int16_t k : kinds) {
            furniture.push_back(new test_buildingst(k));
            zone.contained_buildings.push_back(furniture.back());
        }
    }

    // The name field's text on row 6 (one zone under the click).
    static std::string shown_name(int32_t width) { return seen_row(6, 4 + 2, width); }
};

TEST_F(ZonePanelTest, AMeetingAreaIsNamedByItsFurniture)
{
    scoped_screen grid(160, 60);
    zone.type = CIVZONE_TYPE_MEETING_HALL;
    struct casest {
        std::initializer_list<int16_t> kinds;
        const char *name;
    };
    // One coffin decides the name even against two statues. Two statues against one cage make a
    // sculpture garden, but one of each makes a zoo, so a tie goes to the cage. Without furniture
    // the plain name remains.
    const casest cases[] = {
        {{}, "Unnamed meeting hall"},
        {{BUILDING_TYPE_COFFIN, BUILDING_TYPE_STATUE, BUILDING_TYPE_STATUE}, "Unnamed memorial hall"},
        {{BUILDING_TYPE_STATUE, BUILDING_TYPE_STATUE, BUILDING_TYPE_CAGE}, "Unnamed sculpture garden"},
        {{BUILDING_TYPE_STATUE, BUILDING_TYPE_CAGE}, "Unnamed zoo"},
    };
    for (const casest &c : cases) {
        furnish(c.kinds);
        // Blanked for each case, so that the name read is the one drawn for this furniture.
        blank_grids();
        draw_zone_panel(gi, 0, 159);
        const std::string name = c.name;
        // Reads as many cells as the expected name is long, so whatever follows the name is not
        // compared.
        EXPECT_EQ(shown_name(int32_t(name.size())), name);
    }
    // The kind's label on row 9 is still Meeting Area, although the furniture has just named the
    // zone a zoo.
    EXPECT_EQ(seen_row(9, 4 + 6, 12), "Meeting Area");

    // A given name wins over the furniture.
    zone.name = "Hall of Echoes";
    blank_grids();
    draw_zone_panel(gi, 0, 159);
    EXPECT_EQ(shown_name(14), "Hall of Echoes");
}

TEST_F(ZonePanelTest, ALocationNameIsCutAfterTwentyTwoCharacters)
{
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 4;
    auto *tavern = new abstract_buildingst(ABSTRACT_BUILDING_INN_TAVERN);
    tavern->id = 2;
    // Marks the tavern as named. The temple further down is left without this and reads as
    // nameless.
    tavern->name.has_name = true;
    site->buildings.push_back(tavern);
    world.world_data->sites.push_back(site);
    zone.type = CIVZONE_TYPE_MEETING_HALL;
    // The zone refers to its location by two ids: 4 is the site and 2 the building within that
    // site.
    zone.aux_value = 4;
    zone.site_structure_id = 2;

    // Exactly 22 characters still fit, so the label is whole and has no dots.
    tavern->name.firstname = std::string(22, 'x');
    zone_panel_linest lines = zone_panel_lines(zone);
    EXPECT_EQ(lines.label.size(), 22u);
    EXPECT_EQ(lines.label.find('.'), std::string::npos);
    EXPECT_EQ(lines.second, "Tavern");
    EXPECT_EQ(zone_kind_picture(zone), TS_ZONE_TAVERN);

    tavern->name.firstname = std::string(23, 'x');
    lines = zone_panel_lines(zone);
    // Must hold before the next line, because substr throws when its start lies past the end. Of
    // the 23 characters 19 are kept, and three dots bring the label back to 22.
    ASSERT_EQ(lines.label.size(), 22u);
    EXPECT_EQ(lines.label.substr(19), "...");

    // A temple's tier is not known, so it shows no picture.
    auto *temple = new abstract_buildingst(ABSTRACT_BUILDING_TEMPLE);
    temple->id = 3;
    site->buildings.push_back(temple);
    zone.site_structure_id = 3;
    EXPECT_EQ(zone_kind_picture(zone), -1);
    // A nameless location reads as a meeting area with nothing beneath.
    lines = zone_panel_lines(zone);
    EXPECT_EQ(lines.label, "Meeting Area");
    EXPECT_EQ(lines.second, "");

    delete site;
    // The list still holds the deleted site, so it is emptied before the world data goes.
    world.world_data->sites.clear();
    delete world.world_data;
    // The world is shared with other tests, which must not find a pointer to deleted data.
    world.world_data = nullptr;
}

TEST_F(ZonePanelTest, BarracksCountOnlySquadsThatUseItAndExist)
{
    zone.type = 95;
    squadst first, second;
    first.id = 10;
    first.alias = "The Iron Guard";
    second.id = 11;
    world.squads = {&first, &second};
    // Each use is a squad id and its flags. Any nonzero flags count, so squads 10 and 11 are both
    // assigned, while 12 is left out because the world has no such squad.
    zone.squad_uses = {new civzone_squad_usest{10, 1}, new civzone_squad_usest{11, 2},
                       new civzone_squad_usest{12, 1}};
    EXPECT_EQ(zone_squads_assigned(zone), 2);
    EXPECT_EQ(zone_panel_lines(zone).second, "2 squads assigned");

    // Zero usage flags do not count: one squad left shows its alias.
    zone.squad_uses[1]->flags = 0;
    // Squad 11 now has no flags and 12 still does not exist, which leaves only squad 10.
    EXPECT_EQ(zone_squads_assigned(zone), 1);
    EXPECT_EQ(zone_panel_lines(zone).second, "The Iron Guard");
    // The squads are local to this test, so the world must let go of them before they are
    // destroyed.
    world.squads.clear();
}

TEST_F(ZonePanelTest, AnUnknownKindHasNoPictureLabelOrButtons)
{
    // A kind the panel has no entry for. The helpers answer with -1, an empty label or no buttons,
    // and drawing still works and falls back to a general name.
    zone.type = 50;
    EXPECT_EQ(zone_kind_picture(zone), -1);
    EXPECT_EQ(zone_panel_lines(zone).label, "");
    EXPECT_TRUE(zone_kind_buttons(zone, 4, 44).empty());
    scoped_screen grid(160, 60);
    draw_zone_panel(gi, 0, 159);
    EXPECT_EQ(shown_name(12), "Unnamed zone");
}

TEST_F(ZonePanelTest, KindButtonsFollowTheZonesSettings)
{
    using ic = interface_icon;
    zone.type = CIVZONE_TYPE_ARCHERY_RANGE;
    // For an archery range these two hold the shooting direction, x and then y. With both at 0 no
    // direction is chosen, so all four arrows are inactive.
    zone.kind_data = zone.kind_data2 = 0;
    std::vector<zone_panel_buttonst> buttons = zone_kind_buttons(zone, 4, 44);
    ASSERT_EQ(buttons.size(), 5u);
    const ic still[] = {ic::ZONE_SHOOT_LEFT_INACTIVE, ic::ZONE_SHOOT_RIGHT_INACTIVE, ic::ZONE_SHOOT_UP_INACTIVE,
                        ic::ZONE_SHOOT_DOWN_INACTIVE};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[size_t(i)].icon, int32_t(still[i]));
        // With the panel's left column at 4, the arrows start at columns 5, 9, 13 and 17.
        EXPECT_EQ(buttons[size_t(i)].column, 5 + 4 * i);
        EXPECT_EQ(buttons[size_t(i)].help, -1);
    }
    EXPECT_EQ(buttons[4].icon, int32_t(ic::ZONE_SQUAD_LIST));

    // A y of -1 means up, and the up arrow is the third button, index 2.
    zone.kind_data2 = -1;
    EXPECT_EQ(zone_kind_buttons(zone, 4, 44)[2].icon, int32_t(ic::ZONE_SHOOT_UP_ACTIVE));

    // A pond shows its pond button active and the pit's inactive.
    zone.type = CIVZONE_TYPE_POND;
    zone.kind_data = 1;
    buttons = zone_kind_buttons(zone, 4, 44);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].icon, int32_t(ic::ZONE_PIT_INACTIVE));
    EXPECT_EQ(buttons[1].icon, int32_t(ic::ZONE_POND_ACTIVE));

    // An ownerless tomb offers assignment and both burial choices.
    zone.type = CIVZONE_TYPE_TOMB;
    // A value of 2 turns pet burial on and leaves citizen burial off.
    zone.kind_data = 2;
    buttons = zone_kind_buttons(zone, 4, 44);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].icon, int32_t(ic::ZONE_ASSIGN_UNIT));
    EXPECT_EQ(buttons[1].icon, int32_t(ic::ZONE_TOMB_CITIZEN_BURIAL_INACTIVE));
    EXPECT_EQ(buttons[2].icon, int32_t(ic::ZONE_TOMB_PET_BURIAL_ACTIVE));
}

TEST_F(ZonePanelTest, WithoutASelectionTheHintAndPaletteShow)
{
    scoped_screen grid(160, 60);
    gi.selected_zone = nullptr;
    draw_zone_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(6, 6, 34), "Select a type below to add a zone.");
    // The fixture's zone is selected directly and never entered in the world's lists, and no hint
    // about existing zones appears.
    EXPECT_FALSE(shows("Click an existing zone"));
    EXPECT_EQ(seen_row(20, 6, 32), "Click an icon to add a new zone.");
    // The palette has two columns, whose labels start at screen columns 10 and 29.
    EXPECT_EQ(seen_row(23, 4 + 1 + 5, 12), "Meeting Area");
    EXPECT_EQ(seen_row(23, 4 + 20 + 5, 6), "Office");
    EXPECT_EQ(seen_row(47, 4 + 20 + 5, 4), "Clay");

    // Naming a location on a narrow grid hides the whole panel.
    gi.naming_panel.open = true;
    gi.naming_panel.kind = 3;
    // The same state is drawn on a 120-column grid, with the map's right edge moved to 119 to
    // match.
    scoped_screen narrow(120, 60);
    draw_zone_panel(gi, 0, 119);
    EXPECT_FALSE(shows("Click an icon"));
}

} // namespace
