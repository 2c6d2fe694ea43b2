/*
 * Resolves language tokens to word indices, sorts the words into sets for each naming context, and
 * draws random names from those sets. finalize_language_tables replaces the word tokens of symbols
 * and translations with indices into the words list and, on a full load, builds two word sets for
 * each context. make_name_from_word_set passes a context's two sets to generate_name, where
 * name_buildert fills the name's slots and an unsuitable result is drawn again. Words are known by
 * index throughout, so they must be loaded before anything is finalized, and the sets must be
 * built before names are drawn from them.
 */
#include "history/language.h"

#include <unordered_set>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/name_vocab.h"
#include "history/name.h"

namespace {

// Linear scan that steps over null entries. With duplicate tokens the lowest index wins, and -1
// means not found.
template <class T>
int32_t find_first(const std::vector<T *> &list, const std::string &token)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->token == token) return int32_t(i);
  return -1;
}

// word_form_text returns a reference, so its failure case needs a string that outlives the call.
const std::string EMPTY_TEXT;

}  // namespace

language_tablesst::~language_tablesst() { clear(); }

void language_tablesst::clear()
{
  clear_owned_pointer_list(words);
  clear_owned_pointer_list(symbols);
  clear_owned_pointer_list(translations);
  // The sets hold indices into the words list, so they must be emptied along with it or they would
  // point at words that are gone.
  for (int32_t c = 0; c < NAMING_CONTEXT_COUNT; ++c) {
    first_word_sets[c] = name_word_setst();
    second_word_sets[c] = name_word_setst();
  }
}

int32_t language_tablesst::find_symbol(const std::string &token) const { return find_first(symbols, token); }

int32_t language_tablesst::find_word(const std::string &token) const { return find_first(words, token); }

int32_t language_tablesst::find_translation(const std::string &token) const
{
  return find_first(translations, token);
}

// The table keeps the object, and the caller only fills it in. The pointer stays good while the
// list grows, because the list stores pointers and not the objects themselves.
language_wordst *language_tablesst::new_language_word()
{
  words.push_back(new language_wordst());
  return words.back();
}

language_symbolst *language_tablesst::new_language_symbol()
{
  symbols.push_back(new language_symbolst());
  return symbols.back();
}

language_translationst *language_tablesst::new_language_translation()
{
  translations.push_back(new language_translationst());
  return translations.back();
}

// An index out of range, a null entry and a form the word lacks all give empty text, so callers
// can test with empty() and need no range checks of their own.
const std::string &language_tablesst::word_form_text(int32_t word, int32_t form) const
{
  if (word < 0 || word >= int32_t(words.size()) || form < 0 || form >= WORD_FORM_COUNT || !words[size_t(word)])
    return EMPTY_TEXT;
  return words[size_t(word)]->forms[form];
}

void language_tablesst::append_word_form(int32_t word, std::string &out, int32_t form) const
{
  out += word_form_text(word, form);
}

void language_symbolst::finalize(const language_tablesst &tables)
{
  // The context line is written only before the first error, so a clean
  // symbol leaves no trace in the log.
  errorlog_set_context("*** Error(s) finalizing the symbol " + token);
  for (const std::string &word_token : word_tokens) {
    // Needs the words to be loaded already. An unknown token is logged and dropped, so words holds
    // valid indices only; a token listed twice is kept twice here and reduced to one by
    // gather_symbol_words.
    int32_t id = tables.find_word(word_token);
    if (id >= 0)
      words.push_back(id);
    else
      errorlog_write_string("Unrecognized word token: " + word_token);
  }
  // With the tokens gone, finalizing the same symbol again adds nothing to words.
  word_tokens.clear();
  errorlog_clear_context();
}

// Turns the parallel lists word_tokens and pending_spellings into one spelling for each word
// index. It should run once for each load: the tokens are dropped at the end, so a further call
// would start by blanking the spellings and have nothing to refill them from.
void language_translationst::finalize(const language_tablesst &tables)
{
  errorlog_set_context("*** Error(s) finalizing the translation " + token);
  // Sized to the words present now. A word added later lies past the end, and spelling() gives
  // null for it.
  spellings.assign(tables.words.size(), std::string());
  for (size_t i = 0; i < word_tokens.size(); ++i) {
    int32_t id = tables.find_word(word_tokens[i]);
    // A token without a matching spelling gets an empty one, which spelling() reports as null. If
    // a token occurs twice, the later spelling replaces the earlier.
    if (id >= 0)
      spellings[size_t(id)] = i < pending_spellings.size() ? pending_spellings[i] : std::string();
    else
      errorlog_write_string("Unrecognized word token: " + word_tokens[i]);
  }
  word_tokens.clear();
  pending_spellings.clear();
  errorlog_clear_context();
}

