// Filling a new unit's soul: natural skills, the draws a profession, a
// background and social life give, the labors, and the social skills a
// character allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "history/entity.h"
#include "history/figure_personality_profile.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "units/personality.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "units/unit_soul_setup.h"
#include "world/world.h"

namespace {

// Fills souls through unit_set_up_soul_contents and checks the skills, labors, needs, character
// and known forms that result. The fixture builds a creature with one caste, a unit of it with a
// new soul, and a civilisation that the unit belongs to only after join_civilisation(). It empties
// the global skill tables of the professions, so a unit draws from a profession only what the test
// lists, and its destructor restores them with the game mode. Most of the fixture's tests adjust
// the caste, the tables or the civilisation first, then run the set-up and look records up by
// skill. Two plain tests cover the number of draws and the personality gates without it.
struct unit_soul_setup_test : ::testing::Test {
    one_caste_creature creature;
    unitst u;
    historical_entityst civ;
    // Set by the member initialiser, which runs before the constructor body changes the mode.
    int32_t saved_gamemode = gamemode;
    std::vector<int16_t> saved_main[PROFESSION_COUNT], saved_secondary[PROFESSION_COUNT];

    unit_soul_setup_test()
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        caste_rawst &c = creature.caste();
        c.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        c.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        // A rate of 100 leaves experience unscaled, which the sums below rely on: 60 draws of 500
        // come to 30000.
        std::fill(std::begin(c.skill_rate_improve), std::end(c.skill_rate_improve), 100);
        u.race = int16_t(creature.race);
        u.caste = 0;
        u.create_soul();
        civ.id = 77;
        // A people that practises every skill, unless a test says otherwise.
        std::fill(std::begin(civ.skill_permitted), std::end(civ.skill_permitted), true);
        geometry_tablesst &t = world.geometry_tables;
        for (int32_t p = 0; p < PROFESSION_COUNT; ++p) {
            saved_main[p] = t.profession_skills[p];
            saved_secondary[p] = t.profession_skills_secondary[p];
            t.profession_skills[p].clear();
            t.profession_skills_secondary[p].clear();
        }
    }
    ~unit_soul_setup_test() override
    {
        gamemode = saved_gamemode;
        // The civilisation is a member and dies with the fixture, so its pointer must leave the
        // global list. For a test that did not join, this removes nothing.
        std::erase(world.entities, &civ);
        geometry_tablesst &t = world.geometry_tables;
        for (int32_t p = 0; p < PROFESSION_COUNT; ++p) {
            t.profession_skills[p] = saved_main[p];
            t.profession_skills_secondary[p] = saved_secondary[p];
        }
    }
    // Both steps are needed: the unit holds only an id, and the entity can be found by that id
    // only once it is listed in the world.
    void join_civilisation()
    {
        world.entities.push_back(&civ);
        u.civ_id = civ.id;
    }
    // Returns null if the soul has no record of the skill, so tests check for null before reading
    // a rating. The unit must have a soul.
    const unit_skill *record(int16_t skill) const
    {
        for (const unit_skill *s : u.current_soul->skills)
            if (s->skill == skill) return s;
        return nullptr;
    }
    std::vector<int16_t> skills_held() const
    {
        std::vector<int16_t> out;
        for (const unit_skill *s : u.current_soul->skills) out.push_back(s->skill);
        return out;
    }
    // The caste keeps natural skills in three parallel lists, so one entry has to be added to all
    // three to keep the indexes in step.
    void natural(int16_t skill, int32_t rating)
    {
        creature.caste().natural_skill_id.push_back(skill);
        creature.caste().natural_skill_lvl.push_back(rating);
        creature.caste().natural_skill_exp.push_back(0);
    }
};

// Relies on the social skills being numbered in one unbroken run, with both ends included.
bool social(int16_t s) { return s >= SKILL_PERSUASION && s <= SKILL_PACIFY; }

}  // namespace

TEST(ProfessionSkillDraws, ByProfession)
{
    // A count of 0 and a count of -1 are not the same. A child has 0 and draws nothing from its
    // table, while a miner, listed here with -1, still ends up with carpentry in a test below.
    struct casest {
        int16_t profession;
        int32_t main, secondary;
    } const cases[] = {
        {PROFESSION_MERCHANT, 5, 5},      {PROFESSION_SPEARMAN, 6, 6},     {PROFESSION_MASTER_AXEMAN, 60, 60},
        {PROFESSION_WRESTLER, 4, 2},      {PROFESSION_MASTER_THIEF, 25, 25}, {PROFESSION_RECRUIT, 0, 0},
        {PROFESSION_CHILD, 0, 0},         {PROFESSION_MERCENARY, 0, 0},    {PROFESSION_MINER, -1, -1},
        {PROFESSION_MESSENGER, -1, -1},   {PROFESSION_NONE, 0, 0},
    };
    for (const casest &c : cases) {
        // No row expects 99, so an output left unwritten shows up even where the answer is 0.
        int32_t main = 99, secondary = 99;
        profession_skill_draws(c.profession, main, secondary);
        EXPECT_EQ(main, c.main) << c.profession;
        EXPECT_EQ(secondary, c.secondary) << c.profession;
    }
}

