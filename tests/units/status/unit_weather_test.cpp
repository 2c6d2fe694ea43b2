// Rain and snow on a unit in the open, and the substances on its body wearing
// off, freezing, burning away or boiling off.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "units/actions/action_fixture.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_small_queries.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_weather.h"
#include "world/tile_flags.h"

namespace {

// Number the fixture registers with melting point 10000 and boiling point 10180, and the material
// the rain rows look for on the body.
constexpr int16_t WATER = 6;

// Gives each test a three-part body built from the fixture's own members, and puts back the global
// weather grid afterwards. Units from walker() share that body, while status flags and
// contaminants belong to each unit.
class unit_weather : public unit_action_map {
protected:
    unit_weather()
    {
        std::copy(&cur_weather[0][0], &cur_weather[0][0] + 25, &saved_weather_[0][0]);
        water_ = add_builtin(WATER, 10000, 10180);
        // Two outer parts (the second cleans the first) and one inner.
        for (int i = 0; i < 3; ++i) parts_[i].flags.resize(CASTE_BODY_PART_FLAG_BITS);
        parts_[2].flags.set_flag(BODY_PART_FLAG_INTERNAL);
        // The relation lists run in parallel: entry 0 of each together says that part 0 is cleaned
        // by part 1. Parts 1 and 2 get no such entry, so nothing cleans them.
        parts_[0].relation_part = {1};
        parts_[0].relation_type = {BODY_PART_RELATION_CLEANED_BY};
        parts_[0].relation_extent = {0};
        // The list holds addresses of array members, which must not be deleted through it; the
        // destructor empties it before body_ goes.
        for (caste_body_partst &p : parts_) body_.body_parts.push_back(&p);
    }
    ~unit_weather() override
    {
        std::copy(&saved_weather_[0][0], &saved_weather_[0][0] + 25, &cur_weather[0][0]);
        body_.body_parts.clear();
        // Boiling leaves vapour flows on the global map's blocks, so they are taken off the lists
        // here.
        for (map_blockst *b : world.map_blocks) b->flows.clear();
    }

    // Outside is a flag of tile (3, 3), not of the unit. A later call with another value therefore
    // also changes it for units made earlier, so a test should finish with one unit before making
    // the next.
    unitst &walker(bool outside, int32_t id = 1)
    {
        unitst &u = make_unit(id, 3, 3);
        u.body = &body_;
        u.body_part_status.assign(3, 0);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        uint32_t &d = world.get_map_block(3, 3, 0)->designation[3][3];
        // Cleared as well as set, because an earlier row may have left the flag on the same tile.
        d = outside ? d | DESIG_OUTSIDE : d & ~DESIG_OUTSIDE;
        return u;
    }
    // Fills all 25 cells alike, so the result does not depend on which cell covers the unit.
    static void set_weather(uint8_t w) { std::fill(&cur_weather[0][0], &cur_weather[0][0] + 25, w); }
    // Returns the first match, or 0 when there is none. An entry left behind with amount 0 would
    // look the same, so tests that care also check the list's size.
    static int32_t amount(const unitst &u, int16_t mat_type, int16_t part)
    {
        for (const body_contaminantst *c : u.body_contaminants)
            if (c->mat_type == mat_type && c->body_part == part) return c->amount;
        return 0;
    }
    // Adds a contaminant directly, past the weather code. Part -1 means on no part, and placement
    // 1 means on the surface. The default 10050 lies between water's two points, so a default coat
    // stays liquid. The returned reference is good only while the unit keeps the entry.
    static body_contaminantst &coat(unitst &u, int16_t mat_type, int32_t amount, int16_t part, int16_t placement,
                                   int16_t state = 1, uint16_t temperature = 10050)
    {
        auto *c = new body_contaminantst();
        c->mat_type = mat_type;
        c->amount = amount;
        c->body_part = part;
        c->placement = placement;
        c->mat_state = state;
        c->temperature = temperature;
        u.body_contaminants.push_back(c);
        return *c;
    }