// Null covers both an index out of range and a word this translation has no text for. The pointer
// is into spellings, so it must not be kept across another finalize.
const std::string *language_translationst::spelling(int32_t word) const
{
  if (word < 0 || word >= int32_t(spellings.size()) || spellings[size_t(word)].empty()) return nullptr;
  return &spellings[size_t(word)];
}

// ---- Word sets ----

void fill_name_word_set(const language_tablesst &tables, name_word_setst &set, const std::vector<int32_t> &words)
{
  // Both lists of a row are emptied and later grown together, because pick_name_word reads the
  // word and its form at the same position.
  for (int32_t r = 0; r < NAME_WORD_ROW_COUNT; ++r) {
    set.words[r].clear();
    set.word_forms[r].clear();
  }
  auto add = [&set](int32_t row, int32_t word, int32_t form) {
    set.words[row].push_back(word);
    set.word_forms[row].push_back(form);
  };
  // (flag, row, form) in the order a seeded pick depends on.
  struct entry {
    uint32_t flag;
    int32_t row;
    int32_t form;
  };
  static const entry BEFORE_ADJECTIVE[] = {
      {LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING, NAME_WORD_ROW_FRONT_COMPOUND, WORD_FORM_NOUN_SING},
      {LANGUAGE_WORD_FRONT_COMPOUND_NOUN_PLUR, NAME_WORD_ROW_FRONT_COMPOUND, WORD_FORM_NOUN_PLUR},
      {LANGUAGE_WORD_FRONT_COMPOUND_ADJ, NAME_WORD_ROW_FRONT_COMPOUND, WORD_FORM_ADJ},
      {LANGUAGE_WORD_FRONT_COMPOUND_PREFIX, NAME_WORD_ROW_FRONT_COMPOUND, WORD_FORM_PREFIX},
      {LANGUAGE_WORD_REAR_COMPOUND_NOUN_SING, NAME_WORD_ROW_REAR_COMPOUND, WORD_FORM_NOUN_SING},
      {LANGUAGE_WORD_REAR_COMPOUND_NOUN_PLUR, NAME_WORD_ROW_REAR_COMPOUND, WORD_FORM_NOUN_PLUR},
      {LANGUAGE_WORD_REAR_COMPOUND_ADJ, NAME_WORD_ROW_REAR_COMPOUND, WORD_FORM_ADJ},
      {LANGUAGE_WORD_THE_NOUN_SING, NAME_WORD_ROW_THE_NOUN, WORD_FORM_NOUN_SING},
      {LANGUAGE_WORD_THE_NOUN_PLUR, NAME_WORD_ROW_THE_NOUN, WORD_FORM_NOUN_PLUR},
  };
  static const entry AFTER_ADJECTIVE[] = {
      {LANGUAGE_WORD_THE_COMPOUND_NOUN_SING, NAME_WORD_ROW_THE_COMPOUND, WORD_FORM_NOUN_SING},
      {LANGUAGE_WORD_THE_COMPOUND_NOUN_PLUR, NAME_WORD_ROW_THE_COMPOUND, WORD_FORM_NOUN_PLUR},
      {LANGUAGE_WORD_THE_COMPOUND_ADJ, NAME_WORD_ROW_THE_COMPOUND, WORD_FORM_ADJ},
      {LANGUAGE_WORD_THE_COMPOUND_PREFIX, NAME_WORD_ROW_THE_COMPOUND, WORD_FORM_PREFIX},
      {LANGUAGE_WORD_OF_NOUN_SING, NAME_WORD_ROW_OF_NOUN, WORD_FORM_NOUN_SING},
      {LANGUAGE_WORD_OF_NOUN_PLUR, NAME_WORD_ROW_OF_NOUN, WORD_FORM_NOUN_PLUR},
  };
  // A word enters a row once for each form it qualifies for, so its entries act as weights. One
  // flagged for both front compound nouns and as a standard verb has 2 + 2 = 4 entries in the
  // front compound row and is four times as likely there as a word with one.
  for (int32_t id : words) {
    if (id < 0 || id >= int32_t(tables.words.size()) || !tables.words[size_t(id)]) continue;
    const language_wordst &word = *tables.words[size_t(id)];
    for (const entry &e : BEFORE_ADJECTIVE)
      if (word.flags & e.flag) add(e.row, id, e.form);
    // No flag decides this row: having an adjective form is enough. It sits between the two tables
    // because the order of entries decides what a given random number picks.
    if (!word.forms[WORD_FORM_ADJ].empty()) add(NAME_WORD_ROW_THE_ADJECTIVE, id, WORD_FORM_ADJ);
    for (const entry &e : AFTER_ADJECTIVE)
      if (word.flags & e.flag) add(e.row, id, e.form);
    if (word.flags & LANGUAGE_WORD_STANDARD_VERB) {
      add(NAME_WORD_ROW_FRONT_COMPOUND, id, WORD_FORM_VERB_FIRST_PRES);
      add(NAME_WORD_ROW_FRONT_COMPOUND, id, WORD_FORM_VERB_PAST_PART);
      add(NAME_WORD_ROW_REAR_COMPOUND, id, WORD_FORM_VERB_FIRST_PRES);
      add(NAME_WORD_ROW_REAR_COMPOUND, id, WORD_FORM_VERB_THIRD_PRES);
      add(NAME_WORD_ROW_REAR_COMPOUND, id, WORD_FORM_VERB_PAST);
      add(NAME_WORD_ROW_REAR_COMPOUND, id, WORD_FORM_VERB_PAST_PART);
    }
    // Continuing verb forms join the nouns of the "of" row, again on the strength of the form
    // alone.
    if (!word.forms[WORD_FORM_VERB_CONTINUE].empty()) add(NAME_WORD_ROW_OF_NOUN, id, WORD_FORM_VERB_CONTINUE);
  }
}

