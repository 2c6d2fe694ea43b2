#pragma once
// generate_musical_form: invents a culture's or a musician's musical form:
// its purpose and words, its voices and instruments, scale and rhythm, the
// passages and the order they are played in, the role of each voice in each
// passage, lengths and registers, then texture, tempo, loudness, feeling,
// techniques, melody patterns and its name. Also the two culture services it
// uses: whether a feeling suits the music, and melody patterns for a scale.

#include <cstdint>
#include <vector>

struct art_form_contextst;
struct historical_entityst;
struct history_figurest;
struct musical_formst;
struct musical_form_melodyst;

// Fills a freshly made form (id set). `creator` may be null (a culture's own
// form); `context` may be null.
void generate_musical_form(const historical_entityst &entity, musical_formst &form, const history_figurest *creator,
                           art_form_contextst *context);

// Whether a feeling (34-72) does not suit music of these classes.
bool feeling_conflicts(int32_t feeling, bool fast, bool slow, bool rhythm, bool soft, bool loud,
                       const art_form_contextst *context, const std::vector<int16_t> *spheres);
// Appends one to four melody patterns for the scale and named scale; nothing
// when the scale does not exist.
void generate_melody_patterns(std::vector<musical_form_melodyst *> &list, int32_t scale_id, int32_t subscale,
                              uint32_t techniques);
