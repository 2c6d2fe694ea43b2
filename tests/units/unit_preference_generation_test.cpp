// The likes a new unit is born with: who gets them, that they start
// noticed, a civilisation's own weapons, and the hated vermin.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_preference_generation.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Checks which preferences a newly made unit's soul receives, by generating them for fresh units
// and reading the soul's list. The fixture adds a stone, a metal, two weapons and a civilisation
// that uses only the axe to the global world data, and takes them out again afterwards. What is
// certain is checked on every unit, while what is left to chance is counted over many units
// against a loose bound. The fixed seed keeps those counts the same as long as the order of draws
// does not change.
struct unit_preference_generation_test : ::testing::Test {
    int32_t saved_gamemode = gamemode;
    one_caste_creature creature;
    inorganic_rawst stone, metal;
    itemdef_weaponst sword, axe;
    historical_entityst civ;
    // Member initialisers run before the constructor body, so this is the number of weapons before
    // the sword and axe are added, and the game mode above is the one to restore.
    size_t weapons_before = world.raws.itemdefs.weapons.size();

    unit_preference_generation_test()
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        stone.material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
        metal.material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
        // Stone goes in before metal, and both at the end of the list, so their indices are n - 2
        // and n - 1; a later test relies on that order.
        world.raws.inorganics.inorganics.push_back(&stone);
        world.raws.inorganics.inorganics.push_back(&metal);
        for (itemdef_weaponst *w : {&sword, &axe}) {
            // The id is taken just before the push, so it equals the index the weapon gets in the
            // list.
            w->id = int16_t(world.raws.itemdefs.weapons.size());
            world.raws.itemdefs.weapons.push_back(w);
        }
        civ.id = 5;
        civ.weapon_types = {axe.id};
        world.entities.push_back(&civ);
        push_random_seed(126);
    }
    // The world lists only point at members of this fixture, so shrinking them frees nothing.
    // Cutting off the last two inorganics is right only while a test adds none of its own behind
    // them.
    ~unit_preference_generation_test() override
    {
        pop_random_generator();
        gamemode = saved_gamemode;
        world.raws.inorganics.inorganics.resize(world.raws.inorganics.inorganics.size() - 2);
        world.raws.itemdefs.weapons.resize(weapons_before);
        std::erase(world.entities, &civ);
    }
    void make(unitst &u, int32_t civ_id = 5)
    {
        u.set_race_and_caste(creature.race, 0, false);
        u.create_soul();
        u.civ_id = civ_id;
    }
    static int32_t count(const unitst &u, int16_t kind)
    {
        int32_t n = 0;
        for (const unit_preference *p : u.current_soul->preferences) n += p->type == kind;
        return n;
    }
};

}  // namespace

TEST_F(unit_preference_generation_test, OnlyAKeepsteadUnitThatCanLearnGetsLikes)
{
    // Each case spoils exactly one condition on an otherwise eligible unit, so an empty list can
    // be put down to that condition.
    struct casest {
        const char *name;
        void (*change)(unitst &);
    } const cases[] = {
        {"a reanimated unit", [](unitst &u) { u.undead_info = reinterpret_cast<unit_undead_infost *>(&u); }},
        {"a unit that cannot learn",
         [](unitst &u) { u.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS); }},
        {"a unit without a civilisation", [](unitst &u) { u.civ_id = -1; }},
        {"in adventure mode", [](unitst &) { gamemode = GAMEMODE_ADVENTURE; }},
    };
    for (const casest &c : cases) {
        unitst u;
        make(u);
        c.change(u);
        unit_generate_preferences(u, false);
        EXPECT_TRUE(u.current_soul->preferences.empty()) << c.name;
        // The reanimated case stores the unit's own address merely to have a non-null pointer, so
        // it must be cleared before the unit is destroyed. The game mode is global and would
        // otherwise spoil whatever follows the last case.
        u.undead_info = nullptr;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    unitst loner;
    make(loner, -1);
    // Passing true lifts the need for a civilisation, which the same kind of unit fails in the
    // cases above.
    unit_generate_preferences(loner, true);
    EXPECT_FALSE(loner.current_soul->preferences.empty()) << "asked for even without a civilisation";
}

