// Art images of history: finding an event about a figure, site, entity or
// region, the scenes events make of themselves, and the event sentence.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/random.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/art_image_text.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_event_art_form_created.h"
#include "history/history_event_artifacts.h"
#include "history/history_event_sites.h"
#include "history/history_text_context.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"

namespace {

// An event that names itself, as the legends will.
struct named_eventst final : history_eventst {
  void get_noun_phrase(std::string &out, const history_text_contextst &context, bool, bool) const override
  {
    out += (context.flags & HISTORY_TEXT_LINK_MARKUP) ? "[LPAGE:EVENT:1]the founding[/LPAGE]" : "the founding";
  }
  bool involves_figure(int32_t figure_id) const override { return figure_id == 6; }
};

struct named_collectionst final : history_event_collectionst {
  std::string name;
  void get_name(std::string &out) const override { out += name; }
};

// Figures 6 (race 2) and 7 (race 3), entity 4 (race 5), and three events:
// 0 the founding of site 12 by figure 6 for entity 4 in year 5; 1 figure 6
// stealing a recorded item from site 13 of entity 4 in region 2 in year 20;
// 2 figure 7 devising a poetic form in region 2 in year 8.
class ArtImageEvents : public ::testing::Test {
protected:
  ArtImageEvents()
  {
    for (auto [id, race] : {std::pair{6, 2}, std::pair{7, 3}}) {
      auto *figure = new history_figurest();
      figure->global_id = id;
      figure->race = int16_t(race);
      world.history.figures.push_back(figure);
    }
    people_.id = 4;
    people_.race = 5;
    world.entities.push_back(&people_);
    auto *founded = new history_event_created_sitest();
    founded->civ_id = 4;
    founded->site_id = 12;
    founded->builder_hfid = 6;
    founded->year = 5;
    auto *stolen = new history_event_item_stolenst();
    stolen->hist_figure_id = 6;
    stolen->site_id = 13;
    stolen->entity_id = 4;
    stolen->subregion_id = 2;
    stolen->item_type = 24;
    stolen->item_subtype = 1;
    stolen->year = 20;
    auto *devised = new history_event_poetic_form_createdst();
    devised->hist_figure_id = 7;
    devised->subregion_id = 2;
    devised->year = 8;
    int32_t id = 0;
    for (history_eventst *event : std::initializer_list<history_eventst *>{founded, stolen, devised}) {
      event->id = id++;
      world.history.events.push_back(event);
    }
  }
  ~ArtImageEvents() override
  {
    world.history.clear();
    world.entities.clear();
  }

  // The ids of the events a search can give, over many draws.
  static std::set<int32_t> found(int16_t about, int32_t subject, int32_t last_year)
  {
    std::set<int32_t> ids;
    push_random_seed(5);
    for (int i = 0; i < 40; ++i) {
      const history_eventst *event = world.history.pick_event_about(about, subject, last_year);
      ids.insert(event ? event->id : -1);
    }
    pop_random_generator();
    return ids;
  }

  static void compose(art_imagest &image, int32_t subject_kind, int32_t subject_id, int32_t year_made)
  {
    push_random_seed(3);
    generate_art_image(image, nullptr, nullptr, nullptr, 0, false, false, true, year_made,
                       ART_IMAGE_SOURCE_ENGRAVING, subject_kind, subject_id, -1);
    pop_random_generator();
  }

  static int32_t shown_figure(const art_imagest &image, size_t at)
  {
    return static_cast<const art_image_element_creaturest &>(*image.elements.at(at)).hf_id;
  }