    materialst *water_ = nullptr;

private:
    uint8_t saved_weather_[5][5] = {};
    caste_body_partst parts_[3];
    caste_body_infost body_;
};

// Rain (1) leaves 1000 on each outer part; snow (2) leaves nothing but still counts as weather
// felt. A sneak rating of 5 stops the count without keeping the unit dry, and under a roof neither
// happens.
TEST_F(unit_weather, RainWetsTheOuterPartsAndSnowNever)
{
    struct row {
        uint8_t weather;
        bool outside;
        int32_t sneak;
        bool wet;
        int32_t counted;
    };
    int32_t id = 0;
    for (const row &r : {row{1, true, 0, true, 1}, row{1, true, 5, true, 0}, row{2, true, 0, false, 1},
                         row{2, true, 5, false, 0}, row{1, false, 0, false, 0}, row{0, true, 0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "weather " << int(r.weather) << " outside " << r.outside << " sneak "
                                        << r.sneak);
        unitst &u = walker(r.outside, ++id);
        // Rating 0 adds no entry, so those rows cover a soul without the skill.
        if (r.sneak) {
            auto *s = new unit_skill();
            s->skill = SKILL_SNEAK;
            s->rating = r.sneak;
            u.current_soul->skills.push_back(s);
        }
        set_weather(r.weather);
        u.feel_weather();
        EXPECT_EQ(amount(u, WATER, 0), r.wet ? 1000 : 0);
        EXPECT_EQ(amount(u, WATER, 1), r.wet ? 1000 : 0);
        EXPECT_EQ(amount(u, WATER, 2), 0);  // inner parts stay dry
        EXPECT_EQ(u.current_soul->weather_count, r.counted);
    }
}

TEST_F(unit_weather, FreakishWeatherCatchesUnitsInTheOpenOnItsSquare)
{
    // The tile is at 10000: a material melting at 9000 falls as a liquid, one
    // melting at 11000 is frozen, one boiling at 9500 is a vapour, and one
    // with neither point always falls.
    struct row {
        uint16_t melting, boiling;
        bool outside, on_square, wet, caught;
    };
    constexpr int16_t STRANGE = 13;
    // The list is global and the fixture does not save it, so the test keeps a copy to restore at
    // the end.
    const std::vector<material_weatherst> saved = material_weather;
    int32_t id = 0;
    for (const row &r : {row{9000, 12000, true, true, true, true}, row{11000, 12000, true, true, false, true},
                         row{9000, 9500, true, true, false, true}, row{60001, 60001, true, true, true, true},
                         row{9000, 12000, false, true, false, false}, row{9000, 12000, true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "melting " << r.melting << " boiling " << r.boiling << " outside "
                                        << r.outside << " on its square " << r.on_square);
        add_builtin(STRANGE, r.melting, r.boiling);
        unitst &u = walker(r.outside, ++id);
        // With the ordinary grid at 0, a coat or a count could come only from the material
        // weather.
        set_weather(0);
        int16_t sx = -1, sy = -1;
        get_region_square_of_tile(world, sx, sy, u.pos.x, u.pos.y, u.pos.z);
        // The square is worked out from the unit's own tile; adding 1 to x moves the weather to
        // the neighbouring square, where it must miss the unit.
        material_weather = {material_weatherst{STRANGE, -1, sx + (r.on_square ? 0 : 1), sy}};
        u.feel_weather();
        EXPECT_EQ(amount(u, STRANGE, 0) > 0, r.wet);
        int caught = 0;
        // An emotion of kind 56 is the sign of being caught. It depends on being outside and on
        // the square, not on the material's state: the frozen and vapour rows expect it without
        // any coat.
        for (const emotion_entryst *e : u.current_soul->personality.emotions) caught += e->kind == 56;
        EXPECT_EQ(caught > 0, r.caught);
        EXPECT_EQ(u.current_soul->weather_count, 0) << "it does not count toward getting used to the weather";
    }
    material_weather = saved;
}

TEST_F(unit_weather, TheWeatherCountStopsWhenSettled)
{
    unitst &u = walker(true);
    set_weather(2);
    // One short of the limit: the first call reaches 10000 and settles the soul, the second must
    // not go to 10001.
    u.current_soul->weather_count = 9999;
    u.feel_weather();
    EXPECT_EQ(u.current_soul->weather_count, 10000);
    EXPECT_EQ(u.current_soul->weather_settled, 1);
    u.feel_weather();
    EXPECT_EQ(u.current_soul->weather_count, 10000);

    // A unit that cannot learn, or a dead one, never counts.
    u.current_soul->weather_count = 0;
    // Cleared too, so that a settled soul is not the reason the count stays at 0 below.
    u.current_soul->weather_settled = 0;
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.feel_weather();
    EXPECT_EQ(u.current_soul->weather_count, 0);
    // Given back before the dead bit is set, so only that bit can stop the count.
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.flags1 |= 1u << 1;
    u.feel_weather();
    EXPECT_EQ(u.current_soul->weather_count, 0);
}

TEST_F(unit_weather, SurfaceContaminantsWearOffWhileTheCleaningPartIsThere)
{
    unitst &u = walker(false);
    coat(u, WATER, 3, 0, 1);  // cleaned by part 1
    coat(u, WATER, 3, 1, 1);  // nothing cleans it
    u.update_body_contaminants();
    EXPECT_EQ(amount(u, WATER, 0), 2);
    EXPECT_EQ(amount(u, WATER, 1), 3);
    // With part 1 missing nothing cleans part 0, so its coat stays at 2 instead of falling to 1.
    u.body_part_status[1] |= BODY_PART_STATUS_MISSING;
    u.update_body_contaminants();
    EXPECT_EQ(amount(u, WATER, 0), 2);

    // What dries wears off anywhere, and goes at 0.
    u.body_part_status[1] = 0;
    // Bit 0 marks a coat that dries. Part 2 has no cleaning part, so drying alone must take it
    // from 1 to 0.
    coat(u, WATER, 1, 2, 1).flags |= 1;
    u.update_body_contaminants();
    EXPECT_EQ(amount(u, WATER, 2), 0);
    // The emptied entry is removed, not kept at 0; the coats on parts 0 and 1 remain.
    EXPECT_EQ(u.body_contaminants.size(), 2u);
}

TEST_F(unit_weather, WhatIsNotOnTheSurfaceWearsOffOneTickInAHundred)
{
    unitst &u = walker(false);
    body_contaminantst &c = coat(u, 12, 100000, -1, 0);  // a material that does not decode
    const uint64_t saved = fast_random_state;
    // A fixed seed makes the run repeatable. At one chance in a hundred, 10000 updates should take
    // off about 100, and the bounds accept a loss of 61 to 149.
    fast_random_state = 12345;
    for (int i = 0; i < 10000; ++i) u.update_body_contaminants();
    fast_random_state = saved;
    EXPECT_GT(c.amount, 100000 - 150);
    EXPECT_LT(c.amount, 100000 - 60);
    EXPECT_EQ(c.mat_state, 1);  // never changed without a material
}

TEST_F(unit_weather, TemperatureChangesStateOrDestroys)
{
    unitst &u = walker(false);
    // Set above the boiling point of 10180, so the coats at 10200 boil while the one at 20000 is
    // destroyed.
    water_->temp_heatdam_point = 20000;
    body_contaminantst &frozen = coat(u, WATER, 5, -1, 0, 1, 9990);    // liquid below melting
    body_contaminantst &inside = coat(u, WATER, 40, -1, 0, 1, 10200);  // boils but stays in
    coat(u, WATER, 40, 1, 1, 1, 10200);                                 // boils off the surface
    coat(u, WATER, 7, 0, 1, 1, 20000);                                  // heat damage
    u.update_body_contaminants();
    EXPECT_EQ(frozen.mat_state, 0);
    EXPECT_EQ(inside.mat_state, 2);
    EXPECT_EQ(amount(u, WATER, 0), 0);
    EXPECT_EQ(amount(u, WATER, 1), 0);
    // Only the two entries inside the body are left, which is also why the references to them are
    // still good.
    ASSERT_EQ(u.body_contaminants.size(), 2u);
    const std::vector<flowst *> &flows = world.get_map_block(3, 3, 0)->flows;
    // One flow, carrying the boiled coat's whole amount of 40: the 7 destroyed by heat gives off
    // no vapour.
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0]->density, 40);
    EXPECT_EQ(flows[0]->mat_type, WATER);

    // A fixed temperature wins over everything.
    water_->temp_fixed = 10100;
    frozen.temperature = 100;
    u.update_body_contaminants();
    EXPECT_EQ(frozen.temperature, 10100);
    EXPECT_EQ(frozen.mat_state, 0);
}

}  // namespace

