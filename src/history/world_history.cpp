/*
 * Looks up, registers and frees the records of the world's history, and keeps the counter behind
 * the figures' visit marks. Look-ups rely on the lists being sorted by id, so new events go in
 * through register_event.
 */
#include "history/world_history.h"

#include "core/dense_id_search.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/world_history_records.h"
#include "world/calendar.h"
#include "world/next_ids.h"

void history_eventst::get_sentence(std::string &out, const history_text_contextst &) const
{
  out.clear();
}

world_historyst::~world_historyst() { clear(); }

history_eventst *world_historyst::find_event(int32_t id) const
{
  return find_in_id_vector_or_null(events, id);
}

history_figurest *world_historyst::find_figure(int32_t id, int32_t &hint) const
{
  if (id == -1)
    return nullptr;
  // A hint that is out of range or points at another figure falls through to the search, which
  // overwrites it.
  if (hint >= 0 && hint < int32_t(figures.size()) && figures[size_t(hint)]->global_id == id)
    return figures[size_t(hint)];
  // Figure ids are handed out in turn and figures are never dropped from
  // the list, so the dense search reads a few figures where halving reads many.
  hint = dense_id_vector_search(figures, id, figure_id_key());
  return hint < 0 ? nullptr : figures[size_t(hint)];
}

history_figurest *world_historyst::find_figure(int32_t id) const
{
  int32_t hint = -1;
  return find_figure(id, hint);
}

void world_historyst::register_event(history_eventst *event)
{
  event->id = next_histevent_global_id++;
  event->year = year;
  event->seconds = season_count;
  // The id must be set before this, as it decides the place in the list.
  id_vector_insert(event, events);
}

history_event_entity_expels_hfst *world_historyst::history_event_entity_expels_hf_new()
{
  auto *event = new history_event_entity_expels_hfst();
  register_event(event);
  return event;
}

void world_historyst::clear()
{
  // These point to events that the next line deletes, so they go first.
  death_events.clear();
  clear_owned_pointer_list(events);
  clear_owned_pointer_list(figures);
  clear_history_lists(*this);
}

void world_historyst::next_figure_mark()
{
  if (figure_mark_generation >= VISIT_MARK_LIMIT) figure_mark_reset_pending = true;
  if (figure_mark_reset_pending) reset_figure_marks();
  // After a reset this adds 0 to 1, so the first generation is 1 and the next is 2.
  figure_mark_generation += figure_mark_step;
  figure_mark_step = 1;
}

void world_historyst::reset_figure_marks()
{
  for (size_t i = figures.size(); i-- > 0;) figures[i]->visit_mark = 0;
  figure_mark_reset_pending = false;
  figure_mark_generation = 1;
  figure_mark_step = 0;
}
