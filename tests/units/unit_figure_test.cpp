// A unit in history: its glow with lost eyes, its nemesis record in a unit
// chunk, the figure made for it, and the figure links it changes through the
// unit with their deity needs and the pair table they reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_event_figure_died.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Exercises the tie between a unit and its place in history. Most tests create a unit from the
// pool, call get_or_make_nemesis to give it a record and a figure, then change links through the
// unit or the figure and read them back through the other. The fixture empties the world's figure,
// unit and nemesis lists for each test and puts the saved lists back afterwards. Tests that need
// entities, populations or events replace those world lists themselves and must restore them
// before their local objects go away.
class unit_figure : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
        saved_units_ = world.units_all;
        world.units_all.clear();
        saved_nemesis_ = world.nemesis.all;
        world.nemesis.all.clear();
    }
    // The order matters. The units' references are deleted and their lists emptied while the units
    // still exist, then the pool is cleared, then the records drop their unit pointers, and the
    // saved lists return last, so nothing made by the test is left in them.
    void TearDown() override
    {
        for (unitst *u : world.units_all)
            for (general_refst *ref : u->general_refs) delete ref;
        for (unitst *u : world.units_all) u->general_refs.clear();
        world.units_all.clear();
        unit_pool_clear();
        // A reused record slot lets go of its record's unit, which is gone now.
        for (nemesis_recordst *r : world.nemesis.all) r->unit = nullptr;
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
        world.units_all = saved_units_;
        world.nemesis.all = saved_nemesis_;
        // The chunk position is shared world state; resetting it keeps the next test from
        // continuing in a chunk this one began.
        world.nemesis.unit_chunk_id = -1;
        world.nemesis.unit_chunk_counter = 0;
    }
    std::vector<history_figurest *> saved_figures_;
    std::vector<unitst *> saved_units_;
    std::vector<nemesis_recordst *> saved_nemesis_;
};

} // namespace

TEST_F(unit_figure, AGlowOfTwoEyesLosesAHalfWithEachEye)
{
    one_caste_creature creature;
    creature.creature().glowtile = '"';
    caste_body_infost body;
    // The right eye becomes part 0 and the left part 1, which is what the status indices below
    // refer to.
    for (int16_t side : {BODY_PART_FLAG_RIGHT, BODY_PART_FLAG_LEFT}) {
        auto *eye = new caste_body_partst();
        eye->flags.set_flag(BODY_PART_FLAG_SIGHT);
        eye->flags.set_flag(side);
        body.body_parts.push_back(eye);
    }
    unitst u;
    u.race = creature.race;
    u.caste = 0;
    u.body = &body;
    u.body_part_status.assign(2, 0);
    EXPECT_EQ(u.get_glow_glyph(), '"');
    u.body_part_status[0] = BODY_PART_STATUS_MISSING;
    EXPECT_EQ(u.get_glow_glyph(), '\'');
    u.body_part_status[1] = BODY_PART_STATUS_MISSING;
    EXPECT_EQ(u.get_glow_glyph(), 0);
    u.body_part_status[0] = 0;
    // Part 0 is back while part 1 is still missing, so the half shown depends on which eye is
    // left: a backquote for the right one, an apostrophe for the left.
    EXPECT_EQ(u.get_glow_glyph(), '`');
    u.unconscious = 1;
    EXPECT_EQ(u.get_glow_glyph(), 0);
    u.race = -1;
    u.unconscious = 0;
    // Without a race there is no glow tile to look up, and a question mark comes back instead of
    // 0.
    EXPECT_EQ(u.get_glow_glyph(), '?');
    u.body = nullptr;
}

TEST_F(unit_figure, AHundredUnitsFillAChunkAndTheNextOpensAnother)
{
    historical_entityst civ;
    civ.id = 4;
    const std::vector<historical_entityst *> saved_entities = world.entities;
    // The list points at a local entity, so the saved list has to return before the test ends.
    world.entities = {&civ};
    std::vector<nemesis_recordst *> records;
    // Slots run from 0 to 99. The hundredth unit, index 99, takes the last slot of the first
    // chunk, and index 100 starts a new chunk at slot 0.
    for (int i = 0; i < 101; ++i) {
        unitst *u = unitst::create();
        u->civ_id = 4;
        records.push_back(u->get_or_make_nemesis(false, false, false));
    }
    EXPECT_EQ(records[99]->unit_chunk_slot, 99);
    EXPECT_EQ(records[99]->unit_chunk_id, records[0]->unit_chunk_id);
    EXPECT_EQ(records[100]->unit_chunk_slot, 0);
    EXPECT_NE(records[100]->unit_chunk_id, records[0]->unit_chunk_id);
    // A second call finds the same record.
    unitst *last = world.units_all.back();
    EXPECT_EQ(last->get_or_make_nemesis(false, false, false), records[100]);
    world.entities = saved_entities;
}

