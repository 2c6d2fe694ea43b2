/*
 * Turns lines of language tags into word, symbol and translation records in two steps, and writes
 * generated records back as text. The first pass creates, selects and cuts records and stores
 * their remaining tags as raw text; the finalising functions then parse that text into forms,
 * flags and word tokens. Turning the tokens into word ids is left to finalize_language_tables,
 * which has to run after both steps. Generated records take the same steps, and since their raw
 * tags are what gets written, reading them back repeats the same path.
 */
#include "history/language_files.h"

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/name_vocab.h"
#include "history/language.h"

namespace {

// At most one object of the three kinds is current.
struct current_objectst {
  // Borrowed pointers: the records belong to the language_tablesst. Its lists hold pointers, so a
  // record stays where it is while its list grows, and within a pass only a cut ends it.
  language_wordst *word = nullptr;
  language_symbolst *symbol = nullptr;
  language_translationst *translation = nullptr;

  void clear() { *this = current_objectst(); }
  // The list that takes the next raw tag, or null when nothing is current, as before the first
  // object or after a SELECT_ tag that found no match.
  std::vector<std::string> *tags()
  {
    if (word) return &word->tag_lines;
    if (symbol) return &symbol->tag_lines;
    if (translation) return &translation->tag_lines;
    return nullptr;
  }
};

// Linear search in which the first match wins. The first pass adds records without looking for an
// equal token, so after two WORD tags with the same token, SELECT_WORD and CUT_WORD reach the
// older record.
template <class T>
int32_t first_with_token(const std::vector<T *> &list, const std::string &token)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->token == token) return int32_t(i);
  return -1;
}

// Cuts the first record with the token; every later record moves down one id.
template <class T>
void cut_first(std::vector<T *> &list, const std::string &token, int32_t object_type, T *&current,
               current_objectst &state)
{
  int32_t at = first_with_token(list, token);
  if (at < 0) return;
  // `current` refers to one of the pointers inside `state`. Clearing the state before the delete
  // keeps the tags that follow from being stored in a freed record; they are dropped until another
  // object becomes current.
  if (current == list[size_t(at)]) state.clear();
  remove_object_source(object_type, token);
  delete list[size_t(at)];
  list.erase(list.begin() + at);
}

void log_entry(const current_objectst &state)
{
  if (state.word) log_current_entry("Word", state.word->token, state.word->tag_lines);
  else if (state.symbol) log_current_entry("Symbol", state.symbol->token, state.symbol->tag_lines);
  else if (state.translation)
    log_current_entry("Translation", state.translation->token, state.translation->tag_lines);
}

struct word_flag_tagst {
  const char *tag;
  uint32_t bit;
};
// Used both ways: finalize_word goes from tag to bit, language_word_flag_tag from bit to tag.
// LANGUAGE_WORD_GENERATED has no row, because finalize_word accepts that tag only when its caller
// allows it.
const word_flag_tagst WORD_FLAG_TAGS[] = {
    {"FRONT_COMPOUND_NOUN_SING", LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING},
    {"FRONT_COMPOUND_NOUN_PLUR", LANGUAGE_WORD_FRONT_COMPOUND_NOUN_PLUR},
    {"FRONT_COMPOUND_ADJ", LANGUAGE_WORD_FRONT_COMPOUND_ADJ},
    {"FRONT_COMPOUND_PREFIX", LANGUAGE_WORD_FRONT_COMPOUND_PREFIX},
    {"REAR_COMPOUND_NOUN_SING", LANGUAGE_WORD_REAR_COMPOUND_NOUN_SING},
    {"REAR_COMPOUND_NOUN_PLUR", LANGUAGE_WORD_REAR_COMPOUND_NOUN_PLUR},
    {"REAR_COMPOUND_ADJ", LANGUAGE_WORD_REAR_COMPOUND_ADJ},
    {"THE_NOUN_SING", LANGUAGE_WORD_THE_NOUN_SING},
    {"THE_NOUN_PLUR", LANGUAGE_WORD_THE_NOUN_PLUR},
    {"THE_COMPOUND_NOUN_SING", LANGUAGE_WORD_THE_COMPOUND_NOUN_SING},
    {"THE_COMPOUND_NOUN_PLUR", LANGUAGE_WORD_THE_COMPOUND_NOUN_PLUR},
    {"THE_COMPOUND_ADJ", LANGUAGE_WORD_THE_COMPOUND_ADJ},
    {"THE_COMPOUND_PREFIX", LANGUAGE_WORD_THE_COMPOUND_PREFIX},
    {"OF_NOUN_SING", LANGUAGE_WORD_OF_NOUN_SING},
    {"OF_NOUN_PLUR", LANGUAGE_WORD_OF_NOUN_PLUR},
    {"STANDARD_VERB", LANGUAGE_WORD_STANDARD_VERB},
};

