// What a unit's tile does to it: chasms, clouds and webs, deep liquid.
#include <gtest/gtest.h>

#include "world/world_records.h"

#include <memory>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "objects/item.h"
#include "defs/item_types.h"
#include "units/unit_records.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "units/status/unit_kill.h"
#include "world/flows.h"

namespace {

// A stand-alone shield whose block value the test picks, so a block can be made as good as certain
// or impossible. It lives on the test's stack, and the unit's inventory holds a plain pointer to
// it.
struct shield_itemst : itemst {
    int32_t block = 0;
    int16_t get_type() const override { return ITEM_TYPE_SHIELD; }
    void get_display_name(std::string &out, uint8_t) const override { out += "shield"; }
    int32_t get_block_value() const override { return block; }
};

// Bit of flags1 that makes check_tile_hazards act on a flow without waiting for its one-in-fifty
// chance. The call clears it, so a test sets it afresh before each call that needs it.
constexpr uint32_t LOOK_AGAIN = 1u << 23;
// Bit of flags3, set while the liquid on the unit's tile is deep enough to sink in and cleared
// again once it is shallow.
constexpr uint32_t SINKING = 1u << 18;

// Fixture that owns the flows a test puts on the map. The map blocks hold plain pointers to them,
// so a block's list has to be emptied before the flows themselves go.
class tile_hazards : public unit_action_map {
protected:
    // A fixed starting state keeps draws from the fast generator the same from run to run.
    tile_hazards() { fast_random_state = 99; }
    ~tile_hazards() override
    {
        // The body of a destructor runs before the members are destroyed, so the blocks drop their
        // pointers here while the flows still exist. The death service and the reports are global
        // and would otherwise reach the next test.
        for (map_blockst *b : world.map_blocks) b->flows.clear();
        set_unit_death_service(nullptr);
        world.reports.reports.clear();
    }
    // Makes a flow of density 100 and enters it in the block that holds the tile; the block must
    // exist, as the pointer is used unchecked. The returned reference stays good when more flows
    // are added, because the vector moves the owning pointers and not the flows.
    flowst &add_flow(int16_t type, int16_t x, int16_t y, int16_t z, int16_t mat_type = -1)
    {
        flows.push_back(std::make_unique<flowst>());
        flowst &f = *flows.back();
        f.type = type;
        f.density = 100;
        f.x = x, f.y = y, f.z = z;
        f.mat_type = mat_type;
        world.get_map_block(x, y, z)->flows.push_back(&f);
        return f;
    }
    std::vector<std::unique_ptr<flowst>> flows;
};

}  // namespace

// The first half measures the chance over many seeds, the second shows that the flag goes round
// it. At one in fifty, 400 tries give about 8 catches, so the bounds of 0 and 30 leave wide room
// on both sides.
TEST_F(tile_hazards, FlowsActOnlyOnceInFiftyUnlessTheUnitWasJustInTheWater)
{
    add_flow(8, 2, 2, 0);
    unitst &u = make_unit(1, 2, 2);
    int caught = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // An earlier catch must be wiped, or every later seed would count as caught too.
        u.webbed = 0;
        push_random_seed(seed);
        u.check_tile_hazards();
        pop_random_generator();
        caught += u.webbed > 0;
    }
    EXPECT_GT(caught, 0);
    EXPECT_LT(caught, 30);

    u.webbed = 0;
    u.flags1 |= LOOK_AGAIN;
    push_random_seed(7);
    // Draws once from seed 7 and compares it with 42949673, which is 2^31 / 50 rounded up. The
    // same seed is pushed again for the real call, so a false result here shows that the web below
    // came from the flag and not from luck.
    const bool by_chance = random_draw() < 42949673u;
    pop_random_generator();
    push_random_seed(7);
    u.check_tile_hazards();
    pop_random_generator();
    EXPECT_FALSE(by_chance);
    EXPECT_GE(u.webbed, 50);
    EXPECT_LE(u.webbed, 99);
    EXPECT_FALSE(u.flags1 & LOOK_AGAIN);
}

