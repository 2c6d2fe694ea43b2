// A summoned creature: nothing without a candidate, a vermin record for a
// small creature, a unit that lies down on an occupied tile, the arena's
// numbered names, the effect's time, and the pet bond only with a summoner.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/interaction/interaction_context.h"
#include "defs/interaction/interaction_effect.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "units/unit_summon.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Each test calls one creature onto a small map and looks at what the world then holds. The
// fixture offers the effect a single race and caste, and the tests vary the effect's flags and
// times, the game mode and the summoner around that. The unit lists, the vermin, the per-race
// summon record and the two mode variables are global, so they are put back after each test. The
// summon helper tells what happened by whether the world's unit list grew, which makes a null
// result mean either nothing at all or a vermin record.
class unit_summon : public local_map_test {
protected:
    unit_summon()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        saved_gametype_ = gametype;
        saved_gamemode_ = gamemode;
        gametype = 0;
        gamemode = GAMEMODE_KEEPSTEAD;
        // A fixed seed gives every test the same draws, whatever ran before it.
        seed_random_from_tick(5);
        beast.creature().name[0] = "troll";
        // Races and castes are parallel lists, so they are filled and cleared together.
        effect.candidate_races = {beast.race};
        effect.candidate_castes = {0};
    }
    ~unit_summon() override
    {
        // The lists are emptied before the pool, so that none of them is left pointing at a unit
        // that is gone.
        world.units_active.clear();
        world.units_all.clear();
        unit_pool_clear();
        // The vermin list holds plain pointers; clearing it alone would leak the records.
        for (verminst *v : world.vermin) delete v;
        world.vermin.clear();
        world.summons_by_race.clear();
        gametype = saved_gametype_;
        gamemode = saved_gamemode_;
    }
    unitst *summon(unitst *summoner = nullptr, const interaction_contextst *context = nullptr, int16_t x = 4,
                   int16_t y = 4)
    {
        // The new unit is taken to be the last in the list, and only if the list grew during the
        // call. A bare call to back() would hand out an earlier summon when this one was refused.
        const size_t before = world.units_all.size();
        summon_unit_for_interaction(world, summoner, effect, context, x, y, 0);
        return world.units_all.size() > before ? world.units_all.back() : nullptr;
    }
    one_caste_creature beast;
    interaction_effect_summon_unitst effect;

private:
    int32_t saved_gametype_ = 0, saved_gamemode_ = 0;
};

}  // namespace

TEST_F(unit_summon, NoCandidateSummonsNothingAndASmallCreatureBecomesVermin)
{
    effect.candidate_races.clear();
    effect.candidate_castes.clear();
    effect.required_creature_flags = {-1};  // a flag no creature has
    EXPECT_EQ(summon(), nullptr);
    // The null result above would also come from a summon that turned into vermin, so the vermin
    // list has to be checked as well.
    EXPECT_TRUE(world.vermin.empty());

    effect.required_creature_flags.clear();
    effect.candidate_races = {beast.race};
    effect.candidate_castes = {0};
    // The flag array must be long enough before a flag can be set in it.
    beast.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
    beast.creature().flags.set_flag(CREATURE_RAW_FLAG_SMALL_RACE);
    // The same call now succeeds, yet still returns null, because the small creature goes into the
    // vermin list and not among the units.
    EXPECT_EQ(summon(), nullptr);
    ASSERT_EQ(world.vermin.size(), 1u);
    EXPECT_EQ(world.vermin[0]->race, beast.race);
    EXPECT_EQ(world.vermin[0]->count, 1);
    EXPECT_EQ(world.vermin[0]->x, 4);
    EXPECT_TRUE(world.vermin[0]->flags & (1u << 3));
    EXPECT_GT(world.vermin[0]->countdown, 0);
}

TEST_F(unit_summon, ASummonStandsWhereCalledOrLiesDownBesideAnotherAndStaysForTheEffectsTime)
{
    effect.time_min = 10;
    effect.time_max = 12;
    unitst *first = summon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos.x, 4);
    EXPECT_EQ(first->race, beast.race);
    EXPECT_FALSE(first->flags1 & UNIT_FLAGS1_PRONE);
    // Both ends of the range count: 10, 11 and 12 are all valid draws.
    EXPECT_GE(first->vanish_countdown, 10);
    EXPECT_LE(first->vanish_countdown, 12);
    EXPECT_NE(std::find(world.units_active.begin(), world.units_active.end(), first), world.units_active.end());
    EXPECT_TRUE(world.get_occupancy(4, 4, 0) & OCC_UNIT);

    // A negative minimum switches the time limit off even though the maximum is still 12, and the
    // countdown stays at 0.
    effect.time_min = -1;
    // The first summon still stands on 4, 4, so the second is put there lying down. The tile marks
    // a prone unit with a bit of its own.
    unitst *second = summon();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_TRUE(world.get_occupancy(4, 4, 0) & OCC_UNIT_PRONE);
    EXPECT_EQ(second->vanish_countdown, 0);

    // Off the map nothing is called up, rather than a unit left unplaced.
    const size_t listed = world.units_all.size();
    // Only one coordinate is bad in each call, x below zero and then y past the edge, so each
    // bound is tested by itself.
    EXPECT_EQ(summon(nullptr, nullptr, -1, 4), nullptr);
    EXPECT_EQ(summon(nullptr, nullptr, 4, 200), nullptr);
    EXPECT_EQ(world.units_all.size(), listed);
}

