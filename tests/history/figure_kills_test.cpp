// A figure's kills: the death events of the figures it killed (which name
// it and give it an epithet), the tallies of creatures that were no figures,
// the honours that count both, and the entity it belongs to most.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/name_vocab.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/support/language_fixture.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

namespace {

// Figure 1, a member of entity 8 whose definition names with every word of a
// rich language, holding honours with entity 8 and with entity 9.
class FigureKills : public ::testing::Test {
protected:
    // The language comes first because the word list is built from its word count. The seed pushed
    // at the end makes the word draws repeatable, and TearDown pops it again.
    void SetUp() override
    {
        fill_rich_language(world.language);
        std::vector<int32_t> words;
        for (int32_t w = 0; w < int32_t(world.language.words.size()); ++w) words.push_back(w);
        // Both sets of each category receive the full word list, so no category is left without
        // words to draw from.
        for (int32_t category = 0; category < 3; ++category) {
            fill_name_word_set(world.language, definition_.selected_words[category], words);
            fill_name_word_set(world.language, definition_.subselected_words[category], words);
        }
        entity_.id = 8;
        entity_.entity_raw = &definition_;
        world.entities.push_back(&entity_);
        figure_.global_id = 1;
        figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 8, 100);
        figure_.info = new histfig_infost();
        figure_.info->skills = std::make_unique<history_figure_skill_profilest>();
        auto &honours = figure_.info->skills->honors;
        honours = std::make_unique<history_figure_honorsst>();
        // The order fixes the indexes used later: entry 0 is the figure's own entity 8, entry 1 is
        // entity 9, to which it has no link.
        for (int32_t entity : {8, 9}) {
            honours->entries.push_back(std::make_unique<history_figure_honor_entryst>());
            honours->entries.back()->entity_id = entity;
        }
        push_random_seed(17);
    }
    void TearDown() override
    {
        // Takes back what SetUp put into global state. The entity is a member of the fixture, so
        // its pointer has to leave world.entities before the fixture is destroyed.
        pop_random_generator();
        figure_.remove_entity_links();
        std::erase(world.entities, &entity_);
        world.language.clear();
    }

    // Takes the index of an honours entry, not an entity id.
    int32_t honour_kills(size_t entry) const { return figure_.info->skills->honors->entries[entry]->kills; }
    // Dereferences the kill profile, which SetUp does not create itself, so call it only after a
    // kill or a tally has been added.
    const history_figure_kill_profilest &kills() const { return *figure_.info->kills; }

    entity_rawst definition_;
    historical_entityst entity_;
    history_figurest figure_;
};

TEST_F(FigureKills, TheFirstKillNamesTheFigureAndTheFifthGivesItAnEpithet)
{
    figure_.name.has_name = true;
    // Only the front half of the compound is given, which leaves the rear half for the first kill
    // to fill.
    figure_.name.words[NAME_WORD_SLOT_FRONT_COMPOUND] = 0;
    figure_.add_killed_figure(30, 0);
    EXPECT_NE(figure_.name.words[NAME_WORD_SLOT_REAR_COMPOUND], -1);
    EXPECT_TRUE(figure_.name.has_name);
    // A full copy, so that the next kills can be compared slot by slot with the name as it stood
    // after one kill.
    const namest named = figure_.name;

    // The events come out of order and 30 comes a second time. The list ends up sorted with 30 in
    // it once, so five calls so far make only four deaths and no epithet yet.
    for (int32_t event : {10, 30, 20, 40}) figure_.add_killed_figure(event, 0);
    EXPECT_EQ(kills().killed_figures, (std::vector<int32_t>{10, 20, 30, 40}));
    for (int32_t slot = 0; slot < NAME_WORD_SLOT_COUNT; ++slot)
        EXPECT_EQ(figure_.name.words[slot], named.words[slot]) << "four kills: slot " << slot;

    figure_.add_killed_figure(50, 0);
    bool epithet = false;
    // A word in one of these slots is enough, so the check does not depend on which form of
    // epithet the draw picks.
    for (int32_t slot : {NAME_WORD_SLOT_THE_ADJ1, NAME_WORD_SLOT_THE_ADJ2, NAME_WORD_SLOT_THE_COMPOUND,
                         NAME_WORD_SLOT_THE, NAME_WORD_SLOT_OF})
        epithet = epithet || figure_.name.words[slot] != -1;
    EXPECT_TRUE(epithet);
    // Every call counts with the honours of the figure's own entity.
    EXPECT_EQ(honour_kills(0), 6);
    // The own entity's 6 is one call, four in the loop and one more, the repeated 30 included.
    // Entity 9 has an honours entry too, but without a membership nothing is added to it.
    EXPECT_EQ(honour_kills(1), 0);
}