TEST_F(unit_figure, ANewFigureLowersItsPopulationOnceAndJoinsItsCivilisation)
{
    entity_populationst population;
    population.races = {7};
    population.counts = {5};
    const std::vector<entity_populationst *> saved_populations = world.entity_populations;
    world.entity_populations = {&population};
    historical_entityst civ;
    civ.id = 4;
    const std::vector<historical_entityst *> saved_entities = world.entities;
    world.entities = {&civ};

    unitst *mother = unitst::create();
    unitst *u = unitst::create();
    u->race = 7;
    u->civ_id = 4;
    u->population_id = 0;
    // Slot 2 of the relationship ids leads to the mother link checked below. The mother never asks
    // for a record herself: making her child's figure has to give her one too.
    u->relationship_ids[2] = mother->id;
    nemesis_recordst *record = u->get_or_make_nemesis(false, false, false);
    ASSERT_NE(record, nullptr);
    history_figurest *figure = u->get_historical_figure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->nemesis_id, record->id);
    EXPECT_EQ(u->first_hist_figure_id, figure->global_id);
    EXPECT_EQ(population.counts[0], 4) << "once, not twice";
    EXPECT_EQ(figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, 4), 100);
    EXPECT_EQ(figure->get_hf_link_strength(HISTFIG_HF_LINK_MOTHER, mother->hist_figure_id), 100);
    // Rules out that the strength above was found under the id -1 of a mother without a figure.
    EXPECT_NE(mother->hist_figure_id, -1);

    population.counts[0] = 0;
    unitst *v = unitst::create();
    v->race = 7;
    v->population_id = 0;
    v->get_or_make_nemesis(false, false, false);
    EXPECT_EQ(population.counts[0], 0) << "never below nothing";
    world.entity_populations = saved_populations;
    world.entities = saved_entities;
}

TEST_F(unit_figure, FigureLinksThroughTheUnit)
{
    unitst *u = unitst::create();
    u->get_or_make_nemesis(false, false, false);
    history_figurest *figure = u->get_historical_figure();
    ASSERT_NE(figure, nullptr);

    unit_soulst soul;
    u->current_soul = &soul;
    struct casest {
        int32_t deity;
        int16_t strength;
        // Strength 24 is the last here that brings no need and 25 the first that does. Deity 103
        // comes twice, at 70 and then at 60, and the need reads 5 after both.
        int32_t severity;  // 0: no need
    } cases[] = {{100, 24, 0}, {101, 25, 1}, {102, 90, 10}, {103, 70, 5}, {103, 60, 5}};
    for (const casest &c : cases) {
        u->add_figure_hf_link(HISTFIG_HF_LINK_DEITY, c.deity, c.strength);
        // Stays 0 when no need names this deity, which is how the table writes "no need".
        int32_t found = 0;
        for (const need_entryst *need : soul.personality.need)
            if (need->type == 2 && need->spec_id == c.deity) found = need->severity;
        EXPECT_EQ(found, c.severity) << "strength " << c.strength;
        EXPECT_GT(figure->get_hf_link_strength(HISTFIG_HF_LINK_DEITY, c.deity), 0) << "the link is made either way";
    }
    // The soul is a local object, so its needs are freed here and the unit lets go of it before
    // the soul's scope ends.
    for (need_entryst *need : soul.personality.need) delete need;
    soul.personality.need.clear();
    u->current_soul = nullptr;

    // The three starting points show a gain of 100 that stops at 100: -20 becomes 80, 40 becomes
    // 100 rather than 140, and no link at all becomes 100.
    figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 9, -20);
    u->make_full_member(9);
    EXPECT_EQ(u->figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 9), 80);
    figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 10, 40);
    u->make_full_member(10);
    EXPECT_EQ(u->figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 10), 100);
    u->make_full_member(11);
    EXPECT_EQ(u->figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 11), 100);

    u->strengthen_figure_hf_link(HISTFIG_HF_LINK_LOVER, 50, 30, 40);
    // Two gains of 30 would make 60; the limit of 40 given as the last argument holds the link
    // there.
    u->strengthen_figure_hf_link(HISTFIG_HF_LINK_LOVER, 50, 30, 40);
    EXPECT_EQ(u->get_figure_hf_link_strength(HISTFIG_HF_LINK_LOVER, 50), 40);

    // Changes of links reset the unit's pair row and column; removing entity
    // links does not.
    unit_pair_cachest &cache = world.unit_pair_cache;
    // The unit gets row and column 3 of the table. Both mirrored cells hold 5 so that a reset of
    // only one of them would show.
    u->pair_cache_slot = 3;
    cache.cells[3][7] = cache.cells[7][3] = 5;
    u->remove_figure_entity_links(9);
    EXPECT_EQ(cache.cells[3][7], 5);
    EXPECT_EQ(u->figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 9), 0);
    // An id of -1 removes the lover link without naming the figure at its other end, here 50.
    u->remove_figure_hf_links(HISTFIG_HF_LINK_LOVER, -1);
    EXPECT_EQ(cache.cells[3][7], -1);
    EXPECT_EQ(cache.cells[7][3], -1);
    EXPECT_EQ(u->get_figure_hf_link_strength(HISTFIG_HF_LINK_LOVER, 50), 0);
    u->pair_cache_slot = -1;

    // A unit without a figure reads as having no link, and asking for full membership does not
    // create a figure for it.
    unitst *nobody = unitst::create();
    EXPECT_EQ(nobody->figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, -1), 0);
    nobody->make_full_member(9);
    EXPECT_EQ(nobody->get_historical_figure(), nullptr);
}

