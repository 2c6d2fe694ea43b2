// The title composer and its random words.

#include "objects/title_composer.h"
#include "history/name.h"
#include "objects/title_draws.h"

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/name_vocab.h"
#include "defs/misc/text_set.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "history/world_history.h"
#include "history/world_history_records.h"
#include "world/world.h"

namespace {

// Turns a title form number into a text set, appends a phrase picked from that set to the title,
// then rewrites the title in place, one pass per placeholder. The replacement words come from the
// caller, from the fixed tables below or from the one shared sources object. That object has to be
// pointed at the world before composing, otherwise the fallback words are used.
constexpr int32_t TEXT_SET_BOOK_INSTRUCTION = 0, TEXT_SET_BOOK_ART = 1;

const char *const PRONOUNS[7] = {"He", "She", "I", "You", "We", "They", "It"};
const char *const OPENINGS[5] = {"Only", "Suddenly", "Surely", "Then", "Slowly"};
const char *const SUBJECTS[14] = {"Time",      "It",       "The Day",  "The Night", "The Wind",
                                  "The Sea",   "The Sands", "The Wise", "The Dirt",  "The Fool",
                                  "Nothing",   "Nobody",   "The Future", "The Past"};
const char *const VERBS[7] = {"Will Tell", "Foretell", "Can Say", "Know", "Mourn", "Weep", "Laugh"};
const char *const CLOSINGS[4] = {"In The End", "Afterward", "In The Beginning", "There"};

// The thresholds and divisors here rely on draws below 2^31: 715827883 is a third of that, rounded
// up.
bool one_in_three() { return random_draw() < 715827883u; }

int32_t text_set_of_form(int32_t form)
{
  if ((form >= 3 && form <= 8) || (form >= 11 && form <= 14) || form == 20) return TEXT_SET_BOOK_ART;
  if ((form >= 0 && form <= 2) || form == 10 || (form >= 15 && form <= 19) || (form >= 21 && form <= 25))
    return TEXT_SET_BOOK_INSTRUCTION;
  return -1;
}

// Replaces each occurrence of `key`, left to right, with a fresh `make()`;
// inserted text is not searched again.
template <class F>
void replace_each(std::string &text, const std::string &key, F make)
{
  // Moving past the inserted word keeps the loop finite even when the word contains the key.
  size_t at = 0;
  while ((at = text.find(key, at)) != std::string::npos) {
    const std::string word = make();
    text.replace(at, key.size(), word);
    at += word.size();
  }
}

std::string random_age()
{
  const title_sourcesst &src = title_sources();
  const int32_t count = src.era_count ? src.era_count() : 0;
  if (count <= 0) return "the Age";
  const int32_t era = random_below_int(count);
  return src.era_name ? src.era_name(era) : std::string("the Age");
}

const std::vector<language_wordst *> *word_list()
{
  const std::vector<language_wordst *> *words = title_sources().words;
  return words && !words->empty() ? words : nullptr;
}

std::string random_adjective()
{
  std::string out = "large";
  if (const auto *words = word_list()) {
    // An entry may be null or have no adjective, so the search gives up after 100 draws and keeps
    // the fallback.
    for (int tries = 0; tries < 100; ++tries) {
      const language_wordst *w = (*words)[random_below(uint32_t(words->size()))];
      if (w && !w->forms[WORD_FORM_ADJ].empty()) {
        out = w->forms[WORD_FORM_ADJ];
        break;
      }
    }
  }
  capitalize_string_words(out);
  return out;
}

std::string random_noun()
{
  std::string out = "rock";
  if (const auto *words = word_list()) {
    for (int tries = 0; tries < 100; ++tries) {
      const language_wordst *w = (*words)[random_below(uint32_t(words->size()))];
      if (!w) continue;
      const std::string &sing = w->forms[WORD_FORM_NOUN_SING], &plur = w->forms[WORD_FORM_NOUN_PLUR];
      if (!sing.empty()) {
        // An even chance of the plural, drawn only for words that have a singular; if the plural
        // is missing, the singular stands.
        const bool plural = random_draw() < 1073741824u;
        out = plural && !plur.empty() ? plur : sing;
        break;
      }
      if (!plur.empty()) {
        out = plur;
        break;
      }
    }
  }
  capitalize_string_words(out);
  return out;
}

std::string random_phrase()
{
  std::string out;
  if (one_in_three()) {
    out += OPENINGS[random_draw() / 429496730u];
    out += ' ';
  }
  // The divisor is 2^31 / 14 rounded up, so the largest draw, 2147483647, gives 13; rounded down
  // it would give 14, past the end of the table.
  const uint32_t subject = random_draw() / 153391690u;
  out += SUBJECTS[subject];
  out += ' ';
  const uint32_t verb = random_draw() / 306783379u;
  out += VERBS[verb];
  // Indices 6 and 7 are "The Sands" and "The Wise", so reordering the table breaks the agreement.
  const bool plural_subject = subject == 6 || subject == 7;
  // Verbs 0 and 2 begin with "Will" and "Can" and take no ending: "The Wind Mourns", but "The
  // Sands Mourn" and "The Wind Can Say".
  if (verb != 0 && verb != 2 && !plural_subject) out += 's';
  if (one_in_three()) {
    out += ' ';
    // The top two bits of a 31-bit draw give 0 to 3, one for each closing.
    out += CLOSINGS[random_draw() >> 29];
  }
  return out;
}

}  // namespace

