#include "history/world_history.h"

#include "core/id_vector.h"
#include "history/histfig.h"

world_historyst::~world_historyst() { clear(); }

void world_historyst::clear() { clear_owned_pointer_list(figures); }

history_figurest *world_historyst::find_figure(int32_t id, int32_t &hint) const
{
  if (hint >= 0 && size_t(hint) < figures.size() && figures[size_t(hint)] && figures[size_t(hint)]->global_id == id)
    return figures[size_t(hint)];
  int32_t at = id_vector_search(figures, id, [](const history_figurest *hf) { return hf->global_id; });
  if (at < 0) return nullptr;
  hint = at;
  return figures[size_t(at)];
}
