// Language text read in two steps: the first pass (objects, selection,
// cutting, logging) and finalisation (forms, flags, symbol and translation
// words), with their error lines, and the generated text a save keeps.
#include <gtest/gtest.h>

#include "core/support/services_fixtures.h"
#include "defs/name_vocab.h"
#include "defs/support/errorlog_capture.h"
#include "history/language.h"
#include "history/language_files.h"

namespace {

// The fixture pairs one captured error log with one set of language tables. Each test hands tag
// lines to read(), which runs both loading steps on the tables, and then checks the resulting
// words, symbols and translations along with the lines in the log. Reading adds to whatever the
// tables already hold, so tests that loop over cases clear them first.
class LanguageFiles : public ::testing::Test {
protected:
  // Clears the error log's context so that nothing set while reading carries over to the next
  // test.
  ~LanguageFiles() override { errorlog_clear_context(); }
  // Reads the lines as one file (a name line is put in front) and finalises
  // everything as the loader does.
  void read(std::vector<std::string> lines, bool generated_allowed = false)
  {
    // The first line of a file is its name and is not read for tags, so without this line the
    // first tag line of a test would be taken for the name.
    lines.insert(lines.begin(), "language_test");
    language_first_pass(tables, lines);
    finalize_language_entries(tables, generated_allowed);
    // The three ranges cover words, symbols and translations from 0 to their present sizes. The
    // sizes are taken after the first pass, because that pass fills the lists.
    finalize_language_tables(tables, 0, int32_t(tables.words.size()), 0, int32_t(tables.symbols.size()), 0,
                             int32_t(tables.translations.size()));
  }
  const language_wordst &word(const char *token) const
  {
    // A missing token is reported as a failure here, and an empty word is returned, so the
    // caller's own checks still run instead of indexing with -1.
    int32_t at = tables.find_word(token);
    EXPECT_GE(at, 0) << token;
    static const language_wordst none;
    return at < 0 ? none : *tables.words[size_t(at)];
  }

