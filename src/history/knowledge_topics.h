#pragma once
// Scholarly knowledge topics: 312 topics in 14 flag words (philosophy,
// mathematics, history, astronomy, natural history, chemistry, geography,
// medicine and engineering), their display names, and whether a figure may
// study or discover one given what it knows, the year and the latitude.

#include <cstdint>

inline constexpr int32_t KNOWLEDGE_WORD_COUNT = 14;

// What a figure knows: one bit per topic, words 0 to 13.
struct knowledge_flagsst {
    uint32_t word[KNOWLEDGE_WORD_COUNT] = {};
};

// Whether the topic (a word and the single-bit mask of its bit) can be learnt:
// false once it is known, true for a word outside 0 to 13 or a bit without a
// topic, otherwise as its prerequisites say. The latitude condition is the
// caller's (false near the equator and in worlds without poles).
bool knowledge_topic_learnable(const knowledge_flagsst &known, int32_t word, uint32_t bit_mask,
                               int32_t year, bool latitude_condition);

// The texts of one topic, all lower case and without a final stop; each is
// null for a word and mask that name no single topic (the mask must be exactly
// one defined bit). The name is a short label ("right triangles", not unique),
// the path the unique machine form ("mathematics:geometry:pythagorean
// theorem"), the description a noun phrase of its content, and the discovery
// phrase names it as a thing discovered or taught.
const char *knowledge_topic_name(int32_t word, uint32_t bit_mask);
const char *knowledge_topic_path(int32_t word, uint32_t bit_mask);
const char *knowledge_topic_description(int32_t word, uint32_t bit_mask);
const char *knowledge_topic_discovery(int32_t word, uint32_t bit_mask);
// How many topics a word holds (they take its lowest bits); 0 outside 0 to 13.
int32_t knowledge_topic_count(int32_t word);