// Draws a word and its form from one row. An empty row is not an error for the caller: the word
// then comes from the whole words list with a random form, which the word may not have, and the
// event is logged.
void pick_name_word(const language_tablesst &tables, const name_word_setst &set, int32_t row, int32_t &word,
                    int16_t &form)
{
  const std::vector<int32_t> &ids = set.words[row];
  if (!ids.empty()) {
    // One draw serves for both lists, which keeps the form matched to its word.
    size_t at = random_below(uint32_t(ids.size()));
    word = ids[at];
    form = int16_t(set.word_forms[row][at]);
    return;
  }
  word = int32_t(random_below(uint32_t(tables.words.size())));
  form = int16_t(random_below(WORD_FORM_COUNT));
  errorlog_write("Impoverished Word Selector");
}

void remove_listed_values(std::vector<int32_t> &list, const std::vector<int32_t> &other)
{
  if (other.empty()) return;
  std::unordered_set<int32_t> drop(other.begin(), other.end());
  // The survivors keep their order, which the row order and so the seeded picks rest on.
  std::erase_if(list, [&drop](int32_t v) { return drop.count(v) != 0; });
}

namespace {

// Merges the words of several symbols in order of first appearance, so a word shared by two
// symbols gains no extra weight. Symbols with an invalid index, such as the -1 of a failed lookup,
// are skipped.
void gather_symbol_words(const language_tablesst &tables, const std::vector<int32_t> &symbols,
                         std::vector<int32_t> &out)
{
  std::unordered_set<int32_t> seen;
  for (int32_t s : symbols) {
    if (s < 0 || s >= int32_t(tables.symbols.size()) || !tables.symbols[size_t(s)]) continue;
    for (int32_t w : tables.symbols[size_t(s)]->words)
      if (seen.insert(w).second) out.push_back(w);
  }
  // No words found means no restriction, so every word is offered. This is how a context with an
  // empty symbol list draws on the whole vocabulary.
  if (out.empty())
    for (int32_t w = 0; w < int32_t(tables.words.size()); ++w) out.push_back(w);
}

}  // namespace

