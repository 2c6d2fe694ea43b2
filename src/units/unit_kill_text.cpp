// A figure's kill list in words.
#include "units/unit_kill_text.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "history/creature_words.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"

// Builds the list entry by entry: next_line puts a break before each entry but the first, then the
// colour, first for the killed figures and then for the tallies.
void append_figure_kill_text(const history_figurest &figure, std::string &text) {
  const history_figure_kill_profilest *kills = figure.info ? figure.info->kills.get() : nullptr;
  if (!kills) return;
  bool first = true;
  auto next_line = [&]() {
    if (!first) text += "[B]";
    first = false;
    text += "[C:7:0:1]";
  };
  history_text_contextst context;
  for (int32_t victim : kills->killed_figures) {
    next_line();
    append_figure_name(text, victim, context, 0, FIGURE_FORM_RACE_AFTER);
  }
  // The three tally lists run in parallel, so the shortest sets the end.
  const size_t tallies = std::min(kills->tally_races.size(), std::min(kills->tally_castes.size(), kills->tally_counts.size()));
  for (size_t i = 0; i < tallies; ++i) {
    const int32_t count = kills->tally_counts[i];
    // Skipped before next_line, so no empty entry is left: counts 1, 0, 3 give two entries,
    // reading "a ..." and "3 ...".
    if (count <= 0) continue;
    next_line();
    std::string kind;
    get_creature_name(kills->tally_races[i], kind, count != 1, kills->tally_castes[i]);
    if (count == 1) {
      text += "a " + kind;
    } else {
      append_int(count, text);
      text += " " + kind;
    }
  }
}