TEST_F(unit_soul_setup_test, NaturalSkillsAreCappedButKeepTheirNaturalRating)
{
    // A child makes no profession draws, so the ratings checked here come from the natural skills
    // and the record added by hand.
    u.profession2 = PROFESSION_CHILD;
    natural(SKILL_AXE, 5000);
    natural(SKILL_CLIMBING, 0);
    natural(SKILL_SWIMMING, -3);
    natural(SKILL_NONE, 50);
    // This skill is already held when the natural one arrives: 2900 + 500 = 3400, which is cut to
    // 3000. The record is not doubled, and natural_rating takes the 500 as given.
    auto *had = new unit_skill();
    had->skill = SKILL_SHIELD;
    had->rating = 2900;
    unit_soulst::add_skill_record(had, u.current_soul->skills);
    natural(SKILL_SHIELD, 500);
    unit_set_up_soul_contents(u, false, false, false);
    ASSERT_NE(record(SKILL_AXE), nullptr);
    EXPECT_EQ(record(SKILL_AXE)->rating, 3000);
    EXPECT_EQ(record(SKILL_AXE)->natural_rating, 5000);
    EXPECT_EQ(record(SKILL_SHIELD)->rating, 3000) << "an added rating is held to the cap";
    EXPECT_EQ(record(SKILL_SHIELD)->natural_rating, 500);
    EXPECT_EQ(record(SKILL_CLIMBING), nullptr) << "a rating of 0 makes no record";
    EXPECT_EQ(record(SKILL_SWIMMING), nullptr);
    // The best fighting rating is 3000, and ten times that is held to 100.
    EXPECT_EQ(u.current_soul->hardening, 100) << "ten times the best fighting rating, at most 100";
}

TEST_F(unit_soul_setup_test, AMasterDrawsItsProfessionsSkills)
{
    u.profession2 = PROFESSION_MASTER_SWORDSMAN;
    // With a single skill in the table all 60 draws fall on it, so the result is exact although
    // the draws are random.
    world.geometry_tables.profession_skills[PROFESSION_MASTER_SWORDSMAN] = {SKILL_SWORD};
    world.geometry_tables.profession_skills_secondary[PROFESSION_MASTER_SWORDSMAN] = {SKILL_DODGING};
    unit_set_up_soul_contents(u, false, false, false);
    // 60 draws of 500: ratings 1 to 20 cost 29000, 1000 is left.
    ASSERT_NE(record(SKILL_SWORD), nullptr);
    // The first rating costs 500 and the following ones 100 more each time: 20 x 500 + 100 x (0 +
    // 1 + ... + 19) = 10000 + 19000 = 29000. Rating 21 would cost 2500, so the last 1000 stays as
    // experience.
    EXPECT_EQ(record(SKILL_SWORD)->rating, 20);
    EXPECT_EQ(record(SKILL_SWORD)->experience, 1000);
    EXPECT_EQ(record(SKILL_DODGING)->rating, 20);
    EXPECT_EQ(skills_held(), (std::vector<int16_t>{SKILL_SWORD, SKILL_DODGING})) << "no civilisation, no background";
    EXPECT_EQ(u.current_soul->hardening, 100);
}

TEST_F(unit_soul_setup_test, AChildOfACivilisationLearnsOnlyToTalk)
{
    // The backgrounds are drawn: a seed of its own, whatever ran before.
    push_random_seed(5);
    join_civilisation();
    u.profession2 = PROFESSION_CHILD;
    // Mining is on offer in the child's table but must not be learned, because a child makes no
    // draws from it.
    world.geometry_tables.profession_skills[PROFESSION_CHILD] = {SKILL_MINING};
    unit_set_up_soul_contents(u, true, false, false);
    const std::vector<int16_t> held = skills_held();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(held.empty());
    for (int16_t s : held) EXPECT_TRUE(social(s)) << s;

    // A miner of the same civilisation has a background too.
    unitst miner;
    miner.race = u.race;
    miner.caste = 0;
    miner.civ_id = civ.id;
    miner.profession2 = PROFESSION_MINER;
    miner.create_soul();
    unit_set_up_soul_contents(miner, true, false, false);
    bool other = false;
    // The fixture emptied the miner's profession table, so a skill outside the social run has to
    // come from the background.
    for (const unit_skill *s : miner.current_soul->skills) other |= !social(s->skill);
    EXPECT_TRUE(other);
    pop_random_generator();
}