void collect_symbol_words(const language_tablesst &tables, name_word_setst &first, name_word_setst &second,
                          const std::vector<int32_t> &first_symbols, const std::vector<int32_t> &second_symbols,
                          const std::vector<int32_t> &cull_symbols)
{
  std::vector<int32_t> first_list, second_list, culled;
  gather_symbol_words(tables, first_symbols, first_list);
  gather_symbol_words(tables, second_symbols, second_list);
  // The culled words are gathered directly and not through gather_symbol_words, whose rule for an
  // empty result would turn "exclude nothing" into "exclude every word".
  for (int32_t s : cull_symbols) {
    if (s < 0 || s >= int32_t(tables.symbols.size()) || !tables.symbols[size_t(s)]) continue;
    const std::vector<int32_t> &words = tables.symbols[size_t(s)]->words;
    culled.insert(culled.end(), words.begin(), words.end());
  }
  // Culling comes after the fallback to all words, so exclusions also hold for a context that
  // names no symbols. If it removes everything, the rows stay empty and pick_name_word falls back
  // to the whole words list.
  remove_listed_values(first_list, culled);
  remove_listed_values(second_list, culled);
  fill_name_word_set(tables, first, first_list);
  fill_name_word_set(tables, second, second_list);
}

// ---- Naming contexts ----

namespace {

struct naming_contextst {
  // Symbol tokens for the first set, for the second set, and for the words removed from both.
  std::vector<const char *> first, second, excluded;
};

const char *const REGION_SYMBOLS[10] = {"NAME_SWAMP",   "NAME_DESERT",  "NAME_FOREST",   "NAME_MOUNTAINS",
                                        "NAME_LAKE",    "NAME_OCEAN",   "NAME_GLACIER",  "NAME_TUNDRA",
                                        "NAME_GRASSLAND", "NAME_HILLS"};

// The position in the list is the context number that callers pass, so entries must not be moved.
// NAMING_CONTEXT_COUNT has to be at least 68 for the highest index used here, 67.
std::vector<naming_contextst> make_naming_contexts()
{
  const std::vector<const char *> x6 = {"DOMESTIC", "EVIL", "HOLY", "UGLY", "SUBORDINATE", "NEGATIVE"};
  // Leaves out DOMESTIC for contexts that may use such words. Context 49 draws its first set from
  // DOMESTIC itself, and excluding that symbol as well would leave the set empty.
  const std::vector<const char *> x5 = {"EVIL", "HOLY", "UGLY", "SUBORDINATE", "NEGATIVE"};
  std::vector<naming_contextst> c(NAMING_CONTEXT_COUNT);
  c[0] = {{}, {}, {"DOMESTIC", "UGLY", "SUBORDINATE", "EVIL"}};
  c[1] = c[0];
  c[2] = {{"EVIL", "DEATH"}, {}, {"DOMESTIC"}};
  // Each region symbol serves three contexts: a neutral one, a grim one and a pleasant one.
  // NAME_FOREST, at i = 2, fills 5, 17 and 27. Contexts 13 and 14 lie between the first two runs
  // and are set below.
  for (int i = 0; i < 10; ++i) {
    c[size_t(3 + i)] = {{REGION_SYMBOLS[i]}, {}, x6};
    c[size_t(15 + i)] = {{REGION_SYMBOLS[i]}, {"EVIL", "DEATH", "UGLY", "NEGATIVE"}, {"DOMESTIC", "HOLY", "GOOD"}};
    c[size_t(25 + i)] = {{REGION_SYMBOLS[i]},
                         {"FLOWERY", "PEACE", "GOOD"},
                         {"DOMESTIC", "EVIL", "VIOLENT", "NEGATIVE", "SUBORDINATE", "UGLY", "DEATH"}};
  }
  std::vector<const char *> x6_death = x6;
  x6_death.push_back("DEATH");
  c[13] = {{"NAME_REGION"}, {"MYTHIC"}, x6_death};
  c[14] = {{"NAME_CAVE"}, {}, {"DOMESTIC"}};
  // All three lists are empty, so both sets take every word and nothing is excluded.
  c[35] = {};
  c[36] = {{"NAME_PEAK"}, {}, {}};
  c[37] = {};
  c[38] = {{"NAME_VOLCANO"}, {}, {}};
  c[39] = {{"NAME_ISLAND_SMALL"}, {}, x6};
  c[40] = {{"NAME_ISLAND"}, {}, x6};
  c[41] = {{"NAME_CONTINENT"}, {}, x6};
  c[42] = {{"NAME_COMMON_RELIGION"}, {}, {}};
  c[43] = {{"NAME_BUILDING_TEMPLE"}, {}, {}};
  c[44] = {{"NAME_BUILDING_KEEP"}, {}, x6};
  c[45] = {{}, {}, x6};
  c[46] = {{"ARTIFICE"}, {}, x5};
  c[47] = {{"VIOLENT"}, {}, x6};
  c[48] = {{"PROTECT"}, {}, x6};
  c[49] = {{"DOMESTIC"}, {}, x5};
  c[50] = {{"FOOD"}, {}, x5};
  c[51] = {{"NAME_WAR"}, {"VIOLENT"}, {}};
  c[52] = {{"NAME_BATTLE"}, {"VIOLENT"}, {}};
  c[53] = {{"NAME_SIEGE"}, {"VIOLENT"}, {}};
  c[54] = {{"NAME_ROAD"}, {}, x6};
  c[55] = {{"NAME_WALL"}, {}, x6};
  c[56] = {{"NAME_BRIDGE"}, {}, x6};
  c[57] = {{"NAME_TUNNEL"}, {}, x6};
  c[58] = {{"NAME_BUILDING_TOMB"}, {}, x6};
  c[59] = {{"PROTECT"}, {}, x6};
  c[60] = {{"NAME_BUILDING_LIBRARY"}, {}, {}};
  c[61] = {{"NAME_FESTIVAL"}, {}, {}};
  c[62] = {{"NAME_ENTITY_MERCHANT_COMPANY"}, {}, {}};
  c[63] = {{}, {}, x6};
  c[64] = {{"NAME_ENTITY_MERCHANT_COMPANY"}, {}, {}};
  c[65] = {{}, {}, x6};
  c[66] = {{}, {}, x6};
  c[67] = {{"NAME_BUILDING_HOSPITAL"}, {}, {}};
  return c;
}

// An unknown token becomes -1 and stays in the list; the functions that read the list skip it.
std::vector<int32_t> symbol_ids(const language_tablesst &tables, const std::vector<const char *> &tokens)
{
  std::vector<int32_t> ids;
  for (const char *token : tokens) ids.push_back(tables.find_symbol(token));
  return ids;
}

}  // namespace

