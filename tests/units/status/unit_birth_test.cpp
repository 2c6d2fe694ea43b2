// Pregnancies: births with the family's thoughts, losses, and the
// population cap.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_genes.h"
#include "defs/d_init.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/unit_soul.h"

namespace {

class unit_birth : public unit_action_map {
protected:
    unit_birth() : saved_mode_(gamemode), saved_cap_(d_init.strict_population_cap), saved_civ_(plotinfo.civ_id)
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        fast_random_state = 77;
        creature.caste().litter_min = creature.caste().litter_max = 2;
    }
    ~unit_birth() override
    {
        gamemode = saved_mode_;
        d_init.strict_population_cap = saved_cap_;
        plotinfo.civ_id = saved_civ_;
        world.reports.reports.clear();
        world.units_babies.clear();
    }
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
