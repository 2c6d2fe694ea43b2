#include "history/world_history.h"

#include "core/id_vector.h"

void history_eventst::get_sentence(std::string &out, const history_text_contextst &) const
{
  out.clear();
}

world_historyst::~world_historyst() { clear(); }

history_eventst *world_historyst::find_event(int32_t id) const
{
  return find_in_id_vector_or_null(events, id);
}

void world_historyst::clear() { clear_owned_pointer_list(events); }
