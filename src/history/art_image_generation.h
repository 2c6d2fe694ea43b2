#pragma once
// generate_art_image: composes the picture that a statue, a decoration, a coin
// face, an engraving or an entity symbol bears, into an empty image slot
// (allocate_art_image): a given subject (a figure, a site's or entity's race,
// a race), or a small free composition of one element with a count, drawn
// from the culture's taste and the world's creatures, figures, plants, trees,
// shapes and item kinds. The caller names the image and sets its facts.

#include <cstdint>

struct art_imagest;
struct historical_entityst;
struct unitst;
struct world_sitest;

// Subject kinds (anything else is a free composition).
enum : int32_t {
  ART_IMAGE_SUBJECT_FIGURE = 0,
  ART_IMAGE_SUBJECT_SITE = 1,
  ART_IMAGE_SUBJECT_ENTITY = 2,
  ART_IMAGE_SUBJECT_FIGURE_NO_EVENT = 4,
  ART_IMAGE_SUBJECT_RACE = 5,
};

// year -1 dates the image now, any other year that year with tick -1.
void generate_art_image(art_imagest &image, unitst *artist, const historical_entityst *entity,
                        const world_sitest *site, int16_t quality, bool favour_context, bool allow_local_subjects,
                        bool allow_history, int32_t year, int16_t source_kind, int32_t subject_kind,
                        int32_t subject_id, int16_t subject_sub_id);
