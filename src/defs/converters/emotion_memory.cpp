/*
 * Sorts numbers into fixed classes by searching short ascending lists, for the strength an emotion
 * keeps and for a set of item types.
 */
#include "defs/converters/emotion_memory.h"

#include <algorithm>
#include <iterator>

#include "defs/personality_vocab.h"

namespace {

// Emotion numbers, ascending, by how much of them is kept.
constexpr int32_t KEPT_WHOLE[] = {1,  5,  12,  13,  23,  25,  36,  39,  59,  64,  88,
                                  102, 103, 107, 111, 118, 125, 126, 141, 143, 152, 162};
constexpr int32_t KEPT_HALF[] = {2,  8,  11, 20, 24, 27, 34, 44, 46,  51,  53,  61,  62,  65,  68,  71,
                                 73, 78, 83, 84, 86, 87, 101, 104, 112, 117, 120, 128, 131, 150, 153, 155};
constexpr int32_t KEPT_QUARTER[] = {3,  4,  6,   10,  16,  22,  30,  35,  41,  49,  54,  67,  74,  76,  79,  82,
                                    90, 95, 98, 100, 105, 116, 123, 124, 127, 130, 135, 140, 142, 157, 158, 163};

// Binary search needs each list in ascending order; a number inserted out of place could make it
// or its neighbours go unfound.
template <size_t N>
bool holds(const int32_t (&list)[N], int32_t value)
{
  return std::binary_search(std::begin(list), std::end(list), value);
}

constexpr int32_t SITE_SET[] = {4,  5,  6,  7,  8,  9,  15, 16, 17, 20, 21, 22, 30, 31, 32, 33,
                                34, 35, 51, 52, 65, 69, 70, 73, 77, 78, 79, 80, 81, 84, 87};

}  // namespace

// The lists name the exceptions and an eighth is the rule for other emotions that have a token. A
// strength of 100 becomes 100, 50, 25 or 12. The shifts round down, so a small strength such as 7
// kept at an eighth becomes 0.
int32_t memory_strength_of_emotion(int32_t emotion, int32_t strength)
{
  if (holds(KEPT_WHOLE, emotion)) return strength;
  if (holds(KEPT_HALF, emotion)) return strength >> 1;
  if (holds(KEPT_QUARTER, emotion)) return strength >> 2;
  if (emotion_type_tokens.find_token(emotion)) return strength >> 3;
  return 0;
}

bool item_type_in_site_set(int32_t item_type) { return holds(SITE_SET, item_type); }
