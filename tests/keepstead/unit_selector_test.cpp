// The unit selector: opening and closing, the burrow list's citizens button
// and what ticking and unticking a unit does to a burrow, a pen and a room.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "input/interface_key_ids.h"
#include "keepstead/burrow_map.h"
#include "keepstead/burrow_tools.h"
#include "keepstead/game.h"
#include "keepstead/kill_targets.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/unit_selector.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "ui/support/grid_reading.h"
#include "ui/unit_list.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The selector under test is the one inside the game's main interface, and it works on global
// lists of units, burrows and zones. A build or open call fills its source list and ticks the
// units already chosen; a tick then changes the selected set and runs the callbacks, which write
// the choice to the burrow, pen, room or kill targets. Units made by the fixture belong to this
// civilisation unless a test changes them.
constexpr int32_t CIV = 7;

struct UnitSelectorTest : testing::Test {
    game_interfacest &gi = game.main_interface;
    unit_selector_interfacest &selector = game.main_interface.unit_selector;
    scoped_screen grid{160, 45};
    // The fixture owns the units while the world's lists hold bare pointers. Because the vector
    // stores pointers, references returned by add_unit stay valid when it grows.
    std::vector<std::unique_ptr<unitst>> units;
    int32_t saved_mode = gamemode, saved_civ = plotinfo.civ_id;

    UnitSelectorTest()
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.civ_id = CIV;
        gi.reset(0);
    }
    // The selector is closed and its context dropped first, while the units still exist. The
    // world's lists are emptied in this body because the units themselves are freed just after it,
    // when the members are destroyed. The kind goes back to -1 by hand, the value the first test
    // expects before any opening.
    ~UnitSelectorTest() override
    {
        selector.close();
        selector.reset_context();
        selector.kind = -1;
        enabler.mouse_left_click = enabler.mouse_right_click = false;
        enabler.mouse_in_grid = false;
        while (!plotinfo.burrows.list.empty()) delete_burrow(plotinfo.burrows.list.back());
        plotinfo.burrows.next_id = 0;
        world.units_active.clear();
        world.units_all.clear();
        world.building_handler.all.clear();
        gi.reset(0);
        gamemode = saved_mode;
        plotinfo.civ_id = saved_civ;
    }
    // With no flags the unit counts as a living, untamed citizen. Callers pass a flag or change
    // civ_id afterwards to make one that a list should leave out.
    unitst &add_unit(int32_t id, uint32_t flags1 = 0)
    {
        auto u = std::make_unique<unitst>();
        u->id = id;
        u->civ_id = CIV;
        u->flags1 = flags1;
        world.units_active.push_back(u.get());
        world.units_all.push_back(u.get());
        units.push_back(std::move(u));
        return *units.back();
    }
    // Ids come back in list order, so comparing them checks the order as well as the filter.
    std::vector<int32_t> source_ids()
    {
        std::vector<int32_t> ids;
        for (const auto &e : selector.get_unit_list().source_entries) ids.push_back(e.id);
        return ids;
    }
    bool ticked(int32_t id)
    {
        return selector.get_unit_list().selected_entries.count({widgets::UNIT_LIST_ENTRY_UNIT, id}) != 0;
    }
    // What the list's checkbox does: the selected set and every callback.
    void tick(unitst &u, bool on)
    {
        widgets::unit_list &l = selector.get_unit_list();
        widgets::unit_list_record r;
        r.entry = {widgets::UNIT_LIST_ENTRY_UNIT, u.id};
        r.unit = &u;
        // The set changes before the callbacks run, so a callback that reads it meets the new
        // state.
        if (on) l.selected_entries.insert(r.entry);
        else l.selected_entries.erase(r.entry);
        for (const auto &fn : l.selection_callbacks) fn(r, on);
    }
};

