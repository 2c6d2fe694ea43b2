#pragma once
// What the scholars' activities share about knowledge topics: drawing one
// topic of a word of topic bits, and striking from a scholar's candidate
// words the topics some written work already covers.

#include <cstdint>

struct itemst;

// The 14 scholarly categories, one word of topic bits each.
inline constexpr int32_t SCHOLAR_CATEGORY_COUNT = 14;

// One of the set bits of the word, each as likely: 0 for none, the bit
// itself (without a draw) when it is the only one.
uint32_t random_set_bit(uint32_t word);

// Clears from the candidate words every topic that a written work kept on
// the item covers: the works of its pages (a book's) or of its writing (a
// scroll's or any other written item's). Only a work's plain or taught
// topics count.
void clear_written_knowledge_pages(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT]);
void clear_written_knowledge_writing(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT]);