// Runs each flow against a caste with no immunity, with FIREIMMUNE and with FIREIMMUNE_SUPER. The
// three booleans of a case say at which of these levels the report is expected: lava mist is told
// at all three, while dragonfire is stopped by the super flag alone.
TEST_F(tile_hazards, FireImmunityKeepsSomeHeatAway)
{
    struct heat_case {
        int16_t flow, mat_type;
        const char *text;
        bool none, immune, super;
    } cases[] = {
        {7, -1, "Urist is caught in a cloud of flames!", true, false, false},
        {1, 1, "Urist is caught in a burst of steam!", true, false, false},
        {4, -1, "Urist is caught in a lava mist!", true, true, true},
        {6, -1, "Urist is caught in dragonfire!", true, true, false},
    };
    // The flag array must be long enough before single flags are cleared and set in it.
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    for (const heat_case &c : cases) {
        for (int level = 0; level < 3; ++level) {
            for (map_blockst *b : world.map_blocks) b->flows.clear();
            // Without this, the same message left from the level before would pass for a new one
            // when no report is made.
            world.reports.reports.clear();
            // The caste is shared by all rounds, so both flags are taken off before a level puts
            // on at most one.
            creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_FIREIMMUNE);
            creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_FIREIMMUNE_SUPER);
            if (level == 1) creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_FIREIMMUNE);
            if (level == 2) creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_FIREIMMUNE_SUPER);
            add_flow(c.flow, 3, 3, 0, c.mat_type);
            unitst &u = make_unit(int32_t(units.size() + 1), 3, 3, 0, "Urist");
            u.flags1 |= LOOK_AGAIN;
            u.check_tile_hazards();
            // For dragonfire this gives true at level 0, true at level 1 and false at level 2.
            const bool expected = level == 0 ? c.none : level == 1 ? c.immune : c.super;
            EXPECT_EQ(last_report_text() == c.text, expected) << c.text << " at level " << level;
            world.units_active.clear();
        }
    }
}

// One unit goes through depths 7, 4 and 3 in turn. Depth 4 still counts as deep, and the last step
// proves that the flag is taken away again, since it was set just before.
TEST_F(tile_hazards, ANonSwimmerSinksWhileTheWaterIsDeep)
{
    unitst &u = make_unit(1, 2, 2);
    set_liquid_at(2, 2, 0, 7, 0);
    u.check_tile_hazards();
    EXPECT_TRUE(u.flags3 & SINKING);
    EXPECT_EQ(u.tile_liquid_depth, 7);
    set_liquid_at(2, 2, 0, 4, 0);
    u.check_tile_hazards();
    EXPECT_TRUE(u.flags3 & SINKING);
    set_liquid_at(2, 2, 0, 3, 0);
    u.check_tile_hazards();
    EXPECT_FALSE(u.flags3 & SINKING);
}

// Both units stand in the same depth, and the second one serves as the measure: it sinks from 4
// up, while the held adventurer sinks at 7. Depth 3 comes after 7 so that both flags have to be
// cleared, not merely left unset.
TEST_F(tile_hazards, AnAdventurerHeldAboveTheLiquidSinksOnlyInAFullTile)
{
    // The game mode is global, so it is kept here and put back on the last line.
    const int32_t mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = make_unit(1, 2, 2);
    unitst &other = make_unit(2, 3, 2);
    world.adventurer = &u;
    adventure.held_above_liquid = 1;
    struct depth_case {
        int8_t depth;
        bool adventurer_sinks, other_sinks;
    } cases[] = {{4, false, true}, {6, false, true}, {7, true, true}, {3, false, false}};
    for (const depth_case &c : cases) {
        set_liquid_at(2, 2, 0, c.depth, 0);
        set_liquid_at(3, 2, 0, c.depth, 0);
        u.check_tile_hazards();
        other.check_tile_hazards();
        // The cast makes a failure print the depth as a number; an int8_t would be streamed as a
        // character.
        EXPECT_EQ((u.flags3 & SINKING) != 0, c.adventurer_sinks) << int(c.depth);
        EXPECT_EQ((other.flags3 & SINKING) != 0, c.other_sinks) << int(c.depth);
    }
    // Let go of, depth 4 is deep for the adventurer too.
    adventure.held_above_liquid = 0;
    set_liquid_at(2, 2, 0, 4, 0);
    u.check_tile_hazards();
    EXPECT_TRUE(u.flags3 & SINKING);
    gamemode = mode;
}

