// The character a unit is drawn with: the adventurer's company, special
// glyphs, the keepstead's own people and soldiers' tiles.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_glyph.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint8_t TILE = 'g', SOLDIER_TILE = 'S';

struct unit_glyph_test : ::testing::Test {
    int32_t saved_gamemode = gamemode;
    int16_t saved_race = plotinfo.race_id;
    int32_t saved_civ = plotinfo.civ_id;
    one_caste_creature creature;
    unitst adventurer, other;
    unit_undead_infost raised;

    unit_glyph_test()
    {
        creature.creature().tile = TILE;
        creature.creature().soldier_tile = SOLDIER_TILE;
        creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        for (unitst *u : {&adventurer, &other}) u->set_race_and_caste(creature.race, 0, false);
        adventurer.id = 1;
        other.id = 2;
        plotinfo.race_id = int16_t(creature.race);
        plotinfo.civ_id = 8;
    }
    ~unit_glyph_test() override
    {
        other.undead_info = nullptr;
        world.adventurer = nullptr;
        world.units_active.clear();
        gamemode = saved_gamemode;
        plotinfo.race_id = saved_race;
        plotinfo.civ_id = saved_civ;
    }
    void in_adventure()
    {
        gamemode = GAMEMODE_ADVENTURE;
        world.adventurer = &adventurer;
        world.units_active = {&adventurer, &other};
    }
};

}  // namespace

TEST_F(unit_glyph_test, TheAdventurersLivingCompanyIsDrawnAsPeople)
{
    in_adventure();
    EXPECT_EQ(unit_glyph(adventurer, false), '@');
    EXPECT_EQ(unit_glyph(other, false), TILE) << "a stranger shows its creature";
    other.relationship_ids[5] = adventurer.id;
    EXPECT_EQ(unit_glyph(other, false), '@');
    EXPECT_EQ(unit_blinking_glyph(other), '@');

    // A raised companion: its raised mark while the watch lasts, else its
    // creature, never a person.
    other.undead_info = &raised;
    raised.watch_counter = 1;
    EXPECT_EQ(unit_glyph(other, false), 253);
    raised.watch_counter = 0;
    EXPECT_EQ(unit_glyph(other, false), TILE);
    EXPECT_EQ(unit_glyph(other, true), TILE) << "a raised body cannot learn";
}

TEST_F(unit_glyph_test, GhostsAndRaisedBodiesOutrankTheCreatureUnlessPlainIsAsked)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    other.civ_id = 8;  // one of the keepstead's own
    unitst ghost;  // of no creature: its tile is '?'
    ghost.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_EQ(unit_glyph(ghost, false), 165);
    EXPECT_EQ(unit_glyph(ghost, true), '?');
    unitst raised_body;
    raised_body.undead_info = &raised;
    raised.watch_counter = 3;
    EXPECT_EQ(unit_glyph(raised_body, false), 253);
    EXPECT_EQ(unit_glyph(raised_body, true), '?');
    raised_body.undead_info = nullptr;
    EXPECT_EQ(unit_glyph(other, false), TILE) << "one of the keepstead's own shows its creature";

    // A forced glyph outranks the ghost and the creature, but not the plain
    // question nor the adventurer's company.
    ghost.forced_glyph = 'X';
    EXPECT_EQ(unit_glyph(ghost, false), 'X');
    EXPECT_EQ(unit_glyph(ghost, true), '?');
    in_adventure();
    adventurer.forced_glyph = 'X';
    EXPECT_EQ(unit_glyph(adventurer, false), '@');
}

TEST_F(unit_glyph_test, TheKeepsteadShowsStrangersOfItsPeopleAndItsMarkedSoldiersAsPeople)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    other.civ_id = 9;  // a visitor of the keepstead's race
    EXPECT_EQ(unit_glyph(other, true), '@');
    other.civ_id = 8;
    EXPECT_EQ(unit_glyph(other, true), TILE);
    other.profession = 77;  // SPEARMAN
    EXPECT_EQ(unit_blinking_glyph(other), SOLDIER_TILE);
    other.flags1 |= 1u << 11;
    EXPECT_EQ(unit_blinking_glyph(other), '@');
    EXPECT_EQ(other.get_display_char(), '@') << "the map draws the blinking glyph";
}
