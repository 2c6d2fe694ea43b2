#pragma once
// The skill and difficulty (1 easiest to 4 hardest) of each knowledge topic
// that scholars research, named by its category (0 to 13) and one flag bit.

#include <cstdint>

inline constexpr int32_t KNOWLEDGE_CATEGORY_COUNT = 14;

// The position of the one set bit of `flag`; 0 for no bit or several.
int32_t flag_bit_index(uint32_t flag);
// The topic's skill and difficulty, or -1 and 0 when (category, flag) names
// no topic: a category above 13, a flag without exactly one bit, or a bit past
// the category's last topic.
void get_knowledge_topic_skill(uint32_t category, uint32_t flag, int16_t &out_skill, int32_t &out_difficulty);
