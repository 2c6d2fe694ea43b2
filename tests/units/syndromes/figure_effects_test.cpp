/*
 * Checks two later steps in the life of an effect: finalize(), which turns creature, caste and
 * material words into indexes, and apply_to_figure(), which writes the effect into a historical
 * figure or its curse record. The fixture appends creature definitions to the global world and
 * takes them out again, so an index from add_creature() holds for one test. Effects are either
 * built from words and finalized, or given their values directly and applied. Because a tag can
 * also enlist a figure in intrigue, the test of that swaps out the world's nemesis and intrigue
 * lists while it runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/random.h"
#include "core/support/errorlog_lines.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "world/pooled_stores.h"
#include "units/creature_interaction_effect_kinds.h"
#include "world/world.h"

namespace {

// Creatures appended to the world's definitions for one test.
class figure_effects : public ::testing::Test {
protected:
    ~figure_effects() override
    {
        auto &list = world.raws.creatures.creatures;
        for (creature_rawst *c : added_) {
            // Taken out by pointer before the delete, so the shared list never keeps a dangling
            // entry and the creature's position in it doesn't matter.
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            delete c;
        }
    }
    // The creature's index; its castes have the words given and the ages.
    int32_t add_creature(const std::string &token, std::vector<std::string> castes, int32_t maxage = 50)
    {
        auto *c = new creature_rawst();
        c->token = token;
        for (const std::string &word : castes) {
            auto *caste = new caste_rawst();
            caste->token = word;
            // Both ends are the same, so the lifespan can't vary between runs. A maxage of -1
            // makes a body that never dies of age.
            caste->maxage_min = caste->maxage_max = maxage;
            c->caste.push_back(caste);
        }
        world.raws.creatures.creatures.push_back(c);
        added_.push_back(c);
        // The new creature sits at the end of the list, whatever the world already held, so tests
        // use this index and not a fixed number.
        return int32_t(world.raws.creatures.creatures.size() - 1);
    }
    // Holds the words alone; target_races and target_castes are filled when the test calls
    // finalize().
    static creature_interaction_effect_body_transformationst transformation(const std::string &creature,
                                                                            const std::string &caste)
    {
        creature_interaction_effect_body_transformationst effect;
        effect.creature_token = creature;
        effect.caste_token = caste;
        return effect;
    }
    // Creatures the fixture has to delete; the world's list holds the same pointers in the
    // meantime.
    std::vector<creature_rawst *> added_;
};

}  // namespace

TEST_F(figure_effects, ATransformationResolvesToTheLastCreatureOfItsToken)
{
    // FEMALE is caste 0 in this creature and caste 1 in the later one, so the expected caste 1
    // shows which of the two was used.
    add_creature("WOLF", {"FEMALE"});
    const int32_t later = add_creature("WOLF", {"MALE", "FEMALE", "PUP"});
    auto one = transformation("WOLF", "FEMALE");
    one.finalize();
    EXPECT_EQ(one.target_races, std::vector<int32_t>{later});
    EXPECT_EQ(one.target_castes, std::vector<int16_t>{1});

    auto all = transformation("WOLF", "ALL");
    all.finalize();
    // ALL gives one entry for each of the three castes. The race is repeated so that equal
    // positions in the two vectors form a pair: (later, 0), (later, 1), (later, 2).
    EXPECT_EQ(all.target_races, (std::vector<int32_t>{later, later, later}));
    EXPECT_EQ(all.target_castes, (std::vector<int16_t>{0, 1, 2}));
}

TEST_F(figure_effects, AnUnknownCreatureIsLoggedOnceAndBecomesCreatureZero)
{
    add_creature("WOLF", {"MALE"});
    auto effect = transformation("WARG", "MALE");
    // The log may already hold lines, so the test compares against the count taken here and not
    // against zero.
    const size_t before = errorlog_lines().size();
    effect.finalize();
    const std::vector<std::string> lines = errorlog_lines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back(), "Unrecognized Creature/Caste Token in Body Transformation Effect: WARG:MALE");
    // The failed lookup still leaves one race and caste pair, so the vectors aren't empty
    // afterwards.
    EXPECT_EQ(effect.target_races, std::vector<int32_t>{0});
    EXPECT_EQ(effect.target_castes, std::vector<int16_t>{0});
}

TEST_F(figure_effects, AMaterialForceEffectResolvesOnce)
{
    creature_interaction_effect_material_force_adjustst effect;
    effect.mat_token = "NO_SUCH_WORD";
    effect.finalize();
    // The word is cleared even though no material matched it; an empty word is what tells the next
    // finalize() that there is nothing to resolve.
    EXPECT_TRUE(effect.mat_token.empty());
    const size_t lines = errorlog_lines().size();
    // Set by hand to expose a second lookup, which would overwrite the 7 or add another line to
    // the log.
    effect.mat_type = 7;
    effect.finalize();
    EXPECT_EQ(effect.mat_type, 7) << "nothing left to resolve";
    EXPECT_EQ(errorlog_lines().size(), lines);
}

TEST_F(figure_effects, TransformingAFigureMovesItsDeathOfAgeOnlyLaterOrToNever)
{
    const int32_t ageless = add_creature("SPIRIT", {"DEFAULT"}, -1);
    const int32_t mortal = add_creature("HUMAN", {"DEFAULT"}, 60);
    history_figurest figure;
    figure.race = int16_t(mortal);
    figure.caste = 0;
    figure.birth_year = 10;
    figure.birth_season_count = 0;
    // Agrees with the human lifespan above: born in year 10 with a maximum age of 60 gives 70.
    figure.age_death_year = 70;
    figure.age_death_season_count = 5;
    // Fills in the resolved vectors directly, so these effects are applied without a call of
    // finalize().
    auto into = [](int32_t race) {
        creature_interaction_effect_body_transformationst effect;
        effect.target_races = {race};
        effect.target_castes = {0};
        return effect;
    };
    // A fixed seed makes any random draws during the transformations repeat from run to run.
    seed_random_from_tick(5);
    into(mortal).apply_to_figure(figure, false);
    EXPECT_EQ(figure.age_death_year, 70) << "already that body: nothing changes";
    EXPECT_EQ(figure.age_death_season_count, 5);

    auto moon = into(ageless);
    // With a moon window the body isn't changed at once. Race and year of death stay as they are,
    // and the effect's id, 42, is noted in the curse record for the periodic change.
    moon.flags |= CIE_MOON_PHASE_WINDOW;
    moon.id = 42;
    moon.apply_to_figure(figure, false);
    EXPECT_EQ(figure.race, mortal);
    EXPECT_EQ(figure.age_death_year, 70);
    ASSERT_NE(figure.get_curse_info(), nullptr);
    EXPECT_EQ(figure.get_curse_info()->periodic_transformations, std::vector<int32_t>{42});

    // Without the window the change happens immediately, and the lifespan of -1 turns both the
    // year and the season count of death to -1.
    into(ageless).apply_to_figure(figure, false);
    EXPECT_EQ(figure.race, ageless);
    EXPECT_EQ(figure.age_death_year, -1);
    EXPECT_EQ(figure.age_death_season_count, -1);
    ASSERT_NE(figure.info, nullptr);
    EXPECT_NE(figure.info->personality, nullptr) << "a temper of the new body";
}

TEST_F(figure_effects, TagNameAndInteractionEffectsWriteTheCurseRecord)
{
    // Starts without a race or any records; the effects below all work on this one figure, so
    // their results add up in a single curse record.
    history_figurest figure;
    creature_interaction_effect_add_simple_flagst add;
    add.tags1 = 0x4;  // NOPAIN alone
    add.apply_to_figure(figure, false);
    creature_interaction_effect_remove_simple_flagst remove;
    // Removed tags are kept in fields of their own and not subtracted from the added ones, so the
    // 0x4 from the first effect must survive.
    remove.tags1 = 0x10;
    remove.tags2 = 0x1;
    remove.apply_to_figure(figure, false);
    creature_interaction_effect_display_namest name;
    name.name_singular = "fiend";
    name.name_plural = "fiends";
    name.name_adjective = "fiendish";
    name.apply_to_figure(figure, false);
    creature_interaction_effect_body_mat_interactionst material;
    // The 9 comes first and twice: the record has to keep the ids in rising order and without
    // duplicates, hence {3, 9}.
    for (int32_t id : {9, 3, 9}) {
        material.id = id;
        material.apply_to_figure(figure, false);
    }
    // Dereferenced without a check, so the effects applied above must have made the record.
    const histfig_curse_infost &curse = *figure.get_curse_info();
    EXPECT_EQ(curse.added_tags, 0x4u);
    EXPECT_EQ(curse.added_life, 0u);
    EXPECT_EQ(curse.removed_tags, 0x10u);
    EXPECT_EQ(curse.removed_life, 0x1u);
    EXPECT_EQ(curse.name_set, 1);
    EXPECT_EQ(curse.display_name, "fiend");
    EXPECT_EQ(curse.name_adjective, "fiendish");
    EXPECT_EQ(curse.material_interaction_effects, (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(figure.race, -1) << "nothing but the curse record";
}

// A tag that frees a thinking figure from death, breath or stunning brings it
// into intrigue: among the history's scheming figures during the plot steps,
// else its record among those the politics step walks; never an animated
// corpse, a slow learner or a figure the tag leaves mortal.
TEST_F(figure_effects, ADeathlessTagBringsAThinkingFigureIntoIntrigue)
{
    const int32_t thinker = add_creature("THINKER", {"DEFAULT"});
    const int32_t slow = add_creature("SLOW", {"DEFAULT"});
    for (int32_t race : {thinker, slow}) {
        caste_rawst &caste = *world.raws.creatures.creatures[size_t(race)]->caste[0];
        caste.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        // Both creatures can learn. The slow one differs by a single flag, so its row can fail to
        // join for no other reason.
        caste.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        if (race == slow) caste.caste_flags.set_flag(CASTE_RAW_FLAG_SLOW_LEARNER);
    }
    // history is passed on to apply_to_figure() and is true during the plot steps; joins says
    // whether the figure must end up with an intrigue record.
    struct caset {
        const char *what;
        int32_t race;
        uint32_t tags1, tags2;
        bool corpse, history, joins;
    } const cases[] = {
        {"breathless, in the plot steps", thinker, 0x20, 0, false, true, true},
        {"ageless, in play", thinker, 0, 0x1, false, false, true},
        {"unstunnable, in play", thinker, 0x80, 0, false, false, true},
        {"painless only", thinker, 0x4, 0, false, true, false},
        {"a slow learner", slow, 0x2, 0, false, true, false},
        {"an animated corpse", thinker, 0x2, 0, true, false, false},
    };
    // The lists are global. They are copied here, emptied for every row and put back after the
    // last one, so a row sees its own figure alone and later tests find the world as it was.
    const std::vector<nemesis_recordst *> saved_records = world.nemesis.all;
    // A reference, so clearing it and assigning the saved copy at the end act on the world's own
    // list.
    std::vector<nemesis_recordst *> &active = world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE];
    const std::vector<nemesis_recordst *> saved_active = active;
    const std::vector<int32_t> saved_schemers = world.history.intrigue_figures;
    for (const caset &c : cases) {
        // This drops pointers only; the records themselves remain reachable through the saved
        // copy.
        world.nemesis.all.clear();
        active.clear();
        world.history.intrigue_figures.clear();
        history_figurest figure;
        figure.global_id = 600;
        figure.race = int16_t(c.race);
        figure.caste = 0;
        nemesis_recordst *record = new_nemesis_record();
        record->flags.resize(32);
        record->figure = &figure;
        // Figure and record must name each other, the record by pointer and the figure by id,
        // before the tag is applied.
        figure.nemesis_id = record->id;
        // A curse with a name, present before the tag arrives, is what sets the corpse's row
        // apart.
        if (c.corpse) figure.ensure_curse_info().name = "the risen";
        creature_interaction_effect_add_simple_flagst add;
        add.tags1 = c.tags1;
        add.tags2 = c.tags2;
        add.apply_to_figure(figure, c.history);

        // Each step of the chain may be null, so they are tested from the outside in.
        const bool schemes = figure.info && figure.info->relationship && figure.info->relationship->intrigue;
        EXPECT_EQ(schemes, c.joins) << c.what;
        // A joining figure is enlisted in one of two places: its id, 600, here when history is
        // true, otherwise its record in the active list, together with the flag on the record.
        EXPECT_EQ(world.history.intrigue_figures == std::vector<int32_t>{600}, c.joins && c.history) << c.what;
        EXPECT_EQ(active == std::vector<nemesis_recordst *>{record}, c.joins && !c.history) << c.what;
        EXPECT_EQ(record->flags.is_set(NEMESIS_FLAG_INTRIGUE), c.joins && !c.history) << c.what;
        // The figure is a local that ends with this pass, so the record lets go of it before its
        // slot is released.
        record->figure = nullptr;
        nemesis_pool_release_slot(record->pool_slot);
    }
    world.nemesis.all = saved_records;
    active = saved_active;
    world.history.intrigue_figures = saved_schemers;
}
