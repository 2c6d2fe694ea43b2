#include "history/world_history.h"

#include "core/id_vector.h"
#include "history/histfig.h"
#include "world/calendar.h"
#include "world/next_ids.h"

namespace {
struct figure_id_key {
  int32_t operator()(const history_figurest *figure) const { return figure->global_id; }
};
}  // namespace

world_historyst::~world_historyst() { clear(); }

void world_historyst::clear()
{
  clear_owned_pointer_list(figures);
  clear_owned_pointer_list(events);
}

history_eventst *world_historyst::find_event(int32_t id) const
{
  if (id == -1 || events.empty()) return nullptr;
  int32_t at = id_vector_search(events, id);
  return at < 0 ? nullptr : events[at];
}

history_figurest *world_historyst::find_figure(int32_t id, int32_t &hint) const
{
  if (id == -1) return nullptr;
  if (hint >= 0 && hint < (int32_t)figures.size() && figures[hint]->global_id == id) return figures[hint];
  int32_t at = id_vector_search(figures, id, figure_id_key());
  hint = at;
  return at < 0 ? nullptr : figures[at];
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
  id_vector_insert(event, events);
}
