// A name turned into text (native and translated, capitalised, short, with
// nicknames by the play setting) and its stored form.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/support/scratch_folder.h"
#include "defs/d_init.h"
#include "history/name.h"
#include "history/support/language_fixture.h"

namespace {

// Turns names into native and translated text, and writes and reads their stored form. These
// numbers index the word list, so the enum, the add_word calls and the translation's spellings
// must keep one order. The fixture has its own language tables but borrows two globals, the game
// type and the nickname setting, which it saves first and puts back at the end. The text tests
// build a name with make and compare both renderings, while the last test sends names through a
// file.
enum { IRON, HAND, BRIGHT, SPEAR, DAWN, SHIELD };

class NameText : public ::testing::Test {
protected:
  NameText()
  {
    add_word(tables, {"IRON", "iron", "irons"});
    add_word(tables, {"HAND", "hand", "hands"});
    // This word has only an adjective text and its noun forms are empty, so names must use it with
    // WORD_FORM_ADJ.
    add_word(tables, {"BRIGHT", "", "", "bright"});
    add_word(tables, {"SPEAR", "spear", "spears"});
    add_word(tables, {"DAWN", "dawn", "dawns"});
    add_word(tables, {"SHIELD", "shield", "shields"});
    language_translationst *t = tables.new_language_translation();
    t->token = "DWARF";
    // Spellings are matched by position: IRON is ukal, HAND is ber and SHIELD is zon.
    t->spellings = {"ukal", "ber", "tosid", "ral", "nish", "zon"};
    // Saved before the game type is overwritten below. Game type 0 makes nickname[0] the setting
    // in force.
    saved_gametype_ = gametype;
    saved_mode_ = d_init.nickname[0];
    gametype = 0;
  }
  ~NameText() override
  {
    d_init.nickname[0] = saved_mode_;
    gametype = saved_gametype_;
  }

  // Each entry is slot, word number and word form. Language 0 is the one translation the fixture
  // adds.
  static namest make(const char *first, std::initializer_list<std::tuple<int32_t, int32_t, int16_t>> slots)
  {
    namest name;
    name.has_name = true;
    name.language = 0;
    name.firstname = first;
    for (const auto &[slot, word, form] : slots) {
      name.words[slot] = word;
      name.word_forms[slot] = form;
    }
    return name;
  }
  std::string translated(const namest &name, bool capitalize, bool short_form) const
  {
    std::string out;
    name.get_translated_name(tables, out, capitalize, short_form);
    return out;
  }
  std::string native(const namest &name) const
  {
    std::string out;
    name.get_native_name(tables, out);
    return out;
  }