// Reads the next field of the current tag, empty when it is missing.
std::string field(tag_cursorst &tag)
{
  std::string out;
  tag.arg(out);
  return out;
}

// Replays the raw tags in order, so a later valid tag replaces the forms or adj_dist of an earlier
// one, while flag bits add up.
void finalize_word(language_wordst &word, bool generated_allowed)
{
  for (const std::string &line : word.tag_lines) {
    tag_cursorst tag(line);
    while (tag.next_tag()) {
      const std::string &name = tag.token();
      if (name == "NOUN") {
        // The two reads run left to right, so the singular gets the first field. A missing plural
        // is stored as empty; a missing singular drops the whole tag.
        std::string singular = field(tag), plural = field(tag);
        if (!singular.empty()) {
          word.forms[WORD_FORM_NOUN_SING] = singular;
          word.forms[WORD_FORM_NOUN_PLUR] = plural;
        }
      } else if (name == "ADJ" || name == "PREFIX") {
        std::string text = field(tag);
        if (!text.empty()) word.forms[name == "ADJ" ? WORD_FORM_ADJ : WORD_FORM_PREFIX] = text;
      } else if (name == "VERB") {
        // All five verb forms or none: they are gathered first, so a tag with four fields leaves
        // the word's forms as they were. The copy relies on the verb forms being numbered
        // consecutively from WORD_FORM_VERB_FIRST_PRES.
        std::string forms[5];
        bool all = true;
        for (std::string &form : forms) {
          form = field(tag);
          all = all && !form.empty();
        }
        if (all)
          for (int i = 0; i < 5; ++i) word.forms[WORD_FORM_VERB_FIRST_PRES + i] = forms[i];
      } else if (name == "ADJ_DIST") {
        std::string text = field(tag);
        // Keeps the low byte and reads it as signed: 100 stays 100, 200 (0xC8) becomes -56 and 256
        // becomes 0.
        if (!text.empty()) word.adj_dist = int8_t(uint8_t(string_to_int(text) & 0xff));
      } else if (name == "GENERATED" && generated_allowed) {
        word.flags |= LANGUAGE_WORD_GENERATED;
      } else {
        // GENERATED also lands here when it is not allowed; it matches no row and is logged as
        // unrecognized.
        bool known = false;
        for (const word_flag_tagst &flag : WORD_FLAG_TAGS)
          if (name == flag.tag) {
            word.flags |= flag.bit;
            known = true;
            break;
          }
        if (!known) errorlog_write_string(word.token + ":Unrecognized Word Token: " + name);
      }
    }
  }
}

// Queues the S_WORD arguments as text, in tag order and with duplicates. They are looked up later
// by language_symbolst::finalize, so a symbol may name a word that was loaded after it.
void finalize_symbol(language_symbolst &symbol, bool generated_allowed)
{
  for (const std::string &line : symbol.tag_lines) {
    tag_cursorst tag(line);
    while (tag.next_tag()) {
      if (tag.token() == "S_WORD") {
        std::string word = field(tag);
        if (!word.empty()) symbol.word_tokens.push_back(word);
      } else if (tag.token() == "GENERATED" && generated_allowed) {
        symbol.flags |= LANGUAGE_OBJECT_GENERATED;
      } else {
        errorlog_write_string(symbol.token + ":Unrecognized Symbol Token: " + tag.token());
      }
    }
  }
}