TEST_F(tile_hazards, AChasmTakesOnlyAUnitInPlay)
{
    // Static, because a lambda without captures can use it. A static also outlives one run of the
    // test, hence the reset on the next line.
    static int killed = 0;
    killed = 0;
    set_unit_death_service([](unitst &, int16_t cause) { killed += cause == DEATH_CAUSE_CHASM; });
    set_tile(4, 4, 0, 35);
    // Counting from here keeps the checks independent of effects that were there already.
    const size_t marks = world.effects.size();
    unitst &u = make_unit(1, 4, 4);
    EXPECT_TRUE(u.check_tile_hazards());
    EXPECT_EQ(killed, 1);
    // The fall leaves its fading mark where the creature went down.
    ASSERT_EQ(world.effects.size(), marks + 1);
    const effect_recordst &mark = *world.effects.back();
    EXPECT_EQ(mark.kind, EFFECT_KIND_TIMED);
    EXPECT_EQ(mark.x, 4);
    EXPECT_EQ(mark.timer, 100);

    unitst &stray = make_unit(2, 4, 4);
    // Takes the stray, added last, off the active list while it still stands on the chasm tile.
    // That list is thus the one difference from the unit that fell.
    world.units_active.pop_back();
    EXPECT_FALSE(stray.check_tile_hazards());
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(world.effects.size(), marks + 1) << "a unit out of play leaves no mark";
    while (world.effects.size() > marks) world.remove_effect(world.effects.back());
}

// The same web is tried unmarked and marked. Blocks and active units are emptied after each round,
// or the live web of the first round would catch the second unit as well.
TEST_F(tile_hazards, AFlowMarkedSpentCatchesNobody)
{
    for (bool spent : {false, true}) {
        flowst &web = add_flow(8, 3, 3, 0);
        if (spent) web.flags |= FLOW_MARKED;
        unitst &u = make_unit(int32_t(units.size() + 1), 3, 3, 0, "Urist");
        u.flags1 |= LOOK_AGAIN;
        u.check_tile_hazards();
        EXPECT_EQ(u.webbed > 0, !spent);
        for (map_blockst *b : world.map_blocks) b->flows.clear();
        world.units_active.clear();
    }
}

TEST_F(tile_hazards, SteamAndGasPutOutABurningBody)
{
    // Flow types 1 and 9 are each tried on a fresh unit whose body is already burning.
    for (int16_t flow : {int16_t(1), int16_t(9)}) {
        for (map_blockst *b : world.map_blocks) b->flows.clear();
        add_flow(flow, 3, 3, 0, 1);
        unitst &u = make_unit(int32_t(units.size() + 1), 3, 3, 0, "Urist");
        u.body_part_status.assign(2, BODY_PART_STATUS_BURNING);
        // The second part is burning and missing at once, so the step has to cope with such a
        // part; the check below looks at the first one.
        u.body_part_status[1] |= BODY_PART_STATUS_MISSING;
        u.flags1 |= LOOK_AGAIN;
        u.check_tile_hazards();
        EXPECT_FALSE(u.body_part_status[0] & BODY_PART_STATUS_BURNING) << "flow " << flow;
        world.units_active.clear();
    }
}

// The cloud must do two things in one call: report itself by the material's name and pass on the
// material's syndrome.
TEST_F(tile_hazards, ADustCloudIsBreathedInAndTold)
{
    materialst *ash = add_builtin(MATERIAL_TYPE_ASH, TEMPERATURE_NONE, TEMPERATURE_NONE);
    ash->state_name[3] = "ash";
    auto *syn = new syndromest();
    syn->id = 4;
    ash->syndrome.push_back(syn);
    // Must name the same id as the syndrome above, as this list says what the caste catches by
    // breathing.
    creature.caste().syndromes_inhaled = {4};
    add_flow(3, 3, 3, 0, MATERIAL_TYPE_ASH);
    unitst &u = make_unit(1, 3, 3, 0, "Urist");
    u.flags1 |= LOOK_AGAIN;
    u.check_tile_hazards();
    EXPECT_EQ(last_report_text(), "Urist is caught in a cloud of ash!");
    ASSERT_EQ(u.syndromes.size(), 1u);
    EXPECT_EQ(u.syndromes[0]->syndrome_id, 4);
    // The unit's syndrome entries are freed here and the list emptied, so no dead pointers stay
    // behind.
    for (unit_syndromest *s : u.syndromes) delete s;
    u.syndromes.clear();
    creature.caste().syndromes_inhaled.clear();
}