// A profession's skills its people do not practise are never drawn.
TEST_F(unit_soul_setup_test, ASkillItsPeopleDoNotPractiseIsNeverDrawn)
{
    join_civilisation();
    u.profession2 = PROFESSION_MINER;
    world.geometry_tables.profession_skills[PROFESSION_MINER] = {SKILL_MINING, SKILL_CARPENTRY};
    // The fixture permitted all skills, so mining is now the single exception. The draws must fall
    // on carpentry instead of being lost.
    civ.skill_permitted[SKILL_MINING] = false;
    unit_set_up_soul_contents(u, false, false, false);
    EXPECT_EQ(record(SKILL_MINING), nullptr);
    ASSERT_NE(record(SKILL_CARPENTRY), nullptr);
}

TEST_F(unit_soul_setup_test, LaborsAreSetEvenWithoutASoul)
{
    unitst soulless;
    // The labors start switched on, so finding them all off proves that the set-up cleared them
    // before it stopped for want of a soul.
    std::fill(std::begin(soulless.labors), std::end(soulless.labors), uint8_t(1));
    unit_set_up_soul_contents(soulless, true, false, false);
    EXPECT_TRUE(std::all_of(std::begin(soulless.labors), std::end(soulless.labors), [](uint8_t l) { return !l; }))
        << "a stranger in the keepstead has no labors";
}

TEST_F(unit_soul_setup_test, ATemplateKeepsPersonalityAndSkills)
{
    // Given so that the empty skill list below proves something: for a soul copied from a template
    // even the natural skills are skipped. The last argument asks for this.
    natural(SKILL_AXE, 4);
    u.current_soul->personality.facets[FACET_HUMOR] = 13;
    unit_set_up_soul_contents(u, true, false, true);
    EXPECT_TRUE(u.current_soul->skills.empty());
    EXPECT_EQ(u.current_soul->personality.facets[FACET_HUMOR], 13);
}

TEST_F(unit_soul_setup_test, AnAlcoholDependentCasteWantsADrink)
{
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_ALCOHOL_DEPENDENT);
    u.profession2 = PROFESSION_CHILD;
    // An odd starting value that shows whether the counter was touched. The first call, with the
    // third argument set, leaves it at 500. The full run puts it back to 0 and adds a need of type
    // 1.
    u.set_status_counter(13, 500);
    unit_set_up_soul_contents(u, false, true, false);
    EXPECT_EQ(*u.get_status_counter(13), 500) << "stopped after the labors";
    unit_set_up_soul_contents(u, false, false, false);
    ASSERT_NE(u.get_status_counter(13), nullptr);
    EXPECT_EQ(*u.get_status_counter(13), 0);
    bool wants = false;
    for (const need_entryst *n : u.current_soul->personality.need) wants |= n->type == 1;
    EXPECT_TRUE(wants);
}

TEST(PersonalityGates, SocialSkillsFollowTheCharacter)
{
    personalityst p;
    const int32_t truth = *value_type_table.get_value("TRUTH");
    EXPECT_TRUE(p.passes_action_gate(SKILL_LYING)) << "no value at all: strength 0";
    // The limit is 10 inclusive: this strength still allows lying, and 11 forbids it.
    p.value.push_back(new value_entryst{truth, 10});
    EXPECT_TRUE(p.passes_action_gate(SKILL_LYING));
    p.value.back()->strength = 11;
    EXPECT_FALSE(p.passes_action_gate(SKILL_LYING));
    // Valuing truth does not bar negotiation, and a skill outside social life such as mining
    // passes as well.
    EXPECT_TRUE(p.passes_action_gate(SKILL_NEGOTIATION));
    EXPECT_TRUE(p.passes_action_gate(SKILL_MINING));
    p.facets[FACET_ASSERTIVENESS] = 20;
    EXPECT_FALSE(p.passes_action_gate(SKILL_PERSUASION));
    p.facets[FACET_ASSERTIVENESS] = 80;
    EXPECT_TRUE(p.passes_action_gate(SKILL_PERSUASION));
    p.facets[FACET_FRIENDLINESS] = 39;
    EXPECT_FALSE(p.passes_action_gate(SKILL_FLATTERY));

    // By now truth stands at 11, assertiveness at 80 and friendliness at 39. Lying and flattery
    // drop out, and the two that remain keep their order.
    std::vector<int16_t> skills = {SKILL_LYING, SKILL_NEGOTIATION, SKILL_FLATTERY, SKILL_PERSUASION};
    p.filter_social_skills(skills);
    EXPECT_EQ(skills, (std::vector<int16_t>{SKILL_NEGOTIATION, SKILL_PERSUASION}));
}

