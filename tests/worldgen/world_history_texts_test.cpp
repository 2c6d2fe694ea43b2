// The world-history and sites-and-populations texts of a generated world.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/entity_pool.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/site_population.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_history_texts.h"

namespace {

// Only the first name is filled in, so where a text writes a name twice both forms read the same,
// as in "Ngom" on two lines or 4: Hill, "Hill".
namest plain_name(const char *text)
{
  namest name;
  name.has_name = true;
  name.firstname = text;
  return name;
}

class WorldHistoryTexts : public ::testing::Test {
protected:
  WorldHistoryTexts()
  {
    // The position in this list is the race number the tests use: 0 is the dwarf, 1 the elk and 2
    // the cave fish. This holds only if the global list is empty at the start, which the
    // destructor sees to.
    for (const char *word : {"dwarf", "elk", "cave fish"}) {
      auto *creature = new creature_rawst();
      creature->name[0] = word;
      // Index 0 is the singular and index 1 the plural, which the texts choose by count: "1 dwarf
      // visitor" but "2 dwarves".
      creature->name[1] = std::string(word) + "s";
      creature->name[2] = word;
      world.raws.creatures.creatures.push_back(creature);
    }
    // The rule of adding an s would give "dwarfs", so this plural is set by hand.
    world.raws.creatures.creatures[0]->name[1] = "dwarves";
    data.name = plain_name("Ngom");
  }
  ~WorldHistoryTexts() override
  {
    // The global lists hold plain pointers, so entities are released and nemesis records deleted
    // before their lists are cleared.
    for (historical_entityst *e : world.entities) entity_pool_release(e);
    world.entities.clear();
    for (nemesis_recordst *n : world.nemesis.all) delete n;
    world.nemesis.all.clear();
    world.history.clear();
    world.raws.creatures.clear_creatures();
  }
  // The figure and its nemesis record share one id. A test can therefore use the same number in a
  // site's resident_nemesis_ids and wherever a figure's id is asked for, such as deity_ids or an
  // office's histfig.
  history_figurest *add_figure(int32_t id, int16_t race)
  {
    auto *figure = new history_figurest();
    figure->global_id = id;
    figure->race = race;
    figure->name = plain_name("Urist");
    world.history.figures.push_back(figure);
    auto *nemesis = new nemesis_recordst();
    nemesis->id = id;
    nemesis->figure = figure;
    world.nemesis.all.push_back(nemesis);
    return figure;
  }
  std::string history()
  {
    std::ostringstream out;
    write_world_history_text(data, out);
    return out.str();
  }
  std::string sites()
  {
    std::ostringstream out;
    write_sites_and_populations_text(data, out);
    return out.str();
  }
  world_datast data;
};

TEST_F(WorldHistoryTexts, AWorldWithoutCivilisations)
{
  // With no civilisations the history is just the world's name in its two forms and a blank line.
  EXPECT_EQ(history(), "Ngom\nNgom\n\n");
  // The three headings appear even with nothing to list, but the "Civilized World Population" part
  // is left out altogether.
  EXPECT_EQ(sites(), "Sites\n\n\nOutdoor Animal Populations (Including Undead)\n"
                     "\nUnderground Animal Populations (Including Undead)\n");
}

// A civilisation worshipping a god with a profile but no spheres and a force
// without one, with one chronicled office and one that is not.
TEST_F(WorldHistoryTexts, ACivilisationWithItsPowersAndOffices)
{
  history_figurest *god = add_figure(1, 0);
  // The flag array is given its size before a flag is set in it.
  god->flags.resize(8);
  god->flags.set_flag(HISTFIG_FLAG_DEITY);
  // This empty profile is why the god's line ends in "deity: " with nothing after the colon, while
  // the force, which has no profile, ends at "force".
  god->info = new histfig_infost();
  history_figurest *force = add_figure(2, 1);
  force->name = plain_name("Storm");
  force->flags.resize(8);
  force->flags.set_flag(HISTFIG_FLAG_FORCE);
  auto *civ = new historical_entityst();
  civ->id = 0;
  civ->type = 0;
  civ->race = 0;
  civ->name = plain_name("Guild");
  // No figure has the id 99, and the text passes over it. Storm is listed before Urist although
  // its id comes second here.
  civ->deity_ids = {1, 2, 99};
  for (int32_t chronicled = 0; chronicled < 2; ++chronicled) {
    auto *position = new entity_positionst();
    position->id = chronicled;
    // The first round makes the clerk without the flag, the second the king with it, so only "king
    // List" may appear. Nobody holds the office, so no names follow.
    position->name[0] = chronicled ? "king" : "clerk";
    position->flags.resize(32);
    if (chronicled) position->flags.set_flag(POSITION_FLAG_EXPORTED_IN_LEGENDS);
    civ->positions.own.push_back(position);
  }
  world.entities.push_back(civ);
  EXPECT_EQ(history(), "Ngom\nNgom\n\nGuild, Dwarves\n Worship List\n  Storm, force\n  Urist, deity: \n king List\n");
}

// Living figures of the site: one visiting, one held prisoner, one dead. A
// group of unnumbered people as "Unnumbered", wild animals of the site too;
// one species in two regions is listed once with the unnumbered mark, and the
// cave fish of a layer below ground.
TEST_F(WorldHistoryTexts, SitesPeopleAndAnimals)
{
  history_figurest *visitor = add_figure(5, 0);
  visitor->info = new histfig_infost();
  visitor->info->whereabouts = new histfig_state_profilest();
  // This state makes figure 5 a visitor; without it the dwarf would not be told apart from the
  // other residents.
  visitor->info->whereabouts->state = 5;
  // The lambda builds the link in place, and its type is what makes figure 6 a prisoner.
  add_figure(6, 0)->entity_links.push_back([] {
    auto *link = new histfig_entity_link_prisonerst();
    link->link_strength = 100;
    return link;
  }());
  // A year of death takes figure 7 out of the text, although the site still lists it as a
  // resident.
  add_figure(7, 0)->died_year = 3;
  auto *site = new world_sitest();
  site->id = 4;
  site->type = 3;
  site->name = plain_name("Hill");
  site->resident_nemesis_ids = {5, 6, 7};
  site_population_entryst group;
  group.count = POPULATION_UNLIMITED;
  group.race = 0;
  site->population_entries.push_back(group);
  auto *deer = new population_entryst();
  // Race 1 is the elk, so despite the variable's name these come out as "3 elks".
  deer->race = 1;
  deer->count = 3;
  site->wild_populations.push_back(deer);
  data.sites.push_back(site);
  // The counted herd comes first, so the unnumbered one has to override a number already gathered:
  // the line reads "Unnumbered elks", not "4 elks".
  for (int32_t count : {4, POPULATION_UNLIMITED}) {
    auto *region = new world_regionst();
    auto *elk = new population_entryst();
    elk->race = 1;
    elk->count = count;
    region->populations.push_back(elk);
    data.regions.push_back(region);
  }
  auto *layer = new world_underground_regionst();
  layer->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
  auto fish = std::make_unique<population_entryst>();
  fish->race = 2;
  fish->count = 1;
  // The animals hang on the feature made from the layer's feature_init, not on the layer itself,
  // and the text has to reach them that way.
  layer->feature_init->make_feature()->populations.push_back(std::move(fish));
  data.underground_regions.push_back(layer);
  EXPECT_EQ(sites(), "Sites\n\n"
                     "4: Hill, \"Hill\", hillocks\n"
                     "\tUnnumbered dwarves\n"
                     "\t3 elks\n"
                     "\t1 dwarf visitor\n"
                     "\t1 dwarf prisoner\n"
                     "\nOutdoor Animal Populations (Including Undead)\n"
                     "\tUnnumbered elks\n"
                     "\nUnderground Animal Populations (Including Undead)\n"
                     "\t1 cave fish\n");
}

// A site held by a civilisation's site government: its owner, parent
// civilisation and office holder by the holder's sex; a member of the owner
// and one of its civilisation live there, one of the civilisation who has
// joined an outcast band is an outcast. The three count as its people.
TEST_F(WorldHistoryTexts, ASiteHeldForACivilisation)
{
  // Each entity goes straight into world.entities, from where the fixture's destructor releases
  // it. The returned pointer is only for filling in more details.
  auto make_entity = [](int32_t id, int16_t type, const char *name) {
    auto *entity = new historical_entityst();
    entity->id = id;
    entity->type = type;
    entity->race = 0;
    entity->name = plain_name(name);
    world.entities.push_back(entity);
    return entity;
  };
  // The child id 1 is the council made next. This link is what lets the text name the Realm as the
  // parent civilisation of the site's owner.
  make_entity(0, 0, "Realm")->children = {1};
  historical_entityst *council = make_entity(1, 1, "Council");
  make_entity(2, 7, "Band");
  auto *office = new entity_positionst();
  office->id = 0;
  office->name[0] = "mayor";
  // The holder's gender is set to 1 below, so the office is written as "baron" and the neutral
  // "mayor" does not appear.
  office->name_male[0] = "baron";
  office->flags.resize(32);
  office->flags.set_flag(POSITION_FLAG_EXPORTED_IN_LEGENDS);
  council->positions.own.push_back(office);
  auto *seat = new entity_position_assignmentst();
  // Figure 8 is added only further down. The seat stores just the id, which is looked up when the
  // text is written.
  seat->histfig = 8;
  seat->position_id = 0;
  council->positions.assignments.push_back(seat);
  auto member_of = [](history_figurest *figure, int32_t entity) {
    auto *link = new histfig_entity_link_memberst();
    link->entity_id = entity;
    link->link_strength = 50;
    figure->entity_links.push_back(link);
  };
  history_figurest *baron = add_figure(8, 0);
  baron->gender = 1;
  member_of(baron, 1);
  member_of(add_figure(9, 0), 0);
  history_figurest *outcast = add_figure(10, 0);
  member_of(outcast, 0);
  // The second membership, in the band, moves figure 10 from the plain residents to the outcasts.
  // Figures 8 and 9 make up "2 dwarves", and 2 + 1 gives the total of 3.
  member_of(outcast, 2);
  auto *site = new world_sitest();
  site->id = 4;
  site->type = 3;
  site->name = plain_name("Hill");
  site->resident_nemesis_ids = {8, 9, 10};
  entity_site_linkst holding;
  holding.entity_id = 1;
  // With this flag set, the council's link to the site is read as ownership.
  holding.flags = 1;
  site->entity_links.push_back(&holding);
  data.sites.push_back(site);
  EXPECT_EQ(sites(), "Civilized World Population\n\n\t3 Dwarves\n\n\tTotal: 3\n\n"
                     "Sites\n\n"
                     "4: Hill, \"Hill\", hillocks\n"
                     "\tOwner: Council, dwarves\n"
                     "\tParent Civ: Realm, dwarves\n"
                     "\tbaron: Urist, dwarf\n"
                     "\t2 dwarves\n"
                     "\t1 dwarf outcast\n"
                     "\nOutdoor Animal Populations (Including Undead)\n"
                     "\nUnderground Animal Populations (Including Undead)\n");
  // The link is a local of this test, while data and its site live on in the fixture. The pointer
  // is taken out so that none is left to an object that has ended.
  site->entity_links.clear();
}

}  // namespace
