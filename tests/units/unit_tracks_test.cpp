// Tracks a unit leaves: ground marks in soft ground (one step in four without
// trampling), traces of the blood on its feet by the amount, nothing in
// liquid, none on grass for a creature that leaves plants alone.
#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// The map starts as layer floor, so a test that needs ground marks has to put this type on the
// tile itself.
constexpr uint16_t SOFT_GROUND = 49;

class unit_tracks : public local_map_test {
protected:
    one_caste_creature creature;
    unitst u;
    unit_tracks()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        auto *foot = new caste_body_partst();
        // The flags are sized before one is set. This part is the creature's only one, so index 0
        // in the contaminants and in the status list means this foot.
        foot->flags.resize(48);
        foot->flags.set_flag(BODY_PART_FLAG_STANCE);
        creature.caste().body_info.body_parts.push_back(foot);
        // Zero makes the creature one that does not trample, the case in which only some steps
        // leave a mark.
        creature.caste().grasstrample = 0;
        u.id = 1;
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &creature.caste().body_info;
        u.body_part_status.assign(1, 0);
        u.pos = {5, 5, 0};
    }
    ~unit_tracks() override
    {
        for (body_contaminantst *c : u.body_contaminants) delete c;
        u.body_contaminants.clear();
    }
    // The strength of the track on the tile the unit came from (south of
    // it), -1 for none; the tile is wiped for the next look.
    int32_t step_track()
    {
        u.leave_tracks(5, 6, 0, false, -1);
        block_square_event_spoorst *s = block_at(5, 6, 0)->find_spoor_at(5, 6);
        // The presence bit is tested first, so that a tile without a track gives -1 and is not
        // taken for a track of strength 0.
        if (!s || !(s->flag_word[5][6] & SPOOR_PRESENT)) return -1;
        // The strength is held in two bits, 7 and 8: a word with both set gives 3.
        const int32_t strength = (s->flag_word[5][6] >> 7) & 3;
        s->flag_word[5][6] = 0;
        return strength;
    }
    // The unit's list owns the new entry, and the returned pointer is valid only until the blood
    // is used up.
    body_contaminantst *bloody_foot(int32_t amount)
    {
        auto *blood = new body_contaminantst();
        blood->mat_type = 10;
        blood->mat_index = 0;
        blood->mat_state = 1;
        blood->amount = amount;
        blood->body_part = 0;
        blood->flags = 1;  // leaves traces
        u.body_contaminants.push_back(blood);
        return blood;
    }
};

TEST_F(unit_tracks, ANonTramplingStepOnSoftGroundMarksItOneTimeInFour)
{
    set_tile(5, 6, 0, SOFT_GROUND);
    int32_t marks = 0;
    for (int i = 0; i < 2000; ++i) {
        const int32_t s = step_track();
        if (s < 0) continue;
        ASSERT_EQ(s, 1);
        ++marks;
    }
    // One step in four gives about 500 marks in 2000, with a spread near 19, so these bounds are
    // some five spreads away and chance will hardly cross them.
    EXPECT_GT(marks, 400);
    EXPECT_LT(marks, 600);
}

TEST_F(unit_tracks, BloodyFeetLeaveTracesByTheAmountAndPayForEach)
{
    struct row {
        int32_t amount, strength;
    } rows[] = {{800, 3}, {300, 2}, {100, 1}};
    for (const row &r : rows) {
        body_contaminantst *blood = bloody_foot(r.amount);
        EXPECT_EQ(step_track(), r.strength) << r.amount;
        // One step costs 30: 800 becomes 770. The entry outlives the step in each row, so it can
        // still be read and must be removed before the next.
        EXPECT_EQ(blood->amount, r.amount - 30);
        delete blood;
        u.body_contaminants.clear();
    }
    // This is exactly the cost of one step, so the amount reaches zero and the entry leaves the
    // list; the pointer is not kept.
    bloody_foot(30);
    EXPECT_EQ(step_track(), 1);
    EXPECT_TRUE(u.body_contaminants.empty()) << "used up";
    EXPECT_GT(block_at(5, 6, 0)->get_material_spatter_amount(5, 6, 10, 0, 1), 0) << "a drop stays on the tile";
}

TEST_F(unit_tracks, NoTracksInLiquidAndNoGroundMarksFromCreaturesThatSpareGrass)
{
    bloody_foot(800);
    set_liquid_at(5, 6, 0, 1, 0);
    EXPECT_EQ(step_track(), -1);
    // A step that leaves no trace is not paid for.
    EXPECT_EQ(u.body_contaminants[0]->amount, 800);

    set_liquid_at(5, 6, 0, 0, 0);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_NO_VEGETATION_PERTURB);
    set_tile(5, 6, 0, SOFT_GROUND);
    // Fifty steps make a missed one-in-four mark very unlikely. Paid for at 30 each they would
    // also have used up the 800, yet the step on stone still finds enough for strength 3.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(step_track(), -1);
    set_tile(5, 6, 0, TILETYPE_LAYER_FLOOR_1);
    EXPECT_EQ(step_track(), 3) << "blood still marks stone";
}

} // namespace
