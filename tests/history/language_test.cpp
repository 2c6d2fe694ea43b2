// The world's vocabulary: word forms, name word sets and their picks, the
// collecting of symbol words, the naming contexts and name generation.
#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "defs/support/errorlog_capture.h"
#include "history/language.h"
#include "history/name.h"
#include "history/support/language_fixture.h"

namespace {

// Pushes a seeded generator for the test's draws and pops it afterwards.
struct seeded {
  // Tying push and pop to the object's lifetime keeps the generator stack balanced even when a
  // test returns early, as a failed ASSERT does.
  explicit seeded(uint32_t seed) { push_random_seed(seed); }
  ~seeded() { pop_random_generator(); }
};

using row_entries = std::vector<std::pair<int32_t, int32_t>>;  // (word, form)

row_entries row(const name_word_setst &set, int32_t r)
{
  // The words and word_forms of a row are parallel lists: entry i of one belongs to entry i of the
  // other. Pairing them lets a test compare both at once.
  row_entries out;
  for (size_t i = 0; i < set.words[r].size(); ++i) out.emplace_back(set.words[r][i], set.word_forms[r][i]);
  return out;
}

TEST(LanguageWords, AppendWordFormIgnoresWhatIsOutOfRange)
{
  language_tablesst tables;
  add_word(tables, {"IRON", "iron", "irons", "iron", ""});
  // Only one word exists, so word 1 is already out of range, as are -1 and the forms 9 and -1. The
  // past tense is a valid form whose text is empty. The leading ">" shows that the text is
  // appended and never replaced.
  struct {
    int32_t word, form;
    const char *expected;
  } cases[] = {{0, WORD_FORM_NOUN_PLUR, "irons"}, {0, 9, ""}, {0, -1, ""}, {1, 0, ""}, {-1, 0, ""},
               {0, WORD_FORM_VERB_PAST, ""}};
  for (const auto &c : cases) {
    std::string out = ">";
    tables.append_word_form(c.word, out, c.form);
    EXPECT_EQ(out, std::string(">") + c.expected) << c.word << " " << c.form;
  }
}

TEST(LanguageWords, LookupsFindTheFirstOfTwoEqualTokens)
{
  language_tablesst tables;
  add_word(tables, {"A"});
  add_word(tables, {"B"});
  add_word(tables, {"B"});
  EXPECT_EQ(tables.find_word("B"), 1);
  // Tokens are compared with case, so a small "b" does not match.
  EXPECT_EQ(tables.find_word("b"), -1);
  EXPECT_EQ(tables.words[0]->adj_dist, 0);
}

TEST(NameWordSets, EachFlagAddsItsRowsInTheFixedOrder)
{
  language_tablesst tables;
  add_word(tables, {"NONE"});
  add_word(tables, {"ADJ", "", "", "bright", "", LANGUAGE_WORD_FRONT_COMPOUND_ADJ});
  language_wordst *verb = tables.words[size_t(add_word(tables, {"VERB", "", "", "", "", LANGUAGE_WORD_STANDARD_VERB}))];
  // The continuous form is filled in before the set is built; the of-noun row below is expected to
  // list it.
  verb->forms[WORD_FORM_VERB_CONTINUE] = "running";
  add_word(tables, {"NOUN", "n", "ns", "", "", LANGUAGE_WORD_THE_NOUN_PLUR | LANGUAGE_WORD_THE_NOUN_SING |
                                                  LANGUAGE_WORD_OF_NOUN_SING});
  name_word_setst set;
  // Only indexes 0 to 3 exist, so -1 and 4 are passed over. Word 0 has no flags and appears in no
  // row.
  fill_name_word_set(tables, set, {0, 1, 2, 3, -1, 4});
  // The standard verb flag alone feeds several rows: two forms here, four in the rear compound and
  // the continuous form in the of-noun row.
  EXPECT_EQ(row(set, NAME_WORD_ROW_FRONT_COMPOUND),
            (row_entries{{1, WORD_FORM_ADJ}, {2, WORD_FORM_VERB_FIRST_PRES}, {2, WORD_FORM_VERB_PAST_PART}}));
  EXPECT_EQ(row(set, NAME_WORD_ROW_REAR_COMPOUND),
            (row_entries{{2, WORD_FORM_VERB_FIRST_PRES},
                         {2, WORD_FORM_VERB_THIRD_PRES},
                         {2, WORD_FORM_VERB_PAST},
                         {2, WORD_FORM_VERB_PAST_PART}}));
  // The singular comes before the plural although the flags were combined the other way round: the
  // order is fixed by the filling code.
  EXPECT_EQ(row(set, NAME_WORD_ROW_THE_NOUN), (row_entries{{3, WORD_FORM_NOUN_SING}, {3, WORD_FORM_NOUN_PLUR}}));
  EXPECT_EQ(row(set, NAME_WORD_ROW_THE_ADJECTIVE), (row_entries{{1, WORD_FORM_ADJ}}));
  // Within a row, entries follow the order of the word list passed in, so word 2 precedes word 3.
  EXPECT_EQ(row(set, NAME_WORD_ROW_OF_NOUN), (row_entries{{2, WORD_FORM_VERB_CONTINUE}, {3, WORD_FORM_NOUN_SING}}));
  EXPECT_TRUE(set.words[NAME_WORD_ROW_THE_COMPOUND].empty());
}

TEST(NameWordSets, PickingFromARowOfOneDrawsNothing)
{
  language_tablesst tables;
  add_word(tables, {"A", "a", "", "", "", LANGUAGE_WORD_THE_NOUN_SING});
  name_word_setst set;
  fill_name_word_set(tables, set, {0});
  seeded seed(7);
  // The first draw of seed 7 is noted, then the generator is seeded afresh. If the pick drew a
  // number, the next draw would no longer equal this one.
  uint32_t before = mt_genrand();
  // Popping and pushing once more leaves the stack at the same depth, so the guard's destructor
  // still removes exactly the generator it should.
  pop_random_generator();
  push_random_seed(7);
  int32_t word = -1;
  int16_t form = -1;
  pick_name_word(tables, set, NAME_WORD_ROW_THE_NOUN, word, form);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(form, WORD_FORM_NOUN_SING);
  EXPECT_EQ(mt_genrand(), before);  // the pick left the generator untouched
}

TEST(NameWordSets, AnEmptyRowGivesARandomWordAndLogsEachTime)
{
  errorlog_capture log;
  language_tablesst tables;
  for (const char *t : {"A", "B", "C"}) add_word(tables, {t});
  name_word_setst set;
  seeded seed(11);
  // The second round shows that the message is written for each failed pick and not just the first
  // time.
  for (int i = 0; i < 2; ++i) {
    int32_t word = -1;
    int16_t form = -1;
    pick_name_word(tables, set, NAME_WORD_ROW_OF_NOUN, word, form);
    EXPECT_GE(word, 0);
    EXPECT_LT(word, 3);
    EXPECT_GE(form, 0);
    EXPECT_LT(form, 9);
  }
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Impoverished Word Selector", "Impoverished Word Selector"}));
}

TEST(NameWordSets, CollectingSymbolsListsEachWordOnceAndCullsAfterTheFallback)
{
  language_tablesst tables;
  for (const char *t : {"W0", "W1", "W2", "W3"}) add_word(tables, {t, "n", "", "", "", LANGUAGE_WORD_THE_NOUN_SING});
  int32_t s_a = add_symbol(tables, "A", {2, 0});
  int32_t s_b = add_symbol(tables, "B", {0, 3});
  int32_t s_cull = add_symbol(tables, "CULL", {3, 1});
  name_word_setst first, second;
  // The unknown symbols -1 and 99 are skipped. A and B give 2, 0, 0, 3; the repeated 0 is dropped,
  // and culling 3 and 1 leaves 2, 0 in the order they were met.
  collect_symbol_words(tables, first, second, {s_a, -1, 99, s_b}, {}, {s_cull, -1});
  EXPECT_EQ(first.words[NAME_WORD_ROW_THE_NOUN], (std::vector<int32_t>{2, 0}));
  // No second symbol: every word, less the culled ones.
  EXPECT_EQ(second.words[NAME_WORD_ROW_THE_NOUN], (std::vector<int32_t>{0, 2}));

  std::vector<int32_t> list = {5, 1, 5, 2};
  // Both 5s go, and the 9, which is not in the list, has no effect.
  remove_listed_values(list, {5, 9});
  EXPECT_EQ(list, (std::vector<int32_t>{1, 2}));
}

TEST(NamingContexts, AreBuiltFromTheirSymbolsAndRebuildTheSame)
{
  language_tablesst tables;
  // The words get indexes in this order: CAVE 0, HOME 1, DARK 2, PLAIN 3. The symbols and the
  // expected rows below use these numbers.
  for (const char *t : {"CAVE", "HOME", "DARK", "PLAIN"})
    add_word(tables, {t, "n", "", "", "", LANGUAGE_WORD_THE_NOUN_SING});
  add_symbol(tables, "NAME_CAVE", {0, 1});
  add_symbol(tables, "DOMESTIC", {1});
  add_symbol(tables, "EVIL", {2});
  // Finalising the tables also builds the naming contexts, so they can be checked without a
  // separate call.
  finalize_language_tables(tables, 0, 4, 0, 3, 0, 0);
  // Context 14: cave words less domestic ones; the second set every word but domestic ones.
  EXPECT_EQ(tables.first_word_sets[14].words[NAME_WORD_ROW_THE_NOUN], (std::vector<int32_t>{0}));
  EXPECT_EQ(tables.second_word_sets[14].words[NAME_WORD_ROW_THE_NOUN], (std::vector<int32_t>{0, 2, 3}));
  // Context 0 culls domestic and evil words from the whole list.
  EXPECT_EQ(tables.first_word_sets[0].words[NAME_WORD_ROW_THE_NOUN], (std::vector<int32_t>{0, 3}));
  name_word_setst before[NAMING_CONTEXT_COUNT];
  for (int32_t c = 0; c < NAMING_CONTEXT_COUNT; ++c) before[c] = tables.first_word_sets[c];
  // Building again must start from empty sets. If it added to the old ones, each list would hold
  // its entries twice.
  build_naming_contexts(tables);
  for (int32_t c = 0; c < NAMING_CONTEXT_COUNT; ++c) EXPECT_EQ(tables.first_word_sets[c], before[c]) << c;
}

// ---- Name generation ----

class NameGeneration : public ::testing::Test {
protected:
  NameGeneration() { fill_rich_language(tables); }
  language_tablesst tables;

