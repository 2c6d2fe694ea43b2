/*
 * Makes the events of newly devised poetic, musical and dance forms, draws at random what moved
 * the creator, and answers which figures and places an event involves. Each record function files
 * the event first through a shared template and then sets its motive. Without a tied figure the
 * motive can only be a dream or a nightmare. With one, it is a prayer to or a dream of that
 * figure, and musical and dance forms store it in opposite fields.
 */
#include "history/history_event_art_form_created.h"

#include <algorithm>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// A creature that never sleeps never dreams.
bool can_dream(const history_figurest &figure)
{
  return !world.raws.creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_NO_SLEEP);
}

// Works for all three event types because it touches only fields of their common base. The event
// is already in the history when it is returned, with its motive fields still -1.
template <class T>
T *new_event(const history_figurest &creator, int32_t form_id)
{
  auto *event = new T();
  event->hist_figure_id = creator.global_id;
  event->form_id = form_id;
  world.history.register_event(event);
  return event;
}

// One chance in five of a dream or a nightmare (even odds), for a figure that
// sleeps; -1 otherwise.
int32_t dream_or_nightmare(const history_figurest &creator)
{
  // The one-in-five draw comes first, so it is used up even for a figure that never sleeps;
  // swapping the tests would shift the later random numbers. A sleeper gets each outcome one time
  // in ten.
  if (!random_one_in(5) || !can_dream(creator)) return -1;
  return random_below(2) == 0 ? ART_FORM_MOTIVE_NIGHTMARE : ART_FORM_MOTIVE_DREAM;
}

// Moved by the figure the form is tied to: a prayer to it on the side of an
// even draw that `pray_on_zero` names, else one chance in five of a dream of
// it for a figure that sleeps; -1 for neither.
int32_t prayer_or_dream_of(const history_figurest &creator, bool pray_on_zero)
{
  // With pray_on_zero false a draw of 1 means prayer, with true a draw of 0 does. For a sleeper
  // that gives prayer 1/2, dream 1/2 x 1/5 = 1/10 and neither 2/5.
  if ((random_below(2) == 0) == pray_on_zero) return ART_FORM_MOTIVE_PRAY_TO_HF;
  if (random_one_in(5) && can_dream(creator)) return ART_FORM_MOTIVE_DREAM_ABOUT_HF;
  return -1;
}

}  // namespace

void history_event_art_form_createdst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // A musical form can name the same figure as circumstance and as reason, hence the search before
  // adding. Creator 7 with figure 12 in both gives 7, 12. The list keeps this order and is not
  // sorted.
  for (int32_t id : {hist_figure_id, circumstance_id, reason_id})
    if (id != -1 && std::find(figure_ids.begin(), figure_ids.end(), id) == figure_ids.end()) figure_ids.push_back(id);
}

void history_event_art_form_createdst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  if (site_id != -1) site_ids.push_back(site_id);
}

void history_event_art_form_createdst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  if (subregion_id != -1) region_ids.push_back(subregion_id);
}

void history_event_art_form_createdst::get_related_layers(std::vector<int32_t> &layer_ids) const
{
  if (feature_layer_id != -1) layer_ids.push_back(feature_layer_id);
}

bool history_event_art_form_createdst::involves_figure(int32_t figure_id) const
{
  // Built from get_related_figures so that the two answers cannot drift apart.
  std::vector<int32_t> figures;
  get_related_figures(figures);
  return figure_id != -1 && std::find(figures.begin(), figures.end(), figure_id) != figures.end();
}

history_event_poetic_form_createdst *record_poetic_form_created(const history_figurest &creator, int32_t form_id)
{
  auto *event = new_event<history_event_poetic_form_createdst>(creator, form_id);
  event->circumstance = dream_or_nightmare(creator);
  return event;
}

history_event_musical_form_createdst *record_musical_form_created(const history_figurest &creator, int32_t form_id,
                                                                  int32_t figure)
{
  auto *event = new_event<history_event_musical_form_createdst>(creator, form_id);
  if (figure == -1) {
    event->circumstance = dream_or_nightmare(creator);
    return event;
  }
  event->circumstance = prayer_or_dream_of(creator, false);
  // The figure is stored as circumstance only if a prayer or dream was drawn, but the reason below
  // is always to glorify it.
  if (event->circumstance != -1) event->circumstance_id = figure;
  event->reason = ART_FORM_MOTIVE_GLORIFY_HF;
  event->reason_id = figure;
  return event;
}

history_event_dance_form_createdst *record_dance_form_created(const history_figurest &creator, int32_t form_id,
                                                              int32_t figure)
{
  auto *event = new_event<history_event_dance_form_createdst>(creator, form_id);
  if (figure == -1) {
    // A dance keeps its motive in the reason, where the other two forms use the circumstance.
    event->reason = dream_or_nightmare(creator);
    return event;
  }
  event->reason = prayer_or_dream_of(creator, true);
  // Unlike a musical form, a dance with no motive drawn does not record the glorifying either, and
  // all four fields stay -1.
  if (event->reason != -1) {
    event->reason_id = figure;
    event->circumstance = ART_FORM_MOTIVE_GLORIFY_HF;
    event->circumstance_id = figure;
  }
  return event;
}
