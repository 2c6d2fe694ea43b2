// The phrases that put dates, entities, sites and their structures, world
// constructions, artifacts, regions, figures, creatures, secrets and
// agreements into history text, with link markup when asked and fixed
// phrases for missing records; and names drawn from spheres.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/history_text_context.h"
#include "history/known_figure.h"
#include "history/language.h"
#include "history/link_phrases.h"
#include "history/name.h"
#include "history/person_reference.h"
#include "history/sphere_names.h"
#include "history/support/language_fixture.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/item_kinds.h"
#include "world/world.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

TEST(LinkPhrases, Dates)
{
  // A season lasts 100800 ticks, split into thirds of 33600. Inside a season the upper bounds
  // belong to the earlier third: 33600 is still early and 33601 is mid. The season itself changes
  // on its bound, so 100800 is already early summer. Tick -1 means that only the year is known,
  // and years 0 and below have no date at all.
  struct {
    int32_t year, tick;
    const char *expected;
  } cases[] = {
      {0, 5, "a time before time"},        {-1, -1, "a time before time"},  {250, -1, "250"},
      {250, 33600, "the early spring of 250"}, {250, 33601, "the midspring of 250"},
      {250, 67200, "the midspring of 250"},  {250, 67201, "the late spring of 250"},
      {250, 100800, "the early summer of 250"}, {250, 403199, "the late winter of 250"},
  };
  for (const auto &c : cases) {
    std::string out = "> ";
    append_date_phrase(out, c.year, c.tick);
    EXPECT_EQ(out, std::string("> ") + c.expected);
  }
}

TEST(LinkPhrases, AgreementTopics)
{
  // Topics 7 and -1 share the vague wording, so a topic that is not set still gives a readable
  // phrase.
  struct {
    int16_t topic;
    const char *expected;
  } cases[] = {{1, "a peace agreement"},   {6, "a trade agreement"}, {7, "a vague agreement"},
               {13, "a declaration of war"}, {16, "a strengthening of trade ties"}, {-1, "a vague agreement"}};
  for (const auto &c : cases) {
    std::string out;
    append_agreement_topic_phrase(out, c.topic);
    EXPECT_EQ(out, c.expected);
  }
}

// The fixture fills the global world with a small set of records that the phrase functions look up
// by id: a site, an underground layer, an entity, two creatures, three figures and three
// populations. Tests add further records where they need them. As the world outlives each test,
// the destructor empties these lists, and tests that add artifacts, identities or interactions
// remove those themselves.
class LinkedRecords : public ::testing::Test {
protected:
  LinkedRecords()
  {
    fill_rich_language(world.language);
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 12;
    site->name = spear_name();
    world.world_data->sites.push_back(site);
    auto *layer = new world_underground_regionst();
    layer->id = 0;
    layer->type = UNDERGROUND_MAGMA_SEA;
    world.world_data->underground_regions.push_back(layer);
    auto *entity = new historical_entityst();
    entity->id = 4;
    entity->name = spear_name();
    world.entities.push_back(entity);

    auto *dwarf = new creature_rawst();
    dwarf->name[0] = "dwarf";
    auto *elf = new creature_rawst();
    elf->name[0] = "elf";
    elf->name[1] = "elves";
    // A race number is an index into this list, so 0 is the dwarf and 1 the elf in the figures,
    // populations and identities of all these tests.
    world.raws.creatures.creatures = {dwarf, elf};
    add_figure(1, 0, true);   // a named dwarf
    add_figure(2, 1, true);   // a named elf
    add_figure(3, 1, false);  // a nameless elf
    // The three populations cover three ways to a phrase: a name, a race with a layer, and neither
    // of them.
    auto *named = new entity_populationst();
    named->id = 0;
    named->name = spear_name();
    auto *elves = new entity_populationst();
    elves->id = 1;
    elves->races = {1};
    elves->layer_id = 0;
    auto *empty = new entity_populationst();
    empty->id = 2;
    world.entity_populations = {named, elves, empty};
  }
  ~LinkedRecords() override
  {
    world.language.clear();
    delete world.world_data;
    // The pointer is reset so that the next test does not find freed world data.
    world.world_data = nullptr;
    // The world's list holds plain pointers, so the entities are deleted one by one before the
    // list is cleared. The populations below are handled the same way.
    for (historical_entityst *e : world.entities) delete e;
    world.entities.clear();
    world.history.clear();
    world.raws.creatures.clear_creatures();
    for (entity_populationst *p : world.entity_populations) delete p;
    world.entity_populations.clear();
  }
  static namest spear_name()
  {
    namest name;
    name.has_name = true;
    // The number is an index into the rich vocabulary, so it must change if the words there are
    // reordered. In the plural the name reads "The Spears".
    name.words[NAME_WORD_SLOT_THE] = 2;  // SPEAR
    name.word_forms[NAME_WORD_SLOT_THE] = WORD_FORM_NOUN_PLUR;
    return name;
  }
  static void add_figure(int32_t id, int16_t race, bool named)
  {
    auto *figure = new history_figurest();
    figure->global_id = id;
    figure->race = race;
    if (named) {
      figure->name.has_name = true;
      // First names are stored in small letters; the expected phrases show them with a capital, as
      // "Urist" and "Lorin".
      figure->name.firstname = id == 1 ? "urist" : "lorin";
    }
    world.history.figures.push_back(figure);
  }
  static std::string figure(int32_t id, const history_text_contextst &context, int16_t grammar_case, int16_t form)
  {
    std::string out;
    append_figure_name(out, id, context, grammar_case, form);
    return out;
  }
};

