// Pregnancies: births with the family's thoughts, losses, and the
// population cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/entity.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "defs/item_types.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/unit_soul.h"

namespace {

// Fixture for births in keepstead mode. It keeps the globals it changes and fixes the litter at
// two, so one birth adds exactly two units unless a test sets another litter.
class unit_birth : public unit_action_map {
protected:
    // The initializers run before the body, so the old game mode is stored before it is
    // overwritten.
    unit_birth() : saved_mode_(gamemode), saved_cap_(d_init.strict_population_cap), saved_civ_(plotinfo.civ_id)
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        fast_random_state = 77;
        creature.caste().litter_min = creature.caste().litter_max = 2;
    }
    // Puts the three globals back even when an ASSERT leaves a test early, which code at the end
    // of the test would not do.
    ~unit_birth() override
    {
        gamemode = saved_mode_;
        d_init.strict_population_cap = saved_cap_;
        plotinfo.civ_id = saved_civ_;
        world.reports.reports.clear();
        world.units_babies.clear();
    }
    // Makes a mother whose pregnancy has one tick left, so the next status_tick brings it to its
    // end. She gets a soul because thoughts are stored there, and genes for the father's part,
    // which a test may fill in.
    unitst &mother(int32_t id)
    {
        unitst &m = make_unit(id, 2, 2, 0, "Ura");
        m.sex = 0;
        m.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        m.souls.push_back(new unit_soulst());
        m.current_soul = m.souls.back();
        m.pregnancy_timer = 1;
        m.pregnancy_genes = new unit_genesst();
        return m;
    }
    // Counts the emotions that match in kind and both subjects. A unit without a soul gives 0.
    static int thoughts(const unitst &u, int32_t kind, int32_t subject, int32_t subject2)
    {
        int n = 0;
        if (u.current_soul)
            for (const emotion_entryst *e : u.current_soul->personality.emotions)
                n += e->kind == kind && e->subject == subject && e->subject2 == subject2;
        return n;
    }

private:
    int32_t saved_mode_, saved_cap_, saved_civ_;
};

}  // namespace

// One status_tick must end the pregnancy, add the twins and leave one thought each with the mother
// and the older child. relationship_ids[2] holds the mother's id, which is how siblings and
// newborns are found.
TEST_F(unit_birth, TwinsGiveTheMotherAndTheirSiblingsTheirThoughts)
{
    unitst &m = mother(1);
    unitst &older = make_unit(2, 3, 3);
    older.relationship_ids[2] = m.id;
    older.souls.push_back(new unit_soulst());
    older.current_soul = older.souls.back();
    const size_t before = world.units_active.size();
    m.status_tick();
    EXPECT_EQ(world.units_active.size(), before + 2);
    EXPECT_EQ(m.pregnancy_timer, 0);
    EXPECT_EQ(m.pregnancy_genes, nullptr);
    EXPECT_EQ(thoughts(m, 159, -1, 2), 1);
    EXPECT_EQ(thoughts(older, 160, 11, 2), 1);
    int born = 0;
    for (const unitst *baby : world.units_active) {
        // The older child also names her as mother, so it must be left out of the count of
        // newborns.
        if (baby == &older || baby->relationship_ids[2] != m.id) continue;
        ++born;
        EXPECT_EQ(baby->pos.x, m.pos.x);
        EXPECT_EQ(baby->birth_year, year);
        EXPECT_TRUE(baby->flags1 & UNIT_FLAGS1_PRONE);
    }
    EXPECT_EQ(born, 2);
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_NE(world.reports.reports.back()->text.find(" has given birth to "), std::string::npos);
}