TEST_F(unit_summon, TheArenaNumbersItsSummonsByRace)
{
    gametype = GAMETYPE_ARENA;
    // Separate tiles keep the summons from affecting each other's placing; only their number
    // matters here.
    summon(nullptr, nullptr, 3, 3);
    summon(nullptr, nullptr, 5, 5);
    unitst *third = summon(nullptr, nullptr, 7, 7);
    ASSERT_NE(third, nullptr);
    // The name is the race's name with a capital and the running number, so the third troll is
    // Troll 3.
    EXPECT_EQ(third->name.firstname, "Troll 3");
    EXPECT_TRUE(third->name.has_name);
    // Outside the arena the fourth summon of the same race gets no name.
    gametype = 0;
    unitst *outside = summon(nullptr, nullptr, 9, 9);
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(outside->name.has_name);
}

TEST_F(unit_summon, OnlyASummonerMakesAPetOfTheSummoned)
{
    // The flag asks for a pet, but without a summoner there is nobody to own it and the creature
    // stays wild.
    effect.summon_flags = 1;
    unitst *wild = summon();
    ASSERT_NE(wild, nullptr);
    EXPECT_FALSE(wild->flags1 & UNIT_FLAGS1_TAME);

    unitst *caller = unitst::create();
    // The two ids differ, so a mix-up between civilisation and group would show in the pet.
    caller->civ_id = 12;
    caller->keepstead_group_id = 3;
    interaction_contextst context;
    context.kind = 0;
    unitst *pet = summon(caller, &context, 6, 6);
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(pet->flags1 & UNIT_FLAGS1_TAME);
    EXPECT_EQ(pet->training_level, 7);
    EXPECT_EQ(pet->relationship_ids[0], caller->id);
    EXPECT_EQ(pet->group_leader_id, caller->id);
    EXPECT_EQ(pet->civ_id, 12);
    EXPECT_EQ(pet->keepstead_group_id, 3);
    EXPECT_EQ(pet->keepstead_group_values[1], 2);
    EXPECT_EQ(pet->keepstead_group_values[2], caller->keepstead_group_values[2]);
    EXPECT_EQ(pet->keepstead_group_key, -1);
    EXPECT_EQ(pet->hist_figure_id, -1) << "outside an adventure the pet enters no history";

    // Same summoner and context as before with the flag off: a summoner alone does not tame the
    // creature either.
    effect.summon_flags = 0;
    unitst *untamed = summon(caller, &context, 8, 8);
    ASSERT_NE(untamed, nullptr);
    EXPECT_FALSE(untamed->flags1 & UNIT_FLAGS1_TAME);
}

TEST_F(unit_summon, APartyMembersPetJoinsThePartyAsItsOwnersPet)
{
    // The sizes are kept so that the figures and records made below can be cut off again at the
    // end.
    const size_t figures_before = world.history.figures.size(), records_before = world.nemesis.all.size();
    gamemode = GAMEMODE_ADVENTURE;
    effect.summon_flags = 1;
    unitst *caller = unitst::create();
    // Party membership goes by historical figure, so the caller needs one before it can be listed.
    nemesis_recordst *owner = caller->get_or_make_nemesis(false, true, false);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(caller->hist_figure_id, -1);
    interaction_contextst context;
    context.kind = 1;

    // Not of the party: a pet, but no figure of its own.
    unitst *stray = summon(caller, &context, 6, 6);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->hist_figure_id, -1);

    // From here on the caller counts as a party member. The stray had to be summoned before this
    // line to take the other course.
    adventure.party_figure_ids = {caller->hist_figure_id};
    unitst *pet = summon(caller, &context, 8, 8);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->hist_figure_id, -1);
    EXPECT_EQ(adventure.party_animal_figure_ids, std::vector<int32_t>{pet->hist_figure_id});
    history_figurest *figure = world.history.find_figure(pet->hist_figure_id);
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->find_hf_link(HISTFIG_HF_LINK_PET_OWNER, caller->hist_figure_id), nullptr);
    EXPECT_TRUE(figure->flags.is_set(14) && figure->flags.is_set(15));
    nemesis_recordst *record = nemesis_recordst::find_by_figure_id(world.nemesis.all, pet->hist_figure_id);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->flags.is_set(7) && record->flags.is_set(8));
    // Leader and companions are linked by record id, not by unit id. The list holds just this one
    // pet, so the stray was not added to it.
    EXPECT_EQ(record->group_leader_id, owner->id);
    EXPECT_EQ(owner->companions, std::vector<int32_t>{record->id});

    adventure.clear_party_lists();
    world.history.figures.resize(figures_before);
    world.nemesis.all.resize(records_before);
}