TEST_F(LinkedRecords, NamesAreLinkedOnlyWhenAskedAndMissingRecordsNever)
{
  std::string out;
  append_site_name(out, 12, HISTORY_TEXT_LINK_MARKUP);
  EXPECT_EQ(out, "[LPAGE:SITE:12]The Spears[/LPAGE]");
  out.clear();
  // Nothing is cleared or separated between calls, so two phrases run together. The markup flag
  // has no effect on a record that is not found.
  append_site_name(out, 13, HISTORY_TEXT_LINK_MARKUP);
  append_site_name(out, -1, 0);
  EXPECT_EQ(out, "an unknown sitean unknown site");
  out.clear();
  append_entity_name(out, 4, 0);
  append_entity_name(out, 5, HISTORY_TEXT_LINK_MARKUP);
  EXPECT_EQ(out, "The Spearsan unknown civilization");
  out.clear();
  // The layer has no name and is described by its type.
  append_underground_region_name(out, 0, HISTORY_TEXT_LINK_MARKUP);
  append_region_name(out, 3, HISTORY_TEXT_LINK_MARKUP);
  EXPECT_EQ(out, "[LPAGE:FL:0]the magma sea[/LPAGE]an unknown region");
  out.clear();
  append_population_name(out, 0, HISTORY_TEXT_LINK_MARKUP);
  out += "|";
  // Population 1 has no name, so its phrase is made from the plural of its race and the layer it
  // lives in: "the elves of the magma sea". It is linked all the same.
  append_population_name(out, 1, HISTORY_TEXT_LINK_MARKUP);
  out += "|";
  // Population 2 exists but has neither a name nor a race. It reads as empty and gets no link,
  // while id 9 has no record and reads as unknown.
  append_population_name(out, 2, HISTORY_TEXT_LINK_MARKUP);
  out += "|";
  append_population_name(out, 9, HISTORY_TEXT_LINK_MARKUP);
  EXPECT_EQ(out, "[LPAGE:EPOP:0]The Spears[/LPAGE]|[LPAGE:EPOP:1]the elves of the magma sea[/LPAGE]|an empty "
                 "population|an unknown population");
  out.clear();
  append_creature_name(out, 1, false, -1, false);
  // No creature has index 9, so the general word is used, here in the plural.
  append_creature_name(out, 9, false, -1, true);
  EXPECT_EQ(out, "elfcreatures");
}