// Each parent carries two equal genes, 200 for the mother and 10 for the father. Whichever one is
// drawn from a parent, the child must hold one 200 and one 10.
TEST_F(unit_birth, ANewbornHasOneGeneOfEachParent)
{
    // One body modifier whose stronger of two genes shows.
    auto *height = creature.caste().body_appearance_modifiers.push_back(new caste_appearance_modifierst());
    height->genetic_model = 2;  // DOMINANT_MORE
    height->gene_slot = 0;
    height->gene_index = 0;
    // Fills the range with 90, 95, 100, 105, 110, 115 and 120, so a result above 100 lies toward
    // the stronger end.
    for (int32_t i = 0; i < 7; ++i) height->ranges[i] = 90 + 5 * i;
    creature.caste().appearance_slot_count = 2;
    // A single child, so that the search below has just one to find.
    creature.caste().litter_min = creature.caste().litter_max = 1;
    unitst &m = mother(1);
    m.genes.app_mod_selection = {200, 200};
    m.pregnancy_genes->app_mod_selection = {10, 10};  // the father's
    m.father_caste = 0;
    m.status_tick();
    const unitst *baby = nullptr;
    for (const unitst *u : world.units_active)
        if (u->relationship_ids[2] == m.id) baby = u;
    ASSERT_NE(baby, nullptr);
    std::vector<uint8_t> genes = baby->genes.app_mod_selection;
    // The order of the two genes is not part of the rule, so they are sorted before the
    // comparison.
    std::sort(genes.begin(), genes.end());
    EXPECT_EQ(genes, (std::vector<uint8_t>{10, 200}));
    ASSERT_EQ(baby->body_modifiers.size(), 1u);
    EXPECT_GT(baby->body_modifiers[0], 100) << "the mother's stronger gene shows";
}

// The mother belongs to the player's people and fills the cap of 1 by herself. The pregnancy still
// ends, but without the loss thought (34) or the birth thought (159) that the other tests look
// for.
TEST_F(unit_birth, AtThePopulationCapAPregnancyEndsWithoutABirth)
{
    plotinfo.civ_id = 9;
    d_init.strict_population_cap = 1;
    unitst &m = mother(1);
    m.civ_id = 9;
    const size_t before = world.units_active.size();
    m.status_tick();
    EXPECT_EQ(world.units_active.size(), before);
    EXPECT_EQ(m.pregnancy_timer, 0);
    EXPECT_EQ(thoughts(m, 34, -1, 0), 0);
    EXPECT_EQ(thoughts(m, 159, -1, 2), 0);
}

TEST_F(unit_birth, ThePeoplesFiguresAwayFromTheMapCountOnceAgainstTheCap)
{
    plotinfo.civ_id = 9;
    d_init.strict_population_cap = 2;
    historical_entityst civ;
    civ.id = 9;
    world.entities.push_back(&civ);
    history_figurest away_figure, dead_figure, her_figure;
    dead_figure.died_year = 3;
    nemesis_recordst away, dead, hers;
    away.figure = &away_figure;
    dead.figure = &dead_figure;
    hers.figure = &her_figure;
    // The mother alone is one; a living figure away makes two, the cap. Her
    // own record counts no second time, nor does a dead figure's.
    for (const auto &[record, born] :
         {std::pair{&away, false}, std::pair{&dead, true}, std::pair{&hers, true}}) {
        // Mothers and young of earlier rounds would count against the cap of 2, so each round
        // starts from an empty active list.
        world.units_active.clear();
        unitst &m = mother(int32_t(units.size() + 1));
        m.civ_id = 9;
        // Her own record must point at this round's mother, or it would not be recognised as the
        // same person.
        hers.unit = &m;
        civ.nemesis = {record};
        m.status_tick();
        // 3 is the mother with her twins; 1 is the mother alone, held back by the cap.
        EXPECT_EQ(world.units_active.size(), born ? 3u : 1u) << (record == &away ? "away" : record == &dead ? "dead" : "hers");
    }
    // The entity and the records are locals, so the world must let go of them before they vanish.
    civ.nemesis.clear();
    std::erase(world.entities, &civ);
}

// The timer counts down to the birth, so 1000 left is late and 300000 is early. Both pregnancies
// are lost to thirst, but grief is expected just for the one below 250000.
TEST_F(unit_birth, AThirstyMotherLosesHerPregnancyAndGrievesOnlyLateInIt)
{
    for (int32_t left : {1000, 300000}) {
        unitst &m = mother(int32_t(units.size() + 1));
        m.pregnancy_timer = left;
        m.thirst_timer = 50000;
        m.status_tick();
        EXPECT_EQ(m.pregnancy_timer, 0);
        EXPECT_EQ(thoughts(m, 34, -1, 0), left < 250000 ? 1 : 0) << left;
    }
}

