// The effect state rebuilt from the wounds' effect blocks, and the body
// turned into the creature the blocks show.
#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material/material_registry.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/actions/action_fixture.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/status/status_steps.h"
#include "units/support/carried_items.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_action.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_small_queries.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {


// Saves the game mode and announcement settings, turns on both display bits for every announcement
// so that reports do not depend on loaded settings, and provides a wolf to transform into. Tests
// add blocks with block(), rebuild with apply_wound_effects() and read the unit's effect fields or
// the last report.
class wound_effects : public unit_action_map {
protected:
    wound_effects()
    {
        saved_mode_ = gamemode;
        std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
        for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
        gamemode = GAMEMODE_KEEPSTEAD;
        wolf.caste().caste_name = "wolf";
    }
    ~wound_effects() override
    {
        gamemode = saved_mode_;
        std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
        world.reports.reports.clear();
        world.reports.announcements.clear();
        // Holds bare pointers, one of them to a test's local variable, so it must not outlive the
        // test.
        world.raws.material_registry.syndrome_index.effects.clear();
    }

    // The natural race and caste record the form the unit was born in. The rebuild goes back to
    // them when no block transforms it, so they are filled in before any effects are applied.
    unitst &person(int32_t id = 1)
    {
        unitst &u = make_unit(id, 3, 3, 0, "Urist");
        u.natural_race = u.race;
        u.natural_caste = u.caste;
        return u;
    }
    // Each call adds a new wound with its own block, so the order of calls is the order of the
    // wounds, which decides whose name wins. Blocks are allocated singly, so earlier references
    // survive later calls.
    static unit_wound_effectsst &block(unitst &u)
    {
        unit_woundst &w = *u.add_wound();
        w.effects = new unit_wound_effectsst();
        return *w.effects;
    }
    // An empty string stands for no report, which lets rows expect silence by giving an empty
    // text.
    static std::string last_report()
    {
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }
    // Worn, so a test can see the mode change when the body does.
    itemst *carry(unitst &u, int32_t id) { return carried.carry(u, id, INVENTORY_WORN); }

    one_caste_creature wolf;
    carried_items carried;

private:
    int32_t saved_mode_ = 0;
    // Sized from the settings array itself, so the copies in the constructor and destructor cover
    // all of it.
    uint32_t saved_flags_[sizeof d_init.announcement_flags / sizeof d_init.announcement_flags[0]] = {};
};

TEST_F(wound_effects, TheStateIsRebuiltFromEveryBlock)
{
    struct row {
        const char *what;
        std::vector<int32_t> speeds;
        std::vector<int32_t> erratic;
        int32_t speed_percent;
        int32_t intoxication;
    };
    // Speeds multiply as percentages: 200 and 50 give 100, three of 1000 would give 100000 and are
    // held to 10000, and a single 0 makes the product 0. Erratic values add: 60 + 30 + 40 is 130,
    // held to 100.
    const row rows[] = {
        {"no wounds", {}, {}, 100, 0},
        {"200 and 50", {200, 50}, {}, 100, 0},
        {"three of 1000 reach the cap", {1000, 1000, 1000}, {}, 10000, 0},
        {"0 stops the unit", {500, 0, 300}, {}, 0, 0},
        {"erratic blocks add up to 100", {}, {60, 30, 40}, 100, 100},
    };
    int32_t id = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        unitst &u = person(++id);
        // Values no row expects, so they show that the rebuild resets the state first, even for a
        // unit without wounds.
        u.effect_speed_percent = 7;  // a stale state
        u.intoxication = 9;
        u.effect_has_name = true;
        for (int32_t s : r.speeds) block(u).speed_percent = s;
        for (int32_t e : r.erratic) block(u).erratic_behavior = e;
        // The first argument allows announcements; the second makes a transformed unit drop its
        // items instead of keeping them in hand.
        u.apply_wound_effects(true, false);
        EXPECT_EQ(u.effect_speed_percent, r.speed_percent);
        EXPECT_EQ(u.effect_skill_roll_percent, 100);
        EXPECT_EQ(u.effect_speed_add, 0);
        EXPECT_EQ(u.intoxication, r.intoxication);
        EXPECT_FALSE(u.effect_has_name);
        EXPECT_EQ(u.effect_symbol[0], 0);
        EXPECT_EQ(u.shown_race, u.natural_race);
        EXPECT_EQ(u.race, u.natural_race) << "no transformation";
    }
}

