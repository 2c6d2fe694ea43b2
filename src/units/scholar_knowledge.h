#pragma once
// What the scholars' activities share about knowledge topics: drawing one
// topic of a word of topic bits, striking from a scholar's candidate words
// the topics some written work already covers, learning a topic, and the
// choice of a written work to read.

#include <cstdint>

struct histfig_knowledgest;
struct history_figurest;
struct itemst;
struct unitst;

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

// Whether the item holds something the figure does not know: the secret
// carved on a slab, the true names of the figure a slab names, or a written
// work on a book's pages or in an item's writing that the figure has not
// read. A figure without a knowledge record knows nothing.
bool lacks_knowledge_in(const history_figurest &figure, const itemst &item);
// Sets the topic in the figure's knowledge: false when it was known already
// (nothing changes); else a topic being researched is settled and the unit
// feels it has learned something. A category outside the 14 sets nothing
// but still counts as learned.
bool learn_topic(unitst &unit, histfig_knowledgest &known, int32_t category, int32_t flag);
// A readable item lying in a zone of the site's location, drawn among at
// most 100 that the unit can reach and (with a figure) learn from, with the
// building id of the zone it lies in; null and -1 when there is none.
void choose_book_to_read(const unitst &unit, int32_t site_id, int32_t location_id, itemst *&item, int32_t &zone_id);