TEST_F(unit_figure, BelongingAndServing)
{
    historical_entityst civ, town;
    civ.id = 1;
    civ.type = 0;
    civ.children = {2};
    town.id = 2;
    town.type = 1;
    const std::vector<historical_entityst *> saved_entities = world.entities;
    world.entities = {&civ, &town};
    unitst *u = unitst::create();
    u->get_or_make_nemesis(false, false, false);
    history_figurest *figure = u->get_historical_figure();
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(u->figure_belongs_to_entity(1));
    figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 2, 100);
    EXPECT_TRUE(u->figure_belongs_to_entity(1)) << "a member of a child group";
    EXPECT_TRUE(u->figure_belongs_to_entity(2));
    // The member link to 2 is still there, so the criminal link outweighs it.
    figure->add_entity_link(HISTFIG_ENTITY_LINK_CRIMINAL, 2, 100);
    EXPECT_FALSE(u->figure_belongs_to_entity(2));
    figure->add_entity_link(HISTFIG_ENTITY_LINK_FORMER_MEMBER, 5, 100);
    EXPECT_FALSE(u->figure_belongs_to_entity(5)) << "former links do not count";

    EXPECT_FALSE(u->serves_entity(7));
    figure->add_entity_link(HISTFIG_ENTITY_LINK_SQUAD, 7, 100);
    EXPECT_TRUE(u->serves_entity(7));
    // The squad's entity comes out as the main one although the member link to 2 was added
    // earlier.
    EXPECT_EQ(u->get_main_entity(), 7);
    world.entities = saved_entities;
}

TEST_F(unit_figure, WhoeverKillsAFigureEntersHistoryAsItsSlayer)
{
    unitst *victim = unitst::create();
    victim->get_or_make_nemesis(false, false, false);
    history_figurest *slain = victim->get_historical_figure();
    ASSERT_NE(slain, nullptr);
    unitst *attacker = unitst::create();
    ASSERT_EQ(attacker->hist_figure_id, -1);
    // The recorded death joins the world's event lists. They are copied here and restored before
    // the event is deleted, so neither list keeps a pointer to it.
    const std::vector<history_eventst *> saved_events = world.history.events;
    const std::vector<history_eventst *> saved_deaths = world.history.death_events;
    history_event_hist_figure_diedst *event = record_figure_death(*victim, *slain, attacker, 7);
    ASSERT_NE(event, nullptr);
    EXPECT_NE(attacker->hist_figure_id, -1) << "the attacker was given a figure";
    EXPECT_EQ(event->slayer_hfid, attacker->hist_figure_id);
    history_figurest *slayer = attacker->get_historical_figure();
    ASSERT_TRUE(slayer && slayer->info && slayer->info->kills);
    // The slayer's kill list stores the id of the death event, not the id of the slain figure.
    EXPECT_EQ(slayer->info->kills->killed_figures, std::vector<int32_t>{event->id});
    world.history.events = saved_events;
    world.history.death_events = saved_deaths;
    delete event;
}
