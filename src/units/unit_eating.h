#pragma once
// A unit eating or drinking one item: the serving lowers the need and fills
// the stomach, a rotten one is felt, a drink resets the want of alcohol, and
// the item is used up. The job steps spread a meal or a drink over 500 ticks
// of small sips and bites before the full serving.

#include <cstdint>

struct itemst;
struct unitst;

// The most a stomach holds.
inline constexpr int32_t STOMACH_CAPACITY = 300000;
// The ticks a meal or a drink job takes.
inline constexpr int32_t CONSUME_STEP_TICKS = 500;

// One serving of the item: 50000, or for bars, globs and measured liquids and
// powders their quantity in 150ths of that (1 for a quantity of exactly 1).
int32_t serving_amount(const itemst &item);

// Drinks the item whole. Answers the stack left, or 0 once the item is used
// up (always with use_up_item).
int32_t drink_item(unitst &unit, itemst &item, bool use_up_item);
int32_t eat_item(unitst &unit, itemst &item);

// One tick of a drinking or eating job, counting the job's countdown down
// from 500 with a small sip or bite every 50 ticks and the serving at 0, when
// the job ends. A drink taken without a goblet among the job's items is felt.
void drink_step(unitst &unit, itemst &item);
void eat_step(unitst &unit, itemst &item);

// Whether the unit's caste eats meat, or bones; false for an unknown caste.
bool is_carnivore(const unitst &unit);
bool is_bone_carnivore(const unitst &unit);