  namest make(int16_t type, uint32_t seed, int32_t context = NAMING_CONTEXT_FIGURE)
  {
    // Each name gets its own freshly seeded generator, so it depends only on the arguments and not
    // on names made earlier in the test.
    seeded s(seed);
    namest name;
    make_name_from_word_set(tables, name, -1, type, context);
    return name;
  }
};

TEST_F(NameGeneration, TheSameSeedGivesTheSameName)
{
  for (int16_t type : {NAME_TYPE_UNIT, NAME_TYPE_ITEM, NAME_TYPE_CAVE, NAME_TYPE_TITLE, NAME_TYPE_REGION}) {
    namest a = make(type, 1234), b = make(type, 1234);
    std::string ta, tb, na, nb;
    a.get_translated_name(tables, ta, true, false);
    b.get_translated_name(tables, tb, true, false);
    a.get_native_name(tables, na);
    b.get_native_name(tables, nb);
    EXPECT_EQ(ta, tb) << type;
    EXPECT_EQ(na, nb) << type;
    EXPECT_EQ(std::vector<int32_t>(a.words, a.words + 7), std::vector<int32_t>(b.words, b.words + 7));
  }
}

TEST_F(NameGeneration, ShapesByType)
{
  // One seed could fit by chance, so the shapes are checked over forty.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    namest front = make(NAME_TYPE_UNIT_FRONT, seed);
    EXPECT_TRUE(front.has_name);
    EXPECT_FALSE(front.firstname.empty());
    // This type is a first name alone: all its word slots stay at -1.
    for (int32_t w : front.words) EXPECT_EQ(w, -1);

    namest unit = make(NAME_TYPE_UNIT, seed);
    EXPECT_FALSE(unit.firstname.empty());
    EXPECT_NE(unit.words[NAME_WORD_SLOT_FRONT_COMPOUND], -1);
    EXPECT_NE(unit.words[NAME_WORD_SLOT_REAR_COMPOUND], -1);
    EXPECT_EQ(unit.type, NAME_TYPE_UNIT);
    EXPECT_EQ(unit.language, 0);

    namest squad = make(NAME_TYPE_SQUAD, seed);
    // The type decides the number of the main noun: squads take the plural and craft guilds the
    // singular.
    EXPECT_EQ(squad.word_forms[NAME_WORD_SLOT_THE], WORD_FORM_NOUN_PLUR);
    namest guild = make(NAME_TYPE_ENTITY_CRAFT_GUILD, seed);
    EXPECT_EQ(guild.word_forms[NAME_WORD_SLOT_THE], WORD_FORM_NOUN_SING);

    // No accepted name repeats a word or pairs two plural phrase nouns.
    for (const namest &n : {unit, squad, guild, make(NAME_TYPE_ITEM, seed), make(NAME_TYPE_REGION, seed)}) {
      // Slots holding -1 are unused and are left out, since several of them in one name are
      // normal.
      std::set<int32_t> seen;
      for (int32_t w : n.words)
        if (w != -1) {
          EXPECT_TRUE(seen.insert(w).second);
        }
      EXPECT_FALSE(n.word_forms[NAME_WORD_SLOT_THE] == WORD_FORM_NOUN_PLUR &&
                   n.word_forms[NAME_WORD_SLOT_OF] == WORD_FORM_NOUN_PLUR);
    }
  }
}