TEST_F(wound_effects, TheFirstWoundWinsAndListsMultiply)
{
    unitst &u = person();
    // Three entries left from before, against two in the blocks. Had they been kept, the length or
    // the 50s would show.
    u.effect_appearance_percent = {50, 50, 50};
    unit_wound_effectsst &first = block(u);
    unit_wound_effectsst &second = block(u);
    first.has_display_name = second.has_display_name = 1;
    first.name_singular = "shade";
    second.name_singular = "husk";
    // The first block has a name but no symbol, so each is chosen separately: the name from the
    // first wound, the symbol from the second.
    second.display_tile[0] = 'h';
    // Tags are joined, not overridden: bits 3 and 5 must both be set afterwards.
    first.added_tags1 = 1u << 3;
    second.added_tags1 = 1u << 5;
    second.removed_tags2 = 1u << 0;
    first.speed_add = 10;
    second.speed_add = -3;
    // Multiplied entry by entry as percentages: 200 with 50 gives 100, and 100 with 100 stays 100.
    first.body_modifier_values = {200, 100};
    second.body_modifier_values = {50, 100};
    first.attribute_changes = new attribute_modifier_blockst();
    first.attribute_changes->physical_percent[0] = 200;
    first.attribute_changes->physical_add[0] = 5;
    second.attribute_changes = new attribute_modifier_blockst();
    // Percentages multiply and additions add up: 200 with 150 gives 300, and 5 + 7 gives 12.
    second.attribute_changes->physical_percent[0] = 150;
    second.attribute_changes->physical_add[0] = 7;
    u.apply_wound_effects(true, false);

    EXPECT_TRUE(u.effect_has_name);
    EXPECT_EQ(u.effect_name, "shade");
    EXPECT_EQ(u.effect_symbol[0], 'h') << "only the second has a symbol";
    EXPECT_EQ(u.curse_added_traits, (1u << 3) | (1u << 5));
    EXPECT_EQ(u.curse_removed_traits2, 1u);
    EXPECT_EQ(u.effect_speed_add, 7);
    // The shorter list starts again from 100s at its own length.
    EXPECT_EQ(u.effect_appearance_percent, (std::vector<int32_t>{100, 100}));
    ASSERT_NE(u.effect_attribute_change, nullptr);
    EXPECT_EQ(u.effect_attribute_change->physical_percent[0], 300);
    EXPECT_EQ(u.effect_attribute_change->physical_add[0], 12);

    // A second rebuild gives the same state, the record reset not doubled.
    u.apply_wound_effects(true, false);
    // Multiplying onto the 300 already there would give 900.
    EXPECT_EQ(u.effect_attribute_change->physical_percent[0], 300);
    EXPECT_EQ(u.effect_speed_add, 7);
    EXPECT_EQ(u.effect_name, "shade");
}

TEST_F(wound_effects, ABodyReshapedByItsBlocksIsSizedForItsAgeAgain)
{
    creature.caste().body_size = {6000};
    creature.caste().body_size_day = {0};
    unitst &u = person();
    // A marker far below any size worked out from the caste's 6000, so a changed value proves the
    // body was sized again.
    u.size = u.size_base = 1;
    u.apply_wound_effects(true, false);
    EXPECT_EQ(u.size_base, 1) << "nothing changed the body, so it is not sized again";

    unit_wound_effectsst &b = block(u);
    b.body_modifier_values = {120};
    u.apply_wound_effects(true, false);
    EXPECT_GT(u.size_base, 1000);

    // And once more when the look the block gave goes back to normal.
    u.size_base = 1;
    // The block stays but no longer changes the look. The rebuild has to notice the difference
    // from the look it gave last time, not just whether a list is present.
    b.body_modifier_values.clear();
    u.apply_wound_effects(true, false);
    EXPECT_GT(u.size_base, 1000);
}

TEST_F(wound_effects, OnlyTheFirstGrantOfAPowerIsAnnouncedToTheAdventurer)
{
    // Only its address goes into the registry. The fixture's destructor empties that list without
    // touching the object, which is gone by then.
    creature_interaction_effect_can_do_interactionst power;
    power.id = 40;
    power.usable_interaction.adv_name = "Raise the dead";
    world.raws.material_registry.syndrome_index.effects.push_back(&power);
    unitst &u = person();
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &u;
    unit_wound_effectsst &b = block(u);
    b.interaction_effect_ids = {40, 41};
    // With the step count at 3, a mark of 3 is in force and a mark of 2 is not, so power 41 must
    // not appear among the unit's ids.
    b.interaction_marks = {3, 2};  // only the first is in force
    b.step_count = 3;

    u.apply_wound_effects(true, false);
    EXPECT_EQ(u.caste_interactions.ids, std::vector<int32_t>{40});
    EXPECT_EQ(last_report(), "You have learned the power \"Raise the dead\"!");
    const int32_t first_stamp = u.caste_interactions.added_at[0];

    world.reports.reports.clear();
    u.apply_wound_effects(true, false);
    EXPECT_EQ(u.caste_interactions.ids, std::vector<int32_t>{40});
    // The stamp moves on by one although the power was already known, so an unchanged id is no
    // sign that the entry was left alone. The announcement depends on the power being new to the
    // unit.
    EXPECT_EQ(u.caste_interactions.added_at[0], first_stamp + 1);
    EXPECT_TRUE(world.reports.reports.empty());

    // Another unit learns it silently.
    unitst &other = person(2);
    unit_wound_effectsst &granted = block(other);
    granted.interaction_effect_ids = {40};
    granted.interaction_marks = {0};
    other.apply_wound_effects(true, false);
    EXPECT_EQ(other.caste_interactions.ids, std::vector<int32_t>{40});
    EXPECT_TRUE(world.reports.reports.empty());
    // The pointer is global and would otherwise still name this test's unit.
    world.adventurer = nullptr;
}

