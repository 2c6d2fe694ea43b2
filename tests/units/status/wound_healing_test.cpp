// Wounds knit at their tissue's pace and may leave scars; overlapping bone
// ends never knit outside traction; swollen flesh rots; infection drains the
// blood the body otherwise makes back.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/tissue_material_vocab.h"
#include "units/combat/wound_record.h"
#include "units/status/status_steps.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

// These three are bits of a wound part's flags1. The literals are unsigned because shifting a
// signed 1 into bit 31 would run into the sign bit.
constexpr uint32_t CUT = 1u << 0, CUT_SCAR = 1u << 2, OVERLAPPING = 1u << 31;
// Unlike the bits above, this one belongs to the flags of the whole wound, not to a single part.
constexpr uint32_t WOUND_INFECTED = 1u << 5;

// Builds the smallest body that can be wounded: one part with one layer, and two tissues the layer
// can be switched between. The unit, body and creature are members, so each test starts with an
// unhurt unit, while gamemode is a global that has to be put back.
class wound_healing : public ::testing::Test {
protected:
    wound_healing()
    {
        fast_random_state = 99;
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        // The order matters: index 0 becomes the tissue without scars and index 1 the scarring
        // one, and scarring_tissue picks between them by index.
        for (bool scars : {false, true}) {
            auto *t = new tissuest();
            if (scars) t->flags.set_flag(TISSUE_FLAG_SCARS);
            creature.creature().tissue.push_back(t);
        }
        auto *part = new caste_body_partst();
        body.body_parts.push_back(part);
        auto *layer = new caste_tissue_layerst();
        layer->tissue = 0;
        layer->healing_rate = 2;
        part->layers.push_back(layer);
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &body;
        u.body_part_status.assign(1, 0);
        state.long_tick = true;
    }
    ~wound_healing() override
    {
        // The body is a member of the fixture, not a heap object given to the unit, so it is
        // detached before u is destroyed.
        u.body = nullptr;
        gamemode = saved_mode_;
    }
    // Each call adds a new wound at the back of the list, which is the one mend works on. The
    // returned part belongs to that wound, so read it after mend only if mend returned -1; any
    // other result means the part is gone.
    unit_wound_partst &wounded(int16_t breach, uint32_t damage)
    {
        unit_woundst &w = *u.add_wound();
        auto *p = new unit_wound_partst();
        p->body_part = 0;
        p->layer = 0;
        p->global_layer_id = 0;
        p->penetration_percent = breach;
        p->flags1 = damage;
        w.parts.push_back(p);
        return *p;
    }
    // Long ticks until the part is gone or the count runs out; the ticks used.
    int mend(int ticks)
    {
        unit_woundst &w = *u.wounds.back();
        for (int i = 1; i <= ticks; ++i) {
            // Age goes up before the call, so the first mending step sees age 1 and the returned
            // count equals the wound's age for a fresh wound.
            ++w.age;
            if (mend_wound_part(u, w, *w.parts.back(), state)) return i;
        }
        return -1;
    }
    void scarring_tissue(bool scars) { body.body_parts[0]->layers[0]->tissue = scars ? 1 : 0; }

    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
    status_tick_statest state;

private:
    int32_t saved_mode_;
};

TEST_F(wound_healing, OverlappingBoneEndsNeverKnitOutsideTraction)
{
    unit_wound_partst &p = wounded(100, CUT | OVERLAPPING);
    // At the layer's pace a plain breach of 100 would need about 200 ticks, so 2000 leaves no
    // doubt that the overlap is what holds it open.
    EXPECT_EQ(mend(2000), -1);
    EXPECT_EQ(p.penetration_percent, 100);
    EXPECT_TRUE(p.flags1 & OVERLAPPING);
}