namespace {

TEST_F(unit_weather, AContaminantTakesOnTheHeatOfThePartItLiesOn)
{
    const bool saved_on = d_init.play_flag(D_INIT_PLAY_TEMPERATURE);
    d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
    water_->temp_spec_heat = 1;
    unitst &u = walker(false);
    // Must come before the loop, which only overwrites entries that already exist.
    u.ensure_body_part_temperatures();
    for (temperature_pairst &p : u.body_part_temperatures) p = {10040, 0};
    // Part 0 differs from the rest, so the result tells which part each contaminant followed:
    // 10060 for the first, 10040 for the others. Both start at 10020, which matches neither.
    u.body_part_temperatures[0] = {10060, 0};
    // Neither wears off: a surface coat wears off only where a cleaning part
    // reaches it.
    body_contaminantst &loose = coat(u, WATER, 1, -1, 1, 1, 10020);
    body_contaminantst &on_hand = coat(u, WATER, 1, 1, 1, 1, 10020);
    u.update_body_contaminants();
    EXPECT_EQ(on_hand.temperature, 10040) << "the part it lies on";
    EXPECT_EQ(loose.temperature, 10060) << "lying on no part it follows the first";
    if (!saved_on) d_init.play_flags.clear_flag(D_INIT_PLAY_TEMPERATURE);
}

}  // namespace