TEST_F(wound_effects, ATransformationIsToldByWhoItBefalls)
{
    struct row {
        const char *what;
        bool adventure, adventurer, hidden, announce;
        const char *text;
    };
    // The adventurer is addressed as "You", another unit by name. A hidden unit changes form
    // without a report even though announcements are allowed, and the last row turns them off by
    // the argument.
    const row rows[] = {
        {"the adventurer", true, true, false, true, "You have transformed into a wolf!"},
        {"another unit", false, false, false, true, "Urist has transformed into a wolf!"},
        {"a hidden unit", true, false, true, true, ""},
        {"not announced", false, false, false, false, ""},
    };
    int32_t id = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        world.reports.reports.clear();
        gamemode = r.adventure ? GAMEMODE_ADVENTURE : GAMEMODE_KEEPSTEAD;
        unitst &u = person(++id);
        if (r.adventurer) world.adventurer = &u;
        if (r.hidden) u.flags1 |= UNIT_FLAGS1_HIDDEN;
        unit_wound_effectsst &b = block(u);
        b.transform_race = wolf.race;
        b.transform_caste = 0;
        // Five entries for the old body. Afterwards the list must match the new body's part count,
        // or be empty if there is no body.
        u.body_part_temperatures.assign(5, temperature_pairst{12000, 0});
        u.apply_wound_effects(r.announce, false);
        EXPECT_EQ(u.race, wolf.race);
        EXPECT_EQ(u.natural_race, creature.race) << "the form it was born in is kept";
        EXPECT_TRUE(u.body_part_temperatures.size() == (u.body ? u.body->body_parts.size() : 0u))
            << "the old body's part temperatures are gone";
        EXPECT_EQ(last_report(), r.text);
        world.adventurer = nullptr;

        // The block stays, and the next rebuild changes nothing.
        world.reports.reports.clear();
        // The unit is already a wolf, so the same block must not set off the change, or its
        // report, again.
        u.apply_wound_effects(r.announce, false);
        EXPECT_EQ(u.race, wolf.race);
        EXPECT_TRUE(world.reports.reports.empty());
    }
}

