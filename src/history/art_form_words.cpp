/*
 * Builds the short phrases that descriptions of art forms are put together from. The number and
 * list helpers return new strings, while append_art_form_origin adds to the caller's text and
 * looks up the originating entity in the world.
 */
#include "history/art_form_words.h"

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/entity.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "world/world.h"

namespace {
}

std::string number_words(int32_t n)
{
  std::string out;
  number_to_words(n, out);
  return out;
}

std::string ordinal_words(int32_t n)
{
  std::string out;
  number_to_ordinal(n, out, false);
  string_to_lower_keep_accents(out);
  return out;
}

// The separator depends on how many items are left, counting the current one. With three items,
// the first sees 3 and adds a comma, the second sees 2 and adds the final and, the last adds
// nothing. An empty list gives an empty string.
std::string join_with_and(const std::vector<std::string> &items)
{
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    out += items[i];
    size_t remaining = items.size() - i;
    if (remaining == 2) out += " and ";
    else if (remaining > 2) out += ", ";
  }
  return out;
}

void append_art_form_origin(std::string &out, int32_t originating_entity_id, int32_t author_hfid,
                            const char *entity_words)
{
  // An entity takes precedence, so the author goes unmentioned when both are set. An id that finds
  // no entity falls back to entity_words.
  if (originating_entity_id != -1) {
    const historical_entityst *entity = find_entity_by_id(world.entities, originating_entity_id);
    out += entity && entity->type == ENTITY_TYPE_PERFORMANCE_TROUPE ? " which grew out of the performances of "
                                                                    : entity_words;
    append_entity_name(out, originating_entity_id, 0);
  } else if (author_hfid != -1) {
    out += " originally devised by ";
    history_text_contextst context;
    init_history_text_context(context);
    append_figure_name(out, author_hfid, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
  }
}
