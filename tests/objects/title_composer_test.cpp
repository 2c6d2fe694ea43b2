// The title composer: patterns, placeholders, phrases and the article rule,
// and the title words of knowledge topics.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/random.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/misc/text_set.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_history_records.h"
#include "world/next_ids.h"
#include "objects/artifact_record.h"
#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "history/language.h"
#include "objects/general_ref.h"
#include "objects/title_composer.h"

namespace {

// Installs a fixed pattern (for every text set) and restores the sources after.
class TitleComposer : public ::testing::Test {
 protected:
  // title_sources() gives access to one shared object. The whole of it is copied, so a test may
  // replace any member and TearDown still puts everything back.
  void SetUp() override { saved_ = title_sources(); }
  void TearDown() override { title_sources() = saved_; }
  // Puts in a picker that notes which text set was asked for and hands back the same pattern
  // whatever the set. The lambda holds its own copy of the pattern, since the argument may be gone
  // when it is called. It also holds this, so it must not outlive the fixture; TearDown removes it
  // in time.
  void use_pattern(const std::string &pattern)
  {
    title_sources().pick_text_set_phrase = [pattern, this](int32_t set, std::string &out) {
      last_set_ = set;
      out = pattern;
    };
  }
  title_sourcesst saved_;
  // Stays -1 until a pattern is asked for.
  int32_t last_set_ = -1;
};

// The rows trace the rule. If the text starts with the article and a space, in either case, that
// sequence is removed wherever it occurs, even at the end of a longer word: "the Bathe Song" loses
// it inside "Bathe " and becomes "BaSong". "Tale of the Sea" does not start with it and stays
// whole, and "Theatre" and a bare "the" lack the space.
TEST(TitleArticle, RemoveArticleThe)
{
  struct row {
    const char *in, *out;
  };
  for (const row &r : {row{"the Tale of the Sea", "Tale of Sea"}, row{"The Tale of The Sea", "Tale of Sea"},
                       row{"Theatre", "Theatre"}, row{"the", "the"}, row{"the Bathe Song", "BaSong"},
                       row{"Tale of the Sea", "Tale of the Sea"}, row{"", ""}}) {
    std::string text = r.in;
    remove_article_the(text);
    EXPECT_EQ(text, r.out) << r.in;
  }
}

TEST_F(TitleComposer, FormsChooseTheTextSet)
{
  use_pattern("[NAME]: A Study of [NO_ART_NAME]");
  std::string title;
  compose_title(title, 0, "the Verse", "Verse");
  // The name is capitalised on its way in, "the Verse" becoming "The Verse", while the second
  // placeholder takes the form without the article.
  EXPECT_EQ(title, "The Verse: A Study of Verse");
  EXPECT_EQ(last_set_, 0);
  title.clear();
  compose_title(title, 7, "the Verse", "Verse");
  // Form 7 asks for text set 1, where form 0 asked for set 0.
  EXPECT_EQ(last_set_, 1);
  // A letter is left exactly as it was; unknown forms draw no pattern.
  title = "dear [NAME]";
  compose_title(title, 9, "x", "x");
  EXPECT_EQ(title, "dear [NAME]");
  for (int32_t form : {26, -1}) {
    title.clear();
    compose_title(title, form, "the Verse", "Verse");
    EXPECT_EQ(title, "");
  }
  // No text set loaded: nothing to fill.
  title_sources().pick_text_set_phrase = nullptr;
  title.clear();
  compose_title(title, 0, "the Verse", "Verse");
  EXPECT_EQ(title, "");
}

TEST_F(TitleComposer, PlaceholdersFreshPerOccurrenceAndNamesRepeated)
{
  // Sized once and not grown afterwards, so the pointers collected into words stay valid.
  std::vector<language_wordst> store(40);
  std::vector<language_wordst *> words;
  for (size_t i = 0; i < store.size(); ++i) {
    // The numbers make each word recognisable, so two draws can be compared. No adjective form is
    // set, which forces the fallback for [ADJ].
    store[i].forms[WORD_FORM_NOUN_SING] = "noun" + std::to_string(i);
    store[i].forms[WORD_FORM_NOUN_PLUR] = "nouns" + std::to_string(i);
    words.push_back(&store[i]);
  }
  title_sources().words = &words;
  push_random_seed(5);
  bool different = false;
  for (int i = 0; i < 20; ++i) {
    std::string title = "[NAME] [NAME] [NOUN] [NOUN] [ADJ] [ANY_AGE] [ANY_PRONOUN]";
    // The name passed in is itself a placeholder, so [NAME] first turns into [NOUN] and is then
    // filled with a word.
    fill_title_placeholders(title, "[NOUN]", "x");
    // The nouns contain no spaces, so the first four spaces delimit the first four words of the
    // title.
    const size_t a = title.find(' '), b = title.find(' ', a + 1), c = title.find(' ', b + 1), d = title.find(' ', c + 1);
    const std::string w0 = title.substr(0, a), w1 = title.substr(a + 1, b - a - 1), w2 = title.substr(b + 1, c - b - 1),
                      w3 = title.substr(c + 1, d - c - 1);
    // Two draws may happen to give the same noun, so a single round proves nothing. It is enough
    // that one of the two pairs differs in one of the 20 rounds.
    different |= w2 != w3 || w0 != w1;
    // Both the singular and the plural forms begin with "noun", so this holds for either, once
    // capitalised.
    EXPECT_EQ(w0.rfind("Noun", 0), 0u) << title;
    EXPECT_NE(title.find(" Large the Age "), std::string::npos) << title;  // no adjectives, no eras
    EXPECT_EQ(title.find('['), std::string::npos) << title;
  }
  pop_random_generator();
  EXPECT_TRUE(different);
  // Without words the fallbacks are capitalised.
  title_sources().words = nullptr;
  std::string title = "[NOUN] and [ADJ]";
  fill_title_placeholders(title, "", "");
  EXPECT_EQ(title, "Rock and Large");
}

TEST_F(TitleComposer, PhrasesAgreeWithTheirSubject)
{
  push_random_seed(9);
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) {
    // The whole title is one phrase, so each round draws a complete sentence. With 400 rounds a
    // wrong verb form that can be drawn is likely to turn up.
    std::string title = "[PHRASE]";
    fill_title_placeholders(title, "", "");
    seen.insert(title);
    // Each string joins a subject to a verb of the wrong number. The space added to the title lets
    // "It Know " match at the very end as well, without also matching the correct "It Knows".
    for (const char *bad : {"The Sands Knows", "The Wise Laughs", "The Sands Weeps", "It Know ", "Time Mourn "})
      EXPECT_EQ((title + " ").find(bad), std::string::npos) << title;
    // After "Will" the verb has to stay in its bare form.
    EXPECT_EQ((title + " ").find("Will Tells"), std::string::npos) << title;
  }
  pop_random_generator();
  // Guards the checks above against passing merely because the same few phrases were drawn again
  // and again.
  EXPECT_GT(seen.size(), 100u);
}

