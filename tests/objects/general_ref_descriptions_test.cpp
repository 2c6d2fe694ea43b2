// The phrases of creature and population references.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_raw.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/history_text_context.h"
#include "history/world_history.h"
#include "history/art_forms.h"
#include "history/world_site.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "world/world.h"

namespace {

// Checks the phrases that get_description() writes for references to creatures, figures, works,
// groups, layers, sites and events. Each test puts the object a reference names into the global
// world, asks for the phrase with flags 0 or 2, where 2 requests link markup, and then takes the
// object out again. The text often starts as junk or kept, to show whether a call replaces it,
// empties it or leaves it alone. The fixture adds a wolf as the last creature raw and removes it
// by popping the back, so a test must leave no raw behind it.
struct RefDescription : ::testing::Test {
  creature_rawst *creature = new creature_rawst();
  int32_t race = -1;
  RefDescription()
  {
    creature->name[0] = "wolf";
    creature->name[1] = "wolves";
    creature->name[2] = "wolf";
    creature->caste.push_back(new caste_rawst());
    creature->caste[0]->caste_name = "wolf";
    world.raws.creatures.creatures.push_back(creature);
    race = (int32_t)world.raws.creatures.creatures.size() - 1;
  }
  ~RefDescription() override
  {
    world.raws.creatures.creatures.pop_back();
    delete creature;
  }
};

TEST_F(RefDescription, CreaturesWithTheirUndeadState)
{
  general_ref_creaturest ref;
  ref.race = race;
  ref.caste = 0;
  std::string out = "junk";
  // Two bits: 3 gives both ghostly and animated, while the population test uses 1 for animated
  // alone.
  ref.undead_flags = 3;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "a ghostly animated wolf corpse");
  ref.undead_flags = 0;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "a wolf");
}

TEST_F(RefDescription, PopulationsLinkedWhenAsked)
{
  general_ref_entity_popst ref;
  ref.race = race;
  ref.population_id = 12;
  ref.undead_flags = 1;
  std::string out;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "[LPAGE:EPOP:12]a population of animated wolf corpses[/LPAGE]");
  ref.get_description(out, 0);
  EXPECT_EQ(out, "a population of animated wolf corpses");
  // With no population id there is nothing to link to, so the phrase stays plain even though links
  // are asked for.
  ref.population_id = -1;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "a population of animated wolf corpses");
}

TEST_F(RefDescription, FiguresByKindGhostAndName)
{
  std::string out = "junk";
  general_ref_historical_figurest ref;
  ref.hist_figure_id = 5;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "");  // no such figure
  auto *figure = new history_figurest();
  figure->global_id = 5;
  figure->race = (int16_t)race;
  figure->caste = 0;
  world.history.figures.push_back(figure);
  // The flag array has to be given its size before a flag can be set in it.
  figure->flags.resize(32);
  figure->flags.set_flag(7);  // a ghost
  ref.get_description(out, 2);
  EXPECT_EQ(out, "a ghostly wolf");
  // The ghost flag is still set, so this shows that being a deity takes precedence and drops both
  // ghost and race.
  figure->flags.set_flag(2);  // a deity
  ref.get_description(out, 2);
  EXPECT_EQ(out, "a deity");
  figure->name.has_name = true;
  figure->name.firstname = "ral";
  ref.get_description(out, 2);
  // rfind with position 0 is a prefix test. The name itself is not spelled out, only the words and
  // link tag before it.
  EXPECT_EQ(out.rfind("the deity [LPAGE:HF:5]", 0), 0u) << out;
  // The closing tag is 8 characters long, so this checks that the link runs to the end of the
  // phrase.
  EXPECT_EQ(out.substr(out.size() - 8), "[/LPAGE]");
  ref.get_description(out, 0);
  EXPECT_EQ(out.find("[LPAGE"), std::string::npos);
  world.history.clear();
}

TEST_F(RefDescription, WorksLanguagesAndGroupsKeepOrClearTheText)
{
  auto *work = new written_contentst();
  work->id = 3;
  work->title = "The Verse";
  auto *theory = new written_contentst();
  theory->id = 4;
  theory->title = "Theory of Stone";
  world.written_contents = {work, theory};
  general_ref_written_contentst about;
  std::string out = "kept";
  about.written_content_id = 9;
  about.get_description(out, 0);
  // An unknown work leaves the text as it was, unlike an unknown figure or group, which empties
  // it.
  EXPECT_EQ(out, "kept");
  about.written_content_id = 3;
  about.get_description(out, 0);
  // A leading article is put in lower case so that the title reads on within a sentence.
  EXPECT_EQ(out, "the Verse");
  about.written_content_id = 4;
  about.get_description(out, 0);
  // The title begins with the same three letters but not with the word, so it keeps its capital.
  EXPECT_EQ(out, "Theory of Stone");
  world.written_contents.clear();
  delete work;
  delete theory;

  auto *dwarvish = new language_translationst();
  dwarvish->token = "DWARF";
  world.language.translations.push_back(dwarvish);
  general_ref_languagest language;
  out = "kept";
  language.get_description(out, 0);  // id -1
  EXPECT_EQ(out, "kept");
  // The language id is the index in the translations list, so the one just pushed is at size - 1.
  language.language_id = (int32_t)world.language.translations.size() - 1;
  language.get_description(out, 0);
  EXPECT_EQ(out, "the Dwarf language");
  world.language.translations.pop_back();
  delete dwarvish;

  general_ref_entityst group;
  out = "junk";
  group.get_description(out, 2);
  // The reference names no existing entity, so the text is emptied; an entity that exists without
  // a name gets a phrase instead.
  EXPECT_EQ(out, "");
  auto *unnamed = new historical_entityst();
  unnamed->id = 8;
  world.entities.push_back(unnamed);
  group.entity_id = 8;
  group.get_description(out, 2);
  EXPECT_EQ(out, "an unnamed group");
  world.entities.clear();
  delete unnamed;

  general_ref_artifactst artifact;
  artifact.artifact_id = 77;
  artifact.get_description(out, 0);
  EXPECT_EQ(out, "an unknown artifact");
}

