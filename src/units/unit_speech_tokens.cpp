// The unit's side of speech templates: a bracketed token about the speaker or
// the audience (its names, race and pronouns) replaced by the unit's text,
// setting the unit's name, and the belief system it speaks for.

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Replaces the first "<token>]" of the text by the value.
void replace_token(std::string &text, const std::string &token, const std::string &value)
{
  const size_t at = text.find(token + "]");
  if (at != std::string::npos) text.replace(at, token.size() + 1, value);
}

const char *sex_word(int8_t sex, const char *male, const char *female, const char *neuter)
{
  return sex == 1 ? male : sex == 0 ? female : neuter;
}

}  // namespace

void unitst::substitute_text_token(std::string &text, size_t position) const
{
  if (position >= text.size()) return;
  const size_t end = text.find_first_of(":]", position);
  const std::string token = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
  if (token.empty()) return;

  if (token == "HF_LINK") {
    // The link reference that follows is the figure's to expand; the unit
    // only takes its own word out of the way.
    const size_t at = text.find(token + ":");
    if (at != std::string::npos) text.erase(at, token.size() + 1);
    return;
  }
  const namest &current = get_current_name();
  if (token == "TRANS_NAME") {
    std::string value;
    if (current.has_name) current.get_translated_name(value, true, false);
    replace_token(text, token, value.empty() ? "nameless" : value);
  } else if (token == "FIRST_NAME") {
    replace_token(text, token, current.has_name && !current.firstname.empty() ? current.firstname : "nameless");
  } else if (token == "RACE") {
    const creature_rawst *creature = race >= 0 && race < int32_t(world.raws.creatures.creatures.size())
                                         ? world.raws.creatures.creatures[size_t(race)]
                                         : nullptr;
    replace_token(text, token, creature ? creature->name[0] : std::string());
  } else if (token == "PRO_POS") {
    replace_token(text, token, sex_word(sex, "his", "her", "its"));
  } else if (token == "PRO_OBJ") {
    replace_token(text, token, sex_word(sex, "him", "her", "it"));
  } else if (token == "PRO_SUB") {
    replace_token(text, token, sex_word(sex, "he", "she", "it"));
  } else if (token == "PRO_REF") {
    replace_token(text, token, sex_word(sex, "himself", "herself", "itself"));
  }
}

void unitst::set_name(const namest &new_name)
{
  name = new_name;
  if (current_soul) current_soul->name = new_name;
}

int32_t unitst::pick_belief_system() const
{
  if (const identityst *identity = get_current_identity(); identity && identity->belief_system_id != -1)
    return identity->belief_system_id;
  const history_figurest *figure = world.history.find_figure(hist_figure_id);
  if (!figure || !figure->info || !figure->info->knowledge_profile) return -1;
  const std::vector<int32_t> *known = figure->info->knowledge_profile->belief_system_ids.get();
  if (!known || known->empty()) return -1;
  // A figure speaks for one of the first ten it came to know.
  const size_t choices = std::min<size_t>(known->size(), 10);
  if (choices == 1) return (*known)[0];
  return (*known)[random_below(uint32_t(choices))];
}