TEST_F(TitleComposer, KnowledgeTitleWords)
{
  use_pattern("[NAME]|[NO_ART_NAME]");
  general_ref_knowledge_scholar_flagst ref;
  // Each call starts from "junk", so a result without it shows that the old title is replaced and
  // not added to.
  auto title_of = [&](int32_t category, int32_t mask) {
    ref.knowledge_category = category;
    ref.knowledge_flags = mask;
    std::string title = "junk";
    ref.get_title_words(0, title);
    return title;
  };
  // One word: no draw at all, so the generator is where it was.
  push_random_seed(3);
  EXPECT_EQ(title_of(0, 2048), "Perception|Perception");
  // Cases with no topic of their own: categories 14 and -1, bit 64 in category 1, and mask 3,
  // which has two bits set at once. They share the general word.
  for (auto [c, m] : {std::pair{14, 1}, {-1, 1}, {1, 64}, {0, 3}}) EXPECT_EQ(title_of(c, m), "Knowledge|Knowledge");
  // The next number is compared with the first one drawn from the same seed. They are equal only
  // if the calls above took nothing from the generator, which keeps later random results
  // unchanged.
  const uint32_t next = mt_genrand();
  pop_random_generator();
  push_random_seed(3);
  EXPECT_EQ(mt_genrand(), next);
  pop_random_generator();
  // Lists are drawn uniformly and keep their article on the name word only.
  std::set<std::string> soul, bellows;
  push_random_seed(4);
  for (int i = 0; i < 200; ++i) {
    soul.insert(title_of(0, 65536));
    // The three masks are different topics that lead to the same title.
    for (int32_t m : {524288, 67108864, 134217728}) bellows.insert(title_of(13, m));
  }
  pop_random_generator();
  // Comparing whole sets asks for two things: nothing else is drawn, and each of the four words
  // turns up within the 200 draws. "Thought" has no article, so both its halves are alike.
  EXPECT_EQ(soul, (std::set<std::string>{"The Mind|Mind", "The Body|Body", "The Soul|Soul", "Thought|Thought"}));
  EXPECT_EQ(bellows, (std::set<std::string>{"The Bellows|Bellows"}));
}

}  // namespace

