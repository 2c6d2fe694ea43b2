#pragma once
// The five-roll craft quality of dyeing, sewn images and meal ingredients:
// the number of five skill tests a worker wins; and the quality of made items
// from the maker's skill roll.

#include <cstdint>

// 0..5 for a worker of the skill level (capped at 20) with the bonus added
// after the cap (a liking for the material or food).
int16_t roll_craft_quality(int32_t skill, int32_t bonus = 0);
struct jobst;
struct unitst;
// Stores the quality of the job's last product in the job's flag word.
void store_product_quality(jobst &job, int16_t quality);
// The quality of a made item from its maker's roll in the skill: 0 to 5
// (`quality_from_roll_value`).
int16_t roll_made_item_quality(unitst &maker, int16_t skill);
struct itemst;
// Grades a made item from its maker's roll in the skill and keeps the maker's
// effective skill level with it (what a masterwork's record tells); answers
// the quality.
int16_t grade_made_item(itemst &item, unitst &maker, int16_t skill);