TEST_F(wound_effects, TheOldBodyLetsGoOfEverything)
{
    unitst &u = person();
    unitst &holder = person(2);
    // The third field is the unit held. One grip is on the changing unit and one on unit 99, so
    // the test can tell dropping the right hold from clearing the list.
    holder.holds.push_back({7, -1, u.id, 0, 0, 0});
    holder.holds.push_back({8, -1, 99, 0, 0, 0});
    // Holds run both ways: the changing unit's own grips must go as well as those on it.
    u.holds.push_back({7, -1, holder.id, 0, 0, 0});
    // The higher id is carried first, so finding 20 before 30 afterwards shows that the items were
    // put in id order and not left as they were added.
    itemst *late = carry(u, 30);
    itemst *early = carry(u, 20);
    u.actions.push_back(new unit_actionst());
    u.actions.back()->kind = UNIT_ACTION_REGAIN_FOOTING;
    unit_wound_effectsst &b = block(u);
    b.transform_race = wolf.race;
    b.transform_caste = 0;
    // A wound part describes the old body and must go, while the wound stays: its block is what
    // keeps the unit transformed at the next rebuild.
    u.wounds.back()->parts.push_back(new unit_wound_partst());
    u.body_contaminants.push_back(new body_contaminantst());
    u.pregnancy_timer = 5000;
    u.father_caste = 1;
    // The mother's figure keeps the pregnancy too, beside what it lost.
    auto figure = std::make_unique<history_figurest>();
    figure->global_id = 640;
    figure->info = new histfig_infost();
    figure->info->body_profile = std::make_unique<history_figure_body_profilest>();
    // Part 3 is on record as missing and must survive, while the first two values, which hold the
    // pregnancy, go back to -1.
    figure->info->body_profile->entries = {3};
    figure->info->body_profile->missing = {true};
    figure->info->body_profile->values[0] = 12;
    figure->info->body_profile->values[1] = 4;
    world.history.figures.push_back(figure.get());
    // This id is how the rebuild finds the figure in the world's history.
    u.hist_figure_id = 640;
    u.path_retry_delay = 40;
    u.path_fail_backoff = 30;
    u.body_dependent_cache = 2;
    // A marker that the new body's setup must replace; the test does not say which part is chosen.
    u.preferred_grasp_part = 55;

    u.apply_wound_effects(false, false);
    // Taken off the world's list before the checks, because a failed ASSERT leaves the test at
    // once and the figure is freed with it.
    std::erase(world.history.figures, figure.get());
    EXPECT_TRUE(u.holds.empty());
    ASSERT_EQ(holder.holds.size(), 1u) << "only the grip on this unit goes";
    EXPECT_EQ(holder.holds[0].target_id, 99);
    ASSERT_EQ(u.inventory.size(), 2u);
    EXPECT_EQ(u.inventory[0]->item, early) << "back in id order";
    EXPECT_EQ(u.inventory[1]->item, late);
    // Nothing stays worn on a body it was not put on; without the drop argument the items are
    // carried instead.
    for (const unit_inventory_itemst *e : u.inventory) EXPECT_EQ(e->mode, INVENTORY_HAULED);
    // The action is emptied in place, not removed from the list.
    EXPECT_EQ(u.actions.back()->kind, UNIT_ACTION_NONE);
    ASSERT_EQ(u.wounds.size(), 1u);
    EXPECT_TRUE(u.wounds[0]->parts.empty());
    EXPECT_NE(u.wounds[0]->effects, nullptr) << "the wound keeps its block";
    EXPECT_TRUE(u.body_contaminants.empty());
    EXPECT_EQ(u.pregnancy_timer, 0) << "a pregnancy ends";
    EXPECT_EQ(u.father_caste, -1);
    ASSERT_NE(figure->info->body_profile, nullptr) << "the figure's lost parts stay on record";
    EXPECT_EQ(figure->info->body_profile->values[0], -1);
    EXPECT_EQ(figure->info->body_profile->values[1], -1);
    EXPECT_EQ(figure->info->body_profile->entries, (std::vector<int32_t>{3}));
    EXPECT_EQ(u.path_retry_delay, 0) << "the path upkeep starts afresh";
    EXPECT_EQ(u.path_fail_backoff, 1);
    EXPECT_EQ(u.body_dependent_cache, -1);
    EXPECT_NE(u.preferred_grasp_part, 55) << "the new body's looks are set up";
}

}  // namespace

namespace {

TEST_F(wound_effects, DroppedItemsAreForbiddenByTheKeepsteadsOrder)
{
    // A stranger's things are forbidden by the order for others' items,
    // except what the squads were given, which only the order for the
    // keepstead's own items forbids as well.
    struct row {
        int32_t mode;
        uint8_t order;
        uint8_t own_order;
        bool squad_item;
        bool forbidden;
    };
    int32_t id = 0;
    // The first two rows differ only in the order. Adventure mode ignores it, a squad item is
    // spared while only the order for others' items is on, and turning on the keepstead's own
    // order forbids it too.
    for (const row &r : {row{GAMEMODE_KEEPSTEAD, 1, 0, false, true}, row{GAMEMODE_KEEPSTEAD, 0, 0, false, false},
                         row{GAMEMODE_ADVENTURE, 1, 0, false, false}, row{GAMEMODE_KEEPSTEAD, 1, 0, true, false},
                         row{GAMEMODE_KEEPSTEAD, 1, 1, true, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " order " << int(r.order) << " own "
                                        << int(r.own_order) << " squad " << r.squad_item);
        gamemode = r.mode;
        standingorder_autoforbid_other_items = r.order;
        standingorder_autoforbid_your_items = r.own_order;
        unitst &u = person(++id);
        itemst *item = carry(u, 40 + id);
        // Cleared for each row, so an item listed by an earlier one does not count here.
        plotinfo.squad_weapon_items.clear();
        if (r.squad_item) plotinfo.squad_weapon_items = {item->id};
        unit_wound_effectsst &b = block(u);
        b.transform_race = wolf.race;
        b.transform_caste = 0;
        // With the second argument true the items leave the unit altogether, so the inventory is
        // empty instead of holding hauled entries.
        u.apply_wound_effects(false, true);
        EXPECT_TRUE(u.inventory.empty());
        EXPECT_EQ((item->flags & ITEM_FLAG_FORBID) != 0, r.forbidden);
    }
    // The orders and the squad list are globals the fixture does not save, so the test clears them
    // itself.
    standingorder_autoforbid_other_items = 0;
    standingorder_autoforbid_your_items = 0;
    plotinfo.squad_weapon_items.clear();
}

}  // namespace