// Symbols must be finalized first, since their word lists are the source of the sets. Calling it
// again is fine, as each row is cleared before it is filled.
void build_naming_contexts(language_tablesst &tables)
{
  // Holds only tokens, so it can be built once and kept; the indices are looked up afresh on each
  // call because they depend on the tables.
  static const std::vector<naming_contextst> CONTEXTS = make_naming_contexts();
  for (int32_t n = 0; n < NAMING_CONTEXT_COUNT; ++n) {
    const naming_contextst &c = CONTEXTS[size_t(n)];
    collect_symbol_words(tables, tables.first_word_sets[n], tables.second_word_sets[n], symbol_ids(tables, c.first),
                         symbol_ids(tables, c.second), symbol_ids(tables, c.excluded));
  }
}

// Finalizes the symbols and translations in half-open ranges, where a first index of -1 skips that
// kind. The ends are cut to the list sizes. The word range is not walked: its first index only
// helps to recognise a full load.
void finalize_language_tables(language_tablesst &tables, int32_t word_first, int32_t, int32_t symbol_first,
                              int32_t symbol_end, int32_t translation_first, int32_t translation_end)
{
  if (symbol_first != -1)
    for (int32_t s = std::max(symbol_first, 0); s < symbol_end && s < int32_t(tables.symbols.size()); ++s)
      if (tables.symbols[size_t(s)]) tables.symbols[size_t(s)]->finalize(tables);
  if (translation_first != -1)
    for (int32_t t = std::max(translation_first, 0);
         t < translation_end && t < int32_t(tables.translations.size()); ++t)
      if (tables.translations[size_t(t)]) tables.translations[size_t(t)]->finalize(tables);
  // Only a load that starts at 0 for all three kinds builds the contexts. It must come after the
  // symbol loop, which supplies the words.
  if (word_first == 0 && symbol_first == 0 && translation_first == 0) build_naming_contexts(tables);
}

// ---- Name generation ----