void finalize_translation(language_translationst &translation, bool generated_allowed)
{
  for (const std::string &line : translation.tag_lines) {
    tag_cursorst tag(line);
    while (tag.next_tag()) {
      if (tag.token() == "T_WORD") {
        std::string word = field(tag), spelling = field(tag);
        // Both lists grow together, so equal positions form a pair; a tag with either half missing
        // is skipped whole to keep them aligned.
        if (!word.empty() && !spelling.empty()) {
          translation.word_tokens.push_back(word);
          translation.pending_spellings.push_back(spelling);
        }
      } else if (tag.token() == "GENERATED" && generated_allowed) {
        translation.flags |= LANGUAGE_OBJECT_GENERATED;
      } else {
        errorlog_write_string(translation.token + ":Unrecognized Translation Token: " + tag.token());
      }
    }
  }
}

// Gives each record a text in the layout language_first_pass reads: a name line that it skips, the
// object line, the header that creates the record, then the raw tags. A GENERATED tag is among
// those, so reading the text sets the flag again. `bit` is a parameter because words keep that
// flag in a different bit from the other two kinds.
template <class T>
void append_generated(const std::vector<T *> &list, uint32_t bit, const char *header,
                      std::vector<std::vector<std::string>> &out)
{
  for (const T *record : list) {
    if (!record || !(record->flags & bit)) continue;
    std::vector<std::string> lines = {"language_layer", "[OBJECT:LANGUAGE]",
                                      std::string("[") + header + ":" + record->token + "]"};
    lines.insert(lines.end(), record->tag_lines.begin(), record->tag_lines.end());
    out.push_back(std::move(lines));
  }
}

}  // namespace

void language_first_pass(language_tablesst &tables, const std::vector<std::string> &lines)
{
  current_objectst current;
  std::string token, text;
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) {
      const std::string &name = tag.token();
      if (name == "WORD" || name == "SYMBOL" || name == "TRANSLATION") {
        // A header without an argument is ignored and the previous object stays current. The
        // SELECT_ tags clear it first, so after a failed selection the tags that follow are not
        // stored.
        if (!tag.arg(token)) continue;
        current.clear();
        if (name == "WORD") {
          record_object_source(OBJECT_TYPE_WORD, token);
          current.word = tables.new_language_word();
          current.word->token = token;
        } else if (name == "SYMBOL") {
          record_object_source(OBJECT_TYPE_SYMBOL, token);
          current.symbol = tables.new_language_symbol();
          current.symbol->token = token;
        } else {
          record_object_source(OBJECT_TYPE_TRANSLATION, token);
          current.translation = tables.new_language_translation();
          current.translation->token = token;
        }
      } else if (name == "SELECT_WORD" || name == "SELECT_SYMBOL" || name == "SELECT_TRANSLATION") {
        current.clear();
        if (!tag.arg(token)) continue;
        if (name == "SELECT_WORD") {
          int32_t at = first_with_token(tables.words, token);
          if (at >= 0) current.word = tables.words[size_t(at)];
        } else if (name == "SELECT_SYMBOL") {
          int32_t at = first_with_token(tables.symbols, token);
          if (at >= 0) current.symbol = tables.symbols[size_t(at)];
        } else {
          int32_t at = first_with_token(tables.translations, token);
          if (at >= 0) current.translation = tables.translations[size_t(at)];
        }
      } else if (name == "CUT_WORD") {
        if (tag.arg(token)) cut_first(tables.words, token, OBJECT_TYPE_WORD, current.word, current);
      } else if (name == "CUT_SYMBOL") {
        if (tag.arg(token)) cut_first(tables.symbols, token, OBJECT_TYPE_SYMBOL, current.symbol, current);
      } else if (name == "CUT_TRANSLATION") {
        if (tag.arg(token))
          cut_first(tables.translations, token, OBJECT_TYPE_TRANSLATION, current.translation, current);
      } else if (name == "LOG_CURRENT_ENTRY") {
        log_entry(current);
      } else if (std::vector<std::string> *tags = current.tags()) {
        // Reached only with an object current, so an [OBJECT:LANGUAGE] line ahead of the first
        // header is not kept. The text stays raw because finalisation parses it again with a new
        // cursor.
        if (tag.tag_text(text) && text.size() > 2) tags->push_back(text);
      }
    }
  }
}