  historical_entityst people_;
};

TEST_F(ArtImageEvents, AnEventIsFoundByWhatItInvolvesUpToTheCutOffYear)
{
  struct casest {
    int16_t about;
    int32_t subject;
    int32_t last_year;
    std::set<int32_t> events;
  };
  const casest cases[] = {
      {EVENT_ABOUT_FIGURE, 6, -1, {0, 1}},  // -1: any year
      {EVENT_ABOUT_FIGURE, 6, 19, {0}},
      {EVENT_ABOUT_FIGURE, 6, 20, {0, 1}},  // the cut-off year itself counts
      {EVENT_ABOUT_FIGURE, 7, -1, {2}},
      {EVENT_ABOUT_FIGURE, 8, -1, {-1}},
      {EVENT_ABOUT_FIGURE, -1, -1, {-1}},
      {EVENT_ABOUT_SITE, 12, -1, {0}},
      {EVENT_ABOUT_SITE, 13, 10, {-1}},
      {EVENT_ABOUT_ENTITY, 4, -1, {0, 1}},
      {EVENT_ABOUT_ENTITY, 4, 4, {-1}},
      {EVENT_ABOUT_REGION, 2, -1, {1, 2}},
      {EVENT_ABOUT_REGION, 2, 10, {2}},
      {EVENT_ABOUT_REGION, 3, -1, {-1}},
  };
  for (const casest &c : cases)
    EXPECT_EQ(found(c.about, c.subject, c.last_year), c.events) << c.about << " " << c.subject << " " << c.last_year;
}

TEST_F(ArtImageEvents, AGivenSubjectIsShownInAnEventAboutItWhenThereIsOne)
{
  art_imagest image;
  compose(image, ART_IMAGE_SUBJECT_FIGURE, 7, 10);
  EXPECT_EQ(image.event_id, 2);
  ASSERT_EQ(image.elements.size(), 1u);
  EXPECT_EQ(shown_figure(image, 0), 7);
  // Before any event of figure 6: the figure in person.
  compose(image, ART_IMAGE_SUBJECT_FIGURE, 6, 3);
  EXPECT_EQ(image.event_id, -1);
  ASSERT_EQ(image.elements.size(), 1u);
  EXPECT_EQ(shown_figure(image, 0), 6);
  // A missing figure gives an empty image even with events to show.
  compose(image, ART_IMAGE_SUBJECT_FIGURE, 9, -1);
  EXPECT_TRUE(image.elements.empty());
  EXPECT_EQ(image.event_id, -1);
  // A site's and an entity's events; a figure without an event search.
  compose(image, ART_IMAGE_SUBJECT_SITE, 12, -1);
  EXPECT_EQ(image.event_id, 0);
  compose(image, ART_IMAGE_SUBJECT_ENTITY, 4, 10);
  EXPECT_EQ(image.event_id, 0);
  compose(image, ART_IMAGE_SUBJECT_FIGURE_NO_EVENT, 7, -1);
  EXPECT_EQ(image.event_id, -1);
}

TEST_F(ArtImageEvents, EventsMakeTheirOwnScenes)
{
  // The founding: its builder in person.
  art_imagest image;
  world.history.events[0]->fill_art_image(image);
  ASSERT_EQ(image.elements.size(), 1u);
  EXPECT_EQ(shown_figure(image, 0), 6);
  EXPECT_TRUE(image.properties.empty());
  // The theft: the thief hiding the item as it was recorded.
  image.clear();
  world.history.events[1]->fill_art_image(image);
  ASSERT_EQ(image.elements.size(), 2u);
  EXPECT_EQ(shown_figure(image, 0), 6);
  const auto &loot = static_cast<const art_image_element_itemst &>(*image.elements[1]);
  EXPECT_EQ(loot.item_type, 24);
  EXPECT_EQ(loot.item_subtype, 1);
  EXPECT_EQ(loot.item_id, -1);
  ASSERT_EQ(image.properties.size(), 1u);
  const auto &hiding = static_cast<const art_image_property_transitive_verbst &>(*image.properties[0]);
  EXPECT_EQ(hiding.verb, 13);
  EXPECT_EQ(hiding.subject, 0);
  EXPECT_EQ(hiding.object, 1);
  // A founding by nobody known: the people it was founded for.
  static_cast<history_event_created_sitest &>(*world.history.events[0]).builder_hfid = -1;
  image.clear();
  world.history.events[0]->fill_art_image(image);
  ASSERT_EQ(image.elements.size(), 1u);
  const auto &crowd = static_cast<const art_image_element_creaturest &>(*image.elements[0]);
  EXPECT_EQ(crowd.race, 5);
  EXPECT_EQ(crowd.hf_id, -1);
  EXPECT_EQ(crowd.count, -1);
  // A form devised after praying: its creator praying to the figure.
  auto &devised = static_cast<history_event_poetic_form_createdst &>(*world.history.events[2]);
  devised.circumstance = ART_FORM_MOTIVE_PRAY_TO_HF;
  devised.circumstance_id = 6;
  image.clear();
  devised.fill_art_image(image);
  ASSERT_EQ(image.elements.size(), 2u);
  EXPECT_EQ(shown_figure(image, 0), 7);
  EXPECT_EQ(shown_figure(image, 1), 6);
  ASSERT_EQ(image.properties.size(), 1u);
  EXPECT_EQ(static_cast<const art_image_property_transitive_verbst &>(*image.properties[0]).verb, 36);
  devised.circumstance_id = 99;  // praying to nobody known: the creator alone
  image.clear();
  devised.fill_art_image(image);
  EXPECT_EQ(image.elements.size(), 1u);
  EXPECT_TRUE(image.properties.empty());
  // An artifact found that is gone: the finder alone, admiring nothing.
  history_event_artifact_foundst finding;
  finding.hist_figure_id = 7;
  finding.artifact_id = 30;
  image.clear();
  finding.fill_art_image(image);
  EXPECT_EQ(image.elements.size(), 1u);
  EXPECT_TRUE(image.properties.empty());
}

TEST_F(ArtImageEvents, FreeCompositionsShowTheHistoryOfTheirPlaceByQuality)
{
  world_sitest site;
  site.id = 13;
  auto events_shown = [&](int16_t quality, bool favour, bool history, int32_t year_made) {
    std::set<int32_t> shown;
    int scenes = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      art_imagest image;
      push_random_seed(seed);
      generate_art_image(image, nullptr, &people_, &site, quality, favour, false, history, year_made,
                         ART_IMAGE_SOURCE_DECORATION, -1, -1, -1);
      pop_random_generator();
      if (image.event_id != -1) {
        shown.insert(image.event_id);
        ++scenes;
        EXPECT_FALSE(image.elements.empty());
      }
    }
    return std::make_pair(scenes, shown);
  };
  auto masterful = events_shown(5, true, true, -1);
  EXPECT_GE(masterful.first, 45);  // nine in ten
  EXPECT_EQ(masterful.second, (std::set<int32_t>{0, 1}));  // the entity's and the site's
  EXPECT_EQ(events_shown(5, true, true, 10).second, std::set<int32_t>{0});
  EXPECT_EQ(events_shown(0, true, true, -1).first, 0);
  EXPECT_EQ(events_shown(5, true, false, -1).first, 0);
  const int unfavoured = events_shown(5, false, true, -1).first;  // one in three first
  EXPECT_GT(unfavoured, 5);
  EXPECT_LT(unfavoured, 35);
}