namespace {

int32_t choose_language(const language_tablesst &tables)
{
  // Candidates are the first 20 languages, in table order, that are not flagged as generated;
  // later ones are not considered.
  std::vector<int32_t> candidates;
  for (size_t t = 0; t < tables.translations.size() && candidates.size() < 20; ++t)
    if (tables.translations[t] && !(tables.translations[t]->flags & LANGUAGE_OBJECT_GENERATED))
      candidates.push_back(int32_t(t));
  // Index 0 is returned even if the translations list is empty, so users of the result check the
  // range, as first_name does.
  if (candidates.empty()) return 0;
  return candidates[random_below(uint32_t(candidates.size()))];
}

// The steps of one attempt, each drawing in the order the shapes name them.
struct name_buildert {
  // The builder works on references, so it writes straight into the caller's name, and clearing
  // that name between attempts resets what the builder sees.
  const language_tablesst &tables;
  namest &name;
  const name_word_setst &s1;
  const name_word_setst &s2;

  void slot(int32_t slot, const name_word_setst &set, int32_t row)
  {
    pick_name_word(tables, set, row, name.words[slot], name.word_forms[slot]);
  }

  void first_name()
  {
    name.firstname.clear();
    int32_t word = -1;
    int16_t form = 0;
    // Only the word matters here, because a translation has one spelling for each word whatever
    // its form. The word is drawn before the language is checked; without a spelling the first
    // name stays empty.
    pick_name_word(tables, s1, NAME_WORD_ROW_THE_NOUN, word, form);
    if (name.language >= 0 && name.language < int32_t(tables.translations.size()) &&
        tables.translations[size_t(name.language)])
      if (const std::string *text = tables.translations[size_t(name.language)]->spelling(word))
        name.firstname = *text;
  }

  // Takes one half from each set, with an even chance for which set supplies the front.
  void crossed_compound()
  {
    if (random_below(2) == 0) {
      slot(NAME_WORD_SLOT_FRONT_COMPOUND, s1, NAME_WORD_ROW_FRONT_COMPOUND);
      slot(NAME_WORD_SLOT_REAR_COMPOUND, s2, NAME_WORD_ROW_REAR_COMPOUND);
    } else {
      slot(NAME_WORD_SLOT_FRONT_COMPOUND, s2, NAME_WORD_ROW_FRONT_COMPOUND);
      slot(NAME_WORD_SLOT_REAR_COMPOUND, s1, NAME_WORD_ROW_REAR_COMPOUND);
    }
  }

  // Like the crossed compound but without the coin toss: the first set always supplies the rear
  // half.
  void fixed_compound()
  {
    slot(NAME_WORD_SLOT_FRONT_COMPOUND, s2, NAME_WORD_ROW_FRONT_COMPOUND);
    slot(NAME_WORD_SLOT_REAR_COMPOUND, s1, NAME_WORD_ROW_REAR_COMPOUND);
  }

  // 0 asks for an "of" part, 1 for an adjective and 2 for both. The first result stands only one
  // time in 50, otherwise 0 or 1 is drawn anew, so 2 comes up with a chance of 1/50 * 1/3 = 1/150.
  // Dropping the first draw when it is not needed would shift all later seeded results.
  static int32_t three_way()
  {
    int32_t k = int32_t(random_below(3));
    if (!random_one_in(50)) k = int32_t(random_below(2));
    return k;
  }

  // The noun comes from the given set and everything that qualifies it from the second set. A
  // second adjective and a compound are rare extras, each tried at one in 100.
  void plain_the_phrase(const name_word_setst &noun_set)
  {
    slot(NAME_WORD_SLOT_THE, noun_set, NAME_WORD_ROW_THE_NOUN);
    int32_t k = three_way();
    if (k == 0 || k == 2) slot(NAME_WORD_SLOT_OF, s2, NAME_WORD_ROW_OF_NOUN);
    if (k == 1 || k == 2) {
      slot(NAME_WORD_SLOT_THE_ADJ1, s2, NAME_WORD_ROW_THE_ADJECTIVE);
      if (random_one_in(100)) slot(NAME_WORD_SLOT_THE_ADJ2, s2, NAME_WORD_ROW_THE_ADJECTIVE);
    }
    if (random_one_in(100)) slot(NAME_WORD_SLOT_THE_COMPOUND, s2, NAME_WORD_ROW_THE_COMPOUND);
  }