TEST_F(LinkedRecords, StructuresPropertiesAndConstructionsByNameOrKind)
{
  world_sitest &site = *world.world_data->sites[0];
  auto *hall = new abstract_buildingst(ABSTRACT_BUILDING_MEAD_HALL);
  hall->id = 0;
  hall->name = spear_name();
  auto *sewers = new abstract_building_dungeonst();
  sewers->id = 1;
  sewers->dungeon_type = DUNGEON_TYPE_SEWERS;
  site.buildings = {hall, sewers};
  // Each property has an id, a kind and a value. For a structure the value is the id of a building
  // on the site: property 2 leads to the hall, while 7 names building 9, which does not exist. For
  // a realized building the value selects the wording: 20 gives a phrase and 15 gives none.
  site.properties = {{2, SITE_PROPERTY_STRUCTURE, 0}, {5, SITE_PROPERTY_REALIZED_BUILDING, 20},
                     {6, SITE_PROPERTY_REALIZED_BUILDING, 15}, {7, SITE_PROPERTY_STRUCTURE, 9}};
  // The hall's second row turns its name off, so it is described by kind although it has one.
  struct {
    int32_t site, structure;
    bool use_name;
    int32_t flags;
    const char *expected;
  } structures[] = {
      {12, 0, true, HISTORY_TEXT_LINK_MARKUP, "[LPAGE:AB:12:0]The Spears[/LPAGE]"},
      {12, 0, false, 0, "a mead hall"},
      {12, 1, true, 0, "the sewers"},  // unnamed: its kind
      {12, 4, true, HISTORY_TEXT_LINK_MARKUP, "an unknown building"},
      {13, 0, true, HISTORY_TEXT_LINK_MARKUP, "an unknown building"},
  };
  for (const auto &c : structures) {
    std::string out;
    append_structure_name(out, c.site, c.structure, c.use_name, c.flags);
    EXPECT_EQ(out, c.expected);
  }
  struct {
    int32_t site, property;
    // The last two rows ask for a property the site lacks and for a site that does not exist. Both
    // end in the same phrase as a missing building.
    const char *expected;
  } properties[] = {{12, 2, "[LPAGE:AB:12:0]The Spears[/LPAGE]"}, {12, 5, "a keepstead entrance"},
                    {12, 6, "an unknown building"}, {12, 7, "an unknown building"},
                    {12, 3, "an unknown building"}, {-1, 2, "an unknown building"}};
  for (const auto &c : properties) {
    std::string out;
    append_site_property_name(out, c.site, c.property, HISTORY_TEXT_LINK_MARKUP);
    EXPECT_EQ(out, c.expected) << c.property;
  }

  world.world_data->constructions = std::make_unique<world_constructionsst>();
  auto *road = new world_construction_roadst();
  // The road gets no name and is described by its kind, while the named bridge shows its name.
  road->id = 1;
  auto *bridge = new world_construction_bridgest();
  bridge->id = 2;
  bridge->name = spear_name();
  world.world_data->constructions->insert_world_construction(road);
  world.world_data->constructions->insert_world_construction(bridge);
  std::string out;
  for (int32_t id : {1, 2, 3}) {
    append_world_construction_name(out, id);
    out += "|";
  }
  EXPECT_EQ(out, "a road|The Spears|an unknown construction|");
}

