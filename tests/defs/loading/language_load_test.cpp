// Language files found by the loader are read, interpreted when the
// definitions are finalised, and build the naming contexts.
#include <gtest/gtest.h>

#include "defs/loading/definition_driver.h"
#include "defs/name_vocab.h"
#include "defs/loading/saved_definitions.h"
#include "history/language.h"
#include "history/language_files.h"
#include "defs/support/definitions_fixture.h"

namespace {

class LanguageLoad : public definitions_test {};

TEST_F(LanguageLoad, AFileWithAnUnknownTagReportsItOnceAndKeepsTheRest)
{
  // An unknown tag is only logged; the load still succeeds.
  ASSERT_TRUE(load_world_definitions({content_set("base", "languages")}));
  const language_tablesst &tables = world.language;
  ASSERT_EQ(tables.words.size(), 2u);
  const language_wordst &iron = *tables.words[0];
  EXPECT_EQ(iron.forms[WORD_FORM_NOUN_PLUR], "irons");
  EXPECT_EQ(iron.forms[WORD_FORM_ADJ], "iron");
  EXPECT_EQ(iron.adj_dist, 5);
  EXPECT_EQ(iron.flags, LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING | LANGUAGE_WORD_THE_NOUN_SING);
  ASSERT_EQ(tables.symbols.size(), 1u);
  // Symbols refer to words by position, so 0 is the word iron.
  EXPECT_EQ(tables.symbols[0]->words, (std::vector<int32_t>{0}));
  ASSERT_EQ(tables.translations.size(), 1u);
  // Spellings run parallel to the words: "ukal" belongs to word 0 and "nish" to word 1.
  EXPECT_EQ(tables.translations[0]->spellings, (std::vector<std::string>{"ukal", "nish"}));
  // The cave context draws its first words from the cave symbol.
  EXPECT_EQ(tables.first_word_sets[14].words[NAME_WORD_ROW_THE_NOUN], (std::vector<int32_t>{0}));
  EXPECT_EQ(log.take(), (std::vector<std::string>{"IRON:Unrecognized Word Token: GLITTER"}));
}

TEST_F(LanguageLoad, GeneratedWordsComeBackWithASavedWorld)
{
  const content_set_list sets = {content_set("base", "languages")};
  ASSERT_TRUE(load_world_definitions(sets));
  // The text is added after the files, so MADE becomes word 2, behind the two words from the
  // files. The translation spells it by token.
  read_generated_language_text(world.language, {{"language_generated", "[OBJECT:LANGUAGE]",
                                                 "[WORD:MADE][GENERATED][NOUN:made]",
                                                 "[TRANSLATION:MADE_T][GENERATED][T_WORD:MADE:mada]"}});
  raw_characterisationst saved;
  build_definition_save_lists(saved);
  // The generated word and the generated translation each give one text, and both are kept in this
  // one list.
  ASSERT_EQ(saved.generated_texts[RAW_GENERATED_LANGUAGE_WORD].size(), 2u);

  // The tables are built anew from the files and the saved texts: two filed words plus MADE make
  // three, not more.
  ASSERT_TRUE(load_saved_world_definitions(sets, saved));
  const language_tablesst &tables = world.language;
  ASSERT_EQ(tables.words.size(), 3u);
  EXPECT_EQ(tables.words[2]->token, "MADE");
  EXPECT_TRUE(tables.words[2]->flags & LANGUAGE_WORD_GENERATED);
  ASSERT_EQ(tables.translations.size(), 2u);
  // The spelling is looked up by word position, so MADE must get number 2 again for "mada" to be
  // found.
  EXPECT_EQ(*tables.translations[1]->spelling(2), "mada");
  // The files contain an unknown tag that loading reports, so the log is emptied here without a
  // check.
  log.take();
}

}  // namespace