TEST_F(UnitSelectorTest, HiddenWithKindMinusOneUntilOpenedAndClosedByLeaveOrClosingPanels)
{
    EXPECT_EQ(selector.kind, -1);
    EXPECT_FALSE(selector.shown());
    ASSERT_TRUE(main_input_links.unit_selector_shown);
    EXPECT_FALSE(main_input_links.unit_selector_shown());
    selector.open(UNIT_SELECTOR_BEDROOM);
    EXPECT_TRUE(selector.shown());
    EXPECT_TRUE(main_input_links.unit_selector_shown());
    EXPECT_EQ(selector.kind, UNIT_SELECTOR_BEDROOM);

    // The chain's link feeds it the keys and lets the chain go on.
    main_input_framest frame;
    ui_key_set keys{interface_key::LEAVESCREEN};
    // The link answers GO_ON even though it closed the selector. What keeps later links from
    // acting on the same key is that the key has been taken out of the set.
    EXPECT_EQ(main_input_links.body[LINK_UNIT_SELECTOR](frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_FALSE(selector.shown());
    EXPECT_TRUE(keys.empty());

    selector.open(UNIT_SELECTOR_TOMB);
    close_all_panels(0);
    EXPECT_FALSE(selector.shown());
}

TEST_F(UnitSelectorTest, TheCitizensButtonListsLivingCitizensAndTickingChangesTheBurrow)
{
    unitst &a = add_unit(3);
    unitst &b = add_unit(5);
    add_unit(6, UNIT_FLAGS1_TAME);       // an animal
    add_unit(8, UNIT_FLAGS1_INACTIVE);   // dead
    add_unit(9).civ_id = CIV + 1;         // a stranger
    gi.main_mode = MAIN_MODE_BURROWS;
    burrowst *burrow = create_burrow(plotinfo.burrows);
    // Unit 5 is a member before the selector opens, so the list has one unit to show ticked and
    // one unticked.
    burrow->units = {5};
    ui_key_set keys;
    enabler.mouse_left_click = true;
    // The citizens button of the first entry: columns 30 to 33, rows 13 to 15.
    EXPECT_TRUE(burrow_tools_input(keys, 31, 14, 0, 159, 45));
    ASSERT_TRUE(selector.shown());
    EXPECT_EQ(selector.kind, UNIT_SELECTOR_BURROW);
    EXPECT_EQ(selector.target_id, burrow->id);
    EXPECT_EQ(gi.highlight_x, -30000);
    EXPECT_EQ(source_ids(), (std::vector<int32_t>{3, 5}));
    EXPECT_FALSE(ticked(3));
    EXPECT_TRUE(ticked(5));

    tick(a, true);
    // Adding 3 to a burrow that holds 5 gives 3, 5: the id goes in ahead of the larger one and is
    // not appended.
    EXPECT_EQ(burrow->units, (std::vector<int32_t>{3, 5}));
    tick(b, false);
    EXPECT_EQ(burrow->units, (std::vector<int32_t>{3}));
    EXPECT_EQ(selector.changes, 2);

    // A burrow deleted while the selector is open is left alone.
    delete_burrow(burrow);
    tick(b, true);
    // The burrow pointer is dead by now, so the counter is what gets checked. It stays at 2
    // because the tick found nothing to change.
    EXPECT_EQ(selector.changes, 2);
}

TEST_F(UnitSelectorTest, PensTakeTameAnimalsAndRoomsOneOwner)
{
    add_unit(1);
    unitst &dog = add_unit(2, UNIT_FLAGS1_TAME);
    auto pen = std::make_unique<building_civzonest>();
    pen->id = 11;
    pen->set_zone_type(CIVZONE_TYPE_PEN);
    auto room = std::make_unique<building_civzonest>();
    room->id = 12;
    room->set_zone_type(CIVZONE_TYPE_BEDROOM);
    world.building_handler.all = {pen.get(), room.get()};

    // The context is reset before each opening, here and for the bedroom below, so that one zone's
    // list does not carry over into the next.
    selector.reset_context();
    selector.open(UNIT_SELECTOR_PEN_PASTURE);
    selector.build_pen_pasture_list(*pen);
    EXPECT_EQ(source_ids(), (std::vector<int32_t>{2}));
    tick(dog, true);
    EXPECT_EQ(pen->assigned_units, (std::vector<int32_t>{2}));
    tick(dog, false);
    EXPECT_TRUE(pen->assigned_units.empty());

    // This is unit 1, the untamed citizen that the pen's list left out; the dog in turn is missing
    // from the bedroom's list.
    unitst &first = *units[0];
    // The second citizen has to exist before the bedroom list is built, since the list is filled
    // from the units present at that moment.
    unitst &second = add_unit(4);
    selector.reset_context();
    selector.open(UNIT_SELECTOR_BEDROOM);
    selector.build_room_assignment_list(*room);
    EXPECT_EQ(source_ids(), (std::vector<int32_t>{1, 4}));
    tick(first, true);
    EXPECT_EQ(room->owner_id, 1);
    tick(second, true);
    EXPECT_EQ(room->owner_id, 4);
    // The helper only added unit 4 to the selected set. Unit 1 lost its tick because the room's
    // callback removed it, which keeps a single owner ticked.
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(ticked(4));
    tick(second, false);
    // Unticking the owner leaves the room with -1, meaning no owner.
    EXPECT_EQ(room->owner_id, -1);
}

} // namespace

namespace {

TEST_F(UnitSelectorTest, SeveralKillTargetsOpenTheSelectorAllPickedAndUntickingDropsOne)
{
    unitst &a = add_unit(12, 0);
    unitst &b = add_unit(14, 0);
    // The picked ids live in the global interface, so leftovers are dropped before the test and
    // its own pick is dropped at the end.
    gi.squads_panel.picked_target_ids.clear();
    ASSERT_TRUE(open_target_selector);
    // One call has to open the selector, list both units, tick them and copy their ids to the
    // squads panel.
    open_target_selector(UNIT_SELECTOR_KILL_TARGETS, {&a, &b});
    EXPECT_TRUE(selector.shown());
    EXPECT_EQ(selector.kind, UNIT_SELECTOR_KILL_TARGETS);
    EXPECT_EQ(source_ids(), (std::vector<int32_t>{12, 14}));
    EXPECT_TRUE(ticked(12) && ticked(14));
    EXPECT_EQ(gi.squads_panel.picked_target_ids, (std::vector<int32_t>{12, 14}));
    tick(a, false);
    EXPECT_EQ(gi.squads_panel.picked_target_ids, (std::vector<int32_t>{14}));
    gi.squads_panel.picked_target_ids.clear();
}

} // namespace

namespace {

TEST_F(UnitSelectorTest, TheShownSelectorDrawsItsListAndTheHiddenOneNothing)
{
    add_unit(3);
    burrowst *burrow = create_burrow(plotinfo.burrows);
    blank_grids();
    selector.render(0);  // hidden: nothing
    selector.open(UNIT_SELECTOR_BURROW);
    selector.build_burrowable_list(*burrow);
    selector.render(0);
    EXPECT_GE(selector.rect.x2, selector.rect.x1);
    EXPECT_EQ(selector.rect.x1, 2);
    EXPECT_EQ(selector.rect.y1, 2);
    // A refresh asked for while the list was being built has been carried out by the time the
    // drawing returns.
    EXPECT_FALSE(selector.get_unit_list().refresh_pending());
}

} // namespace