TEST_F(LinkedRecords, ArtifactsLinkAsBooksOrArtifactsAndSecretsByTheirSourceName)
{
  auto *book = new item_bookst(false);
  auto *ring = new item_ringst(false);
  std::vector<artifact_recordst *> records;
  for (int32_t id : {3, 4, 5}) {
    auto *record = new artifact_recordst(true);
    record->id = id;
    records.push_back(record);
  }
  // Records 3 and 4 share one book. The kind of item picks the link, so the book records link as
  // BOOK and the ring as ARTIFACT, and a book without a name still gets a link around "Untitled".
  records[0]->item = book;  // unnamed
  records[1]->item = book;
  records[1]->name = spear_name();
  records[2]->item = ring;
  records[2]->name = spear_name();
  world.artifacts = records;
  std::string out;
  for (int32_t id : {3, 4, 5, 6}) {
    append_artifact_name(out, id, HISTORY_TEXT_LINK_MARKUP);
    out += "|";
  }
  EXPECT_EQ(out, "[LPAGE:BOOK:3]Untitled[/LPAGE]|[LPAGE:BOOK:4]The Spears[/LPAGE]|"
                 "[LPAGE:ARTIFACT:5]The Spears[/LPAGE]|an unknown artifact|");
  out.clear();
  // The newest record bound to the item answers.
  append_artifact_name_by_item(out, book->id);
  append_artifact_name_by_item(out, -7);
  EXPECT_EQ(out, "The Spearsan unknown artifact");
  for (artifact_recordst *record : records) {
    // The records are detached from their items before they are deleted, because two of them point
    // to the same book. The book and the ring are then deleted once each below.
    record->item = nullptr;
    delete record;
  }
  world.artifacts.clear();
  delete book;
  delete ring;

  auto *secret = new interactionst();
  secret->sources.push_back(new interaction_sourcest());
  secret->sources.push_back(new interaction_sourcest());
  // Only the second source has a name, so the lookup has to go past the first, unnamed one.
  secret->sources[1]->name = "the secrets of life and death";
  world.raws.interactions.definitions.push_back(secret);
  out.clear();
  append_secret_name(out, 0);
  out += "|";
  append_secret_name(out, 1);
  EXPECT_EQ(out, "the secrets of life and death|an unknown secret");
  // The interaction was added to the global raws, so it is cleared here; the fixture's destructor
  // does not do it.
  world.raws.interactions.clear();
}

