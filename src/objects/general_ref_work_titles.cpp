// Title words of the references to art forms, written works, languages and
// the secrets of interactions: the name word each hands the title composer.

#include <string>

#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/misc/text_set.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/language.h"
#include "history/name.h"
#include "objects/general_ref.h"
#include "objects/title_composer.h"
#include "world/world.h"

namespace {

// One chance in two, the kind's own word by a four-way pick; else the form's
// name, set or not.
void compose_form_title(std::string &out, int32_t form, const namest *name, const char *const words[4])
{
  // Cleared before the test, so a form that was not found gives an empty title, not the caller's
  // old text.
  out.clear();
  if (!name) return;
  std::string name_word;
  // Draws lie below 2147483648, so the comparison is an even chance, and shifting a second draw
  // right by 29 leaves 0 to 3, an index into the four words.
  if (random_draw() < 1073741824u) name_word = words[random_draw() >> 29];
  else name->get_translated_name(name_word, true, false);
  compose_title_from_word(out, form, name_word);
}

// A line of the loaded text set at the index; empty when there is none.
std::string text_set_line(int32_t index)
{
  const std::vector<text_set_rawst *> &sets = world.raws.text_sets.text_sets;
  // The index is a position in the loaded list, and an entry there may be null.
  if (index < 0 || index >= (int32_t)sets.size() || !sets[(size_t)index]) return {};
  const std::vector<std::string> &lines = sets[(size_t)index]->lines;
  if (lines.empty()) return {};
  return lines[random_below((uint32_t)lines.size())];
}

}  // namespace

// The three art forms work alike: find the form by id, then pass its name with four words of the
// kind. A null name tells the helper that no form was found.
void general_ref_poetic_formst::get_title_words(int32_t form, std::string &out)
{
  static const char *const WORDS[4] = {"the Words", "the Verse", "the Poem", "the Poetry"};
  const poetic_formst *target = get_from_global_id_vector(form_id, world.poetic_forms);
  compose_form_title(out, form, target ? &target->name : nullptr, WORDS);
}

void general_ref_musical_formst::get_title_words(int32_t form, std::string &out)
{
  static const char *const WORDS[4] = {"the Music", "the Notes", "the Rhythm", "the Voice"};
  const musical_formst *target = get_from_global_id_vector(form_id, world.musical_forms);
  compose_form_title(out, form, target ? &target->name : nullptr, WORDS);
}

void general_ref_dance_formst::get_title_words(int32_t form, std::string &out)
{
  static const char *const WORDS[4] = {"the Dance", "the Steps", "the Moves", "the Rhythm"};
  const dance_formst *target = get_from_global_id_vector(form_id, world.dance_forms);
  compose_form_title(out, form, target ? &target->name : nullptr, WORDS);
}

// Returns before clearing, so a work that is not found leaves the caller's text as it was.
void general_ref_written_contentst::get_title_words(int32_t form, std::string &out)
{
  const written_contentst *work = get_from_global_id_vector(written_content_id, world.written_contents);
  if (!work) return;
  out.clear();
  std::string name_word = work->title;
  // Lowers the article so the name word begins with "the", as the fixed words in the other title
  // functions do: "The Long Road" becomes "the Long Road". The title was copied, so the work keeps
  // its own capitals.
  if (name_word.size() >= 4 && name_word.compare(0, 4, "The ") == 0) name_word[0] = 't';
  compose_title_from_word(out, form, name_word);
}

void general_ref_languagest::get_title_words(int32_t form, std::string &out)
{
  // An unset id leaves the caller's text alone, while an id outside the list, tested below, leaves
  // it empty.
  if (language_id == -1) return;
  out.clear();
  const std::vector<language_translationst *> &languages = world.language.translations;
  if (language_id < 0 || language_id >= (int32_t)languages.size() || !languages[(size_t)language_id]) return;
  std::string name = languages[(size_t)language_id]->token;
  // Lowered first so that only the initials end up as capitals: a token "ABC DEF" gives "the Abc
  // Def Language".
  string_to_lower_keep_accents(name);
  capitalize_string_words(name);
  compose_title_from_word(out, form, "the " + name + " Language");
}

// Does not use the title form. The secret's own text set supplies a title pattern, and a name from
// its second set is put into the pattern's placeholders.
void general_ref_interactionst::get_title_words(int32_t, std::string &out)
{
  out.clear();
  if (interaction_id == -1 || source_index == -1) return;
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  if (interaction_id < 0 || interaction_id >= (int32_t)list.size() || !list[(size_t)interaction_id]) return;
  const std::vector<interaction_sourcest *> &sources = list[(size_t)interaction_id]->sources;
  if (source_index < 0 || source_index >= (int32_t)sources.size() || !sources[(size_t)source_index]) return;
  // Only a source that is a secret carries the two text sets; any other kind of source leaves the
  // title empty.
  const auto *secret = dynamic_cast<const interaction_source_secretst *>(sources[(size_t)source_index]);
  if (!secret || secret->book_title_text_set_index == -1 || secret->book_name_text_set_index == -1) return;
  out += text_set_line(secret->book_title_text_set_index);
  const std::string name_word = text_set_line(secret->book_name_text_set_index);
  // The placeholders are filled from the name both with and without its article, so the second
  // version is made from a copy.
  std::string no_article_word = name_word;
  remove_article_the(no_article_word);
  fill_title_placeholders(out, name_word, no_article_word);
}
