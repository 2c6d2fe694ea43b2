#pragma once
// The history events of a figure devising a poetic, musical or dance form:
// who, which form, where the figure was, and what moved it (a prayer to or a
// dream of a figure, a dream, a nightmare; to glorify a figure).

#include <cstdint>
#include <vector>

#include "history/world_history.h"

struct history_figurest;

enum : int32_t {
  HISTORY_EVENT_POETIC_FORM_CREATED = 90,
  HISTORY_EVENT_MUSICAL_FORM_CREATED = 91,
  HISTORY_EVENT_DANCE_FORM_CREATED = 92,
};

// What moved the figure (the circumstance, or for a dance the reason) and
// what it meant to do (the reason, or for a dance the circumstance).
enum : int32_t {
  ART_FORM_MOTIVE_GLORIFY_HF = 51,
  ART_FORM_MOTIVE_PRAY_TO_HF = 181,
  ART_FORM_MOTIVE_DREAM_ABOUT_HF = 209,
  ART_FORM_MOTIVE_DREAM = 210,
  ART_FORM_MOTIVE_NIGHTMARE = 211,
};

struct history_event_art_form_createdst : history_eventst {
  int32_t hist_figure_id = -1;
  int32_t form_id = -1;
  int32_t site_id = -1, subregion_id = -1, feature_layer_id = -1;
  int32_t circumstance = -1, circumstance_id = -1;
  int32_t reason = -1, reason_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;

  // The creator and the figure prayed to, dreamt of or glorified.
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  void get_related_layers(std::vector<int32_t> &layer_ids) const override;
  // A form devised after praying shows its creator praying to that figure;
  // otherwise the figures it involves.
  void fill_art_image(art_imagest &image) const override;
};

struct history_event_poetic_form_createdst : history_event_art_form_createdst {
  int32_t get_type() const override { return HISTORY_EVENT_POETIC_FORM_CREATED; }
};
struct history_event_musical_form_createdst : history_event_art_form_createdst {
  int32_t get_type() const override { return HISTORY_EVENT_MUSICAL_FORM_CREATED; }
};
struct history_event_dance_form_createdst : history_event_art_form_createdst {
  int32_t get_type() const override { return HISTORY_EVENT_DANCE_FORM_CREATED; }
};

// Each records that `creator` devised the form, dated now and filed in the
// world's history, with the motive drawn as each kind of form draws it.
// `figure` is the figure the form is tied to (a musical form's deity, a
// dance's story figure), -1 for none.
history_event_poetic_form_createdst *record_poetic_form_created(const history_figurest &creator, int32_t form_id);
history_event_musical_form_createdst *record_musical_form_created(const history_figurest &creator, int32_t form_id,
                                                                  int32_t figure);
history_event_dance_form_createdst *record_dance_form_created(const history_figurest &creator, int32_t form_id,
                                                              int32_t figure);