TEST_F(unit_preference_generation_test, LikesStartNoticedAndTheStoneAndMetalAlwaysCome)
{
    unitst u;
    make(u);
    unit_generate_preferences(u, false);
    std::vector<int32_t> materials;
    for (const unit_preference *p : u.current_soul->preferences) {
        EXPECT_TRUE(p->flags & UNIT_PREFERENCE_NOTICED);
        EXPECT_GE(p->value32, 0);
        // The bound is 2 to the 30th, so a value runs from 0 to 1073741823.
        EXPECT_LT(p->value32, 1073741824);
        // Material type 0 with an index stands for an inorganic, which leaves likes for other
        // materials out of the comparison.
        if (p->type == UNIT_PREFERENCE_MATERIAL && p->ids[2] == 0) materials.push_back(p->ids[3]);
    }
    const int32_t n = int32_t(world.raws.inorganics.inorganics.size());
    // Comparing the whole list checks the order too, stone before metal, and that neither is liked
    // twice.
    EXPECT_EQ(materials, (std::vector<int32_t>{n - 2, n - 1})) << "no gem: the gem draw adds nothing";
}

TEST_F(unit_preference_generation_test, ACivilisationsPeopleLikeItsOwnWeapons)
{
    int32_t own = 0, other = 0;
    for (int32_t i = 0; i < 150; ++i) {
        unitst u;
        make(u);
        unit_generate_preferences(u, false);
        // Any weapon other than the axe counts as foreign, whether it is the fixture's sword or
        // one that was already in the world data.
        for (const unit_preference *p : u.current_soul->preferences)
            if (p->type == UNIT_PREFERENCE_ITEM && p->ids[0] == ITEM_TYPE_WEAPON) (p->ids[1] == axe.id ? own : other)++;
    }
    // This check comes first for a reason: without enough axes the next one would say little. The
    // division drops the remainder, so 35 axes would allow 3 other weapons.
    EXPECT_GT(own, 10);
    EXPECT_LE(other, own / 10);
}

TEST_F(unit_preference_generation_test, AHatedVerminIsNeverALikedCreature)
{
    creature.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_VERMIN_HATEABLE);
    for (int32_t i = 0; i < 30; ++i) {
        unitst u;
        make(u);
        // The like is planted before generation so that the draw for a hated creature finds its
        // one candidate already taken. Type 3 is the hated kind, and none may appear.
        auto *liked = new unit_preference();
        liked->type = UNIT_PREFERENCE_CREATURE;
        liked->ids[0] = creature.race;
        u.current_soul->preferences.push_back(liked);
        unit_generate_preferences(u, false);  // the only hateable creature is liked: the draw gives up
        for (const unit_preference *p : u.current_soul->preferences) EXPECT_NE(p->type, 3);
    }
    EXPECT_EQ(draw_until_accepted([] { return false; }), -1) << "a draw that nothing passes ends";
    int32_t n = 0;
    // The third call is the first to be accepted, after two refusals, and the result is 2: the
    // count of refusals, not of calls.
    EXPECT_EQ(draw_until_accepted([&] { return ++n == 3; }), 2);
}

TEST_F(unit_preference_generation_test, FoodsAndClassMaterialsComeFromTheMaterialUseLists)
{
    material_use_listst (&lists)[MATERIAL_USE_LIST_TOTAL] = world.raws.material_registry.use_lists;
    // The lists belong to the global world data, so they are copied here and put back at the end
    // for the tests that follow.
    std::vector<material_use_listst> kept(std::begin(lists), std::end(lists));
    // Water is the only drink, and the only paper and parchment is ash.
    for (material_use_listst &list : lists) list.clear();
    lists[27].add(MATERIAL_TYPE_WATER, -1);
    lists[37].add(MATERIAL_TYPE_ASH, -1);
    lists[38].add(MATERIAL_TYPE_ASH, -1);
    int32_t paper_likes = 0;
    for (int32_t i = 0; i < 60; ++i) {
        unitst u;
        make(u);
        unit_generate_preferences(u, false);
        int32_t drinks = 0;
        for (const unit_preference *p : u.current_soul->preferences) {
            if (p->type == UNIT_PREFERENCE_FOOD) {
                EXPECT_EQ(p->ids[0], ITEM_TYPE_DRINK) << "the other food lists are empty";
                EXPECT_EQ(p->ids[2], MATERIAL_TYPE_WATER);
                ++drinks;
            }
            // Ash was put only into lists 37 and 38, so a liking for it must come from the paper
            // or parchment draw.
            if (p->type == UNIT_PREFERENCE_MATERIAL && p->ids[2] == MATERIAL_TYPE_ASH) {
                EXPECT_EQ(p->value16, 5);
                ++paper_likes;
            }
        }
        EXPECT_EQ(drinks, 1) << "every unit likes a drink";
    }
    // At one in seven, 60 units should give about 8 or 9 such likes, so finding none would mean
    // the draw never happens.
    EXPECT_GT(paper_likes, 0) << "one in seven likes paper or parchment";
    std::copy(kept.begin(), kept.end(), std::begin(lists));
}

