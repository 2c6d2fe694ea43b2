#pragma once
// generate_dance_form: invents a culture's or a figure's dance form: its
// context and dancers, its music and story, formation, path and partnering,
// the qualities and movement elements of the whole dance and of each section,
// its named moves and positions, and its name. Also the two element services
// it uses: a quality for an element kind, and the qualities that clash.

#include <cstdint>

struct art_form_contextst;
struct culture_word_listst;
struct dance_formst;
struct historical_entityst;
struct history_figurest;

// Fills a freshly made form (id set). `author` may be null (a culture's own
// form); the context is the caller's and its use counters are updated.
void generate_dance_form(const historical_entityst &entity, dance_formst &form, culture_word_listst &words,
                         const history_figurest *author, art_form_contextst &context);

// A quality (0-45) for an element of that kind, or -1; `needed` tells whether
// the element only stands with one.
int32_t choose_dance_quality(int32_t kind, bool &needed);
// Marks in `table` (46 flags) the qualities that clash with `quality`, the
// quality itself included.
void mark_quality_conflicts(int32_t quality, bool *table);