TEST_F(ArtImageEvents, TheDescriptionTellsTheEventAndWhatItWasPartOf)
{
  auto *named = new named_eventst();
  named->id = 3;
  world.history.events.push_back(named);
  art_imagest image;
  image.event_id = 3;
  std::string text;
  describe_art_image(image, text, true, false, true, -1, 0, -1, true, false);
  EXPECT_EQ(text, "It is an image.  The artwork relates to the founding.  ");
  describe_art_image(image, text, true, false, false, -1, 0, -1, true, false);
  EXPECT_EQ(text, "It is an image.  ");  // only with specific
  auto *war = new named_collectionst();
  war->id = 0;
  war->events = {1, 3};
  war->name = "the War of Ash";
  auto *unnamed = new named_collectionst();
  unnamed->id = 1;
  unnamed->events = {2};
  world.history.collections = {war, unnamed};
  describe_art_image(image, text, true, false, true, -1, 0, -1, true, true);
  EXPECT_EQ(text, "It is an image.  The artwork relates to [LPAGE:EVENT:1]the founding[/LPAGE] during the War of Ash.  ");
  // An event with no phrase to name it, or none at all, gives no sentence.
  for (int32_t id : {0, 44}) {
    image.event_id = id;
    describe_art_image(image, text, true, false, true, -1, 0, -1, true, false);
    EXPECT_EQ(text, "It is an image.  ") << id;
  }
}

}  // namespace