  // The noun comes from either set with even odds, and the first qualifier from the opposite one,
  // so both themes appear in the phrase. Only the rare case with both parts tosses again for the
  // adjective's set.
  void crossed_the_phrase()
  {
    bool b = random_below(2) == 1;
    const name_word_setst &noun_set = b ? s1 : s2;
    const name_word_setst &other = b ? s2 : s1;
    slot(NAME_WORD_SLOT_THE, noun_set, NAME_WORD_ROW_THE_NOUN);
    int32_t k = three_way();
    if (k == 0) {
      slot(NAME_WORD_SLOT_OF, other, NAME_WORD_ROW_OF_NOUN);
    } else if (k == 1) {
      slot(NAME_WORD_SLOT_THE_ADJ1, other, NAME_WORD_ROW_THE_ADJECTIVE);
      if (random_one_in(100)) slot(NAME_WORD_SLOT_THE_ADJ2, s2, NAME_WORD_ROW_THE_ADJECTIVE);
    } else {
      bool c = random_below(2) == 1;
      slot(NAME_WORD_SLOT_OF, other, NAME_WORD_ROW_OF_NOUN);
      slot(NAME_WORD_SLOT_THE_ADJ1, c ? s1 : s2, NAME_WORD_ROW_THE_ADJECTIVE);
      if (random_one_in(100)) slot(NAME_WORD_SLOT_THE_ADJ2, s2, NAME_WORD_ROW_THE_ADJECTIVE);
    }
    if (random_one_in(100)) {
      bool d = random_below(2) == 1;
      slot(NAME_WORD_SLOT_THE_COMPOUND, d ? s1 : s2, NAME_WORD_ROW_THE_COMPOUND);
    }
  }

  // The-noun form turned to `to` when the word has that form.
  void the_number(int16_t from, int16_t to)
  {
    // Any other form is left as it is, including the arbitrary ones pick_name_word may give for an
    // empty row.
    if (name.word_forms[NAME_WORD_SLOT_THE] != from) return;
    if (!tables.word_form_text(name.words[NAME_WORD_SLOT_THE], to).empty()) name.word_forms[NAME_WORD_SLOT_THE] = to;
  }

  // Chooses the slots to fill by name type. Slots a shape does not use are left untouched, so
  // clearing old words is up to generate_name.
  void shape(int16_t type)
  {
    switch (type) {
    case NAME_TYPE_UNIT:
    case NAME_TYPE_TRUE_NAME:
      first_name();
      crossed_compound();
      break;
    case NAME_TYPE_UNIT_FRONT:
      first_name();
      break;
    case NAME_TYPE_UNIT_REAR:
    case NAME_TYPE_KEEPSTEAD:
    case NAME_TYPE_MONUMENT_TOMB:
    case NAME_TYPE_MONUMENT_VAULT:
      crossed_compound();
      break;
    case NAME_TYPE_ITEM:
    case NAME_TYPE_VEGETATION:
    case NAME_TYPE_RIVER: {
      // 0 gives a compound alone, 2 a phrase alone and 1 both, each with a chance of one in three.
      uint32_t x = random_below(3);
      if (x == 0 || x == 1) crossed_compound();
      if (x == 1 || x == 2) crossed_the_phrase();
      break;
    }
    case NAME_TYPE_CAVE: {
      uint32_t x = random_below(3);
      if (x == 0) {
        fixed_compound();
      } else if (x == 1) {
        fixed_compound();
        plain_the_phrase(random_below(2) == 1 ? s1 : s2);
      } else {
        random_below(2);  // drawn and not used, as seeded worlds expect
        plain_the_phrase(s1);
      }
      break;
    }
    case NAME_TYPE_UNIT_OFTHE:
      // Two times in three a full phrase, otherwise a single adjective from the first set.
      if (!random_one_in(3))
        crossed_the_phrase();
      else
        slot(NAME_WORD_SLOT_THE_ADJ1, s1, NAME_WORD_ROW_THE_ADJECTIVE);
      break;
    case NAME_TYPE_ART_IMAGE:
      crossed_the_phrase();
      break;
    case NAME_TYPE_SQUAD:
      crossed_the_phrase();
      // Runs before acceptable() looks at the name, so a squad whose noun became plural is
      // rejected if its "of" noun is plural too.
      the_number(WORD_FORM_NOUN_SING, WORD_FORM_NOUN_PLUR);
      break;
    case NAME_TYPE_TITLE:
      // Two times in three a phrase with its noun made singular. Otherwise an adjective follows
      // either a compound or a first name, 1/3 * 1/2 = 1/6 each.
      if (!random_one_in(3)) {
        crossed_the_phrase();
        the_number(WORD_FORM_NOUN_PLUR, WORD_FORM_NOUN_SING);
      } else {
        if (random_below(2) == 0)
          crossed_compound();
        else
          first_name();
        slot(NAME_WORD_SLOT_THE_ADJ1, s1, NAME_WORD_ROW_THE_ADJECTIVE);
      }
      break;
    case NAME_TYPE_ENTITY_MERCHANT_COMPANY:
    case NAME_TYPE_ENTITY_CRAFT_GUILD:
      plain_the_phrase(s1);
      the_number(WORD_FORM_NOUN_PLUR, WORD_FORM_NOUN_SING);
      break;
    default:
      // Every other known type gets the plain phrase. A type out of range draws nothing.
      if (type >= 0 && type < NAME_TYPE_COUNT) plain_the_phrase(s1);
      break;
    }
  }