  language_tablesst tables;

private:
  int32_t saved_gametype_ = 0, saved_mode_ = 0;
};

TEST_F(NameText, TranslatedAndNativeFormsAgreeWithTheWords)
{
  // The two compound slots join into one word: iron and hand give Ironhand, ukal and ber give
  // Ukalber.
  const namest figure = make("ama", {{NAME_WORD_SLOT_FRONT_COMPOUND, IRON, WORD_FORM_NOUN_SING},
                                     {NAME_WORD_SLOT_REAR_COMPOUND, HAND, WORD_FORM_NOUN_SING}});
  // The native text joins the adjective and the noun, tosid and ral, and sets the word after "of"
  // apart: Tosidral Nish. The short form drops the "of" part from the translation.
  const namest site = make("", {{NAME_WORD_SLOT_THE_ADJ1, BRIGHT, WORD_FORM_ADJ},
                                {NAME_WORD_SLOT_THE, SPEAR, WORD_FORM_NOUN_PLUR},
                                {NAME_WORD_SLOT_OF, DAWN, WORD_FORM_NOUN_SING}});
  // The hyphen appears only in the translation. The native text runs the words together as
  // Ukalzon.
  const namest hyphen = make("", {{NAME_WORD_SLOT_THE_COMPOUND, IRON, WORD_FORM_NOUN_SING},
                                  {NAME_WORD_SLOT_THE, SHIELD, WORD_FORM_NOUN_PLUR}});
  // With capitals off the leading "Of" keeps its capital and only the word after it turns small.
  const namest only_of = make("", {{NAME_WORD_SLOT_OF, DAWN, WORD_FORM_NOUN_SING}});
  // The noun slot holds a word whose form has no text: the hyphen stays open.
  const namest open_hyphen = make("", {{NAME_WORD_SLOT_THE_COMPOUND, IRON, WORD_FORM_NOUN_SING},
                                       {NAME_WORD_SLOT_THE, HAND, WORD_FORM_VERB_PAST},
                                       {NAME_WORD_SLOT_OF, DAWN, WORD_FORM_NOUN_SING}});
  // The list has six words, so number 40 adds nothing to either text, not even "The".
  const namest far_word = make("ama", {{NAME_WORD_SLOT_THE, 40, WORD_FORM_NOUN_SING}});
  namest no_language = figure;
  // The translated text does not need the name's language, so it stays whole. The native text
  // loses its words and keeps the first name.
  no_language.language = 7;
  struct {
    const char *what;
    const namest &name;
    bool capitalize, short_form;
    const char *translated, *native;
  } cases[] = {
      {"figure", figure, true, false, "Ama Ironhand", "Ama Ukalber"},
      {"figure, short", figure, true, true, "Ama", "Ama Ukalber"},
      {"site", site, true, false, "The Bright Spears of Dawn", "Tosidral Nish"},
      {"site, small", site, false, false, "the bright spears of dawn", "Tosidral Nish"},
      {"site, short", site, true, true, "The Bright Spears", "Tosidral Nish"},
      {"hyphen", hyphen, true, false, "The Iron-Shields", "Ukalzon"},
      {"only of", only_of, true, false, "Of Dawn", "Nish"},
      {"only of, small", only_of, false, false, "Of dawn", "Nish"},
      {"open hyphen", open_hyphen, true, false, "The Iron-of Dawn", "Ukalber Nish"},
      {"word past the list", far_word, true, false, "Ama", "Ama"},
      {"language past the list", no_language, true, false, "Ama Ironhand", "Ama"},
  };
  // The native text takes no capital or short option, so the three site rows expect the same one.
  for (const auto &c : cases) {
    EXPECT_EQ(translated(c.name, c.capitalize, c.short_form), c.translated) << c.what;
    EXPECT_EQ(native(c.name), c.native) << c.what;
  }
}

TEST_F(NameText, NicknamesFollowThePlaySetting)
{
  namest name = make("ama", {{NAME_WORD_SLOT_FRONT_COMPOUND, IRON, WORD_FORM_NOUN_SING},
                             {NAME_WORD_SLOT_REAR_COMPOUND, HAND, WORD_FORM_NOUN_SING}});
  name.nickname = "Stout";
  struct {
    int32_t mode;
    const char *translated, *native;
  } cases[] = {
      {D_INIT_NICKNAME_REPLACE_FIRST, "`Stout' Ironhand", "`Stout' Ukalber"},
      {D_INIT_NICKNAME_CENTRALIZE, "Ama `Stout' Ironhand", "Ama `Stout' Ukalber"},
      {D_INIT_NICKNAME_REPLACE_ALL, "`Stout'", "`Stout'"},
  };
  for (const auto &c : cases) {
    d_init.nickname[0] = c.mode;
    EXPECT_EQ(translated(name, true, false), c.translated) << c.mode;
    EXPECT_EQ(native(name), c.native) << c.mode;
  }
  // A game type past the settings uses the first mode.
  d_init.nickname[0] = D_INIT_NICKNAME_REPLACE_ALL;
  // The first slot is set to replace everything, yet the surname survives. So a game type out of
  // range falls back to replacing the first name and does not read slot 0.
  gametype = 11;
  EXPECT_EQ(translated(name, true, false), "`Stout' Ironhand");
}

TEST_F(NameText, ANamelessRecordLeavesTheOutputAlone)
{
  namest name = make("ama", {{NAME_WORD_SLOT_OF, DAWN, WORD_FORM_NOUN_SING}});
  // The words stay filled in; only this flag decides that nothing is written. The output must be
  // neither cleared nor added to.
  name.has_name = false;
  std::string out = "before";
  name.get_translated_name(tables, out, true, false);
  name.get_native_name(tables, out);
  EXPECT_EQ(out, "before");
  namest copy;
  namest_copy(copy, name);
  // Copying a name onto itself must leave it whole. The fields are copied even when the name is
  // marked as absent.
  namest_copy(copy, copy);
  EXPECT_EQ(copy.firstname, "ama");
  EXPECT_EQ(copy.words[NAME_WORD_SLOT_OF], DAWN);
}

TEST(NameRecord, StoresANamelessRecordAsOneByteAndANameWhole)
{
  scratch_folder dir;
  namest nameless;
  nameless.firstname = "ignored";
  nameless.words[2] = 4;
  namest named;
  named.has_name = true;
  named.firstname = "ama";
  named.nickname = "Stout";
  named.words[0] = 3;
  named.word_forms[0] = 1;
  named.language = 2;
  named.type = 40;
  {
    compressed_filest f;
    // Without compression the file's size is the number of bytes the record wrote, which the check
    // below expects to be 1.
    f.compressed = false;
    ASSERT_TRUE(f.open(dir.file("n.dat"), false));
    nameless.write_file(f);
    ASSERT_TRUE(f.close());
  }
  EXPECT_EQ(std::filesystem::file_size(dir.file("n.dat")), 1u);
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("n.dat"), false));
    // The nameless record goes first, so the named one reads back correctly only if the reader
    // takes exactly what the writer left for the first.
    nameless.write_file(f);
    named.write_file(f);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(dir.file("n.dat"), true));
  namest a;
  // Reading a nameless record leaves the other fields as they were. The text "ignored" was never
  // stored, so "kept" survives.
  a.firstname = "kept";
  namest b;
  ASSERT_TRUE(a.read_file(f));
  ASSERT_TRUE(b.read_file(f));
  EXPECT_FALSE(a.has_name);
  EXPECT_EQ(a.firstname, "kept");
  EXPECT_TRUE(b.has_name);
  EXPECT_EQ(b.firstname, "ama");
  EXPECT_EQ(b.nickname, "Stout");
  EXPECT_EQ(b.words[0], 3);
  EXPECT_EQ(b.word_forms[0], 1);
  EXPECT_EQ(b.language, 2);
  EXPECT_EQ(b.type, 40);
}

}  // namespace