TEST_F(NameGeneration, AnEpithetExtendsAnExistingNameAndASurnameReplacesTheCompound)
{
  namest name = make(NAME_TYPE_UNIT, 99);
  const std::string first = name.firstname;
  const int32_t language = name.language;
  // The generator used by make() is gone once it returns, so the two direct calls below need one
  // of their own.
  seeded s(5);
  make_name_from_word_set(tables, name, -1, NAME_TYPE_UNIT_OFTHE, NAMING_CONTEXT_FIGURE);
  EXPECT_EQ(name.firstname, first);
  // Adding an epithet to a named unit keeps its type, language and first name. Only a name that
  // was empty takes on the epithet's type, as the nameless case below shows.
  EXPECT_EQ(name.type, NAME_TYPE_UNIT);
  EXPECT_EQ(name.language, language);
  // An epithet may be built on a noun or on an adjective, so either slot counts.
  EXPECT_TRUE(name.words[NAME_WORD_SLOT_THE] != -1 || name.words[NAME_WORD_SLOT_THE_ADJ1] != -1);
  const int32_t the = name.words[NAME_WORD_SLOT_THE];
  make_name_from_word_set(tables, name, -1, NAME_TYPE_UNIT_REAR, NAMING_CONTEXT_FIGURE);
  EXPECT_EQ(name.words[NAME_WORD_SLOT_THE], the);
  EXPECT_EQ(name.firstname, first);

  namest nameless;
  make_name_from_word_set(tables, nameless, -1, NAME_TYPE_UNIT_OFTHE, NAMING_CONTEXT_FIGURE);
  EXPECT_EQ(nameless.type, NAME_TYPE_UNIT_OFTHE);
  EXPECT_TRUE(nameless.firstname.empty());
}