TEST_F(RefDescription, UnnamedLayersByTheirKind)
{
  world.world_data = new world_datast();
  auto *layer = new world_underground_regionst();
  layer->id = 0;
  layer->type = 2;
  world.world_data->underground_regions.push_back(layer);
  general_ref_feature_layerst ref;
  ref.layer_id = 0;
  std::string out;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "the Underworld");
  ref.get_description(out, 2);
  // The link wraps the whole phrase, as the layer has no name of its own to carry it.
  EXPECT_EQ(out, "[LPAGE:FL:0]the Underworld[/LPAGE]");
  layer->type = 0;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "the depths of the world");
  // The pointer is global, so it is set back to null after the delete and later tests do not find
  // freed data.
  delete world.world_data;
  world.world_data = nullptr;
}

TEST(RefDescriptionInteraction, OnlyASecretIsNamed)
{
  auto *interaction = new interactionst();
  auto *secret = new interaction_source_secretst();
  secret->name = "the secrets of life and death";
  // Index 0 is a plain source and index 1 the secret, so both kinds can be asked for from one
  // interaction.
  interaction->sources = {new interaction_sourcest(), secret};
  world.raws.interactions.definitions.push_back(interaction);
  general_ref_interactionst ref;
  ref.interaction_id = (int32_t)world.raws.interactions.definitions.size() - 1;
  std::string out = "junk";
  ref.get_description(out, 0);  // no source chosen
  EXPECT_EQ(out, "");
  ref.source_index = 1;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "the secrets of life and death");
  // The index is valid, but the source is not a secret, and that empties the text just as choosing
  // no source does.
  ref.source_index = 0;
  ref.get_description(out, 0);
  EXPECT_EQ(out, "");
  world.raws.interactions.definitions.pop_back();
  delete interaction;
}

TEST(RefDescriptionStructure, AnUnnamedSewerInANamedSite)
{
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 2;
  site->name.has_name = true;
  site->name.firstname = "bar";
  auto *sewers = new abstract_building_dungeonst();
  sewers->id = 5;
  // The structure has no name, so its kind supplies the noun, and only the named site becomes a
  // link.
  sewers->dungeon_type = 1;
  site->buildings.push_back(sewers);
  world.world_data->sites.push_back(site);
  general_ref_abstract_buildingst ref;
  ref.site_id = 2;
  ref.abstract_building_id = 5;
  std::string out;
  ref.get_description(out, 2);
  EXPECT_EQ(out.rfind("a sewers in [LPAGE:SITE:2]", 0), 0u) << out;
  // The site has no building with id 6, and the whole phrase goes, including the site's part.
  ref.abstract_building_id = 6;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "");
  delete world.world_data;
  world.world_data = nullptr;
}

// An event naming itself in a phrase that shows whether links were asked for.
struct phrase_eventst : history_eventst {
  // Appends without clearing, so the junk in the test below can only vanish if the reference
  // empties the text before calling this.
  void get_noun_phrase(std::string &out, const history_text_contextst &context, bool, bool) const override
  {
    out += (context.flags & HISTORY_TEXT_LINK_MARKUP) ? "[LPAGE:EV:1]the raid[/LPAGE]" : "the raid";
  }
};

TEST(RefDescriptionEvent, AnEventByItsNounPhraseAndAMissingOneEmpties)
{
  auto *raid = new phrase_eventst();
  raid->id = 1;
  world.history.events.push_back(raid);
  general_ref_historical_eventst ref;
  ref.event_id = 1;
  std::string out = "junk";
  ref.get_description(out, 0);
  EXPECT_EQ(out, "the raid");
  // The same event with flag 2 shows that the request for links is passed on through the text
  // context.
  ref.get_description(out, 2);
  EXPECT_EQ(out, "[LPAGE:EV:1]the raid[/LPAGE]");
  ref.event_id = 2;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "");
  world.history.clear();
}

TEST(RefDescriptionStructure, ASiteByItsTypeNounAndLinkedNameAndAMissingSiteEmpties)
{
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 3;
  site->type = 5;
  world.world_data->sites.push_back(site);
  general_ref_sitest ref;
  ref.site_id = 3;
  std::string out = "junk";
  ref.get_description(out, 2);
  // Links are asked for, but an unnamed site gets only its type noun with an indefinite article
  // and no link.
  EXPECT_EQ(out, "a hamlet");
  // Once it has a name, the article becomes definite and the name follows the noun as a link.
  site->name.has_name = true;
  site->name.firstname = "bar";
  ref.get_description(out, 2);
  EXPECT_EQ(out.rfind("the hamlet [LPAGE:SITE:3]", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 8), "[/LPAGE]");
  ref.get_description(out, 0);
  EXPECT_EQ(out.find("[LPAGE"), std::string::npos) << out;
  ref.site_id = 4;
  ref.get_description(out, 2);
  EXPECT_EQ(out, "");
  delete world.world_data;
  world.world_data = nullptr;
}

}  // namespace
