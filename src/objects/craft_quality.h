#pragma once
// The five-roll craft quality of dyeing, sewn images and meal ingredients:
// the number of five skill tests a worker wins.

#include <cstdint>

// 0..5 for a worker of the skill level (capped at 20) with the bonus added
// after the cap (a liking for the material or food).
int16_t roll_craft_quality(int32_t skill, int32_t bonus = 0);
// Stores the quality of the job's last product in the job's flag word.
struct jobst;
void store_product_quality(jobst &job, int16_t quality);