TEST_F(unit_preference_generation_test, FormKnowledgeRisesOnlyForALevelAndNotInABaby)
{
    unitst u;
    make(u);
    // Level 0 must not even create an empty entry, which is why the lookup has to return null.
    unit_raise_form_knowledge(u, 2, 40, 0);
    EXPECT_EQ(u.current_soul->find_knowledge(2, 40), nullptr);
    u.mood = 8;
    unit_raise_form_knowledge(u, 2, 40, 3);
    EXPECT_EQ(u.current_soul->find_knowledge(2, 40), nullptr);
    // The call below repeats the previous one exactly; only the mood has changed from 8, so the
    // mood alone caused the refusal.
    u.mood = -1;
    unit_raise_form_knowledge(u, 2, 40, 3);
    ASSERT_NE(u.current_soul->find_knowledge(2, 40), nullptr);
    EXPECT_EQ(u.current_soul->find_knowledge(2, 40)->level, 3);
}

TEST_F(unit_preference_generation_test, TheCreaturesItsPeopleKeepAreLikedByTheirOwnDrawOnly)
{
    one_caste_creature kept_creature;
    // Race and caste are parallel lists, so each race entry needs a caste entry at the same index.
    civ.resources.animals[0].race = {kept_creature.race};
    civ.resources.animals[0].caste = {0};
    civ.resources.animals[4].race = {kept_creature.race};  // kept twice, liked through one draw
    civ.resources.animals[4].caste = {0};
    int32_t liked_kept = 0;
    for (int32_t i = 0; i < 60; ++i) {
        unitst u;
        make(u);
        unit_generate_preferences(u, false);
        int32_t this_unit = 0;
        for (const unit_preference *p : u.current_soul->preferences)
            this_unit += p->type == UNIT_PREFERENCE_CREATURE && p->ids[0] == kept_creature.race;
        EXPECT_LE(this_unit, 1) << "the draw over all creatures passes over what its people keep";
        liked_kept += this_unit;
    }
    // One in two of 60 units is about 30, so a bound of 15 leaves ample room for chance.
    EXPECT_GT(liked_kept, 15) << "one in two likes a creature its people keep";
    for (entity_creature_listst &list : civ.resources.animals) list = {};
}

TEST_F(unit_preference_generation_test, ALikedFormJoinsItsFiguresKnownFormsInOrder)
{
    history_figurest figure;
    figure.global_id = 70;
    world.history.figures.push_back(&figure);
    civ.poetic_form_ids = {9};
    civ.musical_form_ids = {4};
    // The known forms start sorted with a gap, so 9 has to be inserted between 2 and 11; appending
    // it would give 2, 11, 9 and fail.
    figure.ensure_knowledge().known_poetic_forms = {2, 11};
    // All twelve units share one figure, so a form liked by several of them must still be entered
    // only once.
    for (int32_t i = 0; i < 12; ++i) {
        unitst u;
        make(u);
        u.hist_figure_id = figure.global_id;
        unit_generate_preferences(u, false);
    }
    EXPECT_EQ(figure.ensure_knowledge().known_poetic_forms, (std::vector<int32_t>{2, 9, 11}));
    EXPECT_EQ(figure.ensure_knowledge().known_musical_forms, (std::vector<int32_t>{4}));
    civ.poetic_form_ids.clear();
    civ.musical_form_ids.clear();
    // The figure is local to this test, so its pointer has to leave the world's list before the
    // test returns.
    std::erase(world.history.figures, &figure);
}