TEST_F(FigureKills, NamesAlreadyGivenAreKept)
{
    figure_.name.has_name = true;
    // One epithet slot stays as it was while the others are taken. Six different deaths then pass
    // both the first and the fifth kill, and neither may overwrite a word or fill the open slot.
    for (int32_t slot = 0; slot < NAME_WORD_SLOT_COUNT; ++slot)
        if (slot != NAME_WORD_SLOT_THE_COMPOUND) figure_.name.words[slot] = 1;
    const namest before = figure_.name;
    for (int32_t event = 1; event <= 6; ++event) figure_.add_killed_figure(event, 0);
    for (int32_t slot = 0; slot < NAME_WORD_SLOT_COUNT; ++slot)
        EXPECT_EQ(figure_.name.words[slot], before.words[slot]) << "slot " << slot;
}

TEST_F(FigureKills, TalliesGrowByKindRegionSiteAndUndeadness)
{
    one_caste_creature wolf, bogeyman_a, bogeyman_b, plain_bogeyman;
    for (one_caste_creature *night : {&bogeyman_a, &bogeyman_b, &plain_bogeyman}) {
        // The flag array has to reach the flag's index before it is set, hence the size of index
        // plus one.
        night->caste().caste_flags.resize(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN + 1);
        night->caste().caste_flags.set_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN);
    }
    // Being generated is what joins two bogeymen into one kind. The third has only the bogeyman
    // flag and keeps a tally of its own.
    for (one_caste_creature *made : {&bogeyman_a, &bogeyman_b}) {
        made->creature().flags.resize(CREATURE_RAW_FLAG_GENERATED + 1);
        made->creature().flags.set_flag(CREATURE_RAW_FLAG_GENERATED);
    }
    const auto race = [](const one_caste_creature &c) { return int16_t(c.race); };
    figure_.add_kill_tally(race(wolf), 0, 3, -1, 12, 0, 1);
    figure_.add_kill_tally(race(wolf), 0, -1, -1, -1, 0, 2);         // in the wilds: its own tally
    figure_.add_kill_tally(race(wolf), 0, 3, 77, 12, 0, 4);          // the activity is not kept
    figure_.add_kill_tally(race(wolf), 0, 3, -1, 12, 1, 1);          // zombies: their own tally
    figure_.add_kill_tally(race(bogeyman_a), 0, 3, -1, 12, 0, 1);
    figure_.add_kill_tally(race(bogeyman_b), 0, 3, -1, 12, 0, 1);    // one kind with the first made-up one
    figure_.add_kill_tally(race(plain_bogeyman), 0, 3, -1, 12, 0, 1);

    const history_figure_kill_profilest &k = kills();
    // The tally vectors run in parallel: one index across all of them is one tally, in the order
    // in which the kinds first came up. The second generated bogeyman is filed under the race of
    // the first.
    EXPECT_EQ(k.tally_races, (std::vector<int16_t>{race(wolf), race(wolf), race(wolf), race(bogeyman_a),
                                                    race(plain_bogeyman)}));
    // The first wolf tally is 1 + 4, from the two calls that differ only in the fourth argument;
    // the generated bogeymen give 1 + 1.
    EXPECT_EQ(k.tally_counts, (std::vector<int32_t>{5, 2, 1, 2, 1}));
    EXPECT_EQ(k.tally_sites, (std::vector<int32_t>{12, -1, 12, 12, 12}));
    EXPECT_EQ(k.tally_regions, (std::vector<int32_t>{3, -1, 3, 3, 3}));
    EXPECT_EQ(k.tally_undead_flags, (std::vector<int16_t>{0, 0, 1, 0, 0}));
    // With parentheses this is five entries of -1, one for each tally, not the two values 5 and
    // -1.
    EXPECT_EQ(k.tally_underground_regions, (std::vector<int32_t>(5, -1)));
    // The honours add up the counts of all seven calls, whatever tally they went to: 1 + 2 + 4 + 1
    // + 1 + 1 + 1 = 11.
    EXPECT_EQ(honour_kills(0), 11);
    EXPECT_EQ(honour_kills(1), 0);
}

TEST_F(FigureKills, TheMainEntityIsTheStrongestMembership)
{
    historical_entityst other;
    other.id = 9;
    world.entities.push_back(&other);
    EXPECT_EQ(figure_.get_main_entity(), &entity_);
    // At 200 this is stronger than the member link's 100, so the main entity would change here if
    // strength alone decided.
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_ENEMY, 9, 200);  // no membership
    EXPECT_EQ(figure_.get_main_entity(), &entity_);
    // A prisoner's link does count as belonging, and its 150 beats the 100 of the member link.
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_PRISONER, 9, 150);
    EXPECT_EQ(figure_.get_main_entity(), &other);
    // The entity is local to this test, so its pointer must be out of the world list before the
    // test returns.
    std::erase(world.entities, &other);

    history_figurest loner;
    EXPECT_EQ(loner.get_main_entity(), nullptr);
    loner.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 8, 0);  // a tie of no strength still counts alone
    EXPECT_EQ(loner.get_main_entity(), &entity_);
    loner.remove_entity_links();
}

} // namespace