  errorlog_capture log;
  language_tablesst tables;
};

TEST_F(LanguageFiles, WordTagsSetFormsAndFlags)
{
  // A noun may lack its plural, but an empty singular drops the plural as well. A verb tag with
  // four forms sets nothing, and the fifth form makes it count.
  struct {
    const char *tags;
    int32_t form;
    const char *text;
  } cases[] = {
      {"[NOUN:hill]", WORD_FORM_NOUN_SING, "hill"},
      {"[NOUN:hill]", WORD_FORM_NOUN_PLUR, ""},
      {"[NOUN::hills]", WORD_FORM_NOUN_PLUR, ""},
      {"[NOUN:hill:hills]", WORD_FORM_NOUN_PLUR, "hills"},
      {"[VERB:run:runs:ran:run]", WORD_FORM_VERB_FIRST_PRES, ""},
      {"[VERB:run:runs:ran:run:running]", WORD_FORM_VERB_CONTINUE, "running"},
      {"[ADJ:green][PREFIX:verd]", WORD_FORM_PREFIX, "verd"},
      {"[ADJ:]", WORD_FORM_ADJ, ""},
  };
  for (const auto &c : cases) {
    tables.clear();
    read({"[OBJECT:LANGUAGE]", "[WORD:W]", c.tags});
    EXPECT_EQ(word("W").forms[c.form], c.text) << c.tags;
  }
  EXPECT_TRUE(log.take().empty());

  // The distance is kept in eight signed bits, so larger numbers wrap: 300 - 256 = 44 and 200 -
  // 256 = -56.
  struct {
    const char *tag;
    int8_t expected;
  } distances[] = {{"[ADJ_DIST:300]", 44}, {"[ADJ_DIST:200]", -56}, {"[ADJ_DIST:3]", 3}, {"", 0}};
  for (const auto &d : distances) {
    tables.clear();
    read({"[WORD:W]", d.tag});
    EXPECT_EQ(word("W").adj_dist, d.expected) << d.tag;
  }
  tables.clear();
  read({"[WORD:W][OF_NOUN_PLUR][STANDARD_VERB][THE_COMPOUND_PREFIX]"});
  EXPECT_EQ(word("W").flags,
            LANGUAGE_WORD_OF_NOUN_PLUR | LANGUAGE_WORD_STANDARD_VERB | LANGUAGE_WORD_THE_COMPOUND_PREFIX);
}

TEST_F(LanguageFiles, TheFirstPassKeepsTagsForTheRightObject)
{
  // Tags go to the current object, which stays current across lines. A failed SELECT_WORD and a
  // CUT_WORD of the current word both leave no current object, so the nouns after them are
  // dropped.
  read({"[NOUN:lost]",  // before any object: dropped
        "[WORD:A][NOUN:a]", "[WORD:]", "[ADJ:still a]",  // an empty WORD leaves A current
        "[SELECT_WORD:MISSING][NOUN:dropped]",           // no current object
        "[WORD:B][NOUN:b]", "[WORD:C][NOUN:c]", "[CUT_WORD:B]", "[SELECT_WORD:C][ADJ:c too]",
        "[WORD:D][CUT_WORD:D][NOUN:gone]", "[SYMBOL:S][S_WORD:A][S_WORD:C][S_WORD:A]"});
  ASSERT_EQ(tables.words.size(), 2u);
  EXPECT_EQ(word("A").forms[WORD_FORM_ADJ], "still a");
  EXPECT_EQ(tables.find_word("C"), 1);  // C moved down when B was cut
  EXPECT_EQ(word("C").forms[WORD_FORM_ADJ], "c too");
  EXPECT_EQ(tables.find_word("D"), -1);
  // Symbol words become indexes only after all cuts, so C is 1 here and not the 2 it had when it
  // was read. Order and repeats are kept.
  EXPECT_EQ(tables.symbols[0]->words, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_TRUE(tables.symbols[0]->word_tokens.empty());
  EXPECT_TRUE(log.take().empty());
}

TEST_F(LanguageFiles, UnknownTagsAndWordsWriteOneLineEach)
{
  // GENERATED counts as unknown here because read() passes false for generated_allowed by default.
  read({"[WORD:W][NOUN:w][GENERATED][SHINY]", "[SYMBOL:S][S_WORD:W][SPARKLE]", "[SYMBOL:CLEAN][S_WORD:W]",
        "[SYMBOL:BAD][S_WORD:NOPE][S_WORD:NADA]", "[TRANSLATION:T][T_WORD:W:]", "[T_WORD:NOPE:x][GLOW]"});
  // Unknown tags are reported first, by word, symbol and translation. Unresolved words follow,
  // under one heading for each faulty object, so BAD has one heading for two words and CLEAN has
  // none.
  EXPECT_EQ(log.take(), (std::vector<std::string>{
                            "W:Unrecognized Word Token: GENERATED",
                            "W:Unrecognized Word Token: SHINY",
                            "S:Unrecognized Symbol Token: SPARKLE",
                            "T:Unrecognized Translation Token: GLOW",
                            "*** Error(s) finalizing the symbol BAD",
                            "Unrecognized word token: NOPE",
                            "Unrecognized word token: NADA",
                            "*** Error(s) finalizing the translation T",
                            "Unrecognized word token: NOPE",
                        }));
  EXPECT_EQ(word("W").forms[WORD_FORM_NOUN_SING], "w");
  EXPECT_FALSE(word("W").flags & LANGUAGE_WORD_GENERATED);
  // The empty spelling was dropped: the word has no spelling in T.
  EXPECT_EQ(tables.translations[0]->spellings, (std::vector<std::string>{""}));
  // A word with an empty spelling and an index past the end both give null.
  EXPECT_EQ(tables.translations[0]->spelling(0), nullptr);
  EXPECT_EQ(tables.translations[0]->spelling(5), nullptr);
}

TEST_F(LanguageFiles, LoggingTheCurrentEntryWritesWhatIsKeptSoFar)
{
  scratch_roots roots;
  read({"[WORD:W][LOG_CURRENT_ENTRY][NOUN:w][LOG_CURRENT_ENTRY]"});
  // The first entry has only its heading, since the noun had not been read yet. The second is
  // added below it and does not replace it.
  EXPECT_EQ(read_text_file(roots.pref() / "logs" / "current_entry.txt"), "--- Logging Word W---\n--- Logging Word W---\n[NOUN:w]\n");
}

TEST_F(LanguageFiles, GeneratedObjectsTravelAsTextAndComeBack)
{
  // PLAIN takes index 0, so the generated word that follows gets index 1.
  read({"[WORD:PLAIN][NOUN:plain]"});
  read_generated_language_text(tables, {{"language_generated", "[OBJECT:LANGUAGE]", "[WORD:MADE][GENERATED][NOUN:made]",
                                         "[SYMBOL:MADE_S][GENERATED][S_WORD:MADE]",
                                         "[TRANSLATION:MADE_T][GENERATED][T_WORD:MADE:mada]"}});
  ASSERT_EQ(tables.words.size(), 2u);
  EXPECT_TRUE(word("MADE").flags & LANGUAGE_WORD_GENERATED);
  std::vector<std::vector<std::string>> saved;
  write_generated_language_text(tables, saved);
  ASSERT_EQ(saved.size(), 3u);
  // The GENERATED tag is written out with the word, which is how the flag survives reloading.
  // PLAIN is not saved.
  EXPECT_EQ(saved[0], (std::vector<std::string>{"language_layer", "[OBJECT:LANGUAGE]", "[WORD:MADE]", "[GENERATED]",
                                                "[NOUN:made]"}));

  language_tablesst reloaded;
  language_first_pass(reloaded, {"x", "[WORD:PLAIN]", "[NOUN:plain]"});
  finalize_language_entries(reloaded, false);
  // The table finalisation is not called for the reloaded tables, so this call must itself turn
  // the symbol's and the translation's word tokens into indexes.
  read_generated_language_text(reloaded, saved);
  ASSERT_EQ(reloaded.words.size(), 2u);
  EXPECT_EQ(reloaded.words[1]->forms[WORD_FORM_NOUN_SING], "made");
  EXPECT_TRUE(reloaded.words[1]->flags & LANGUAGE_WORD_GENERATED);
  EXPECT_EQ(reloaded.symbols[0]->words, (std::vector<int32_t>{1}));
  EXPECT_EQ(*reloaded.translations[0]->spelling(1), "mada");
  EXPECT_TRUE(reloaded.translations[0]->flags & LANGUAGE_OBJECT_GENERATED);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(LanguageFiles, AScriptsLanguageTextIsReadAsGenerated)
{
  read({"[WORD:PLAIN][NOUN:plain]"});
  // These lines have no file name in front, and the very first one is already read for tags.
  register_languages(tables, {"[WORD:MADE][GENERATED][NOUN:made]", "[SYMBOL:MADE_S][GENERATED][S_WORD:MADE]",
                              "[SYMBOL:MORE_S][S_WORD:PLAIN]"});
  // The script's driver fills the tables once the script is done.
  ASSERT_EQ(tables.words.size(), 2u);
  EXPECT_EQ(word("MADE").forms[WORD_FORM_NOUN_SING], "made");
  EXPECT_TRUE(word("MADE").flags & LANGUAGE_WORD_GENERATED);
  EXPECT_FALSE(word("PLAIN").flags & LANGUAGE_WORD_GENERATED);
  ASSERT_EQ(tables.symbols.size(), 2u);
  EXPECT_TRUE(tables.symbols[0]->flags & LANGUAGE_OBJECT_GENERATED);
  // The flag comes from the tag alone: MORE_S arrives the same way but without GENERATED, so it
  // stays unflagged.
  EXPECT_FALSE(tables.symbols[1]->flags & LANGUAGE_OBJECT_GENERATED);
  EXPECT_TRUE(log.take().empty());
}

}  // namespace