TEST_F(tile_hazards, FlamesLavaMistAndDragonfireHeatTheBodyButNotAnImmuneOne)
{
    // Body heat is tested with the temperature setting on. Its former state is remembered and
    // restored at the end.
    const bool saved_on = d_init.play_flag(D_INIT_PLAY_TEMPERATURE);
    d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
    // The body is a local that each unit merely points to, which is why u.body is set back to null
    // at the end of a round.
    caste_body_infost body;
    auto *part = new caste_body_partst();
    part->spec_heat_total = 1000;  // a step moves it a little, never past the heat
    body.body_parts.push_back(part);
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    for (const bool immune : {false, true}) {
        if (immune) creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_FIREIMMUNE);
        for (int16_t flow : {int16_t(7), int16_t(4), int16_t(6)}) {
            for (map_blockst *b : world.map_blocks) b->flows.clear();
            add_flow(flow, 3, 3, 0);
            unitst &u = make_unit(int32_t(units.size() + 1), 3, 3, 0, "Urist");
            u.body = &body;
            u.body_part_status.assign(1, 0);
            // Has to come before the next line, which writes to the first entry of the temperature
            // list.
            u.ensure_body_part_temperatures();
            // Any value above this start of 10000 counts as heated below.
            u.body_part_temperatures[0] = {10000, 0};
            u.flags1 |= LOOK_AGAIN;
            u.check_tile_hazards();
            // Fire immunity keeps off flames only; lava mist and dragonfire
            // still reach the body.
            const bool heated = !(immune && flow == 7);
            // With immunity, flow 7 must leave the part at 10000 or less, while flows 4 and 6 must
            // still raise it.
            EXPECT_EQ(u.body_part_temperatures[0].temperature > 10000, heated)
                << "flow " << flow << " immune " << immune << " t " << u.body_part_temperatures[0].temperature;
            u.body = nullptr;
            world.units_active.clear();
        }
    }
    creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_FIREIMMUNE);
    if (!saved_on) d_init.play_flags.clear_flag(D_INIT_PLAY_TEMPERATURE);
}

// The huge block value makes the shield turn the flow aside, and 0 leaves the unit to be caught.
// The wording of the report tells the two outcomes apart.
TEST_F(tile_hazards, AShieldRaisedInTimeTurnsTheFlamesAside)
{
    struct block_case {
        int16_t flow;
        int32_t block;
        const char *text;
        bool turned;
    } cases[] = {
        {7, 100000, "Urist blocks the fire.", true},
        {6, 100000, "Urist blocks the dragonfire.", true},
        {7, 0, "Urist is caught in a cloud of flames!", false},
    };
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    for (const block_case &c : cases) {
        for (map_blockst *b : world.map_blocks) b->flows.clear();
        world.reports.reports.clear();
        flowst &f = add_flow(c.flow, 3, 3, 0);
        unitst &u = make_unit(int32_t(units.size() + 1), 3, 3, 0, "Urist");
        shield_itemst shield;
        shield.id = 7;
        shield.block = c.block;
        u.inventory.push_back(new unit_inventory_itemst());
        u.inventory.back()->mode = INVENTORY_WEAPON;
        u.inventory.back()->item = &shield;
        u.flags1 |= LOOK_AGAIN;
        // The fixed seed makes the draws behind the block the same in each round and each run.
        push_random_seed(5);
        u.check_tile_hazards();
        pop_random_generator();
        EXPECT_EQ(last_report_text(), c.text);
        // add_flow starts the density at 100, so 0 means that the block used the flow up.
        EXPECT_EQ(f.density == 0, c.turned) << "a turned flow passes away";
        // The entries were made with new and are freed here, but not the shield, which is a local.
        // Emptying the inventory before the round ends keeps the unit from pointing at a shield
        // that is gone.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        for (unit_item_use_tallyst *t : u.item_use_tally) delete t;
        u.item_use_tally.clear();
        world.units_active.clear();
    }
}