TEST_F(unit_birth, AMotherInACageGivesBirthInsideIt)
{
    struct cage_itemst : itemst {
        int16_t get_type() const override { return ITEM_TYPE_CAGE; }
        void get_display_name(std::string &out, uint8_t) const override { out += "cage"; }
    };
    auto cage = std::make_unique<cage_itemst>();
    cage->id = 500;
    cage->pos = {2, 2, 0};
    // The world list holds a plain pointer, which is erased at the end before the unique_ptr frees
    // the cage.
    world.items.all_items.push_back(cage.get());
    unitst &m = mother(1);
    ASSERT_TRUE(m.put_in_cage(*cage));
    m.status_tick();
    int born = 0;
    for (const unitst *baby : world.units_active) {
        if (baby->relationship_ids[2] != m.id) continue;
        ++born;
        EXPECT_TRUE(baby->flags1 & UNIT_FLAGS1_CAGED);
        EXPECT_FALSE(baby->flags1 & UNIT_FLAGS1_PRONE) << "it does not lie on the floor outside";
        int16_t x, y, z;
        // Asks for the position through the helper, so that for a caged child the answer is the
        // cage's tile.
        get_unit_position(*baby, x, y, z);
        EXPECT_EQ(x, 2);
    }
    EXPECT_EQ(born, 2);
    // The tile under the cage must not be marked as having someone lying on it.
    EXPECT_FALSE(occupancy(2, 2, 0) & OCC_UNIT_PRONE);
    std::erase(world.items.all_items, cage.get());
}

// The mother needs a historical figure before the birth, since the links between parent and child
// join two figures. Each child must also follow her god with a strength within 20 of her 50.
TEST_F(unit_birth, ACitizensChildStandsInHistoryWithItsParentsAndTheirGods)
{
    // The lists are copied and the figures cleared, so that the clean-up deletes just the figures
    // made here and then puts the old ones back.
    const auto saved_figures = world.history.figures;
    const auto saved_nemesis = world.nemesis.all;
    world.history.figures.clear();
    plotinfo.civ_id = 9;
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unitst &m = mother(1);
    m.civ_id = 9;
    ASSERT_TRUE(m.get_or_make_nemesis(false, false, false));
    history_figurest *mother_figure = m.get_historical_figure();
    ASSERT_NE(mother_figure, nullptr);
    mother_figure->add_hf_link(HISTFIG_HF_LINK_DEITY, 777, 50);
    m.status_tick();
    int born = 0;
    for (const unitst *baby : world.units_active) {
        if (baby->relationship_ids[2] != m.id) continue;
        ++born;
        const history_figurest *figure = baby->get_historical_figure();
        ASSERT_NE(figure, nullptr);
        EXPECT_NE(figure->find_hf_link(HISTFIG_HF_LINK_MOTHER, mother_figure->global_id), nullptr);
        EXPECT_NE(mother_figure->find_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id), nullptr);
        const histfig_hf_linkst *god = figure->find_hf_link(HISTFIG_HF_LINK_DEITY, 777);
        ASSERT_NE(god, nullptr);
        EXPECT_GE(god->link_strength, 30);
        EXPECT_LE(god->link_strength, 70);
    }
    EXPECT_EQ(born, 2);
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures = saved_figures;
    world.nemesis.all = saved_nemesis;
    // The figures are deleted by now, so no unit may keep an id that leads to one.
    for (unitst *u : world.units_all) u->hist_figure_id = -1;
}

// Zone type 30 takes the young in and type 92 does not. The mother is assigned to both, so the
// zone ends with three units in the first case and one in the second.
TEST_F(unit_birth, YoungBornInAPenBelongToItAndElsewhereToNoZone)
{
    for (int32_t kind : {30, 92}) {
        SCOPED_TRACE(kind);
        building_civzonest zone;
        zone.id = 40;
        zone.type = kind;
        world.building_handler.all.push_back(&zone);
        // Gives ids 31 and 93. The mothers differ, so young left from the first round are passed
        // over in the second.
        unitst &m = mother(1 + kind);
        zone.assign_unit(&m);
        m.status_tick();
        int assigned = 0;
        for (const unitst *baby : world.units_active) {
            if (baby->relationship_ids[2] != m.id) continue;
            for (const general_refst *ref : baby->general_refs)
                assigned += ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED && ref->get_id() == 40;
        }
        EXPECT_EQ(assigned, kind == 30 ? 2 : 0);
        EXPECT_EQ(zone.assigned_units.size(), kind == 30 ? 3u : 1u);
        // The zone is local to the round and must leave the handler's list before it goes out of
        // scope.
        std::erase(world.building_handler.all, &zone);
        zone.assigned_units.clear();
    }
}