title_sourcesst &title_sources()
{
  static title_sourcesst sources;
  return sources;
}

void use_world_title_sources()
{
  title_sourcesst &sources = title_sources();
  sources.pick_text_set_phrase = [](int32_t text_set, std::string &out) {
    get_speech_text(world.raws.text_sets, text_set, out);
  };
  // Holds the address of the world's own list, not a copy, so later changes to the list are seen.
  sources.words = &world.language.words;
  sources.era_count = [] { return int32_t(world.history.eras.size()); };
  sources.era_name = [](int32_t era) {
    std::string name;
    const auto &eras = world.history.eras;
    if (era >= 0 && size_t(era) < eras.size() && eras[size_t(era)]) get_era_name(*eras[size_t(era)], name);
    return name;
  };
}

void compose_title(std::string &title, int32_t form, const std::string &name_word,
                   const std::string &no_article_word)
{
  if (form == 9) return;
  std::string pattern;
  const int32_t set = text_set_of_form(form);
  // The pattern starts empty, so a set that is not loaded adds nothing; text already in the title
  // still has its placeholders filled.
  if (set >= 0 && title_sources().pick_text_set_phrase) title_sources().pick_text_set_phrase(set, pattern);
  title += pattern;
  fill_title_placeholders(title, name_word, no_article_word);
}

void fill_title_placeholders(std::string &title, const std::string &name_word, const std::string &no_article_word)
{
  // Order matters: a placeholder inside an inserted word is filled only if its own pass comes
  // later.
  replace_each(title, "[NAME]", [&] { return name_word; });
  replace_each(title, "[NO_ART_NAME]", [&] { return no_article_word; });
  replace_each(title, "[ANY_PRONOUN]", [] { return std::string(PRONOUNS[random_draw() / 306783379u]); });
  replace_each(title, "[ANY_AGE]", random_age);
  replace_each(title, "[ADJ]", random_adjective);
  replace_each(title, "[NOUN]", random_noun);
  replace_each(title, "[PHRASE]", random_phrase);
  capitalize_string_first_word(title);
}

void remove_article_the(std::string &text)
{
  for (const char *article : {"the ", "The "}) {
    // Only a leading article starts the removal: "The Tale of The Sea" becomes "Tale of Sea",
    // while "Tale of The Sea" stays whole.
    if (text.compare(0, 4, article) != 0) continue;
    size_t at;
    while ((at = text.find(article)) != std::string::npos) text.erase(at, 4);
  }
}

void compose_title_from_word(std::string &title, int32_t form, const std::string &name_word)
{
  std::string no_article = name_word;
  remove_article_the(no_article);
  compose_title(title, form, name_word, no_article);
}

bool title_name_draw(const namest *name, std::string &word)
{
  // On false, `word` is left untouched.
  if (!name || !name->has_name || !title_one_in_three()) return false;
  name->get_translated_name(word, true, false);
  return true;
}