TEST_F(wound_healing, ACutClosesAndOnlyAScarringTissueKeepsItsMark)
{
    struct casest {
        bool scars;
        bool part_stays;
    } const cases[] = {{false, false}, {true, true}};
    for (const casest &c : cases) {
        SCOPED_TRACE(c.scars ? "scarring tissue" : "tissue without scars");
        scarring_tissue(c.scars);
        unit_wound_partst &p = wounded(30, CUT);
        // Every second long tick (the layer's pace) the breach closes by one.
        const int used = mend(100);
        if (c.part_stays) {
            EXPECT_EQ(used, -1);
            EXPECT_EQ(p.penetration_percent, 0);
            EXPECT_FALSE(p.flags1 & CUT) << "the cut closed below 25";
            EXPECT_TRUE(p.flags1 & CUT_SCAR);
        } else {
            EXPECT_EQ(used, 60);
        }
    }
}

TEST_F(wound_healing, AHoleRightThroughTheLayerClosesItsOpenArea)
{
    unit_wound_partst &p = wounded(100, CUT);
    p.contact_area = 40;
    // The layer's open area matches the part's contact area, so closing this only hole must bring
    // it from 40 to exactly 0.
    u.layer_open_area = {40};
    // Cleared first, so that finding the bit set at the end proves the mending set it.
    u.flags2 &= ~(1u << 13);
    unit_woundst &w = *u.wounds.back();
    // Stops at the first point gained, which mend cannot do, and gives up after ten ticks if the
    // hole never starts to close.
    for (int i = 0; i < 10 && p.penetration_percent == 100; ++i) {
        ++w.age;
        mend_wound_part(u, w, p, state);
    }
    EXPECT_EQ(p.penetration_percent, 99);
    EXPECT_EQ(u.layer_open_area[0], 0) << "no part goes right through any more";
    EXPECT_TRUE(u.flags2 & (1u << 13)) << "what the layer held in is looked at again";
}

TEST_F(wound_healing, AnInfectedWoundHealsFourTimesSlower)
{
    unit_wound_partst &p = wounded(10, 0);
    u.wounds.back()->flags |= WOUND_INFECTED;
    // Ten points at two ticks each take 20 ticks in a healthy wound, and four times that is 80.
    EXPECT_EQ(mend(1000), 80);
    (void)p;
}

TEST_F(wound_healing, AStillBleedingOrLodgedWoundDoesNotHeal)
{
    unit_wound_partst &p = wounded(10, 0);
    p.bleeding = 5;
    // Without the bleeding this breach of 10 would be gone after 20 ticks.
    EXPECT_EQ(mend(200), -1);
    EXPECT_EQ(p.penetration_percent, 10);
}

TEST_F(wound_healing, SwellingRotsTheFleshEveryTenthAge)
{
    unit_wound_partst &p = wounded(0, 0);
    p.swelling = 100;
    p.bleeding = 1;  // keeps the part from healing meanwhile
    u.wounds.back()->syndrome_id = 3;  // and the swelling from going down
    // Ages 1 to 30 pass 10, 20 and 30, so the rot grows three times by one percent. It gathers in
    // a single effect entry instead of adding a new one each time.
    mend(30);
    ASSERT_EQ(p.effect_kinds.size(), 1u);
    EXPECT_EQ(p.effect_kinds[0], 8);
    EXPECT_EQ(p.effect_percents[0], 3);
    EXPECT_EQ(p.effect_max_percents[0], 3);
}

TEST_F(wound_healing, InfectionDrainsTheBloodTheBodyOtherwiseMakesBack)
{
    const int32_t saved_tick = season_count;
    season_count = 0;
    u.blood_max = 6400;
    u.blood = 1000;
    EXPECT_FALSE(advance_daily_body(u, state));
    // A healthy day gives back 101; the infected day below ends 101 lower, at 1000 again.
    EXPECT_EQ(u.blood, 1101);
    u.infection_level = 300;
    EXPECT_FALSE(advance_daily_body(u, state));
    EXPECT_EQ(u.blood, 1000);
    // Off the unit's daily phase nothing changes.
    season_count = 7;
    // The infection is still at 300, so unchanged blood shows that the whole daily step was
    // skipped.
    EXPECT_FALSE(advance_daily_body(u, state));
    EXPECT_EQ(u.blood, 1000);
    // The fixture does not restore this global, so the test must reach this line; an ASSERT that
    // returned early above would leave the tick changed.
    season_count = saved_tick;
}

}  // namespace