TEST_F(LinkedRecords, PersonsAsTheSpeakerKnowsThemAndIdentities)
{
  auto identity = [](int32_t id, int32_t race, bool named, int32_t impersonated, int16_t profession) {
    auto *i = new identityst();
    i->id = id;
    i->race = race;
    i->impersonated_hf = impersonated;
    i->profession = profession;
    if (named) {
      i->name.has_name = true;
      // Named identities share the first name of figure 2, so the cases tell an identity from the
      // figure by quotes and profession and not by the name.
      i->name.firstname = "lorin";
    }
    world.identities.push_back(i);
  };
  identity(5, 1, true, -1, PROFESSION_MERCHANT);  // "the merchant Lorin", an elf
  identity(6, 1, false, -1, -1);                  // a nameless elf
  identity(7, 1, true, 2, -1);                    // passes for the elf Lorin
  history_text_contextst context;
  context.speaker_figure_id = 1;  // the dwarf
  // A person is described by the figure it really is, the figure that was seen, the figure it is
  // known as, and any identities. A known figure of -1 means none.
  auto person = [](int32_t actual, int32_t seen, int32_t known, std::vector<int32_t> identities) {
    person_referencest p;
    p.actual_figure_id = actual;
    p.seen_figure_id = seen;
    p.known_figure_id = known;
    p.identity_ids = std::move(identities);
    return p;
  };
  // The known figure decides first: figure 2 known as figure 1 reads as "I", because 1 is the
  // speaker. With none known, the identity is used, and with no identity, the figure seen: seen
  // figure 3 gives "a elf's". Identity 9 and figure 8 have no record and get fixed phrases, which
  // still take the possessive ending where it is asked for.
  struct {
    person_referencest who;
    int16_t grammar_case;
    bool first_person;
    const char *expected;
  } cases[] = {
      {person(1, 1, 1, {}), FIGURE_CASE_POSSESSIVE, true, "my"},
      {person(1, 1, 1, {}), FIGURE_CASE_REFLEXIVE, true, "myself"},
      {person(1, 1, 1, {}), FIGURE_CASE_SUBJECT, false, "I"},  // the figure phrase knows its speaker too
      {person(2, 2, 1, {}), FIGURE_CASE_SUBJECT, true, "I"},   // known under the speaker's name
      {person(2, 2, 2, {}), FIGURE_CASE_POSSESSIVE, true, "Lorin's"},
      {person(2, 2, -1, {5}), FIGURE_CASE_SUBJECT, true, "Lorin"},  // the speaker sees through it
      {person(2, 2, -1, {5}), FIGURE_CASE_SUBJECT, false, "\"the merchant Lorin\""},
      {person(2, 2, -1, {6}), FIGURE_CASE_OBJECT, true, "a elf"},
      {person(2, 2, -1, {7}), FIGURE_CASE_OBJECT, true, "Lorin"},
      {person(2, 2, -1, {9}), FIGURE_CASE_POSSESSIVE, true, "a secret identity's"},
      {person(2, 3, -1, {}), FIGURE_CASE_POSSESSIVE, true, "a elf's"},
      {person(2, 8, -1, {}), FIGURE_CASE_SUBJECT, true, "an unknown creature"},
  };
  for (const auto &c : cases) {
    std::string out;
    append_person_phrase(out, c.who, context, c.grammar_case, c.first_person);
    EXPECT_EQ(out, c.expected);
  }
  // Outside the speaker's view an unnamed persona reads by kind, profession
  // and entity; a named one of another race than the speaker's is quoted
  // with its race.
  world.identities[1]->profession = PROFESSION_MERCHANT;
  // Together with the profession just set, this makes identity 6 read as "a elf merchant of The
  // Spears".
  world.identities[1]->entity_id = 4;
  std::string out;
  identityst::describe(out, 6, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE, false);
  out += "|";
  // With its profession removed, identity 5 is introduced by its race, so "the merchant Lorin"
  // becomes "the elf Lorin".
  world.identities[0]->profession = -1;
  identityst::describe(out, 5, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE, false);
  out += "|";
  // The last argument switches to the speaker's view: the quotes disappear, and the race follows
  // the name as the form asks.
  identityst::describe(out, 5, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_AFTER, true);
  EXPECT_EQ(out, "a elf merchant of The Spears|\"the elf Lorin\"|Lorin the elf");

  // The addresses are compared, so the function must return the stored name itself and not a copy.
  EXPECT_EQ(get_person_reference_name(person(2, 2, 2, {})), &world.history.figures[1]->name);
  EXPECT_EQ(get_person_reference_name(person(2, 2, -1, {5})), &world.identities[0]->name);
  EXPECT_EQ(get_person_reference_name(person(2, 2, -1, {6})), nullptr);
  // The known figure goes before the identity. Figure 3 has no name, so the result is null even
  // though identity 5 has one.
  EXPECT_EQ(get_person_reference_name(person(2, 2, 3, {5})), nullptr);  // the nameless elf
  for (identityst *i : world.identities) delete i;
  world.identities.clear();
}