TEST_F(NameGeneration, ContextsOutsideTheTableLeaveTheNameAlone)
{
  for (int32_t context : {68, -1}) {
    namest name;
    name.firstname = "kept";
    // Such a context returns before anything is written: the first name set beforehand survives
    // and has_name stays false.
    make_name_from_word_set(tables, name, -1, NAME_TYPE_UNIT, context);
    EXPECT_EQ(name.firstname, "kept");
    EXPECT_FALSE(name.has_name);
  }
}

TEST_F(NameGeneration, OnlyGeneratedLanguagesGiveLanguageZero)
{
  // Marks the fixture's own translation as generated and adds a second one that is generated too,
  // so there is no ordinary language left to choose.
  tables.translations[0]->flags = LANGUAGE_OBJECT_GENERATED;
  add_lowercase_translation(tables, "SCRIPTED", LANGUAGE_OBJECT_GENERATED);
  EXPECT_EQ(make(NAME_TYPE_UNIT, 3).language, 0);
  // A type outside the table is a name without words.
  namest odd = make(int16_t(70), 3);
  EXPECT_TRUE(odd.has_name);
  EXPECT_EQ(odd.type, 70);
  for (int32_t w : odd.words) EXPECT_EQ(w, -1);
}

TEST_F(NameGeneration, TheSecondAdjectiveWithTheLargerDistanceComesFirst)
{
  // Only adjectives in the adjective row, in both sets: draw until a name has two.
  for (uint32_t seed = 1; seed < 4000; ++seed) {
    namest name = make(NAME_TYPE_ART_IMAGE, seed, 35);
    // Many names have fewer than two adjectives and say nothing about the order, so the search
    // moves on to the next seed.
    if (name.words[NAME_WORD_SLOT_THE_ADJ2] == -1) continue;
    EXPECT_GE(tables.words[size_t(name.words[NAME_WORD_SLOT_THE_ADJ1])]->adj_dist,
              tables.words[size_t(name.words[NAME_WORD_SLOT_THE_ADJ2])]->adj_dist);
    return;
  }
  // Without this failure the test would pass when no seed gave a name with two adjectives and
  // nothing had been compared.
  ADD_FAILURE() << "no name with two adjectives";
}

}  // namespace
