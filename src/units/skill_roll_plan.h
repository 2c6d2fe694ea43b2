#pragma once
// A skill roll taken in two halves, for a caller that rolls one unit's skill
// many times in a row with no item, no flags and nothing learnt from it (a
// scan's hiding tests): what no draw decides is worked out once, and each
// roll then makes the same draws, in the same order, and gives the same
// value as unitst::compute_skill_roll with those arguments. A plan holds only
// while nothing about the unit changes.

#include <algorithm>
#include <cstdint>

struct unitst;

// The quotient of a 31-bit draw by a fixed divisor, by a multiply and a
// shift that give exactly draw / divisor for every draw below 2^31 (the
// multiplier is 2^shift / divisor rounded up, shift = 31 + the divisor's
// bit length): a roll's many draws then wait on no division.
struct planned_drawst {
    uint64_t multiplier = 0;
    int32_t shift = 0;
    uint32_t of(uint32_t draw) const { return uint32_t((uint64_t(draw) * multiplier) >> shift); }
};

// The scale of random_below(n)'s draw (which divides the 31-bit draw by
// MT_RANDOM_MODULUS / n + 1); none where random_below makes no draw (n of
// 1 or less).
planned_drawst plan_draw_below(int64_t n);

struct skill_roll_planst {
    int16_t kind = 0;
    int32_t random_span = 0;
    int32_t half = 0;  // half the level's reach: two draws of 0 to it
    int32_t physical[3] = {-1, -1, -1}, mental[3] = {-1, -1, -1};  // the attributes that join the roll
    int32_t physical_values[3] = {}, mental_values[3] = {};
    bool physical_present[3] = {}, mental_present[3] = {};
    bool soul = false;
    // How each draw of the roll is scaled from the 31-bit draw, in the
    // roll's order (the span, the level's two halves, then the physical and
    // the mental shares); a zero multiplier where that draw is not made.
    planned_drawst span_draw, half_draw;
    planned_drawst physical_draws[3], mental_draws[3];
    // The same draws as one list, in the roll's order, each with what its
    // value is divided by before it joins the sum (1, 100 or 250).
    int32_t draw_count = 0;
    planned_drawst draws[9];
    int32_t draw_share[9] = {};
    // The soul's focus, taken at the first roll: no roll of the plan changes it.
    bool focus_taken = false;
    int32_t focus_numerator = 1, focus_denominator = 1;
    // What the unit's state makes of a drawn value, by value, once worked
    // out (-1 not yet): the same for every roll of the plan.
    int32_t finished[64];
    skill_roll_planst() { std::fill(finished, finished + 64, -1); }
};

// The plan of compute_skill_roll(kind, random_span, level_multiplier, 0, 0,
// nullptr, nullptr, 0, -1, -1).
void plan_plain_skill_roll(unitst &unit, int16_t kind, int32_t random_span, int32_t level_multiplier,
                           skill_roll_planst &plan);
int32_t roll_planned_skill(unitst &unit, skill_roll_planst &plan);