TEST_F(LinkedRecords, FiguresByCaseFormAndViewer)
{
  history_text_contextst context;
  init_history_text_context(context);
  context.speaker_figure_id = 1;  // a dwarf speaks
  // The possessive ending goes on the end of the whole phrase, as in "Lorin the elf's", and is
  // also put on the phrase for a missing figure.
  struct {
    int32_t figure;
    int16_t grammar_case, form;
    const char *expected;
  } cases[] = {
      {1, FIGURE_CASE_POSSESSIVE, FIGURE_FORM_RACE_BEFORE, "my"},
      {1, FIGURE_CASE_REFLEXIVE, FIGURE_FORM_RACE_BEFORE, "myself"},
      {2, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE, "the elf Lorin"},
      {2, FIGURE_CASE_POSSESSIVE, FIGURE_FORM_RACE_AFTER, "Lorin the elf's"},
      {2, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE, "Lorin"},
      {3, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE, "a elf"},
      {9, FIGURE_CASE_POSSESSIVE, FIGURE_FORM_RACE_BEFORE, "an unknown creature's"},
  };
  for (const auto &c : cases) EXPECT_EQ(figure(c.figure, context, c.grammar_case, c.form), c.expected);

  // The viewer's own race gets no race word; links wrap the whole phrase.
  context.speaker_figure_id = 2;
  context.flags = HISTORY_TEXT_LINK_MARKUP;
  // A nameless figure still shows its race to a viewer of the same race, because there is nothing
  // else to call it by.
  EXPECT_EQ(figure(3, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE), "[LPAGE:HF:3]a elf[/LPAGE]");
  EXPECT_EQ(figure(1, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE), "[LPAGE:HF:1]the dwarf Urist[/LPAGE]");

  // Deities and forces take no race word; a ghost is ghostly.
  history_figurest *elf = world.history.find_figure(2);
  // The flag array is given room before any flag is set on this figure.
  elf->flags.resize(8);
  elf->flags.set_flag(HISTFIG_FLAG_DEITY);
  context.flags = 0;
  context.speaker_figure_id = 1;
  EXPECT_EQ(figure(2, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE), "Lorin");
  // The deity flag is cleared first, because it would suppress the race word that the ghost phrase
  // is expected to contain.
  elf->flags.clear_flag(HISTFIG_FLAG_DEITY);
  elf->flags.set_flag(HISTFIG_FLAG_GHOST);
  EXPECT_EQ(figure(2, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE), "the ghostly elf Lorin");
  elf->flags.clear_flag(HISTFIG_FLAG_GHOST);

  // A viewer who knows only some figures: never linked.
  known_figurest knows_true_name{1, KNOWN_FIGURE_TRUE_NAME, {}, 0};
  known_figurest knows_nothing{2, 0, {}, 0};
  // The list points to local records, so it may be used only until the end of this test.
  std::vector<known_figurest *> known = {&knows_true_name, &knows_nothing};
  context.known_figures = &known;
  // Figure 1 is still the speaker, yet the phrase is "Urist's" and not "my": with a list of known
  // figures, the true name on record is used. The race word is left out, as viewer and figure are
  // both dwarves.
  EXPECT_EQ(figure(1, context, FIGURE_CASE_POSSESSIVE, FIGURE_FORM_RACE_BEFORE), "Urist's");
  // A record without the true-name flag helps no more than having no record, as for figure 3
  // below: both figures stay unidentified.
  EXPECT_EQ(figure(2, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE), "an unidentified creature");
  EXPECT_EQ(figure(3, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_RACE_BEFORE), "an unidentified creature");
}

TEST_F(LinkedRecords, SphereNamesAreReproducibleAndUseTheirContext)
{
  const std::vector<int16_t> spheres = {3, 17};
  for (int16_t type : {NAME_TYPE_UNIT, NAME_TYPE_TRUE_NAME, NAME_TYPE_POETIC_FORM}) {
    namest a, b;
    push_random_seed(42);
    build_name_from_spheres(world.language, a, type, -1, spheres);
    pop_random_generator();
    // The same seed is pushed again before the second name, so both start from the same point in
    // the random sequence. Going on with the first generator would give the second name other
    // draws.
    push_random_seed(42);
    build_name_from_spheres(world.language, b, type, -1, spheres);
    pop_random_generator();
    std::string ta, tb;
    a.get_translated_name(ta, true, false);
    b.get_translated_name(tb, true, false);
    EXPECT_EQ(ta, tb);
    EXPECT_TRUE(a.has_name);
  }
  namest temple;
  push_random_seed(8);
  // An empty list of spheres is allowed: the name still gets its type and a main noun.
  build_name_words_from_spheres(world.language, temple, NAME_TYPE_BUILDING_TEMPLE, -1, {});
  pop_random_generator();
  EXPECT_EQ(temple.type, NAME_TYPE_BUILDING_TEMPLE);
  EXPECT_NE(temple.words[NAME_WORD_SLOT_THE], -1);
}

}  // namespace