  // Rejects a name that uses one word in two slots, even in different forms, since only the
  // indices are compared; -1 marks an unused slot and is ignored. A plural noun followed by a
  // plural "of" noun is rejected as well.
  bool acceptable() const
  {
    for (int32_t a = 0; a < NAME_WORD_SLOT_COUNT; ++a)
      for (int32_t b = a + 1; b < NAME_WORD_SLOT_COUNT; ++b)
        if (name.words[a] != -1 && name.words[a] == name.words[b]) return false;
    return !(name.word_forms[NAME_WORD_SLOT_THE] == WORD_FORM_NOUN_PLUR &&
             name.word_forms[NAME_WORD_SLOT_OF] == WORD_FORM_NOUN_PLUR);
  }
};

int8_t adj_dist_of(const language_tablesst &tables, int32_t word)
{
  if (word < 0 || word >= int32_t(tables.words.size()) || !tables.words[size_t(word)]) return 0;
  return tables.words[size_t(word)]->adj_dist;
}

}  // namespace

// Draws until acceptable() agrees, at most 100 times; after that the last draw stands, so the
// result can still break those rules. The name is changed in place.
void generate_name(const language_tablesst &tables, namest &name, int32_t language, int16_t type,
                   const name_word_setst &first, const name_word_setst &second)
{
  name_buildert builder{tables, name, first, second};
  for (int32_t attempt = 0; attempt < 100; ++attempt) {
    // These two types add to a name that already exists, so it is not cleared and keeps its type,
    // its language and the words in other slots. Those words also count in the check for repeats.
    bool extends = (type == NAME_TYPE_UNIT_OFTHE || type == NAME_TYPE_UNIT_REAR) && name.has_name;
    if (!extends) {
      namest_clear(name);
      name.type = type;
      // The choice is stored in the parameter, so further attempts keep the same language instead
      // of drawing a new one.
      if (language == -1) language = choose_language(tables);
      name.language = language;
    }
    name.has_name = true;
    // Reached with -1 only by a name being extended that has no language yet.
    if (name.language == -1) name.language = choose_language(tables);
    builder.shape(type);
    // Puts the adjective with the larger adj_dist first: with 1 in the first slot and 3 in the
    // second they change places, while equal values stay put. Word and form must move together.
    if (name.words[NAME_WORD_SLOT_THE_ADJ1] != -1 && name.words[NAME_WORD_SLOT_THE_ADJ2] != -1 &&
        adj_dist_of(tables, name.words[NAME_WORD_SLOT_THE_ADJ1]) <
            adj_dist_of(tables, name.words[NAME_WORD_SLOT_THE_ADJ2])) {
      std::swap(name.words[NAME_WORD_SLOT_THE_ADJ1], name.words[NAME_WORD_SLOT_THE_ADJ2]);
      std::swap(name.word_forms[NAME_WORD_SLOT_THE_ADJ1], name.word_forms[NAME_WORD_SLOT_THE_ADJ2]);
    }
    if (builder.acceptable()) return;
  }
}

// A context out of range leaves the name untouched. Before build_naming_contexts has run the sets
// are empty, and each pick would fall back to the whole words list.
void make_name_from_word_set(const language_tablesst &tables, namest &name, int32_t language, int16_t type,
                             int32_t context)
{
  if (context < 0 || context >= NAMING_CONTEXT_COUNT) return;
  generate_name(tables, name, language, type, tables.first_word_sets[context], tables.second_word_sets[context]);
}
