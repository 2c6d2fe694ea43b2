/*
 * Turns assumed identities into the name or phrase that text shows for them. Lookups by id go
 * through find_identity, which relies on the world's list being in ascending id order; a missing
 * identity gives null and the callers fall back. An impersonation borrows the impersonated
 * figure's name or phrase, while a made-up persona is put together from its own name, race,
 * profession and entity.
 */
#include "history/identity.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

std::string creature_word(const identityst &identity)
{
  std::string word;
  get_creature_name(identity.race, word, false, identity.caste);
  return word;
}

// The title the identity claims: the creature's own word for the profession,
// else the profession's general word.
std::string profession_title(const identityst &identity)
{
  std::string title;
  if (world.raws.creatures.get_profession_name(title, identity.race, identity.caste, identity.profession, false,
                                               false))
    return title;
  if (std::optional<std::string> token = profession_tokens.get_token(identity.profession)) {
    title = *token;
    // A token such as MASTER_SMITH becomes "master smith". The lambda takes an unsigned char
    // because tolower is undefined for negative char values.
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return c == '_' ? ' ' : char(std::tolower(c)); });
  }
  return title;
}

bool claims_profession(const identityst &identity)
{
  return identity.profession != PROFESSION_NONE && identity.profession != PROFESSION_STANDARD;
}

}  // namespace

const identityst *find_identity(int32_t identity_id)
{
  if (identity_id < 0) return nullptr;
  const std::vector<identityst *> &list = world.identities;
  // Binary search for the first id not below the wanted one, so a match must still be confirmed:
  // with ids 2, 5 and 9, asking for 6 lands on 9 and gives null.
  auto it = std::lower_bound(list.begin(), list.end(), identity_id,
                             [](const identityst *i, int32_t id) { return i->id < id; });
  return it != list.end() && (*it)->id == identity_id ? *it : nullptr;
}

const namest &identityst::get_name() const
{
  // Reads the impersonated figure's own name, not its shown name, so a chain of identities is
  // never followed.
  if (const history_figurest *figure = world.history.find_figure(impersonated_hf); figure && figure->name.has_name)
    return figure->name;
  return name;
}

const namest &figure_shown_name(const history_figurest &figure)
{
  // An identity id that is no longer in the world's list falls through to the figure's own name.
  if (figure.info && figure.info->current_identity_id != -1)
    if (const identityst *identity = find_identity(figure.info->current_identity_id)) return identity->get_name();
  return figure.name;
}

void identityst::describe(std::string &out, int32_t identity_id, const history_text_contextst &context,
                          int16_t grammar_case, int16_t form, bool speaker_view)
{
  const bool possessive = grammar_case == FIGURE_CASE_POSSESSIVE;
  const identityst *identity = find_identity(identity_id);
  if (!identity) {
    out += "a secret identity";
    if (possessive) out += "'s";
    return;
  }
  // The delegate receives the grammatical case and so handles the possessive itself; returning
  // here keeps the ending below from being added a second time.
  if (identity->impersonated_hf != -1) {
    append_figure_name(out, identity->impersonated_hf, context, grammar_case, form);
    return;
  }
  const history_figurest *speaker =
      context.speaker_figure_id == -1 ? nullptr : world.history.find_figure(context.speaker_figure_id);
  const bool race_known = identity->race != -1 && form != FIGURE_FORM_NO_RACE;
  std::string translated;
  if (identity->name.has_name) identity->name.get_translated_name(translated, true, false);
  if (speaker_view) {
    const bool race_differs = race_known && (!speaker || speaker->race != identity->race);
    if (identity->name.has_name) {
      const bool apposition = identity->id != context.figure_id && race_differs;
      if (apposition && form == FIGURE_FORM_RACE_BEFORE) out += "the " + creature_word(*identity) + " ";
      out += translated;
      if (apposition && form == FIGURE_FORM_RACE_AFTER) out += " the " + creature_word(*identity);
    } else {
      out += "a " + creature_word(*identity);
    }
  } else {
    const history_figurest *subject =
        context.figure_id == -1 ? nullptr : world.history.find_figure(context.figure_id);
    // A known speaker is the yardstick; without one the subject is, and with neither the race
    // counts as different. A persona of the speaker's own race therefore gets no race word,
    // whatever the subject's race.
    bool race_differs = speaker ? speaker->race != identity->race : !subject || subject->race != identity->race;
    race_differs = race_differs && race_known;
    auto claimed_entity = [&] {
      if (identity->entity_id == -1) return;
      out += " of ";
      append_entity_name(out, identity->entity_id, context.flags);
    };
    // The quotes enclose the whole claim, entity included: a beekeeper Ana of the speaker's race
    // reads "the beekeeper Ana of ...". A nameless persona gets no quotes.
    if (identity->name.has_name) {
      out += '"';
      if (race_differs && form == FIGURE_FORM_RACE_BEFORE) out += "the " + creature_word(*identity) + " ";
      if (claims_profession(*identity)) {
        if (!(race_differs && form != FIGURE_FORM_RACE_BEFORE)) out += "the ";
        out += profession_title(*identity) + " ";
      }
      out += translated;
      if (race_differs && form == FIGURE_FORM_RACE_AFTER) out += " the " + creature_word(*identity);
      claimed_entity();
      out += '"';
    } else {
      out += "a " + creature_word(*identity);
      if (claims_profession(*identity)) out += " " + profession_title(*identity);
      claimed_entity();
    }
  }
  if (possessive) out += "'s";
}