namespace {

TEST_F(TitleComposer, ValueLevelHandsItsWordToTheComposer)
{
  use_pattern("On [NO_ART_NAME]");
  general_ref_value_levelst ref;
  std::string title = "junk";
  ref.get_title_words(10, title);  // not filled: "Values" without a draw
  EXPECT_EQ(title, "On Values");
  // With a value and a level set, the word is drawn from a list that fits them: here value 4 at
  // level -30 gives three words.
  ref.value = 4;
  ref.level = -30;
  push_random_seed(2);
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    ref.get_title_words(10, title);
    seen.insert(title);
  }
  pop_random_generator();
  // Equality of the sets means that each of the three words was drawn at least once and no other
  // was.
  EXPECT_EQ(seen, (std::set<std::string>{"On Power", "On Might", "On Tyranny"}));
}

}  // namespace

namespace {

TEST_F(TitleComposer, FixedWordKindsLookAtNoTarget)
{
  use_pattern("[NAME]/[NO_ART_NAME]");
  // The references are left without a target, and the coin batch named below does not exist. They
  // still give their word, so these kinds need no lookup.
  general_ref_entity_popst pop;
  general_ref_creaturest creature;
  general_ref_item_typest item_type;
  general_ref_coinbatchst coins;
  coins.batch_id = 12345;  // no such batch
  general_ref_entity_art_imagest image;
  struct row {
    general_refst *ref;
    const char *title;
  };
  for (const row &r : {row{&pop, "The Creatures/Creatures"}, row{&creature, "The Creature/Creature"},
                       row{&item_type, "The Treasure/Treasure"}, row{&coins, "The Coins/Coins"},
                       row{&image, "The Art/Art"}}) {
    // The title is kept between the two calls, so the second one has a finished title to empty.
    std::string title = "junk";
    r.ref->get_title_words(3, title);
    EXPECT_EQ(title, r.title);
    r.ref->get_title_words(9, title);  // a letter: emptied, nothing composed
    EXPECT_EQ(title, "");
  }
}

TEST_F(TitleComposer, WorksLanguagesAndFormsHandTheirNames)
{
  use_pattern("[NAME]/[NO_ART_NAME]");
  auto *book = new written_contentst();
  book->id = 2;
  book->title = "The Book of Ash";
  auto *short_title = new written_contentst();
  short_title->id = 3;
  short_title->title = "The";
  world.written_contents = {book, short_title};
  general_ref_written_contentst about;
  std::string title = "kept";
  // A missing work leaves the title as it was. The poetic form at the end of this test differs:
  // there a missing form empties the title.
  about.written_content_id = 1;
  about.get_title_words(3, title);
  EXPECT_EQ(title, "kept");  // no such work: untouched
  about.written_content_id = 2;
  about.get_title_words(3, title);
  // The work's own title serves as the name, and the second half drops its leading article.
  EXPECT_EQ(title, "The Book of Ash/Book of Ash");
  about.written_content_id = 3;
  about.get_title_words(3, title);
  // A title that is only "The" has no space after the article, so nothing is removed and neither
  // half ends up empty.
  EXPECT_EQ(title, "The/The");
  // The list is emptied before the works are deleted, so the world does not point to freed
  // objects.
  world.written_contents.clear();
  delete book;
  delete short_title;

  auto *mountain = new language_translationst();
  mountain->token = "MOUNTAIN";
  world.language.translations.push_back(mountain);
  general_ref_languagest language;
  title = "kept";
  // The reference still has its initial language id, which finds no translation, so the title is
  // not touched.
  language.get_title_words(3, title);
  EXPECT_EQ(title, "kept");
  // A language is named by its position in the list, and the new one was appended last.
  language.language_id = (int32_t)world.language.translations.size() - 1;
  language.get_title_words(3, title);
  // The token is turned from capitals into a capitalised word and put into a name with an article.
  EXPECT_EQ(title, "The Mountain Language/Mountain Language");
  world.language.translations.pop_back();
  delete mountain;

  // A poetic form without a name: its own word, or an empty name.
  auto *verse = new poetic_formst();
  verse->id = 4;
  world.poetic_forms = {verse};
  general_ref_poetic_formst poem;
  poem.form_id = 4;
  std::set<std::string> seen;
  push_random_seed(5);
  // The word is drawn anew each time, so 40 rounds are collected before judging which titles can
  // occur.
  for (int i = 0; i < 40; ++i) {
    poem.get_title_words(3, title);
    seen.insert(title);
  }
  pop_random_generator();
  for (const std::string &t : seen)
    EXPECT_TRUE(t == "/" || t == "The Words/Words" || t == "The Verse/Verse" || t == "The Poem/Poem" ||
                t == "The Poetry/Poetry")
        << t;
  // An empty name leaves just the slash of the pattern, so "/" is a composed title, unlike the
  // empty string below.
  EXPECT_TRUE(seen.count("/"));
  // More than two titles means at least two different words besides the empty name.
  EXPECT_GT(seen.size(), 2u);
  poem.form_id = 5;
  poem.get_title_words(3, title);
  // Form 5 does not exist; the title from the last draw is removed.
  EXPECT_EQ(title, "");
  world.poetic_forms.clear();
  delete verse;
}

TEST_F(TitleComposer, ASecretsWorkTakesItsOwnTextSetsWhateverTheForm)
{
  // If the secret's own sets were passed over, this text would show up as the title.
  use_pattern("unused");
  auto *patterns = new text_set_rawst();
  patterns->lines = {"[NAME] and [NO_ART_NAME]"};
  auto *names = new text_set_rawst();
  names->lines = {"the Dark Art"};
  std::vector<text_set_rawst *> &sets = world.raws.text_sets.text_sets;
  // Text sets are referred to by position, so the index of the first new one is noted. Cutting the
  // list back to this size at the end removes both sets again.
  const int32_t first = (int32_t)sets.size();
  sets.push_back(patterns);
  sets.push_back(names);
  auto *interaction = new interactionst();
  auto *secret = new interaction_source_secretst();
  secret->book_title_text_set_index = first;
  secret->book_name_text_set_index = first + 1;
  interaction->sources = {secret};
  world.raws.interactions.definitions.push_back(interaction);
  general_ref_interactionst ref;
  ref.interaction_id = (int32_t)world.raws.interactions.definitions.size() - 1;
  ref.source_index = 0;
  std::string title = "junk";
  // Form 9 is the letter, which gets no title from other references. Here it gets one, as the sets
  // of the secret apply before the form is considered.
  ref.get_title_words(9, title);
  // The first set gives the pattern and the second the name, "the Dark Art", which fills the two
  // placeholders with and without its article.
  EXPECT_EQ(title, "The Dark Art and Dark Art");
  secret->book_name_text_set_index = -1;  // a set not found: no title at all
  ref.get_title_words(3, title);
  EXPECT_EQ(title, "");
  world.raws.interactions.definitions.pop_back();
  delete interaction;
  sets.resize((size_t)first);
  delete patterns;
  delete names;
}

// The words a place reference hands over, over many draws.
std::set<std::string> words_of(general_refst &ref)
{
  std::set<std::string> seen;
  // Each call seeds the generator itself, so the result does not depend on what was drawn before.
  // The title starts empty in every round, and a reference that composes nothing therefore shows
  // up as "" in the set.
  push_random_seed(9);
  for (int i = 0; i < 60; ++i) {
    std::string title;
    ref.get_title_words(3, title);
    seen.insert(title);
  }
  pop_random_generator();
  return seen;
}

TEST_F(TitleComposer, PlacesByTheirKind)
{
  use_pattern("[NAME]/[NO_ART_NAME]");
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 3;
  site->type = 1;
  site->flags = 0x8;
  auto *dark_tower = new abstract_buildingst(3);
  dark_tower->id = 0;
  auto *tower = new abstract_buildingst(12);
  tower->id = 1;
  site->buildings = {dark_tower, tower};
  world.world_data->sites.push_back(site);

  general_ref_sitest keepstead;
  keepstead.site_id = 3;
  // The site can be given its plain word or the one with "Dark" in front; both have to turn up in
  // the 60 draws.
  EXPECT_EQ(words_of(keepstead), (std::set<std::string>{"The Keepstead/Keepstead", "The Dark Keepstead/Dark Keepstead"}));
  site->type = 7;  // a lair without its layout: the words vanish
  // The composer still runs, but with empty names, so only the slash of the pattern is left.
  EXPECT_EQ(words_of(keepstead), std::set<std::string>{"/"});
  general_ref_abstract_buildingst structure;
  structure.site_id = 3;
  // The two buildings differ in type, 3 and 12, and share one word.
  for (int32_t id : {0, 1}) {
    structure.abstract_building_id = id;
    EXPECT_EQ(words_of(structure), std::set<std::string>{"The Tower/Tower"});
  }

  auto *layer = new world_underground_regionst();
  layer->id = 0;
  layer->type = 2;
  world.world_data->underground_regions.push_back(layer);
  general_ref_feature_layerst depths;
  depths.layer_id = 0;
  // "Hell" carries no article, so both its halves are alike.
  EXPECT_EQ(words_of(depths), (std::set<std::string>{"The Underworld/Underworld", "Hell/Hell"}));

  auto *region = new world_regionst();
  region->id = 0;
  region->type = 9;
  world.world_data->regions.push_back(region);
  general_ref_subregionst hills;
  hills.region_id = 0;
  const std::set<std::string> plain = words_of(hills);
  // Only membership is checked: a title outside the four fails, but not each of the four has to be
  // drawn.
  for (const std::string &t : plain)
    EXPECT_TRUE(t == "The Hills/Hills" || t == "The World/World" || t == "The Region/Region" ||
                t == "The Universe/Universe")
        << t;
  region->is_evil = 1;
  // Marking the region as evil adds a word that the list of allowed titles above does not contain.
  EXPECT_TRUE(words_of(hills).count("Evil/Evil"));
  delete world.world_data;
  // Set back to null after the delete, so that later code does not find a pointer to freed world
  // data.
  world.world_data = nullptr;
}

TEST_F(TitleComposer, SpheresFiguresGroupsAndArtifacts)
{
  use_pattern("[NAME]/[NO_ART_NAME]");
  general_ref_spherest sphere;
  sphere.sphere = 0;
  std::string word;
  // The expected word is taken from the converter itself, so the test does not depend on the name
  // of sphere 0. It has no article and fills both halves alike.
  get_sphere_name(0, word);
  capitalize_string_words(word);
  EXPECT_EQ(words_of(sphere), std::set<std::string>{word + "/" + word});

  // A figure whose only office is of precedence 30001 is never titled by it.
  auto *court = new historical_entityst();
  court->id = 1;
  court->type = 8;  // a troupe, without a race
  auto *king = new entity_positionst();
  king->id = 0;
  king->name[0] = "king";
  king->precedence = 30001;
  auto *held = new entity_position_assignmentst();
  // The assignment ties the two ids together: figure 6 holds position 0 of this entity. The title
  // lookup has to follow that link to reach the word "king".
  held->id = 0;
  held->histfig = 6;
  held->position_id = 0;
  court->positions.own.push_back(king);
  court->positions.assignments.push_back(held);
  world.entities.push_back(court);
  auto *figure = new history_figurest();
  figure->global_id = 6;
  world.history.figures.push_back(figure);
  general_ref_historical_figurest about;
  about.hist_figure_id = 6;
  for (const std::string &t : words_of(about)) EXPECT_EQ(t.find("King"), std::string::npos) << t;
  // Nothing but the precedence changes, so the new title can only come from that value.
  king->precedence = 1;
  EXPECT_TRUE(words_of(about).count("The King/King"));

  general_ref_entityst troupe;
  troupe.entity_id = 1;
  const std::set<std::string> troupe_words = words_of(troupe);
  for (const std::string &t : troupe_words)
    EXPECT_TRUE(t == "The Performance/Performance" || t == "The Show/Show" || t == "Entertainment/Entertainment" ||
                t == "The Troupe/Troupe")
        << t;
  // With the loop above allowing just four titles, a count of four proves that each one was drawn.
  EXPECT_EQ(troupe_words.size(), 4u);
  world.entities.clear();
  delete court;
  world.history.clear();

  auto *relic = new artifact_recordst(true);
  relic->id = 2;
  world.artifacts.push_back(relic);
  general_ref_artifactst artifact;
  artifact.artifact_id = 2;
  // The record has no name of its own set here, so it is titled by one of two general words.
  EXPECT_EQ(words_of(artifact), (std::set<std::string>{"The Treasure/Treasure", "The Artifact/Artifact"}));
  world.artifacts.clear();
  delete relic;
}

// An event of any type, involving the figures listed.
struct test_eventst : history_eventst {
  int32_t type = -1;
  std::vector<int32_t> figures, artifacts, structure_sites, structures;
  int32_t get_type() const override { return type; }
  // The getters replace the caller's list instead of adding to it.
  void get_related_figures(std::vector<int32_t> &out) const override { out = figures; }
  void get_related_artifacts(std::vector<int32_t> &out) const override { out = artifacts; }
  // The two lists belong together by position: entry i of one is the site of the structure at
  // entry i of the other.
  void get_related_structures(std::vector<int32_t> &sites, std::vector<int32_t> &ids) const override
  {
    sites = structure_sites;
    ids = structures;
  }
};

TEST_F(TitleComposer, EventsTitledByWhatHappenedOrWhoTookPart)
{
  use_pattern("[NAME]/[NO_ART_NAME]");
  auto *event = new test_eventst();
  event->id = 0;
  event->type = 102;
  world.history.events.push_back(event);
  general_ref_historical_eventst ref;
  ref.event_id = 0;
  // With no figures, artifacts or structures the event can only be titled by its type, and 102 has
  // a single word.
  EXPECT_EQ(words_of(ref), std::set<std::string>{"The Time/Time"});  // nothing involved
  event->type = 46;
  EXPECT_EQ(words_of(ref), (std::set<std::string>{"The Battle/Battle", "War/War", "The Clash/Clash"}));

  // With a figure taking part, about half of the titles go to it.
  auto *fighter = new history_figurest();
  fighter->global_id = 4;
  fighter->name.has_name = true;
  fighter->name.firstname = "ast";
  world.history.figures.push_back(fighter);
  event->figures = {4};
  const std::set<std::string> seen = words_of(ref);
  EXPECT_TRUE(seen.count("The Battle/Battle") || seen.count("War/War") || seen.count("The Clash/Clash"));
  // The event's type supplies three titles at most, so a fourth has to come from the figure taking
  // part.
  EXPECT_GT(seen.size(), 3u);
  // Any involved record may take the title; one that is gone leaves it
  // empty rather than falling back on the event's word.
  event->type = 102;
  event->figures.clear();
  event->artifacts = {77};
  // Artifact 77 does not exist. When the draw falls on it, the title stays empty; otherwise the
  // event's own word is used, so both results appear.
  EXPECT_EQ(words_of(ref), (std::set<std::string>{"The Time/Time", ""}));
  event->artifacts.clear();
  event->structure_sites = {5};
  event->structures = {6};
  EXPECT_EQ(words_of(ref), (std::set<std::string>{"The Time/Time", ""}));
  event->structure_sites.clear();
  EXPECT_EQ(words_of(ref), std::set<std::string>{"The Time/Time"});  // a structure needs its site
  ref.event_id = 1;
  std::string title = "junk";
  ref.get_title_words(3, title);
  EXPECT_EQ(title, "");  // no such event
  world.history.clear();
}

// The game's sources: the loaded text sets give the pattern, the language
// words the nouns and the history's eras the ages; a new work is titled by
// its subject or, without one, by random nouns.
TEST_F(TitleComposer, NewWorksAreTitledFromTheWorld)
{
  read_text_set_file(world.raws.text_sets, {"text_book", "[TEXT_SET:BOOK_ART]", "[NAME] in [ANY_AGE]"});
  // The only noun in the list, so a randomly drawn noun can be nothing else and the expected
  // titles are exact.
  auto *quill = new language_wordst();
  quill->forms[WORD_FORM_NOUN_SING] = "quill";
  world.language.words.push_back(quill);
  auto *era = new history_erast();
  era->name = "Age of Myth";
  // The value is put into the era's name as an ordinal: 2 gives "The Second Age of Myth". It is
  // the only era, so [ANY_AGE] has one outcome.
  era->title_value = 2;
  world.history.eras.push_back(era);
  auto *book = new written_contentst();
  book->id = 2;
  book->title = "The Book of Ash";
  world.written_contents = {book};
  // Set above the id 2 of the book already listed, so that new works do not take its id.
  next_written_content_global_id = 10;
  // Replaces the fixed sources of the fixture with those reading the world; TearDown restores the
  // saved ones.
  use_world_title_sources();

  history_figurest author;
  author.global_id = 9;
  auto *subject = new general_ref_written_contentst();
  subject->written_content_id = 2;
  const written_contentst *about = create_written_content(author, 7, subject);
  EXPECT_EQ(about->title, "The Book of Ash in The Second Age of Myth");
  EXPECT_EQ(about->author_hfid, 9);
  EXPECT_EQ(about->type, 7);
  ASSERT_EQ(about->refs.size(), 1u);
  // The work keeps the very pointer passed in, so the test does not delete the subject itself.
  EXPECT_EQ(about->refs[0], subject);
  const written_contentst *bare = create_written_content(author, 7, nullptr);
  // Without a subject a random noun takes the place of the name in the same pattern.
  EXPECT_EQ(bare->title, "Quill in The Second Age of Myth");
  EXPECT_TRUE(bare->refs.empty());
  // The listed book plus the two works made so far: creating a work also enters it in the world's
  // list.
  EXPECT_EQ(world.written_contents.size(), 3u);
  // A letter draws no pattern; a text set that is not loaded leaves none.
  EXPECT_EQ(create_written_content(author, 9, nullptr)->title, "");
  // The work is still created, only its title is empty, as the one loaded set is not the one form
  // 0 asks for.
  EXPECT_EQ(create_written_content(author, 0, nullptr)->title, "");

  std::string name;
  era->title_value = 0;
  get_era_name(*era, name);
  // A value of 0 puts no ordinal into the name. An era with an empty name gets a fixed text
  // without an article.
  EXPECT_EQ(name, "The Age of Myth");
  era->name.clear();
  get_era_name(*era, name);
  EXPECT_EQ(name, "Unknown Age");

  // Frees the book and the four works created above, which are all in this list.
  for (written_contentst *w : world.written_contents) delete w;
  world.written_contents.clear();
  world.history.eras.clear();
  delete era;
  world.language.words.clear();
  delete quill;
  world.raws.text_sets.clear();
}

}  // namespace
