/*
 * Checks the deity flag before calling the generator, so no other figure starts a generation here.
 */
#include "history/deity_servants.h"

#include "defs/histfig_vocab.h"
#include "defs/scripting/history_generation_requests.h"
#include "history/histfig.h"

std::vector<entity_rawst *> ensure_deity_definitions(history_figurest &deity)
{
  if (!deity.flags.is_set(HISTFIG_FLAG_DEITY)) return {};
  return generate_figure_servants(deity);
}