// A null pointer skips its kind. Run it once per symbol or translation: the raw tags are not
// removed, so a second run would queue their words again.
void finalize_language_entry(language_tablesst &, language_wordst *word, language_symbolst *symbol,
                             language_translationst *translation, bool generated_allowed)
{
  if (word) finalize_word(*word, generated_allowed);
  if (symbol) finalize_symbol(*symbol, generated_allowed);
  if (translation) finalize_translation(*translation, generated_allowed);
}

// Each kind runs from its first position to the end of its list: zeros cover everything, and sizes
// taken before a pass cover what that pass appended.
void finalize_language_entries(language_tablesst &tables, bool generated_allowed, size_t word_first,
                               size_t symbol_first, size_t translation_first)
{
  for (size_t i = word_first; i < tables.words.size(); ++i)
    finalize_language_entry(tables, tables.words[i], nullptr, nullptr, generated_allowed);
  for (size_t i = symbol_first; i < tables.symbols.size(); ++i)
    finalize_language_entry(tables, nullptr, tables.symbols[i], nullptr, generated_allowed);
  for (size_t i = translation_first; i < tables.translations.size(); ++i)
    finalize_language_entry(tables, nullptr, nullptr, tables.translations[i], generated_allowed);
}

void register_languages(language_tablesst &tables, const std::vector<std::string> &lines)
{
  std::vector<std::string> source{"language_generated", "[OBJECT:LANGUAGE]"};
  source.insert(source.end(), lines.begin(), lines.end());
  // Taken before the pass, these sizes are the ids of the first new records. Word tokens are still
  // unresolved on return, until finalize_language_tables runs.
  const size_t words = tables.words.size(), symbols = tables.symbols.size();
  const size_t translations = tables.translations.size();
  language_first_pass(tables, source);
  finalize_language_entries(tables, true, words, symbols, translations);
}

// Words go first because read_generated_language_text finalises each text before reading the next:
// a symbol or translation can resolve only words that already exist by then.
void write_generated_language_text(const language_tablesst &tables, std::vector<std::vector<std::string>> &out)
{
  append_generated(tables.words, LANGUAGE_WORD_GENERATED, "WORD", out);
  append_generated(tables.symbols, LANGUAGE_OBJECT_GENERATED, "SYMBOL", out);
  append_generated(tables.translations, LANGUAGE_OBJECT_GENERATED, "TRANSLATION", out);
}

void read_generated_language_text(language_tablesst &tables, const std::vector<std::vector<std::string>> &texts)
{
  for (const std::vector<std::string> &lines : texts) {
    size_t words = tables.words.size(), symbols = tables.symbols.size();
    size_t translations = tables.translations.size();
    language_first_pass(tables, lines);
    finalize_language_entries(tables, true, words, symbols, translations);
    // The -1 for words also means that not every first is 0, so the naming contexts are not
    // rebuilt here. A text that holds just a word gives two empty ranges.
    finalize_language_tables(tables, -1, -1, int32_t(symbols), int32_t(tables.symbols.size()),
                             int32_t(translations), int32_t(tables.translations.size()));
  }
}

// `bit` is a position, not a mask: 4 gives 1u << 4, so REAR_COMPOUND_NOUN_SING. The range check
// comes first because shifting by 32 or more, or by a negative count, is undefined. Positions
// without a row, such as 16 for the generated flag, give null.
const char *language_word_flag_tag(int32_t bit)
{
  if (bit < 0 || bit >= 32) return nullptr;
  for (const word_flag_tagst &flag : WORD_FLAG_TAGS)
    if (flag.bit == (1u << bit)) return flag.tag;
  return nullptr;
}