TEST_F(unit_soul_setup_test, SocialSeedsGoOnlyToAllowedSkills)
{
    personalityst &p = u.current_soul->personality;
    // Far above the limit of 10, so lying is closed before the seeds are drawn.
    p.value.push_back(new value_entryst{*value_type_table.get_value("TRUTH"), 50});
    u.current_soul->seed_social_skills();
    int32_t bought = 0;
    for (const unit_skill *s : u.current_soul->skills) {
        EXPECT_NE(s->skill, SKILL_LYING);
        EXPECT_TRUE(social(s->skill)) << s->skill;
        bought += s->rating;
    }
    // The worst spread is two draws on each of five skills. The 1000 buys rating 1 for 500, and
    // the other 500 falls short of the 600 for rating 2, so 5 is the least the ten draws can buy.
    EXPECT_GE(bought, 5) << "ten draws of 500";
}

TEST_F(unit_soul_setup_test, AFigureGetsTheUnitsCharacterAndItsWorshipAndItsPeoplesForms)
{
    join_civilisation();
    civ.instrument_types = {2};
    civ.poetic_form_ids = {5};
    civ.dance_form_ids = {8, 9};
    auto *figure = new history_figurest();
    figure->global_id = 900;
    // A link of 75 gives a need to pray to figure 33 with severity 5. Had the weak link to 34
    // counted, there would be a need for that figure as well.
    figure->add_hf_link(HISTFIG_HF_LINK_DEITY, 33, 75);
    figure->add_hf_link(HISTFIG_HF_LINK_DEITY, 34, 10);  // too weak to need prayer
    world.history.figures.push_back(figure);
    u.hist_figure_id = 900;
    unit_set_up_soul_contents(u, false, false, false);

    const personalityst &p = u.current_soul->personality;
    const auto prayer = std::find_if(p.need.begin(), p.need.end(),
                                     [](const need_entryst *n) { return n->type == NEED_PRAY_TO_HF; });
    ASSERT_NE(prayer, p.need.end());
    EXPECT_EQ((*prayer)->spec_id, 33);
    EXPECT_EQ((*prayer)->severity, 5);
    ASSERT_TRUE(figure->info && figure->info->personality);
    // The figure takes over the facets the unit was given, so history and the living unit agree
    // from the start.
    EXPECT_TRUE(std::equal(std::begin(p.facets), std::end(p.facets), std::begin(figure->info->personality->personality.facets)));
    EXPECT_EQ(figure->info->personality->wg_mood, -1);

    const soul_knowledgest *known = u.current_soul->knowledge;
    ASSERT_NE(known, nullptr);
    // One instrument, one poetic form and two dance forms, in list order. The third list stays
    // empty because the civilisation was given nothing for it.
    const int32_t expected_counts[SOUL_KNOWLEDGE_LIST_COUNT] = {1, 1, 0, 2};
    for (int32_t list = 0; list < SOUL_KNOWLEDGE_LIST_COUNT; ++list) {
        ASSERT_EQ(int32_t(known->lists[list].size()), expected_counts[list]) << list;
        // 500 is exactly the first level's worth.
        for (const soul_knowledge_entryst *entry : known->lists[list]) EXPECT_EQ(entry->level, 1);
    }

    // A second unit of the figure keeps the character history remembers.
    unitst again;
    again.race = u.race;
    again.caste = 0;
    again.create_soul();
    again.hist_figure_id = 900;
    again.current_soul->personality.facets[FACET_HUMOR] = 13;
    // The two sides are made to differ, 13 against 71, so copying in either direction would show.
    figure->info->personality->personality.facets[FACET_HUMOR] = 71;
    unit_set_up_soul_contents(again, false, false, false);
    EXPECT_EQ(again.current_soul->personality.facets[FACET_HUMOR], 13);
    EXPECT_EQ(figure->info->personality->personality.facets[FACET_HUMOR], 71);

    // This fixture does not look after figures, so this one is unlisted and deleted here, in that
    // order.
    std::erase(world.history.figures, figure);
    delete figure;
}
