/*
 * Builds the sentence that tells of one figure's interaction with another. The names come from the
 * global world and the linking words from the interaction's source, each looked up when the
 * sentence is made, so a lookup that fails leaves its piece out.
 */
#include "history/history_event_interaction.h"

#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

std::string figure_name(int32_t id)
{
  std::string out;
  // An unknown id gives an empty string, which the caller can test for.
  if (const history_figurest *figure = world.history.find_figure(id)) figure->name.get_translated_name(out, true, false);
  return out;
}

}  // namespace

void history_event_hf_does_interactionst::get_sentence(std::string &out, const history_text_contextst &) const
{
  const interaction_sourcest *from = nullptr;
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  // Both the interaction and source numbers are checked against the lists before use, and an empty
  // slot is passed over; from stays null if either lookup fails.
  if (interaction >= 0 && size_t(interaction) < list.size() && list[size_t(interaction)]) {
    const std::vector<interaction_sourcest *> &sources = list[size_t(interaction)]->sources;
    if (source >= 0 && size_t(source) < sources.size()) from = sources[size_t(source)];
  }
  std::string doer_name = figure_name(doer);
  // Assigns rather than appends, so earlier text in out is lost.
  out = "In " + std::to_string(year) + ", " + (doer_name.empty() ? std::string("somebody") : doer_name);
  // No spaces are added around the names, so the source strings must bring their own.
  if (from) out += from->hist_string_1;
  out += figure_name(target);
  if (from) out += from->hist_string_2;
  if (site != -1 && world.world_data)
    if (const world_sitest *place = world.world_data->find_site(site)) {
      std::string name;
      place->name.get_translated_name(name, true, false);
      if (!name.empty()) out += " in " + name;
    }
  out += ".";
}
