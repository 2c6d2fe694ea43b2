// Adventurer creation: the screen's making and upkeep, the playable races and
// civilisations with their modes, the Chosen start test, the steps from the
// mode to the start site, and the start of the adventure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "adventure/viewscreen_dungeonmode.h"
#include "audio/audio_engine.h"
#include "audio/musicsound.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/support/errorlog_lines.h"
#include "platform/support/scoped_env.h"
#include "defs/creature_flags.h"
#include "defs/histfig_vocab.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/unit_type_skills.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/spheres.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/figure_knowledge_profile.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig_links.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/nemesis.h"
#include "history/site_population.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "render/item_textures.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "screens/character_setup.h"
#include "screens/new_game_helpers.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_setupadventure.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "ui/interface.h"
#include "units/combat/engagement.h"
#include "world/loaded_area.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/support/small_world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Drives the adventurer creation screen by keys, clicks, frames and rendering, and tests the
// helpers behind it: archetypes, kit buying, background text, looks and the start of play. The
// fixture sets up an empty 5 x 5 world in the global state, and its helpers add creatures,
// civilisations, sites and residents. The screen gathers its races and modes when it is
// constructed, so a test fills the world before opening it. Derived fixtures swap in a generated
// world or begin with a member on a given page. TearDown takes the screens and the global objects
// away again.
class AdventureSetup : public front_end_fixture {
 protected:
  void SetUp() override
  {
    front_end_fixture::SetUp();
    world.world_data = new world_datast();
    world.world_data->allocate(5, 5);
    // Each sound event is noted by number in sounds instead of being played, so a test can compare
    // what a key or click triggered. The callback captures the fixture itself and must not outlive
    // it.
    set_sound_event_player([this](int32_t event) { sounds.push_back(event); });
  }
  void TearDown() override
  {
    // The callback goes first, because it writes into this fixture's sounds; nothing torn down
    // below can then report to it.
    set_sound_event_player(nullptr);
    releaseAudioEngine(audioEngine);
    // Screens go from the top down until only the root view is left. Each is unlinked before it is
    // deleted, so the chain does not point at a freed screen.
    while (gview.view.child) {
      viewscreenst *top = get_top_screen();
      unlink_viewscreen(top);
      delete top;
    }
    for (historical_entityst *e : world.entities) delete e;
    world.entities.clear();
    // No world list knows the raws made by add_civ, so the fixture keeps them in its own vector
    // and frees them here, after the entities that point at them.
    for (entity_rawst *r : entity_raws) delete r;
    entity_raws.clear();
    for (entity_populationst *p : world.entity_populations) delete p;
    world.entity_populations.clear();
    // Only figures added by the fixture are taken out and deleted, one at a time. Others that
    // stand in the same world list stay untouched.
    for (history_figurest *f : figures) {
      std::erase(world.history.figures, f);
      delete f;
    }
    for (nemesis_recordst *n : nemeses) {
      std::erase(world.nemesis.all, n);
      delete n;
    }
    world.raws.creatures.clear_creatures();
    delete world.world_data;
    world.world_data = nullptr;
    // Opening the screen sets the game mode and starting an adventure opens the help popup. Both
    // are global, so they are put back for the next test.
    game.main_interface.help_popup = help_popupst{};
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    front_end_fixture::TearDown();
  }

  // A creature with one caste; an outsider is OUTSIDER_CONTROLLABLE.
  int32_t add_creature(const std::string &token, bool outsider, bool breathes_air = true, int32_t castes = 1)
  {
    auto *creature = new creature_rawst();
    creature->token = token;
    creature->name[1] = token + "s";
    for (int32_t c = 0; c < castes; ++c) {
      auto *caste = new caste_rawst();
      if (outsider) caste->caste_flags.set_flag(CASTE_RAW_FLAG_OUTSIDER_CONTROLLABLE);
      creature->caste.push_back(caste);
    }
    // The creature carries its own flag beside the one on its castes. Tests that change a single
    // caste leave this one set, so the two can differ on purpose.
    if (outsider) creature->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE);
    if (!breathes_air) creature->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR);
    world.raws.creatures.creatures.push_back(creature);
    // The race number is the creature's place in the raws list, which holds as long as nothing
    // before it is removed.
    return int32_t(world.raws.creatures.creatures.size()) - 1;
  }

  // A living civilisation whose people may all be played.
  historical_entityst *add_civ()
  {
    auto *raw = new entity_rawst();
    // This flag makes the main population playable without any controllable flag on the creature,
    // which is why races added with outsider false can still appear as options.
    raw->flags.set_flag(ENTITY_RAW_FLAG_ALL_MAIN_POPS_CONTROLLABLE);
    entity_raws.push_back(raw);
    auto *entity = new historical_entityst();
    entity->type = 0;
    // The new id is one above that of the last entity, so the list stays in ascending order
    // without sorting. In an empty world the first civilisation gets id 0.
    entity->id = world.entities.empty() ? 0 : world.entities.back()->id + 1;
    entity->entity_raw = raw;
    world.entities.push_back(entity);
    return entity;
  }

  // The caller picks the id, so the list is sorted again afterwards to keep it ascending. Deity
  // 900 is only a number here: no figure with that id is created.
  historical_entityst *add_religion(int32_t id, bool with_deity)
  {
    auto *entity = new historical_entityst();
    entity->type = ENTITY_TYPE_RELIGION;
    entity->id = id;
    if (with_deity) entity->deity_ids.push_back(900);
    world.entities.push_back(entity);
    std::sort(world.entities.begin(), world.entities.end(),
              [](const historical_entityst *a, const historical_entityst *b) { return a->id < b->id; });
    return entity;
  }

  // A site of the type held by the entity, with `people` of the race living
  // there as its own.
  world_sitest *add_site(int16_t type, historical_entityst *owner, int32_t race, int32_t people = 10)
  {
    auto *site = new world_sitest();
    // Site ids start at 1 and follow the last site, so an id is not the same as an index into the
    // site list.
    site->id = world.world_data->sites.empty() ? 1 : world.world_data->sites.back()->id + 1;
    site->type = type;
    if (owner) {
      auto *link = new entity_site_linkst();
      link->site_id = site->id;
      link->entity_id = owner->id;
      link->flags = 1;
      site->entity_links.push_back(link);
      // The site stores a plain pointer to the link. The fixture owns it, and because the vector
      // is a member it is released only after TearDown has deleted the world data.
      owned_links.emplace_back(link);
    }
    // Race -1 gives a site without people, as the lairs and the monuments without inhabitants need
    // it.
    if (race != -1) {
      site_population_entryst entry;
      entry.count = people;
      entry.race = int16_t(race);
      site->population_entries.push_back(entry);
    }
    world.world_data->sites.push_back(site);
    return site;
  }

  // A living figure with a nemesis record that lives at the site.
  history_figurest *add_resident(world_sitest &site, int32_t figure_id)
  {
    auto *figure = new history_figurest();
    figure->global_id = figure_id;
    // The nemesis id is derived from the figure id, 10 giving 1010, but no nemesis record is made.
    // Code under test sees a resident by id only.
    figure->nemesis_id = figure_id + 1000;
    figures.push_back(figure);
    world.history.figures.push_back(figure);
    // Both the figures and the resident ids are kept ascending, whatever order a test adds them
    // in.
    std::sort(world.history.figures.begin(), world.history.figures.end(),
              [](const history_figurest *a, const history_figurest *b) { return a->global_id < b->global_id; });
    site.resident_nemesis_ids.push_back(figure->nemesis_id);
    std::sort(site.resident_nemesis_ids.begin(), site.resident_nemesis_ids.end());
    return figure;
  }

  // A temple of the religion at the site with a resident priest holding the
  // religion's seat there.
  abstract_buildingst *add_temple(world_sitest &site, historical_entityst &religion, int32_t id, int32_t priest)
  {
    auto *temple = new abstract_buildingst(ABSTRACT_BUILDING_TEMPLE);
    temple->id = id;
    temple->religion_id = religion.id;
    site.buildings.push_back(temple);
    add_resident(site, priest);
    // The seat is what ties the priest to one temple: values[1] holds the site and values[2] the
    // building, beside the figure id. A priest without this assignment would only be a resident.
    auto *assignment = new entity_position_assignmentst();
    assignment->id = int32_t(religion.positions.assignments.size());
    assignment->histfig = priest;
    assignment->values[1] = site.id;
    assignment->values[2] = id;
    religion.positions.assignments.push_back(assignment);
    return temple;
  }

  // Worshippers of the religion among the site's people of the race.
  void add_worshippers(world_sitest &site, int32_t race, int32_t religion)
  {
    auto *population = new entity_populationst();
    // The population's id equals its index in the world list. The site's entry refers to it by
    // that id, and the population in turn names the religion, so worship is found through two
    // steps.
    population->id = int32_t(world.entity_populations.size());
    population->link_kinds.push_back(1);
    population->link_entity_ids.push_back(religion);
    world.entity_populations.push_back(population);
    site_population_entryst entry;
    entry.count = 5;
    entry.race = int16_t(race);
    entry.entity_population_id = population->id;
    site.population_entries.push_back(entry);
  }

  // The whole map one landmass, with a mysterious lair on it when asked.
  void make_landmass(bool with_lair)
  {
    world_datast &data = *world.world_data;
    data.landmasses.push_back(new landmassst());
    // Each square is given landmass 0, the index of the landmass added above when the list was
    // empty before. All sites then share one landmass, wherever they stand.
    for (int32_t x = 0; x < data.width; ++x)
      for (int32_t y = 0; y < data.height; ++y) data.square(x, y).landmass_index = 0;
    // Type 10 without owner or people; only the monument kind in the details makes it count as a
    // mysterious place.
    if (with_lair) add_site(10, nullptr, -1)->details().monument_kind = SITE_MONUMENT_MYSTERIOUS;
  }

  viewscreen_setupadventurest *open_screen()
  {
    auto *screen = new viewscreen_setupadventurest();
    // The screen joins the view chain, from which TearDown deletes it. A test that wants the
    // screen gone earlier must unlink it before deleting it.
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
  }

  static void press(viewscreen_setupadventurest &screen, int32_t key)
  {
    // The key goes straight into the screen's feed, without the interface loop. Popups and pages
    // therefore see it only as far as the screen itself passes it on.
    ui_key_set keys{key};
    screen.feed(keys);
  }

  // From the mode step to the first page of an outsider member.
  character_setupst *begin_outsider(viewscreen_setupadventurest &screen)
  {
    press(screen, interface_key::SELECT);
    press(screen, interface_key::SELECT);
    press(screen, interface_key::SELECT);
    // From the race step on the party holds a null slot for the member being made, so the result
    // can be null even when the party is not empty. Callers check it before use.
    return screen.party.empty() ? nullptr : screen.party.back();
  }

  std::vector<int32_t> sounds;
  std::vector<entity_rawst *> entity_raws;
  // Owners of the site links made by add_site; the sites refer to them by plain pointers.
  std::vector<std::unique_ptr<entity_site_linkst>> owned_links;
  std::vector<history_figurest *> figures;
  std::vector<nemesis_recordst *> nemeses;
};

TEST_F(AdventureSetup, AFreshScreenWaitsOnTheModeStepWithTheModesTheWorldOffers)
{
  {
    // The inner block ends this screen before the creature is added. A second screen then shows
    // that the modes follow the world as it is at construction.
    viewscreen_setupadventurest screen;
    EXPECT_EQ(screen.step, SETUP_MODE);
    EXPECT_EQ(screen.difficulty, 1);
    EXPECT_EQ(screen.include_tutorial, 1);
    EXPECT_TRUE(screen.party.empty());
    EXPECT_EQ(screen.current_member, -1);
    EXPECT_EQ(screen.chosen_start_site, -1);
    EXPECT_EQ(gamemode, GAMEMODE_ADVENTURE);
    // No temples, no outsider: only Ordinary, and Chosen explains why.
    EXPECT_EQ(screen.mode, ADVENTURE_MODE_ORDINARY);
    std::string chosen_text;
    // The explanation is stored as wrapped lines, so they are joined before the comparison. Only
    // the beginning is compared.
    for (const std::string *line : screen.mode_text[0]) chosen_text += *line;
    EXPECT_EQ(chosen_text.rfind("Chosen mode is only available in worlds with developed religions.", 0), 0u);
    EXPECT_EQ(screen.equipment_category_order.size(), 64u);
    // The order is a list of category numbers, not a sorted range: 11, the weapons, comes first
    // and 51 last.
    EXPECT_EQ(screen.equipment_category_order.front(), 11);
    EXPECT_EQ(screen.equipment_category_order.back(), 51);
  }
  add_creature("elf", true);
  viewscreen_setupadventurest screen;
  EXPECT_EQ(screen.mode, ADVENTURE_MODE_HERO);
  ASSERT_EQ(screen.race_options.size(), 1u);
  // Entity -1 stands for outsiders, who belong to no civilisation. The option is flagged for the
  // Hero mode, which is why that mode is now preselected.
  EXPECT_EQ(screen.race_options[0]->entity, -1);
  EXPECT_EQ(screen.race_options[0]->sort_key, RACE_OPTION_OUTSIDER_KEY);
  EXPECT_EQ(screen.race_options[0]->flags, RACE_OPTION_HERO);
}

TEST_F(AdventureSetup, WithoutChosenItsLabelIsGreyAndItsTextDarkRed)
{
  viewscreen_setupadventurest *screen = open_screen();
  ASSERT_EQ(screen->chosen_mode_available, 0);
  set_mouse(0, 0, false);
  render_top();
  // Compares the three colour bytes of one drawn cell with a palette entry, so the check follows
  // the palette instead of fixed colour values.
  auto foreground_is = [](int32_t x, int32_t y, int32_t colour) {
    const uint8_t *fg = scoped_screen::cell(x, y).fg;
    return std::equal(fg, fg + 3, gps.palette[colour]);
  };
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Chosen", x, y));
  EXPECT_TRUE(foreground_is(x, y, 8));  // dark grey
  // The longer text is needed to reach the explanation, because the label and the explanation both
  // begin with the word Chosen.
  ASSERT_TRUE(find_seen("Chosen mode is", x, y));
  EXPECT_TRUE(foreground_is(x, y, 4));  // dark red
}

TEST_F(AdventureSetup, WithSoundOffNothingPlaysAndWithSoundOnTheMusicStartsOnce)
{
  {
    viewscreen_setupadventurest screen;
    // A thousand frames give a delayed start of the music time to happen. With sound switched off
    // neither an event nor the engine may appear.
    for (int32_t frame = 0; frame < 1000; ++frame) screen.logic();
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(audio_engine_started(audioEngine));
  // SDL's dummy driver accepts sound without a device, so the engine can start on a machine that
  // has no audio output.
  scoped_env driver("SDL_AUDIODRIVER", "dummy");
  init.media_flags.clear_flag(INIT_MEDIA_FLAG_SOUND_OFF);
  const int32_t saved_music = init.music_volume_adv;
  init.music_volume_adv = 153;
  viewscreen_setupadventurest *screen = open_screen();
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_OPEN});
  // The engine runs on the dummy output with the music group at the setting.
  ASSERT_TRUE(audio_engine_started(audioEngine));
  float music = 0.0f;
  audioEngine.system->group_volume(audioEngine.foregroundChannelGroup, music);
  // The group volume is checked against the master volume's curve scaled by 0.1, with a small
  // tolerance for float rounding.
  EXPECT_NEAR(music, 0.1f * music_volume_curve(init.master_volume), 1e-4);
  for (int32_t frame = 0; frame < 1000; ++frame) screen->logic();
  // The count is taken over the whole list, so a second start of the music anywhere in the
  // thousand frames would show up.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SETUP_SOUND_MUSIC), 1);
  // Leaving for the title releases the engine.
  sounds.clear();
  press(*screen, interface_key::LEAVESCREEN);
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_LEAVE});
  EXPECT_FALSE(audio_engine_started(audioEngine));
  // Both settings are global and are put back, so that tests after this one run without sound
  // again.
  init.music_volume_adv = saved_music;
  init.media_flags.set_flag(INIT_MEDIA_FLAG_SOUND_OFF);
}

TEST_F(AdventureSetup, AnOutsiderThatCannotBreatheAirIsLoggedAndNotOffered)
{
  add_creature("merfolk", true, false);
  add_creature("Sea serpent", true, false);
  // The log may already hold lines from earlier tests, so only the lines behind this count are
  // looked at.
  const size_t before = errorlog_lines().size();
  viewscreen_setupadventurest screen;
  const std::vector<std::string> lines = errorlog_lines();
  ASSERT_EQ(lines.size(), before + 2);
  // The message raises the first letter of the creature's name: merfolk is reported as Merfolk,
  // while Sea serpent is unchanged. One line per creature is expected, in the order of the raws.
  EXPECT_EQ(lines[before], "Creature has OUTSIDER_CONTROLLABLE but cannot breathe air: Merfolk");
  EXPECT_EQ(lines[before + 1], "Creature has OUTSIDER_CONTROLLABLE but cannot breathe air: Sea serpent");
  EXPECT_TRUE(screen.race_options.empty());
  // Neither creature is left as an option, so the Hero mode, which would need an outsider, is not
  // offered either.
  EXPECT_EQ(screen.hero_mode_available, 0);
}

TEST_F(AdventureSetup, OptionsSortByTheKindOfSiteTheyWereFoundAtAndEqualKeysKeepTheirOrder)
{
  const int32_t race = add_creature("dwarf", false);
  historical_entityst *retreat_civ = add_civ();
  historical_entityst *halls_civ = add_civ();
  historical_entityst *town_civ = add_civ();
  historical_entityst *second_town_civ = add_civ();
  // The sites are added in the opposite order of the expected result, so a list that was merely
  // collected and not sorted would fail.
  add_site(4, retreat_civ, race);
  add_site(0, halls_civ, race);
  add_site(5, town_civ, race);
  add_site(5, second_town_civ, race);
  add_site(5, town_civ, race, 0)->population_entries[0].link_id = 7;  // visitors: no option
  viewscreen_setupadventurest screen;
  std::vector<int32_t> entities, keys;
  for (const setup_race_optionst *option : screen.race_options) {
    entities.push_back(option->entity);
    keys.push_back(option->sort_key);
  }
  EXPECT_EQ(entities, (std::vector<int32_t>{town_civ->id, second_town_civ->id, halls_civ->id, retreat_civ->id}));
  // The key is the race plus a million for each rank of the site type: type 5 gives 1000000, type
  // 0 gives 2000000 and type 4 gives 3000000. The two towns share a key and keep the order in
  // which they were found.
  EXPECT_EQ(keys, (std::vector<int32_t>{race + 1000000, race + 1000000, race + 2000000, race + 3000000}));
}

TEST_F(AdventureSetup, AChosenStartNeedsALivingPriestLocalWorshippersAndAMysteriousPlaceOnTheLandmass)
{
  const int32_t race = add_creature("human", false);
  historical_entityst *civ = add_civ();
  historical_entityst *religion = add_religion(50, true);
  historical_entityst *other_religion = add_religion(51, true);
  world_sitest *town = add_site(5, civ, race);
  // From here on each check breaks one condition and repairs it again before the next, so a
  // refusal has a single cause.
  abstract_buildingst *temple = add_temple(*town, *religion, 1, 10);
  add_worshippers(*town, race, religion->id);
  world_datast &data = *world.world_data;

  make_landmass(false);
  EXPECT_FALSE(site_offers_chosen_start(data, *town, race, -1));  // no mysterious place anywhere
  add_site(10, nullptr, -1)->details().monument_kind = SITE_MONUMENT_MYSTERIOUS;
  EXPECT_TRUE(site_offers_chosen_start(data, *town, race, -1));
  EXPECT_TRUE(site_offers_chosen_start(data, *town, race, religion->id));
  // The second religion has a deity but neither a temple nor worshippers at this site, so asking
  // for it by id fails although the site offers the first one.
  EXPECT_FALSE(site_offers_chosen_start(data, *town, race, other_religion->id));
  EXPECT_FALSE(site_offers_chosen_start(data, *town, race + 1, -1));  // nobody of that race worships
  temple->flags = 1u << 3;
  EXPECT_FALSE(site_offers_chosen_start(data, *town, race, -1));  // the temple lies in ruins
  temple->flags = 0;
  // The priest is the figure added last, by add_temple. A death year of -1 means living, so any
  // real year makes him dead.
  figures.back()->died_year = 100;
  EXPECT_FALSE(site_offers_chosen_start(data, *town, race, -1));  // the priest is dead
  figures.back()->died_year = -1;
  town->type = 1;
  EXPECT_FALSE(site_offers_chosen_start(data, *town, race, -1));  // no Chosen start at this kind of site
  // The type has to be restored, because the screen opened next looks for a site with a Chosen
  // start.
  town->type = 5;

  viewscreen_setupadventurest screen;
  EXPECT_EQ(screen.chosen_mode_available, 1);
  // Of the modes the world offers, Chosen is preselected as soon as one site qualifies.
  EXPECT_EQ(screen.mode, ADVENTURE_MODE_CHOSEN);
}

TEST_F(AdventureSetup, TheRaceListMarksTheCivilisationsAndLeadsToTheirList)
{
  const int32_t race = add_creature("goblin", true);
  historical_entityst *civ = add_civ();
  add_site(5, civ, race);
  viewscreen_setupadventurest *screen = open_screen();
  // The goblins count as outsiders too, so the screen would start in Hero mode. Ordinary is set by
  // hand to reach the civilisation's option.
  screen->mode = ADVENTURE_MODE_ORDINARY;
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_RACE);
  // The race has two options, one of the civilisation and one of the outsiders, but the race list
  // names it once.
  EXPECT_EQ(screen->race_list, std::vector<int32_t>{race});
  ASSERT_EQ(screen->party.size(), 1u);
  EXPECT_EQ(screen->party[0], nullptr);
  // The race's civilisation, and -1 for its outsiders.
  EXPECT_EQ(screen->marked_civs, (std::vector<int32_t>{-1, civ->id}));
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_CIVILIZATION);
  // Civilisations come first and the outsiders' -1 last. What the map marks now follows the
  // cursor: the one civilisation, or nothing while the cursor is on -1.
  EXPECT_EQ(screen->civ_list, (std::vector<int32_t>{civ->id, -1}));
  EXPECT_EQ(screen->marked_civs, std::vector<int32_t>{civ->id});
  press(*screen, interface_key::ADVENTURE_LIST_SCROLL_DOWN);
  EXPECT_EQ(screen->civ_cursor, 1);
  EXPECT_TRUE(screen->marked_civs.empty());
  press(*screen, interface_key::ADVENTURE_LIST_SCROLL_DOWN);
  EXPECT_EQ(screen->civ_cursor, 0);  // wraps to the first
  press(*screen, interface_key::LEAVESCREEN);
  EXPECT_EQ(screen->step, SETUP_RACE);
}

TEST_F(AdventureSetup, ANewMemberGetsTheBudgetsOfTheDifficulty)
{
  const int32_t race = add_creature("elf", true, true, 2);
  // A second caste that cannot come from outside.
  world.raws.creatures.creatures[size_t(race)]->caste[1]->caste_flags.clear_flag(CASTE_RAW_FLAG_OUTSIDER_CONTROLLABLE);
  // One row for each difficulty from 0 to 2, holding attribute points, skill points and equipment
  // points in that order.
  static constexpr int32_t budgets[3][3] = {{105, 161, 1500}, {35, 95, 500}, {15, 35, 250}};
  for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
    viewscreen_setupadventurest *screen = open_screen();
    screen->difficulty = difficulty;
    character_setupst *member = begin_outsider(*screen);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(screen->step, SETUP_CHARACTER);
    EXPECT_EQ(member->page, PAGE_BACKGROUND);
    EXPECT_EQ(member->attribute_points, budgets[difficulty][0]);
    EXPECT_EQ(member->skill_points, budgets[difficulty][1]);
    EXPECT_EQ(member->equipment_points, budgets[difficulty][2]);
    // Level 3 is the average that a new member starts on; raising and lowering are counted from
    // there.
    EXPECT_TRUE(std::all_of(std::begin(member->attribute_levels), std::end(member->attribute_levels),
                            [](int32_t level) { return level == 3; }));
    EXPECT_EQ(member->civ, -1);
    EXPECT_EQ(member->race, race);
    EXPECT_EQ(member->caste, 0);
    EXPECT_EQ(member->castes, std::vector<int16_t>{0});
    EXPECT_EQ(screen->current_member, 0);
    // The screen is closed by hand in each round, so the next difficulty starts from a fresh
    // screen and a member of its own.
    screen->state = VIEWSCREEN_REMOVE;
    unlink_viewscreen(screen);
    delete screen;
  }
}

TEST_F(AdventureSetup, AnOutsiderIsOfferedMetalArmsAndArmourAndTheWorldsPets)
{
  add_creature("elf", true);
  const int32_t dog = add_creature("dog", false);
  caste_rawst &dog_caste = *world.raws.creatures.creatures[size_t(dog)]->caste[0];
  dog_caste.caste_flags.set_flag(CASTE_RAW_FLAG_PET);
  // A pet that can be trained for war gives two offers of the same race, a plain animal and a
  // trained one. That is why the race appears twice in the expected list.
  dog_caste.caste_flags.set_flag(CASTE_RAW_FLAG_TRAINABLE_WAR);
  inorganic_listst &inorganics = world.raws.inorganics;
  // Three inorganics: an ordinary metal, a special metal that is held back, and one that is no
  // metal. Only index 0 may turn up as a material.
  for (int32_t i = 0; i < 3; ++i) inorganics.inorganics.push_back(new inorganic_rawst());
  inorganics.inorganics[0]->material.flags.set_flag(MATERIAL_FLAG_ITEMS_METAL);
  inorganics.inorganics[1]->flags.set_flag(INORGANIC_SPECIAL);  // a metal never offered
  inorganics.inorganics[1]->material.flags.set_flag(MATERIAL_FLAG_ITEMS_METAL);
  itemdef_handlerst &defs = world.raws.itemdefs;
  defs.create(ITEMDEF_TYPE_WEAPON);
  // Subtype 1 is a training weapon and must be missing from the offer, which leaves subtype 0
  // alone in category 11.
  static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON))
      ->weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_TRAINING);
  // Body armour is offered to outsiders only when it can be made of metal. The second armour
  // definition lacks the flag, so category 16 holds subtype 0 alone.
  static_cast<itemdef_armorst *>(defs.create(ITEMDEF_TYPE_ARMOR))->props.flags.set_flag(ARMOR_PROPERTY_FLAG_MAT_METAL);
  defs.create(ITEMDEF_TYPE_ARMOR);  // leather: not for outsiders
  defs.create(ITEMDEF_TYPE_SHIELD);

  viewscreen_setupadventurest *screen = open_screen();
  character_setupst *member = begin_outsider(*screen);
  ASSERT_NE(member, nullptr);
  const kit_optionsst &options = member->available_items;
  ASSERT_EQ(options.categories[11].size(), 1u);
  EXPECT_EQ(options.categories[11][0]->item_type, ITEM_TYPE_WEAPON);
  EXPECT_EQ(options.categories[11][0]->item_subtype, 0);
  EXPECT_EQ(options.categories[11][0]->mat_type, 0);
  EXPECT_EQ(options.categories[11][0]->mat_index, 0);
  // Category 16 holds the body armour and category 21 the shields. With one usable metal each
  // suitable definition gives exactly one option.
  ASSERT_EQ(options.categories[16].size(), 1u);
  EXPECT_EQ(options.categories[16][0]->item_subtype, 0);
  EXPECT_EQ(options.categories[21].size(), 1u);
  EXPECT_EQ(options.animal_races, (std::vector<int32_t>{dog, dog}));
  EXPECT_EQ(options.animal_professions, (std::vector<int16_t>{PROFESSION_STANDARD, PROFESSION_TRAINED_WAR}));
  EXPECT_EQ(member->selected_category, 11);

  // On the Equipment page a typed filter that nothing matches hides every
  // option, and SELECT ends the typing.
  for (int32_t i = 0; i < 4; ++i) press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(member->page, PAGE_EQUIPMENT);
  member->item_filter_typing = 1;
  member->category_scroll = 3;
  // Typed text arrives through the last text input and not through the key set, so the feed is
  // called without any key. The letter is stored in upper case.
  std::strcpy(enabler.last_text_input, "q");
  ui_key_set none;
  screen->feed(none);
  EXPECT_EQ(member->item_filter, "Q");
  EXPECT_EQ(member->selected_category, 0);
  EXPECT_EQ(member->category_scroll, 0);
  // A filtered option stays in its category and is only marked as not offered, so clearing the
  // filter can bring it back. The list starts again at the first category and at the top.
  EXPECT_EQ(member->available_items.categories[11][0]->offered, 0);
  EXPECT_EQ(member->page, PAGE_EQUIPMENT);
  sounds.clear();
  // While typing, SELECT belongs to the filter: it ends the typing and does not buy the selected
  // option.
  press(*screen, interface_key::SELECT);
  EXPECT_EQ(member->item_filter_typing, 0);
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_BACK});
  // The fixture's own TearDown clears the creatures but not the item and inorganic definitions, so
  // the test removes what it added.
  defs.clear();
  inorganics.clear();
}

TEST_F(AdventureSetup, AMemberOfACivilisationTakesItsGoodsAnimalsAndSkills)
{
  const int32_t race = add_creature("goblin", true);
  const int32_t wolf = add_creature("wolf", false);
  historical_entityst *civ = add_civ();
  civ->race = int16_t(race);
  add_site(5, civ, race);
  itemdef_handlerst &defs = world.raws.itemdefs;
  static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON))->melee_skill = SKILL_SPEAR;
  inorganic_listst &inorganics = world.raws.inorganics;
  inorganics.inorganics.push_back(new inorganic_rawst());
  civ->weapon_types = {0};
  // Material types and indices are parallel lists, as are race and caste of the animals below.
  // Entry 0 of both together names one material.
  civ->resources.equipment_materials[1].mat_type = {0};
  civ->resources.equipment_materials[1].mat_index = {0};
  // The wolf has no pet flag and is offered only because the civilisation keeps it. For a member
  // of a civilisation the people's own lists decide, not the flags of the world's creatures.
  civ->resources.animals[4].race = {wolf};
  civ->resources.animals[4].caste = {0};

  viewscreen_setupadventurest *screen = open_screen();
  screen->mode = ADVENTURE_MODE_ORDINARY;
  // Mode, race and civilisation are accepted in turn. The civilisation stands before the outsiders
  // in the list, so the cursor is already on it.
  for (int32_t i = 0; i < 3; ++i) press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_CHARACTER);
  character_setupst *member = screen->party.back();
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(member->civ, civ->id);
  const kit_optionsst &options = member->available_items;
  ASSERT_EQ(options.categories[11].size(), 1u);
  EXPECT_EQ(options.categories[11][0]->item_subtype, 0);
  EXPECT_EQ(options.animal_races, std::vector<int32_t>{wolf});
  press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(member->page, PAGE_SKILLS);
  ASSERT_FALSE(member->allowed_skills.empty());
  // The skill of the civilisation's weapon opens the list, so the spear comes before the general
  // skills. Organisation closes it.
  EXPECT_EQ(member->allowed_skills.front(), SKILL_SPEAR);
  EXPECT_EQ(member->allowed_skills.back(), SKILL_ORGANIZATION);
  defs.clear();
  inorganics.clear();
}

TEST_F(AdventureSetup, ModeKeysSkipWhatTheWorldLacksAndTheTutorialToggles)
{
  viewscreen_setupadventurest *screen = open_screen();
  ASSERT_EQ(screen->mode, ADVENTURE_MODE_ORDINARY);
  // In an empty world only the Ordinary mode exists. Moving left or right finds no other mode and
  // must stay on it instead of selecting one that is missing.
  press(*screen, interface_key::KEYBOARD_CURSOR_LEFT);
  EXPECT_EQ(screen->mode, ADVENTURE_MODE_ORDINARY);
  press(*screen, interface_key::KEYBOARD_CURSOR_RIGHT);
  EXPECT_EQ(screen->mode, ADVENTURE_MODE_ORDINARY);
  press(*screen, interface_key::KEYBOARD_CURSOR_UP);
  // The difficulty starts at 1, and one step up reaches 0, which has the largest budgets.
  EXPECT_EQ(screen->difficulty, 0);
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  sounds.clear();
  // The tutorial's box lies in the middle of the content columns, at eleven twentieths of the
  // grid's height, so the click is computed from the current grid and not from fixed cells.
  click_top((L + R) / 2, 11 * gps.rows / 20 + 1);
  EXPECT_EQ(screen->include_tutorial, 0);
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_BACK});
}

TEST_F(AdventureSetup, LeavingTheRaceStepByKeyDropsThePartyButARightClickOnlySounds)
{
  add_creature("elf", true);
  viewscreen_setupadventurest *screen = open_screen();
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_RACE);
  sounds.clear();
  enabler.mouse_in_grid = true;
  // The flag is set directly on the input state and the key set stays empty, so the screen sees a
  // right click and nothing else.
  enabler.mouse_right_click = true;
  ui_key_set none;
  screen->feed(none);
  EXPECT_EQ(screen->step, SETUP_RACE);
  // The one slot is still the null entry for the member that is about to be made. A right click
  // leaves it alone, while the key below drops it together with the race list.
  EXPECT_EQ(screen->party.size(), 1u);
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_BACK});
  press(*screen, interface_key::LEAVESCREEN);
  EXPECT_EQ(screen->step, SETUP_MODE);
  EXPECT_TRUE(screen->party.empty());
  EXPECT_TRUE(screen->race_list.empty());
  EXPECT_EQ(screen->current_member, -1);
}

TEST_F(AdventureSetup, TheNamingPopupTakesTheWholeInputForTheNameOrAPet)
{
  add_creature("elf", true);
  // The language has to hold at least a word that can open a compound. It is global and is cleared
  // at the end of the test.
  language_wordst *word = world.language.new_language_word();
  word->forms[0] = "oak";
  word->flags = LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING;
  viewscreen_setupadventurest *screen = open_screen();
  character_setupst *member = begin_outsider(*screen);
  ASSERT_NE(member, nullptr);
  member->name.language = 0;
  naming_screenst &naming = game.main_interface.naming_panel;
  sounds.clear();
  press(*screen, interface_key::A_CUST_NAME);
  ASSERT_TRUE(naming.open);
  EXPECT_EQ(naming.kind, NAMING_ADVENTURER);
  // The popup works on the name in place through a pointer, so it must not stay open longer than
  // the member or pet that owns the name.
  EXPECT_EQ(naming.name, &member->name);
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_CHOICE});
  set_mouse(0, 0, false);
  render_top();
  EXPECT_TRUE(shows("Name yourself"));
  EXPECT_FALSE(shows("Randomize background"));
  // Leaving closes the popup; the Background page would have dropped the member.
  press(*screen, interface_key::LEAVESCREEN);
  EXPECT_FALSE(naming.open);
  ASSERT_EQ(screen->party.size(), 1u);
  EXPECT_EQ(screen->step, SETUP_CHARACTER);

  // A pet is renamed by a click on its row, left of the remove button.
  auto *pet = new kit_animalst();
  pet->name.language = 0;
  member->animals.push_back(pet);
  member->page = PAGE_MOUNT_AND_PETS;
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  // The click lands on the first animal's row, far enough to the left to miss the button that
  // would remove it. The animal count is checked afterwards for that reason.
  click_top(L + 10, 17);
  ASSERT_TRUE(naming.open);
  EXPECT_EQ(naming.kind, NAMING_PET);
  EXPECT_EQ(naming.name, &pet->name);
  press(*screen, interface_key::LEAVESCREEN);
  EXPECT_FALSE(naming.open);
  EXPECT_EQ(member->animals.size(), 1u);
  // A screen closed under the popup leaves it pointing at no freed name.
  {
    // A screen on the stack, outside the view chain. The popup is opened on a pet of the other
    // screen, and the destructor still has to close it and clear the name pointer.
    viewscreen_setupadventurest closing;
    open_naming_screen(naming, NAMING_PET, pet->name, 0, nullptr);
    ASSERT_TRUE(naming.open);
  }
  EXPECT_FALSE(naming.open);
  EXPECT_EQ(naming.name, nullptr);
  world.language.clear();
}

TEST_F(AdventureSetup, PagesGoForwardByAcceptAndBackByLeavingAndASecondMemberLeavesAlone)
{
  add_creature("elf", true);
  viewscreen_setupadventurest *screen = open_screen();
  character_setupst *first = begin_outsider(*screen);
  ASSERT_NE(first, nullptr);
  // Adding a member is refused while the last member has not yet seen all pages, so the step stays
  // where it was.
  press(*screen, interface_key::CSHEET_NEW_CHARACTER);
  EXPECT_EQ(screen->step, SETUP_CHARACTER);  // not before the last member reached Mount and pets
  const int32_t order[] = {PAGE_SKILLS, PAGE_APPEARANCE, PAGE_PERSONALITY, PAGE_EQUIPMENT, PAGE_MOUNT_AND_PETS};
  for (int32_t page : order) {
    press(*screen, interface_key::MENU_CONFIRM);
    EXPECT_EQ(first->page, page);
    // The mark for a page stays set after leaving it. It is what later allows jumping to that page
    // by its own key.
    EXPECT_EQ(first->page_reached[page], 1);
  }
  press(*screen, interface_key::LEAVESCREEN);
  EXPECT_EQ(first->page, PAGE_EQUIPMENT);
  // All pages have been reached by now, so the page keys jump in both directions without going
  // through the pages between.
  press(*screen, interface_key::CSHEET_APPEARANCE);
  set_mouse(0, 0, false);
  render_top();
  EXPECT_TRUE(shows("Randomize appearance"));
  EXPECT_TRUE(shows("Accept appearance"));
  press(*screen, interface_key::CSHEET_PETS);
  EXPECT_EQ(first->page, PAGE_MOUNT_AND_PETS);

  press(*screen, interface_key::CSHEET_NEW_CHARACTER);
  ASSERT_EQ(screen->step, SETUP_RACE);
  ASSERT_EQ(screen->party.size(), 2u);
  character_setupst *second = begin_outsider(*screen);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(screen->party[0], first);
  EXPECT_EQ(screen->current_member, 1);
  // The second member is still on its first page, where leaving gives the member up. The first one
  // becomes current again and keeps its state.
  press(*screen, interface_key::LEAVESCREEN);
  ASSERT_EQ(screen->party.size(), 1u);
  EXPECT_EQ(screen->party[0], first);
  EXPECT_EQ(screen->current_member, 0);
  EXPECT_EQ(screen->step, SETUP_CHARACTER);

  // The first member is still on Mount and pets, its last page, so accepting leads on to the start
  // site. An outsider without a home adds no site to the list.
  press(*screen, interface_key::MENU_CONFIRM);
  EXPECT_EQ(screen->step, SETUP_START_SITE);
  EXPECT_TRUE(screen->start_site_list.empty());
}

TEST_F(AdventureSetup, PartyTabsPageEvenOnANarrowGrid)
{
  viewscreen_setupadventurest screen;
  // At least one tab has to fit at any width; a page size of 0 could not be used to work out which
  // page a member is on.
  EXPECT_GE(screen.party_tabs_per_page(), 1);
  const int32_t saved = init.grid_columns;
  init.grid_columns = 40;  // narrower than the tabs need
  EXPECT_EQ(screen.party_tabs_per_page(), 1);
  screen.current_member = 6;
  screen.update_party_tab_page();
  // With one tab per page the page number equals the member's index, so member 6 is on page 6.
  EXPECT_EQ(screen.party_tab_page, 6);
  init.grid_columns = saved;
}

TEST_F(AdventureSetup, AnExistingPersonHasEveryPageAndGoesStraightToTheStartSites)
{
  add_creature("elf", true);
  world_sitest *home = add_site(5, nullptr, -1);
  auto *figure = new history_figurest();
  figure->global_id = 77;
  figures.push_back(figure);
  auto *record = new nemesis_recordst();
  // The record's id, 5, differs from its place in the list. The screen's list and the member hold
  // the index, while the home site names its resident by the id.
  record->id = 5;
  record->figure = figure;
  record->flags.resize(16);
  record->flags.set_flag(2);
  record->flags.set_flag(9);
  nemeses.push_back(record);
  world.nemesis.all.push_back(record);
  home->resident_nemesis_ids.push_back(5);
  // The index is taken from the end because the world list may hold other records already.
  const int32_t index = int32_t(world.nemesis.all.size()) - 1;

  viewscreen_setupadventurest *screen = open_screen();
  EXPECT_EQ(screen->specific_person_list, std::vector<int32_t>{index});
  press(*screen, interface_key::SELECT);
  // The entry -2 at the end of the race list leads to the existing people and is no race number.
  ASSERT_EQ(screen->race_list.back(), -2);
  // A click on the entry opens the list at once.
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  // Each entry is three rows high and the first begins at row 12, so the last one is found from
  // the length of the list.
  click_top(L + 4, 12 + 3 * (int32_t(screen->race_list.size()) - 1));
  ASSERT_EQ(screen->step, SETUP_SPECIFIC_PERSON);
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_CHARACTER);
  ASSERT_EQ(screen->party.size(), 1u);
  const character_setupst &member = *screen->party[0];
  EXPECT_EQ(member.specific_person, index);
  EXPECT_EQ(member.mode, ADVENTURE_MODE_HERO);
  // The start site comes from the site whose residents include the record; the player does not
  // choose it.
  EXPECT_EQ(member.start_site, home->id);
  // An existing person has nothing left to decide. With every page marked as reached, one accept
  // goes straight to the start sites.
  EXPECT_TRUE(std::all_of(std::begin(member.page_reached), std::end(member.page_reached),
                          [](uint8_t reached) { return reached == 1; }));
  set_mouse(0, 0, false);
  render_top();
  EXPECT_TRUE(shows("This character is ready to adventure!"));
  press(*screen, interface_key::MENU_CONFIRM);
  EXPECT_EQ(screen->step, SETUP_START_SITE);
  EXPECT_EQ(screen->start_site_list, std::vector<int32_t>{home->id});
  render_top();
  EXPECT_TRUE(shows("Adventure awaits"));
}

TEST_F(AdventureSetup, ThePartyStripPagesItsPortraitsAndOpensTheAddSlotAfterTheLastPage)
{
  viewscreen_setupadventurest *screen = open_screen();
  int32_t *slot = gps.texture_indices.slot;
  const int32_t kinds[] = {TS_PORTRAIT_CHOSEN,          TS_PORTRAIT_HERO,          TS_PORTRAIT_ORDINARY,
                           TS_PORTRAIT_CHOSEN_SELECTED, TS_PORTRAIT_HERO_SELECTED, TS_PORTRAIT_ORDINARY_SELECTED,
                           TS_PORTRAIT_LEFT,            TS_PORTRAIT_RIGHT,         TS_PORTRAIT_ADD_ACTIVE,
                           TS_PORTRAIT_ADD_INACTIVE};
  int32_t saved[std::size(kinds)];
  for (size_t k = 0; k < std::size(kinds); ++k) {
    saved[k] = slot[kinds[k]];
    slot[kinds[k]] = 900 + int32_t(k);
  }
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t per = screen->party_tabs_per_page();
  screen->mode = ADVENTURE_MODE_HERO;
  // One member more than a page holds, which forces a second page and with it the arrows.
  for (int32_t i = 0; i < per + 1; ++i) screen->party.push_back(new character_setupst());
  screen->party[1]->portrait = 77;
  screen->party[1]->portrait_selected = 78;
  screen->current_member = 0;
  std::vector<viewscreen_setupadventurest::party_strip_slotst> slots;
  screen->party_strip_slots(L, R, slots);
  // The strip holds the portraits of one page, the left arrow, the right arrow and the add slot,
  // hence per + 3 entries.
  ASSERT_EQ(slots.size(), size_t(per) + 3);
  // The left arrow takes the first 12 columns, so with arrows the portraits begin at L + 12 and
  // follow 12 columns apart.
  EXPECT_EQ(slots[0].column, L + 12);
  EXPECT_EQ(slots[0].texture, slot[TS_PORTRAIT_HERO_SELECTED]);
  EXPECT_EQ(slots[1].column, L + 24);
  // A member's own portrait goes before the picture of the mode. Member 0 has none and shows the
  // mode's selected picture instead.
  EXPECT_EQ(slots[1].texture, 77);
  EXPECT_EQ(slots[size_t(per)].column, L);
  EXPECT_EQ(slots[size_t(per)].texture, slot[TS_PORTRAIT_LEFT]);
  EXPECT_EQ(slots[size_t(per) + 1].column, L + per * 12 + 12);
  EXPECT_EQ(slots[size_t(per) + 2].column, R - 11);
  EXPECT_EQ(slots[size_t(per) + 2].texture, slot[TS_PORTRAIT_ADD_INACTIVE]);
  screen->current_member = 1;
  // The add slot looks at the last member only: once that one has reached Mount and pets, another
  // may be added.
  screen->party.back()->page_reached[PAGE_MOUNT_AND_PETS] = 1;
  screen->party_strip_slots(L, R, slots);
  EXPECT_EQ(slots[1].texture, 78);
  EXPECT_EQ(slots.back().texture, slot[TS_PORTRAIT_ADD_ACTIVE]);
  // One member fits: no arrows, the add slot right after it.
  while (screen->party.size() > 1) {
    // The party holds plain pointers, so each member is freed before its entry is dropped.
    free_character_setup(screen->party.back());
    screen->party.pop_back();
  }
  screen->current_member = 0;
  screen->party_strip_slots(L, R, slots);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].column, L);
  EXPECT_EQ(slots[1].column, L + 12);
  for (size_t k = 0; k < std::size(kinds); ++k) slot[kinds[k]] = saved[k];
}

TEST_F(AdventureSetup, WithNoSquareToStartOnThePartyStaysOnTheLastStep)
{
  add_creature("elf", true);
  viewscreen_setupadventurest *screen = open_screen();
  ASSERT_NE(begin_outsider(*screen), nullptr);
  // Five accepts bring the member from Background to Mount and pets, and the sixth moves on to the
  // start site.
  for (int32_t i = 0; i < 6; ++i) press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(screen->step, SETUP_START_SITE);
  press(*screen, interface_key::MENU_CONFIRM);
  EXPECT_EQ(screen->step, SETUP_START_SITE);
  EXPECT_EQ(screen->state, VIEWSCREEN_RUNNING);
  EXPECT_EQ(screen->party.size(), 1u);
  // The 5 x 5 world has no generated land to stand on, so the search for a square fails. The
  // screen keeps running with the party intact and reports the reason in start_problem.
  EXPECT_EQ(screen->start_problem, "Could not locate adventure start square");
  EXPECT_EQ(get_top_screen(), screen);
  // The start sound belongs to the attempt and is played once, even though the start fails.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SETUP_SOUND_ADVENTURE_START), 1);
}

TEST_F(AdventureSetup, ThePatronIsTheLastTempleWithAResidentPriestOfAReligionWithDeities)
{
  world_sitest *site = add_site(5, nullptr, -1);
  historical_entityst *religion = add_religion(60, true);
  add_temple(*site, *religion, 3, 20);
  // Both temples have a resident priest, so each of them would do. The later one, 8 with priest
  // 21, replaces the earlier.
  add_temple(*site, *religion, 8, 21);
  character_setupst member;
  member.religion = religion->id;
  member.deity = 900;
  // The patron is kept in globals. They are set to -1 first, so a value found by an earlier call
  // cannot pass for a result of this one.
  chosen_patron_temple = chosen_patron_priest = -1;
  find_chosen_patron(member, site->id);
  EXPECT_EQ(chosen_patron_temple, 8);
  EXPECT_EQ(chosen_patron_priest, 21);
  EXPECT_EQ(chosen_patron_site, site->id);
  EXPECT_EQ(chosen_patron_deity, 900);

  // Without deities the religion has no patron to offer, and both ids must remain at the -1 set
  // below.
  religion->deity_ids.clear();
  chosen_patron_temple = chosen_patron_priest = -1;
  find_chosen_patron(member, site->id);
  EXPECT_EQ(chosen_patron_temple, -1);
  EXPECT_EQ(chosen_patron_priest, -1);
}

// Swaps the fixture's empty world for a generated one, because starting an adventure needs real
// land, a calendar and a history. The whole generation runs before each test, so only tests that
// really start play belong here. TearDown has to remove the units, items and map that such a start
// leaves behind.
class AdventureStart : public AdventureSetup {
 protected:
  void SetUp() override
  {
    AdventureSetup::SetUp();
    // The empty world made by the base fixture is freed before the generator builds its own;
    // otherwise it would be lost.
    delete world.world_data;
    world.world_data = nullptr;
    free_local_map(world);
    world.region_x = world.region_y = world.region_z = -1;
    // The generator reads its files below the path roots, which are set to the working directory
    // only while it runs.
    set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
    // The fixed seed 17 gives the same world each time, so a failure can be repeated.
    generate_small_world_to_end(17);
    set_path_roots({}, {});
  }
  void TearDown() override
  {
    free_local_map(world);
    world.region_x = world.region_y = world.region_z = -1;
    // The lists and pointers that refer to units are emptied before the units themselves are
    // released, so none of them keeps pointing at a released unit.
    world.units_active.clear();
    world.adventurer = nullptr;
    adventure.player_id = -1;
    while (!world.units_all.empty()) unit_pool_release_unit(world.units_all.back());
    // Destroying an item takes it out of the world's list, so the loop walks over a copy.
    // Iterating the list itself would break while it shrinks.
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    world.worldgen.step = 0;
    AdventureSetup::TearDown();
  }
};

TEST_F(AdventureStart, TheConfirmedPartyBecomesAdventurersHoldingTheirKit)
{
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  add_creature("elf", true);
  viewscreen_setupadventurest *screen = open_screen();
  character_setupst *member = begin_outsider(*screen);
  ASSERT_NE(member, nullptr);
  itemst *bar = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  ASSERT_NE(bar, nullptr);
  // The item is put into the kit directly and not bought, so the test knows the exact pointer it
  // has to find in the inventory again.
  member->kit_items[5].push_back(bar);
  for (int32_t i = 0; i < 6; ++i) press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(screen->step, SETUP_START_SITE);
  // The looks rolled on the way go with the adventurer.
  member->body.caste_key = 0;
  member->body.body_modifiers = {105};
  member->body.weapon_grasp_part = 2;
  member->birth_year = -20;
  member->death_year = 60;
  member->cultural_identity = 31;
  // Starting has to switch the announcements on, so they are turned off first.
  world.announcements_allowed = 0;
  set_mouse(0, 0, false);
  render_top();
  EXPECT_TRUE(shows("Go!"));
  press(*screen, interface_key::MENU_CONFIRM);

  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  EXPECT_TRUE(screen->start_problem.empty());
  // The items change owner: the kit list is emptied and the same item object appears in the unit's
  // inventory, not a copy.
  EXPECT_TRUE(member->kit_items[5].empty());
  ASSERT_NE(world.adventurer, nullptr);
  EXPECT_EQ(world.adventurer->race, member->race);
  EXPECT_EQ(world.adventurer->body_modifiers, std::vector<int32_t>{105});
  EXPECT_EQ(world.adventurer->preferred_grasp_part, 2);
  EXPECT_EQ(world.adventurer->birth_year, -20);
  // The member's death year becomes the year in which the unit dies of old age.
  EXPECT_EQ(world.adventurer->old_year, 60);
  EXPECT_EQ(world.adventurer->cultural_identity, 31);
  EXPECT_EQ(world.announcements_allowed, 1);  // play is told again what happens
  ASSERT_EQ(world.adventurer->inventory.size(), 1u);
  EXPECT_EQ(world.adventurer->inventory[0]->item, bar);
  // The x position -30000 marks a unit that stands nowhere, so any other value means that it was
  // placed on the map.
  EXPECT_NE(world.adventurer->pos.x, -30000);
  // The adventurer starts out knowing its own kind.
  const history_figurest *figure = world.history.find_figure(world.adventurer->hist_figure_id);
  ASSERT_NE(figure, nullptr);
  ASSERT_TRUE(figure->info && figure->info->knowledge_profile);
  const caste_rawst *own = world.raws.creatures.get_caste(world.adventurer->race, world.adventurer->caste);
  ASSERT_NE(own, nullptr);
  const auto &known = figure->info->knowledge_profile->creature_knowledge;
  const auto entry = std::find_if(known.begin(), known.end(), [&](const creature_knowledge_entryst &e) {
    // Knowledge is filed under the caste's combined id and not under the race, so the caste has to
    // be looked up first.
    return e.creature == own->combined_id;
  });
  ASSERT_NE(entry, known.end());
  EXPECT_NE(entry->flags & CREATURE_KNOWLEDGE_RECENT_ENCOUNTER, 0u);
  EXPECT_EQ(gamemode, GAMEMODE_ADVENTURE);
  EXPECT_EQ(game.main_interface.help_popup.open, 1);
  EXPECT_EQ(game.main_interface.help_popup.topic, 48);
  const std::vector<std::string> log = file_lines("gamelog.txt");
  // The start is written to the game log as well; the line may stand anywhere, as other entries
  // can follow it.
  EXPECT_NE(std::find(log.begin(), log.end(), "** Starting Adventure **"), log.end());
  // The frame step removes the creation screen; the adventure screen stays.
  remove_closed_screens();
  EXPECT_NE(dynamic_cast<viewscreen_dungeonmodest *>(get_top_screen()), nullptr);
}

TEST_F(AdventureStart, TheKitIsWornWhereTheBodyAllowsAndTheRestGoesIntoThePack)
{
  const int32_t race = add_creature("elf", true);
  // An upper body and one hand.
  caste_rawst &caste = *world.raws.creatures.creatures[size_t(race)]->caste[0];
  // Part 0 becomes the upper body and part 1 the hand. The checks below rely on these numbers: the
  // pack must be on 0 and the ring on 1.
  for (int32_t flag : {int32_t(BODY_PART_FLAG_UPPERBODY), int32_t(BODY_PART_FLAG_GRASP)}) {
    auto *part = new caste_body_partst();
    part->flags.set_flag(flag);
    caste.body_info.body_parts.push_back(part);
  }
  viewscreen_setupadventurest *screen = open_screen();
  character_setupst *member = begin_outsider(*screen);
  ASSERT_NE(member, nullptr);
  itemst *bar = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  itemst *pack = item_handlerst_create_item(ITEM_TYPE_BACKPACK, -1, 0, -1, -1, false);
  itemst *ring = item_handlerst_create_item(ITEM_TYPE_RING, -1, 0, -1, -1, false);
  itemst *flask = item_handlerst_create_item(ITEM_TYPE_FLASK, -1, 0, -1, -1, false);
  auto *pouch_def = new itemdef_toolst();
  pouch_def->tool_use = {14};  // SMALL_OBJECT_STORAGE
  // The definition is added to the raws by hand, so its index, the last one, serves as the item's
  // subtype.
  world.raws.itemdefs.tools.push_back(pouch_def);
  itemst *pouch = item_handlerst_create_item(ITEM_TYPE_TOOL, int16_t(world.raws.itemdefs.tools.size() - 1), 0, -1, -1, false);
  ASSERT_TRUE(bar && pack && ring && flask && pouch);
  // The bar is listed first: it still goes into the pack listed after it.
  member->kit_items[5] = {bar, pack, ring, flask, pouch};
  for (int32_t i = 0; i < 6; ++i) press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(screen->step, SETUP_START_SITE);
  press(*screen, interface_key::MENU_CONFIRM);

  ASSERT_NE(world.adventurer, nullptr);
  EXPECT_TRUE(member->kit_items[5].empty());
  const auto &inventory = world.adventurer->inventory;
  // Finds the inventory entry that holds an item. Null means the item is not carried directly,
  // which is what an item inside the pack gives.
  auto entry_of = [&](const itemst *item) -> const unit_inventory_itemst * {
    for (const unit_inventory_itemst *e : inventory)
      if (e && e->item == item) return e;
    return nullptr;
  };
  const unit_inventory_itemst *worn_pack = entry_of(pack), *worn_ring = entry_of(ring);
  ASSERT_NE(worn_pack, nullptr);
  ASSERT_NE(worn_ring, nullptr);
  EXPECT_EQ(worn_pack->mode, INVENTORY_WORN);
  EXPECT_EQ(worn_pack->body_part_id, 0);
  EXPECT_EQ(worn_ring->mode, INVENTORY_WORN);
  EXPECT_EQ(worn_ring->body_part_id, 1);
  EXPECT_EQ(entry_of(bar), nullptr);
  // The item records its container by a reference to the container's id, so being packed is
  // checked on the item itself.
  EXPECT_TRUE(bar->has_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, pack->id));
  // The flask is packed holding three measures of water.
  EXPECT_TRUE(flask->has_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, pack->id));
  const itemst *water = nullptr;
  for (itemst *item : world.items.all_items)
    if (item && item->has_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, flask->id)) water = item;
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->get_type(), ITEM_TYPE_LIQUID_MISC);
  EXPECT_EQ(water->get_mat_type(), 6);
  EXPECT_EQ(water->get_stack_size(), 3);
  // The pouch is strapped over a worn item.
  const unit_inventory_itemst *strapped = entry_of(pouch);
  ASSERT_NE(strapped, nullptr);
  EXPECT_EQ(strapped->mode, INVENTORY_FLASK);
  // Either of the two parts may carry the strap, since both the pack and the ring are worn.
  EXPECT_TRUE(strapped->body_part_id == 0 || strapped->body_part_id == 1);
  world.raws.itemdefs.tools.pop_back();
  delete pouch_def;
  remove_closed_screens();
}

TEST_F(AdventureStart, AMemberFromAHomeKnowsItsPeopleAndBelongsToItsOwner)
{
  const int32_t stoutling = add_creature("stoutling", false);
  const int32_t elf = add_creature("elf", true);
  // The castes get combined ids that no other test creature uses, so the knowledge entry of the
  // elves can be recognised as 501.
  world.raws.creatures.creatures[size_t(stoutling)]->caste[0]->combined_id = 500;
  world.raws.creatures.creatures[size_t(elf)]->caste[0]->combined_id = 501;
  historical_entityst *civ = add_civ();
  // The owner of the home is not the member's own civilisation, so membership in town can come
  // only from the home.
  historical_entityst *town = add_civ();
  world_sitest *home = add_site(0, town, elf);
  struct case_t {
    int32_t civ, home;
    bool knows_elves, in_town;
  };
  // Without a group the home is not taken up; a home that is gone teaches
  // nothing, not even the member's own kind.
  const case_t cases[] = {{civ->id, home->id, true, true},
                          {-1, home->id, false, false},
                          {civ->id, home->id + 50, false, false}};
  for (const case_t &c : cases) {
    SCOPED_TRACE(c.home);
    character_setupst member;
    member.race = int16_t(elf);
    member.caste = 0;
    member.civ = c.civ;
    member.start_site = c.home;
    // The party is handed over directly, without the screen. The members stay on the stack, and
    // the departing party only points at them.
    departing_partyst departing;
    departing.members.push_back(&member);
    departing.start_site = home->id;
    ASSERT_NE(start_adventure_mode(departing, VIEWSCREEN_AT_BOTTOM), nullptr);
    ASSERT_NE(world.adventurer, nullptr);
    const history_figurest *figure = world.history.find_figure(world.adventurer->hist_figure_id);
    ASSERT_NE(figure, nullptr);
    const bool taught = figure->info && figure->info->knowledge_profile;
    // Whether anything was taught depends on the home alone: the second member has no group but a
    // real home, so it has a knowledge profile, only without the list about elves.
    EXPECT_EQ(taught, c.home == home->id);
    if (taught) {
      const auto &known = figure->info->knowledge_profile->creature_knowledge;
      const bool elves = std::any_of(known.begin(), known.end(), [](const creature_knowledge_entryst &e) {
        // An entry for the elves is not enough; its first list must hold something, since an own
        // kind merely known leaves that list empty.
        return e.creature == 501 && !e.lists[0].empty();
      });
      EXPECT_EQ(elves, c.knows_elves);
    }
    EXPECT_EQ(figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, town->id) != nullptr, c.in_town);
    // Each round starts another adventure in the same world, so the screens closed by the start
    // are removed before the next one.
    remove_closed_screens();
  }
}

TEST_F(AdventureStart, ThePartyListsHoldTheMembersAdventurerFirstAndTheirPets)
{
  const int32_t elf = add_creature("elf", true);
  const int32_t dog = add_creature("dog", false);
  historical_entityst *civ = add_civ();
  world_sitest *home = add_site(0, civ, elf);
  // What a former adventure left in the lists is not carried into this one.
  adventure.party_figure_ids = {9001};
  adventure.party_figure_list_3 = {9002};
  character_setupst first, second;
  for (character_setupst *member : {&first, &second}) {
    member->race = int16_t(elf);
    member->caste = 0;
    member->civ = civ->id;
    member->start_site = home->id;
  }
  auto *pet = new kit_animalst();
  pet->race = dog;
  pet->caste = 0;
  // The dog belongs to the second member and the hamster to the first, so the two kinds of pets
  // cannot be mixed up by their owner.
  second.animals.push_back(pet);
  // A small pet is carried as an item, never led as a unit.
  const int32_t hamster = add_creature("hamster", false);
  world.raws.creatures.creatures[size_t(hamster)]->flags.set_flag(CREATURE_RAW_FLAG_SMALL_RACE);
  auto *small = new kit_animalst();
  small->race = hamster;
  small->caste = 0;
  first.animals.push_back(small);
  departing_partyst departing;
  departing.members = {&first, &second};
  departing.start_site = home->id;
  ASSERT_NE(start_adventure_mode(departing, VIEWSCREEN_AT_BOTTOM), nullptr);
  ASSERT_NE(world.adventurer, nullptr);
  // No unit at all may have the hamster's race, not even one that stands outside the party.
  for (const unitst *u : world.units_all) EXPECT_NE(u->race, hamster);
  const auto carried = std::find_if(world.adventurer->inventory.begin(), world.adventurer->inventory.end(),
                                    [](const unit_inventory_itemst *e) { return e && e->item && e->item->get_type() == ITEM_TYPE_PET; });
  ASSERT_NE(carried, world.adventurer->inventory.end());
  const auto *carried_pet = dynamic_cast<const item_petst *>((*carried)->item);
  ASSERT_NE(carried_pet, nullptr);
  EXPECT_EQ(carried_pet->race, hamster);
  // The carried pet names its owner by the unit's id, not by the id of the figure.
  EXPECT_EQ(carried_pet->pet_owner, world.adventurer->id);
  ASSERT_EQ(adventure.party_figure_ids.size(), 2u);
  // The adventurer's figure has to be first. The dog is not in this list but in one for animals.
  EXPECT_EQ(adventure.party_figure_ids[0], world.adventurer->hist_figure_id);
  EXPECT_NE(adventure.party_figure_ids[1], world.adventurer->hist_figure_id);
  ASSERT_EQ(adventure.party_animal_figure_ids.size(), 1u);
  const history_figurest *pet_figure = world.history.find_figure(adventure.party_animal_figure_ids[0]);
  ASSERT_NE(pet_figure, nullptr);
  EXPECT_EQ(pet_figure->race, dog);
  EXPECT_TRUE(adventure.party_figure_list_3.empty());
  EXPECT_TRUE(adventure.party_figure_list_4.empty());
  adventure.clear_party_lists();
  remove_closed_screens();
}

// The second member follows the adventurer under an adventuring agreement
// with companion links both ways, and the pet follows its owner; leaving the
// party later reads those records and dates the journey's end.
TEST_F(AdventureStart, TheOtherMembersFollowTheAdventurerUnderAnAdventuringAgreement)
{
  const int32_t elf = add_creature("elf", true);
  const int32_t dog = add_creature("dog", false);
  historical_entityst *civ = add_civ();
  world_sitest *home = add_site(0, civ, elf);
  character_setupst first, second;
  for (character_setupst *member : {&first, &second}) {
    member->race = int16_t(elf);
    member->caste = 0;
    member->civ = civ->id;
    member->start_site = home->id;
  }
  auto *pet = new kit_animalst();
  pet->race = dog;
  pet->caste = 0;
  second.animals.push_back(pet);
  departing_partyst departing;
  departing.members = {&first, &second};
  departing.start_site = home->id;
  // The calendar is global. It is set to values that are easy to recognise, 40 and 1234, so the
  // agreement's dates can be checked, and it is restored at the end.
  const int32_t kept_year = year, kept_tick = season_count;
  year = 40;
  season_count = 1234;
  ASSERT_NE(start_adventure_mode(departing, VIEWSCREEN_AT_BOTTOM), nullptr);
  unitst *adventurer = world.adventurer;
  ASSERT_NE(adventurer, nullptr);
  ASSERT_EQ(adventure.party_figure_ids.size(), 2u);
  unitst *member = nullptr, *dog_unit = nullptr;
  for (unitst *u : world.units_all) {
    // The member is found through its figure, the second in the party list, and the dog through
    // its race, as only one dog exists.
    if (u->hist_figure_id == adventure.party_figure_ids[1]) member = u;
    if (u->race == dog) dog_unit = u;
  }
  ASSERT_NE(member, nullptr);
  ASSERT_NE(dog_unit, nullptr);
  nemesis_recordst *leader_record = adventurer->get_nemesis_record(), *member_record = member->get_nemesis_record();
  nemesis_recordst *dog_record = dog_unit->get_nemesis_record();
  ASSERT_TRUE(leader_record && member_record && dog_record);
  history_figurest *leader_figure = world.history.find_figure(adventurer->hist_figure_id);
  history_figurest *member_figure = world.history.find_figure(member->hist_figure_id);
  history_figurest *dog_figure = world.history.find_figure(dog_unit->hist_figure_id);
  ASSERT_TRUE(leader_figure && member_figure && dog_figure);

  // Units point at their leader by unit id and nemesis records by record id. Both must agree, and
  // the leader's record lists the follower in return.
  EXPECT_EQ(member->group_leader_id, adventurer->id);
  EXPECT_EQ(member_record->group_leader_id, leader_record->id);
  EXPECT_EQ(leader_record->companions, (std::vector<int32_t>{member_record->id}));
  EXPECT_EQ(adventurer->group_leader_id, -1) << "the adventurer follows no one";

  agreementst *agreement = membership_agreement(member_figure);
  ASSERT_NE(agreement, nullptr);
  // Both figures lead to the same agreement object, so ending it for one ends it for the other.
  EXPECT_EQ(membership_agreement(leader_figure), agreement);
  ASSERT_EQ(agreement->parties.size(), 2u);
  // Party 0 is the one who joins and party 1 the one joined. The payload and the links below refer
  // to them by the parties' ids, not by these positions.
  EXPECT_EQ(agreement->parties[0]->figure_ids, (std::vector<int32_t>{member_figure->global_id}));
  EXPECT_EQ(agreement->parties[1]->figure_ids, (std::vector<int32_t>{leader_figure->global_id}));
  ASSERT_EQ(agreement->details.size(), 1u);
  const agreement_detailst &joining = *agreement->details[0];
  EXPECT_EQ(joining.type, 0);
  EXPECT_EQ(joining.start_year, 40);
  EXPECT_EQ(joining.start_tick, 1234);
  ASSERT_NE(joining.payload, nullptr);
  EXPECT_EQ(joining.payload->values[JOURNEY_SUB_KIND], JOIN_REASON_ADVENTURE);
  EXPECT_EQ(joining.payload->values[JOINING_JOINER_PARTY], agreement->parties[0]->id);
  EXPECT_EQ(joining.payload->values[JOINING_JOINED_PARTY], agreement->parties[1]->id);
  // An end year of -1 means that the journey is still going on; leaving the party later writes the
  // real year here.
  EXPECT_EQ(joining.payload->values[JOURNEY_END_YEAR], -1);
  const histfig_hf_linkst *to_leader = member_figure->find_hf_link(HISTFIG_HF_LINK_COMPANION, leader_figure->global_id);
  const histfig_hf_linkst *to_member = leader_figure->find_hf_link(HISTFIG_HF_LINK_COMPANION, member_figure->global_id);
  ASSERT_TRUE(to_leader && to_member);
  // Each link carries the party of the figure that holds it: the member's link names party 0 and
  // the leader's link party 1.
  EXPECT_EQ(to_leader->companion_values[1], agreement->parties[0]->id);
  EXPECT_EQ(to_member->companion_values[1], agreement->parties[1]->id);
  EXPECT_EQ(to_member->link_strength, 100);
  // The counter has moved one past the new agreement, so the next one cannot get the same id.
  EXPECT_EQ(next_agreement_global_id, agreement->id + 1);

  // The pet: its owner's, in its owner's group, kept while the adventure lasts.
  EXPECT_EQ(dog_unit->relationship_ids[0], member->id);
  EXPECT_EQ(dog_unit->group_leader_id, member->id);
  EXPECT_EQ(dog_record->group_leader_id, member_record->id);
  EXPECT_EQ(member_record->companions, (std::vector<int32_t>{dog_record->id}));
  EXPECT_NE(dog_figure->find_hf_link(HISTFIG_HF_LINK_PET_OWNER, member_figure->global_id), nullptr);
  EXPECT_TRUE(dog_figure->flags.is_set(HISTFIG_FLAG_FLASHES) && dog_figure->flags.is_set(HISTFIG_FLAG_DO_NOT_CULL));

  // A year later than the start, so the end date cannot be mistaken for the start year.
  year = 41;
  member->leave_party_of(*adventurer);
  // joining still refers to the live agreement, so leaving is seen through it: the end year is
  // filled in, while the companion entry and the link are removed.
  EXPECT_EQ(joining.payload->values[JOURNEY_END_YEAR], 41);
  EXPECT_TRUE(leader_record->companions.empty());
  EXPECT_EQ(member_figure->find_hf_link(HISTFIG_HF_LINK_COMPANION, leader_figure->global_id), nullptr);
  year = kept_year;
  season_count = kept_tick;
  adventure.clear_party_lists();
  remove_closed_screens();
}

// A member at home at the start site is there, knows the living people of
// its home and the home's cultures; members who had met become comrades, and
// the dog an existing figure keeps at home comes along and bonds with it.
TEST_F(AdventureStart, MembersKnowTheirHomeAndEachOtherAndAnExistingFiguresDogComesAlong)
{
  const int32_t elf = add_creature("elf", true);
  const int32_t dog = add_creature("dog", false);
  historical_entityst *civ = add_civ();
  world_sitest *home = add_site(0, civ, elf);
  site_population_entryst told, kept;
  // Two cultures at the home: 77 belongs to its own people, while 78 carries a link id like the
  // visitors elsewhere and must not be learned.
  told.cultural_identity_id = 77;
  kept.cultural_identity_id = 78;
  kept.link_id = 3;
  home->population_entries.push_back(told);
  home->population_entries.push_back(kept);
  // Makes a person of the race who lives at the home: a unit with a soul, its nemesis record and a
  // figure whose state places it there. The site must list the record as well, or the resident
  // would not be found.
  auto living_at_home = [&](int32_t race) -> nemesis_recordst * {
    unitst *unit = unitst::create();
    if (!unit) return nullptr;
    unit->set_race_and_caste(int16_t(race), 0, false);
    unit->create_soul();
    nemesis_recordst *record = unit->get_or_make_nemesis(false, false, false);
    if (!record || !record->figure) return nullptr;
    record->figure->change_state(1, home->id, -1, -1, -1, -1, home);
    home->resident_nemesis_ids.push_back(record->id);
    return record;
  };
  nemesis_recordst *veteran = living_at_home(elf), *hound = living_at_home(dog);
  nemesis_recordst *elder = living_at_home(elf), *ancestor = living_at_home(elf);
  ASSERT_TRUE(veteran && hound && elder && ancestor);
  // A past death year makes the ancestor dead while it still stands in the list of residents.
  ancestor->figure->died_year = 10;
  // The link goes from the dog to its owner. That alone has to be enough for the dog to be brought
  // along.
  hound->figure->add_hf_link(HISTFIG_HF_LINK_PET_OWNER, veteran->figure->global_id, 100);
  const auto &records = world.nemesis.all;
  const int32_t veteran_index = int32_t(std::find(records.begin(), records.end(), veteran) - records.begin());

  character_setupst first, second;
  first.race = int16_t(elf);
  first.caste = 0;
  first.civ = civ->id;
  first.start_site = home->id;
  // An existing person is given by its index in the nemesis list, so neither race nor caste is set
  // for the second member.
  second.specific_person = veteran_index;
  second.civ = civ->id;
  second.start_site = home->id;
  departing_partyst departing;
  departing.members = {&first, &second};
  departing.start_site = home->id;
  ASSERT_NE(start_adventure_mode(departing, VIEWSCREEN_AT_BOTTOM), nullptr);
  ASSERT_NE(world.adventurer, nullptr);
  nemesis_recordst *own = world.adventurer->get_nemesis_record();
  ASSERT_TRUE(own && own->figure);
  history_figurest &adventurer = *own->figure;

  // A member made new and one taken over from the world must end up with the same marks and at the
  // same place.
  for (const nemesis_recordst *member : {own, veteran}) {
    for (int32_t flag : {2, 4, 5, 6, 7, 8}) EXPECT_TRUE(member->flags.is_set(flag)) << flag;
    for (int32_t flag : {HISTFIG_FLAG_BRAG_ON_KILL, HISTFIG_FLAG_KILL_QUEST, HISTFIG_FLAG_CHAT_WORTHY,
                         HISTFIG_FLAG_FLASHES, HISTFIG_FLAG_DO_NOT_CULL})
      EXPECT_TRUE(member->figure->flags.is_set(flag)) << flag;
    const histfig_state_profilest *where = member->figure->get_whereabouts();
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->state, 1);
    EXPECT_EQ(where->site_id, home->id);
  }
  EXPECT_EQ(adventurer.appeared, year);
  EXPECT_NE(civ->flags & (1u << 3), 0u) << "the civilisation holds an adventurer";

  // The new member met the living people of its home, none of them under
  // another name; the dead are not met.
  const relationship_hf_visualst *met = get_visual_relationship(adventurer, elder->figure->global_id, false);
  ASSERT_NE(met, nullptr);
  // A new member has met its neighbours 200 to 300 times, an existing figure only 20 to 30 times.
  // The value is drawn, so the test checks the range.
  EXPECT_GE(met->meet_count, 200);
  EXPECT_LE(met->meet_count, 300);
  EXPECT_EQ(met->flags & 1, 1);
  EXPECT_EQ(get_visual_relationship(adventurer, ancestor->figure->global_id, false), nullptr);
  const relationship_hf_visualst *known = get_visual_relationship(*veteran->figure, elder->figure->global_id, false);
  ASSERT_NE(known, nullptr);
  EXPECT_GE(known->meet_count, 20);
  EXPECT_LE(known->meet_count, 30);
  ASSERT_TRUE(adventurer.info && adventurer.info->relationship);
  const std::vector<int32_t> &cultures = adventurer.info->relationship->group_ids;
  EXPECT_NE(std::find(cultures.begin(), cultures.end(), 77), cultures.end());
  EXPECT_EQ(std::find(cultures.begin(), cultures.end(), 78), cultures.end());

  // The adventurer had met the veteran at home: they are comrades now. The
  // veteran, away until now, never met the adventurer.
  const relationship_hf_visualst *comrade = get_visual_relationship(adventurer, veteran->figure->global_id, false);
  ASSERT_NE(comrade, nullptr);
  // Becoming comrades replaces the drawn number of meetings by -1 and sets reputation kind 8 to
  // 100, together with the feelings below.
  EXPECT_EQ(comrade->meet_count, -1);
  EXPECT_EQ(get_reputation_amount(comrade->reputation_kinds, comrade->reputation_amounts, 8), 100);
  EXPECT_EQ(comrade->attitude.love, 100);
  EXPECT_EQ(comrade->attitude.loyalty, 100);
  EXPECT_EQ(comrade->attitude.trust, 100);
  EXPECT_EQ(get_visual_relationship(*veteran->figure, adventurer.global_id, false), nullptr);

  // The dog comes along in its owner's group, bonded to its owner; the
  // adventurer who knew it only likes and respects it.
  EXPECT_EQ(adventure.party_animal_figure_ids, (std::vector<int32_t>{hound->figure->global_id}));
  // The hound is not in the adventurer's group: its leader is the veteran, whose companions name
  // it in turn.
  EXPECT_EQ(hound->group_leader_id, veteran->id);
  EXPECT_EQ(veteran->companions, (std::vector<int32_t>{hound->id}));
  EXPECT_TRUE(hound->flags.is_set(7) && hound->flags.is_set(8));
  const relationship_hf_visualst *bonded = get_visual_relationship(*veteran->figure, hound->figure->global_id, false);
  ASSERT_NE(bonded, nullptr);
  EXPECT_EQ(get_reputation_amount(bonded->reputation_kinds, bonded->reputation_amounts, 1), 100);
  EXPECT_EQ(bonded->attitude.loyalty, 100);
  EXPECT_EQ(bonded->attitude.trust, 100);
  const relationship_hf_visualst *liked = get_visual_relationship(adventurer, hound->figure->global_id, false);
  ASSERT_NE(liked, nullptr);
  // The adventurer's view of the dog has feelings but no reputation, while the owner's view above
  // carries kind 1 at 100.
  EXPECT_TRUE(liked->reputation_kinds.empty());
  EXPECT_EQ(liked->attitude.love, 100);
  EXPECT_EQ(liked->attitude.respect, 100);
  EXPECT_LT(liked->attitude.loyalty, 100);
  adventure.clear_party_lists();
  remove_closed_screens();
}

// The gloves of one layer go to a right and a left hand in turn, and a third
// pair starts over on the right; the chosen attribute levels are capped by
// the caste's share, never below the value plus the range's middle.
TEST_F(AdventureStart, GlovesAreHandedInTurnAndAttributesGetTheirCeilings)
{
  const int32_t elf = add_creature("elf", true);
  caste_rawst &caste = *world.raws.creatures.creatures[size_t(elf)]->caste[0];
  // Part 0 is the right hand and part 1 the left. Both can grasp, and the side flag is the only
  // difference between them.
  for (int32_t side : {int32_t(BODY_PART_FLAG_RIGHT), int32_t(BODY_PART_FLAG_LEFT)}) {
    auto *hand = new caste_body_partst();
    hand->flags.set_flag(BODY_PART_FLAG_GRASP);
    hand->flags.set_flag(side);
    caste.body_info.body_parts.push_back(hand);
  }
  for (int32_t i = 0; i < 6; ++i) {
    // The seven range points are 100 to 700, so the middle point, index 3, is 400. Attribute 0 may
    // grow to 300 percent and the others to 100 percent.
    for (int32_t point = 0; point < 7; ++point) caste.phys_att_range[i][point] = 100 * (point + 1);
    caste.phys_att_cap_perc[i] = i == 0 ? 300 : 100;
  }
  auto *def = new itemdef_handwearst();
  def->props.layer = ARMOR_LAYER_UNDER;
  world.raws.itemdefs.gloves.push_back(def);
  const int16_t subtype = int16_t(world.raws.itemdefs.gloves.size() - 1);
  character_setupst member;
  member.race = int16_t(elf);
  member.caste = 0;
  // Level 6 is the highest and takes the last range point, which gives a value of 700.
  member.attribute_levels[0] = member.attribute_levels[1] = 6;
  std::vector<item_glovesst *> gloves;
  for (int32_t i = 0; i < 3; ++i) {
    auto *pair = dynamic_cast<item_glovesst *>(item_handlerst_create_item(ITEM_TYPE_GLOVES, subtype, 0, -1, -1, false));
    ASSERT_NE(pair, nullptr);
    gloves.push_back(pair);
    // The three pairs share one definition and therefore one layer, so they compete for the same
    // two hands in the order of the kit.
    member.kit_items[5].push_back(pair);
  }
  departing_partyst departing;
  departing.members = {&member};
  ASSERT_NE(start_adventure_mode(departing, VIEWSCREEN_AT_BOTTOM), nullptr);
  // 1 is the right hand and 2 the left; the third pair finds both taken and begins again at 1.
  EXPECT_EQ(gloves[0]->handedness, 1);
  EXPECT_EQ(gloves[1]->handedness, 2);
  EXPECT_EQ(gloves[2]->handedness, 1);
  ASSERT_NE(world.adventurer, nullptr);
  EXPECT_EQ(world.adventurer->physical_attrs[0].value, 700);
  // 700 at 300 percent is 2100, well above the lower bound. For attribute 1 the share gives only
  // 700, so the bound of 1100 takes over.
  EXPECT_EQ(world.adventurer->physical_attrs[0].max_value, 2100);
  EXPECT_EQ(world.adventurer->physical_attrs[1].max_value, 1100);  // 700 + the middle point 400
  world.raws.itemdefs.gloves.pop_back();
  delete def;
  remove_closed_screens();
}

TEST_F(AdventureStart, WithoutTheTutorialNoHelpOpensAndAPartyWithoutSitesStartsNowhereInParticular)
{
  add_creature("elf", true);
  viewscreen_setupadventurest *screen = open_screen();
  screen->include_tutorial = 0;
  character_setupst *member = begin_outsider(*screen);
  ASSERT_NE(member, nullptr);
  for (int32_t i = 0; i < 6; ++i) press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(screen->step, SETUP_START_SITE);
  EXPECT_TRUE(screen->start_site_list.empty());
  press(*screen, interface_key::MENU_CONFIRM);
  // The start succeeds although the list of sites is empty: a generated world has land enough, and
  // chosen_start_site simply stays at -1.
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  EXPECT_EQ(screen->chosen_start_site, -1);
  EXPECT_EQ(game.main_interface.help_popup.open, 0);
}

TEST_F(AdventureSetup, MembersSharingAStartSiteGiveOneEntry)
{
  viewscreen_setupadventurest *screen = open_screen();
  for (int32_t site : {7, 3, 7, -1}) {
    screen->party.push_back(new character_setupst());
    screen->party.back()->start_site = site;
  }
  // Sites 7, 3, 7 and -1 become 3 and 7: the duplicate is merged, the member without a site adds
  // nothing, and the result is sorted.
  screen->open_start_site_step();
  EXPECT_EQ(screen->step, SETUP_START_SITE);
  EXPECT_EQ(screen->start_site_list, (std::vector<int32_t>{3, 7}));
}

}  // namespace

namespace {

// Adds up what an archetype has paid for its attributes above the average level 3: level 4 costs 5
// and level 5 another 10. An attribute at level 5 thus counts 15, which together with the points
// left must give the whole budget.
int32_t levels_cost(const character_archetypest &archetype)
{
  int32_t cost = 0;
  for (int32_t level : archetype.attribute_levels)
    for (int32_t l = 3; l < level; ++l) cost += l == 3 ? 5 : 10;
  return cost;
}

TEST(AdventureArchetypes, AHardAxeArchetypeSpendsItsPointsOnTheAxeAndItsSecondarySkills)
{
  character_setupst member;
  // The axe, six skills that accompany a melee fighter, and three that do not. Only the first
  // seven should receive points.
  member.allowed_skills = {SKILL_AXE,     SKILL_SITUATIONAL_AWARENESS, SKILL_MELEE_COMBAT, SKILL_DODGING,
                           SKILL_SHIELD,  SKILL_ARMOR,                 SKILL_DISCIPLINE,   SKILL_READING,
                           SKILL_SWIMMING, SKILL_MINING};
  // A value that no budget uses, so the check at the end proves that the applied archetype has
  // overwritten it.
  member.attribute_points = 99;
  build_archetypes(member, 2);
  ASSERT_EQ(member.archetypes.size(), 2u);
  const character_archetypest &axe = *member.archetypes[0];
  EXPECT_EQ(axe.weapon_skill, SKILL_AXE);
  EXPECT_EQ(axe.skill_levels[SKILL_AXE], 1);
  for (int16_t skill : axe.secondary_skills) EXPECT_EQ(axe.skill_levels[skill], 1);
  EXPECT_EQ(axe.secondary_skills.size(), 6u);
  EXPECT_EQ(axe.skill_levels[SKILL_READING], 0);
  // The hard budget is 35 points and a first level costs 5: the axe and its six secondary skills
  // take 7 * 5 = 35, which leaves nothing.
  EXPECT_EQ(axe.skill_points, 0);
  EXPECT_EQ(axe.attribute_points + levels_cost(axe), 15);
  EXPECT_EQ(member.archetypes[1]->name, "Blank slate");
  EXPECT_EQ(member.archetypes[1]->attribute_points, 15);
  EXPECT_EQ(member.archetypes[1]->skill_points, 35);
  // The only weapon archetype is the one applied.
  EXPECT_EQ(member.archetype, 0);
  EXPECT_EQ(member.skill_points, 0);
  EXPECT_EQ(member.skill_levels[SKILL_AXE], 1);
  EXPECT_EQ(member.attribute_points, axe.attribute_points);
}

TEST(AdventureArchetypes, EasyArchetypesStopAttributesAtFiveAndLeaveOutSkillsNotAllowed)
{
  character_setupst member;
  // One skill each for several kinds of archetypes. The lists of secondary skills must be cut down
  // to these, so most of them come out empty.
  member.allowed_skills = {SKILL_SWORD, SKILL_SPEAKING, SKILL_LYING, SKILL_SING};
  build_archetypes(member, 0);
  ASSERT_EQ(member.archetypes.size(), 4u);
  for (const character_archetypest *archetype : member.archetypes) {
    for (int32_t level : archetype->attribute_levels) EXPECT_LE(level, 5);
    // At this difficulty the budget is 105. Whatever an archetype has not spent must still be
    // there as points, so none are lost when the attributes stop at level 5.
    EXPECT_EQ(archetype->attribute_points + levels_cost(*archetype), 105);
  }
  EXPECT_EQ(member.archetypes[0]->secondary_skills, std::vector<int16_t>{});
  EXPECT_EQ(member.archetypes[1]->secondary_skills, std::vector<int16_t>{SKILL_LYING});
  EXPECT_EQ(member.archetypes[2]->secondary_skills, std::vector<int16_t>{});
  EXPECT_EQ(member.archetypes[0]->tertiary_skills, std::vector<int16_t>{});
  EXPECT_EQ(member.archetype, 0);
}

TEST(AdventureArchetypes, WithoutAMeleeWeaponSkillNothingIsApplied)
{
  character_setupst member;
  // The bow gives an archetype but is no melee weapon, so nothing is applied automatically. The
  // member keeps the index -1 and the points it had.
  member.allowed_skills = {SKILL_BOW, SKILL_DANCE};
  member.attribute_points = 35;
  member.skill_points = 95;
  build_archetypes(member, 1);
  EXPECT_EQ(member.archetype, -1);
  EXPECT_EQ(member.attribute_points, 35);
  EXPECT_EQ(member.skill_points, 95);
  ASSERT_EQ(member.archetypes.size(), 3u);
  EXPECT_EQ(member.archetypes.back()->name, "Blank slate");
  EXPECT_EQ(member.archetypes.back()->weapon_skill, -1);
}

}  // namespace

namespace {

// Options of one member over a few definitions whose materials are unknown,
// so that a value is the definition's own.
class KitPickers : public ::testing::Test {
 protected:
  void SetUp() override
  {
    itemdef_handlerst &defs = world.raws.itemdefs;
    // Three axes with rising values take subtypes 0 to 2; the sword below becomes subtype 3. The
    // tests name the weapons by these numbers.
    for (int32_t value : {50, 90, 115}) {
      auto *weapon = static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON));
      weapon->value = value;
      weapon->melee_skill = SKILL_AXE;
    }
    static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON))->melee_skill = SKILL_SWORD;
    auto *bolts = static_cast<itemdef_ammost *>(defs.create(ITEMDEF_TYPE_AMMO));
    bolts->value = 2;
    bolts->iclass = "BOLT";
    // Category 11 holds the weapons and 13 the ammunition. The picking code looks only at what is
    // offered, not at the definitions themselves.
    for (int16_t subtype = 0; subtype < 4; ++subtype) offer(11, ITEM_TYPE_WEAPON, subtype);
    offer(13, ITEM_TYPE_AMMO, 0);
    member.equipment_points = 1000;
    member.race = 3;
  }
  void TearDown() override
  {
    // The member's items go while their definitions still exist; the other way round the items
    // would refer to definitions that are gone.
    member.destroy();
    world.raws.itemdefs.clear();
  }
  void offer(int32_t category, int16_t type, int16_t subtype)
  {
    // The member owns the options. Both material numbers are -1, so the price depends on the
    // definition alone, and the last value marks the option as offered.
    member.available_items.categories[category].push_back(new kit_optionst{type, subtype, -1, -1, 1});
  }
  // A missing item gives -2, because -1 is a subtype that real items without a definition have.
  int16_t subtype_of(const itemst *item) const { return item ? item->get_subtype() : int16_t(-2); }

  character_setupst member;
};

TEST_F(KitPickers, AWeaponIsTheCheapestBelowThreeHundredPointsAndTheFairestPricedAbove)
{
  struct {
    int32_t points;
    int16_t skill;
    int16_t subtype;
  } cases[] = {{299, SKILL_AXE, 0}, {300, SKILL_AXE, 1}, {1000, SKILL_SWORD, 3}, {1000, SKILL_BOW, -2}};
  for (const auto &c : cases) {
    member.equipment_points = c.points;
    itemst *item = pick_kit_weapon(member, c.skill);
    EXPECT_EQ(subtype_of(item), c.subtype) << c.points << " points, skill " << c.skill;
    // Without an item there is no price to check, so the case ends here.
    if (!item) continue;
    EXPECT_EQ(member.equipment_points, c.points - get_embark_item_cost(ITEM_TYPE_WEAPON, c.subtype, -1, -1));
    // The item is filed at the end of its category, and the price taken from the points is that of
    // the chosen subtype.
    EXPECT_EQ(member.kit_items[11].back(), item);
    EXPECT_NE(item->flags & ITEM_FLAG_SITE_FURNISHING, 0u);
  }
}

TEST_F(KitPickers, OneOptionDrawsNoRandomNumberAndTooFewPointsBuyNothing)
{
  // Both halves start from the same seed. If the first number after the pick equals the first
  // number of a fresh sequence, the pick has drawn none.
  push_random_seed(11);
  ASSERT_NE(pick_kit_weapon(member, SKILL_SWORD), nullptr);
  const uint32_t after_pick = mt_genrand();
  pop_random_generator();
  push_random_seed(11);
  EXPECT_EQ(mt_genrand(), after_pick);
  pop_random_generator();

  member.equipment_points = 10;
  EXPECT_EQ(pick_kit_weapon(member, SKILL_AXE), nullptr);
  // The points are either paid in full or not touched at all. The choice itself is noted before
  // the price is checked, which is why it stays in pending_item.
  EXPECT_EQ(member.equipment_points, 10);
  EXPECT_EQ(member.pending_item[0], ITEM_TYPE_WEAPON);  // the pick is kept
}

TEST_F(KitPickers, AmmunitionMatchesItsClassExactlyAndComesAsAStackOfTwentyFive)
{
  // Upper and lower case matter, so bolt does not find BOLT, and a class nobody offers gives
  // nothing.
  EXPECT_EQ(pick_kit_ammo(member, "bolt"), nullptr);
  EXPECT_EQ(pick_kit_ammo(member, "ARROW"), nullptr);
  itemst *bolts = pick_kit_ammo(member, "BOLT");
  ASSERT_NE(bolts, nullptr);
  EXPECT_EQ(bolts->get_stack_size(), 25);
  // The price is that of one bolt times the 25 in the stack.
  EXPECT_EQ(member.equipment_points, 1000 - 25 * get_embark_item_cost(ITEM_TYPE_AMMO, 0, -1, -1));
  EXPECT_EQ(member.kit_items[13].size(), 1u);
}

TEST_F(KitPickers, FoodIsTheCheapestOfMeatAndFishFiledWhereItWasFound)
{
  // Meat and prepared food are put into the two categories that are searched, and the cheaper one
  // stands in the second. The item must be filed under the category it came from.
  offer(29, ITEM_TYPE_MEAT, -1);
  offer(30, ITEM_TYPE_FOOD, -1);
  ASSERT_LT(get_embark_item_cost(ITEM_TYPE_FOOD, -1, -1, -1), get_embark_item_cost(ITEM_TYPE_MEAT, -1, -1, -1));
  itemst *food = pick_kit_food(member);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->get_type(), ITEM_TYPE_FOOD);
  EXPECT_EQ(member.kit_items[30].size(), 1u);
  EXPECT_TRUE(member.kit_items[29].empty());
  // Food is bought five at a time, so five times the unit price is paid.
  EXPECT_EQ(member.equipment_points, 1000 - 5 * get_embark_item_cost(ITEM_TYPE_FOOD, -1, -1, -1));
}

TEST_F(KitPickers, WithoutAWeaponSkillTheDefaultKitTakesAnyWeaponAndItsAmmunition)
{
  auto *crossbow = static_cast<itemdef_weaponst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON));
  crossbow->value = 100;
  crossbow->range_skill = SKILL_CROSSBOW;
  crossbow->ammo_token = "BOLT";
  // The crossbow is subtype 4, the fifth weapon definition. Its ammunition token is what leads
  // from the weapon to the bolts.
  offer(11, ITEM_TYPE_WEAPON, 4);
  offer(47, ITEM_TYPE_QUIVER, -1);
  buy_default_kit(member);
  ASSERT_EQ(member.kit_items[11].size(), 1u);
  // The member has no skill in any weapon, so the kit falls back on whatever weapon is offered.
  // With the crossbow come a quiver and one stack of 25 bolts, but no shield, as none is offered.
  EXPECT_EQ(member.kit_items[11][0]->get_subtype(), 4);
  EXPECT_EQ(member.kit_items[47].size(), 1u);
  ASSERT_EQ(member.kit_items[13].size(), 1u);
  EXPECT_EQ(member.kit_items[13][0]->get_stack_size(), 25);
  EXPECT_TRUE(member.kit_items[21].empty());
}

TEST_F(KitPickers, StacksAndQualitiesAreChargedByTheirQualityValue)
{
  const kit_optionst &bolt_option = *member.available_items.categories[13][0];
  // The price of one bolt of ordinary quality. All amounts below are multiples of it, so the test
  // does not depend on the real price.
  const int32_t U = get_embark_item_cost(ITEM_TYPE_AMMO, 0, -1, -1);
  ASSERT_GT(U, 0);
  member.selected_category = 13;
  ASSERT_TRUE(buy_kit_option(member, bolt_option, 30));
  ASSERT_EQ(member.kit_items[13].size(), 1u);
  itemst &bolts = *member.kit_items[13][0];
  ASSERT_TRUE(bolts.is_stackable_kind());
  EXPECT_EQ(member.equipment_points, 1000 - U);

  bolts.set_quality(5);
  // One more bolt joins the existing stack and takes over its quality, so it costs the
  // masterpiece's 12 units and not 1. One point less must be refused.
  member.equipment_points = 12 * U - 1;
  EXPECT_FALSE(buy_kit_option(member, bolt_option, 30));  // 12 times the unit cost onto a masterpiece
  member.equipment_points = 12 * U;
  EXPECT_TRUE(buy_kit_option(member, bolt_option, 30));
  EXPECT_EQ(bolts.get_stack_size(), 2);
  EXPECT_EQ(member.equipment_points, 0);

  // Its quality buttons: no raise past a masterpiece, and a raise from 4
  // only with seven times the stack's price.
  member.equipment_points = 1000;
  kit_quality_buttonsst buttons = kit_item_quality_buttons(member, bolts);
  EXPECT_TRUE(buttons.shown);
  EXPECT_FALSE(buttons.up_active);
  EXPECT_TRUE(buttons.down_active);
  bolts.set_quality(4);
  // The stack now holds 2 bolts. Going from quality 4 to 5 costs 7 units for each, so 14 units in
  // all, and one point less keeps the button inactive.
  member.equipment_points = 7 * U * 2 - 1;
  EXPECT_FALSE(kit_item_quality_buttons(member, bolts).up_active);
  member.equipment_points = 7 * U * 2;
  EXPECT_TRUE(kit_item_quality_buttons(member, bolts).up_active);
  itemst *bar = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  ASSERT_NE(bar, nullptr);
  // A bar has no quality that could be changed, so it shows no buttons.
  EXPECT_FALSE(kit_item_quality_buttons(member, *bar).shown);
  item_list_remove_and_destroy(bar, false);

  member.equipment_points = 1000;
  EXPECT_TRUE(raise_kit_item_quality(member, 13, 0));
  EXPECT_EQ(bolts.get_quality(), 5);
  EXPECT_EQ(member.equipment_points, 1000 - 7 * U * 2);
  EXPECT_FALSE(raise_kit_item_quality(member, 13, 0));
  EXPECT_TRUE(lower_kit_item_quality(member, 13, 0));
  // Lowering returns exactly what raising took, so going up and down again costs nothing.
  EXPECT_EQ(member.equipment_points, 1000);
}

TEST_F(KitPickers, OneMoreOfASingleItemIsACopyAtItsQualityAndTheLastOneLessDestroysIt)
{
  member.selected_category = 11;
  ASSERT_TRUE(buy_kit_option(member, *member.available_items.categories[11][1], 30));
  itemst &axe = *member.kit_items[11][0];
  ASSERT_FALSE(axe.is_stackable_kind());
  // Quality 2 counts three times the unit price, which is what the copy costs below.
  axe.set_quality(2);
  const int32_t U = get_embark_item_cost(ITEM_TYPE_WEAPON, 1, -1, -1);
  member.equipment_points = 1000;
  ASSERT_TRUE(add_one_kit_item(member, 11, 0));
  EXPECT_EQ(member.equipment_points, 1000 - 3 * U);
  // An item that does not stack cannot grow, so a second object is made with the same subtype and
  // quality.
  ASSERT_EQ(member.kit_items[11].size(), 2u);
  EXPECT_EQ(member.kit_items[11][1]->get_subtype(), 1);
  EXPECT_EQ(member.kit_items[11][1]->get_quality(), 2);

  // Two items in a list showing three rows: the second one's removal keeps
  // the scroll inside the shorter list.
  member.item_scroll = 5;
  const size_t before = world.items.all_items.size();
  ASSERT_TRUE(remove_one_kit_item(member, 11, 1, 3));
  EXPECT_EQ(member.kit_items[11].size(), 1u);
  // The item is destroyed and not only taken from the kit, so the world's item list shrinks by
  // one.
  EXPECT_EQ(world.items.all_items.size(), before - 1);
  EXPECT_EQ(member.item_scroll, 2);  // head (2 rows) and one item (3 rows), 3 shown
  // The refund is again three times the unit price and brings the points back to 1000.
  EXPECT_EQ(member.equipment_points, 1000);
}

TEST_F(KitPickers, AnimalsAreBoughtNamedAndGivenBackForTheirPrice)
{
  one_caste_creature dog;
  dog.caste().petvalue = 30;
  // The offered animals are three parallel lists; an index into them names race, caste and
  // profession together.
  member.available_items.animal_races.push_back(dog.race);
  member.available_items.animal_castes.push_back(0);
  member.available_items.animal_professions.push_back(PROFESSION_STANDARD);
  const int32_t price = get_embark_animal_cost(PROFESSION_STANDARD, dog.race, 0);
  ASSERT_TRUE(buy_kit_animal(member, 0));
  ASSERT_EQ(member.animals.size(), 1u);
  EXPECT_EQ(member.animals[0]->race, dog.race);
  EXPECT_EQ(member.equipment_points, 1000 - price);
  // Only animal 0 is offered, so index 1 lies outside the lists and is refused without changing
  // the member.
  EXPECT_FALSE(buy_kit_animal(member, 1));
  ASSERT_TRUE(remove_kit_animal(member, 0, 5));
  EXPECT_TRUE(member.animals.empty());
  EXPECT_EQ(member.equipment_points, 1000);
}

TEST_F(KitPickers, OnlyAMemberOfACivilisationWhoPlaysBringsItsBestInstrument)
{
  itemdef_handlerst &defs = world.raws.itemdefs;
  const struct {
    int16_t skill;
    int32_t value;
    bool skipped;
  } instruments[] = {{SKILL_PLAY_KEYBOARD_INSTRUMENT, 3, false},
                     {SKILL_PLAY_STRINGED_INSTRUMENT, 9, false},
                     {SKILL_PLAY_STRINGED_INSTRUMENT, 6, false},
                     {SKILL_PLAY_STRINGED_INSTRUMENT, 1, true}};
  for (int16_t i = 0; i < 4; ++i) {
    auto *def = static_cast<itemdef_instrumentst *>(defs.create(ITEMDEF_TYPE_INSTRUMENT));
    def->music_skill = instruments[i].skill;
    def->value = instruments[i].value;
    if (instruments[i].skipped) def->flags.set_flag(1);
    offer(23, ITEM_TYPE_INSTRUMENT, i);
  }
  member.skill_levels[SKILL_PLAY_KEYBOARD_INSTRUMENT] = 1;
  member.skill_levels[SKILL_PLAY_STRINGED_INSTRUMENT] = 2;
  buy_default_kit(member);
  EXPECT_TRUE(member.kit_items[23].empty());  // an outsider brings none

  // The civilisation is a local object that the world list refers to, so it is taken out again
  // before the test ends.
  historical_entityst civ;
  civ.id = 4;
  civ.type = 0;
  world.entities.push_back(&civ);
  member.civ = 4;
  member.equipment_points = 1000;
  buy_default_kit(member);
  std::erase(world.entities, &civ);
  ASSERT_EQ(member.kit_items[23].size(), 1u);
  // Of the two stringed instruments the cheaper one, value 6 against 9, is subtype 2.
  EXPECT_EQ(member.kit_items[23][0]->get_subtype(), 2);  // played best, then cheapest
  member.skill_levels[SKILL_PLAY_STRINGED_INSTRUMENT] = 0;
  member.skill_levels[SKILL_PLAY_KEYBOARD_INSTRUMENT] = 0;
  member.equipment_points = 0;
  EXPECT_EQ(pick_kit_instrument(member), nullptr);  // too few points: only noted
  // With both skills at 0 only the price counts, so subtype 0 with value 3 is noted. There are no
  // points to buy it, so no item is returned.
  EXPECT_EQ(member.pending_item[1], 0);
}

TEST_F(KitPickers, ClothingOfAnotherTypeReturnsAtOnce)
{
  // The value 77 is a marker: a weapon is no clothing and must be turned away before the pending
  // choice is touched. A valid type without offers resets it to -1 instead.
  member.pending_item[0] = 77;
  EXPECT_EQ(pick_kit_clothing(member, ITEM_TYPE_WEAPON, 0), nullptr);
  EXPECT_EQ(member.pending_item[0], 77);
  EXPECT_EQ(pick_kit_clothing(member, ITEM_TYPE_ARMOR, 0), nullptr);  // nothing offered
  EXPECT_EQ(member.pending_item[0], -1);
}

}  // namespace

namespace {

// A new outsider member on its Skills page, customising.
class MemberPages : public AdventureSetup {
 protected:
  void SetUp() override
  {
    AdventureSetup::SetUp();
    add_creature("elf", true);
    screen = open_screen();
    // The easiest difficulty is set before the member is made, because the budgets are handed out
    // at that moment.
    screen->difficulty = 0;
    member = begin_outsider(*screen);
    ASSERT_NE(member, nullptr);
    press(*screen, interface_key::MENU_CONFIRM);
    ASSERT_EQ(member->page, PAGE_SKILLS);
    member->custom_skills = 1;
    get_content_column_range(L, R);
    // The middle column separates the two halves of a page; the tests compute their click
    // positions from L, R and M.
    M = (L + R) / 2;
  }

  viewscreen_setupadventurest *screen = nullptr;
  character_setupst *member = nullptr;
  int32_t L = 0, R = 0, M = 0;
};

TEST_F(MemberPages, AttributesAndSkillsCostTheirLadderAndRefundIt)
{
  member->attribute_points = 105;
  const int32_t A = M - 4;  // 13 rows of 19 shown: the list scrolls
  // The cell five columns left of A raises the attribute and the one two columns left lowers it.
  // Three raises lead from 3 to 6 and cost 35 in all, 5 and 10 and then 20.
  for (int32_t i = 0; i < 3; ++i) click_top(A - 5, 16);
  EXPECT_EQ(member->attribute_levels[0], 6);
  EXPECT_EQ(member->attribute_points, 105 - 35);
  click_top(A - 5, 16);
  // The fourth click changes neither the level nor the points, so the three that lower it
  // afterwards return exactly 35.
  EXPECT_EQ(member->attribute_levels[0], 6);  // no level above 6
  for (int32_t i = 0; i < 3; ++i) click_top(A - 2, 16);
  EXPECT_EQ(member->attribute_levels[0], 3);
  EXPECT_EQ(member->attribute_points, 105);

  member->allowed_skills = {SKILL_AXE};
  member->skill_levels[SKILL_AXE] = 0;
  // 17 points pay for the first level at 5 and the second at 6, and the 6 left are too few for the
  // third at 7. Lowering by one returns 6, which gives 12.
  member->skill_points = 17;
  for (int32_t i = 0; i < 3; ++i) click_top(R - 5, 16);
  EXPECT_EQ(member->skill_levels[SKILL_AXE], 2);  // 5 + 6 paid, 7 more refused
  EXPECT_EQ(member->skill_points, 6);
  click_top(R - 2, 16);
  EXPECT_EQ(member->skill_levels[SKILL_AXE], 1);
  EXPECT_EQ(member->skill_points, 12);

  // Switching to the archetypes and back keeps points and levels.
  click_top(M + 20, gps.rows - 3);
  EXPECT_EQ(member->custom_skills, 0);
  click_top(M + 20, gps.rows - 3);
  EXPECT_EQ(member->custom_skills, 1);
  EXPECT_EQ(member->skill_points, 12);
  EXPECT_EQ(member->skill_levels[SKILL_AXE], 1);
}

TEST_F(MemberPages, TheKitIsBoughtOnlyAtTheFirstAcceptOfTheAppearance)
{
  // One cheap offer is enough to see whether a purchase took place, through the points as well as
  // through the kit.
  member->available_items.categories[29].push_back(new kit_optionst{ITEM_TYPE_FOOD, -1, -1, -1, 1});
  member->equipment_points = 100;
  press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(member->page, PAGE_APPEARANCE);
  press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(member->page, PAGE_PERSONALITY);
  const int32_t after_first = member->equipment_points;
  EXPECT_LT(after_first, 100);
  EXPECT_EQ(member->kit_items[29].size(), 1u);
  press(*screen, interface_key::LEAVESCREEN);
  ASSERT_EQ(member->page, PAGE_APPEARANCE);
  press(*screen, interface_key::MENU_CONFIRM);
  // The second accept comes after going back one page. Buying again would fill the kit twice and
  // take points the player may have kept.
  EXPECT_EQ(member->equipment_points, after_first);
  EXPECT_EQ(member->kit_items[29].size(), 1u);
}

TEST_F(MemberPages, BeliefClimbsAndFallsTheLadder)
{
  struct {
    int32_t from;
    bool up;
    int32_t to;
  } cases[] = {{1, true, 18}, {18, true, 50}, {30, true, 82}, {82, true, 100}, {100, true, 100},
               {100, false, 82}, {82, false, 50}, {30, false, 18}, {18, false, 1}, {1, false, 1}};
  for (const auto &c : cases) EXPECT_EQ(next_worship_strength(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

TEST_F(MemberPages, ThePersonalityGridKeepsFacetsInTheCasteRangeAndValuesOffTheCulture)
{
  for (int32_t f = 0; f < 50; ++f) {
    // The caste allows this facet only from 35 to 70, which makes some of the bands of the grid
    // impossible.
    member->facet_min[f] = 35;
    member->facet_max[f] = 70;
  }
  member->personality.facets[4] = 50;
  for (int32_t band : {0, 1, 5, 6}) {
    // The grid lists the 33 values first and the facets after them, so row 33 + 4 is facet 4.
    screen->apply_personality_band(*member, 33 + 4, band);
    EXPECT_EQ(member->personality.facets[4], 50) << band;
  }
  screen->apply_personality_band(*member, 33 + 4, 2);
  // Band 2 reaches below the caste's range and is cut to the lowest value allowed, 35. The bands
  // 0, 1, 5 and 6 lie wholly outside and change nothing.
  EXPECT_EQ(member->personality.facets[4], 35);

  sounds.clear();
  screen->apply_personality_band(*member, 7, 5);
  ASSERT_EQ(member->personality.value.size(), 1u);
  EXPECT_EQ(member->personality.value[0]->type, 7);
  EXPECT_EQ(member->personality.value[0]->strength, 33);
  // Band 3 is the neutral one. It matches what the culture holds, so the member's own entry is
  // removed instead of being stored with that strength.
  screen->apply_personality_band(*member, 7, 3);
  EXPECT_TRUE(member->personality.value.empty());
  EXPECT_EQ(sounds, (std::vector<int32_t>{SETUP_SOUND_CHOICE, SETUP_SOUND_BACK}));
}

TEST_F(MemberPages, AShortGridStillPagesItsCursor)
{
  // On 20 rows not a single entry has room. The page size must still count as at least one, or
  // page down would not move.
  set_grid_rows(20);
  member->custom_personality = 1;
  member->page = PAGE_PERSONALITY;
  press(*screen, interface_key::STANDARDSCROLL_PAGEDOWN);
  EXPECT_EQ(member->personality_cursor, 1);
  EXPECT_EQ(member->personality_scroll, 1);
  press(*screen, interface_key::STANDARDSCROLL_UP);
  press(*screen, interface_key::STANDARDSCROLL_UP);
  // The first step up goes from 1 to 0 and the second wraps to the last of the 33 + 50 = 83 rows,
  // which is 82.
  EXPECT_EQ(member->personality_cursor, 82);
}

}  // namespace

namespace {

// A member on its Background page, the paragraph rebuilt on demand.
class MemberBackground : public AdventureSetup {
 protected:
  void SetUp() override
  {
    AdventureSetup::SetUp();
    race = add_creature("elf", false);
    screen = open_screen();
    // The member is put into the party by hand, without the steps before it. Nothing has been
    // chosen yet, so each test sets just the fields that its sentence depends on.
    member = new character_setupst();
    member->race = int16_t(race);
    member->caste = 0;
    screen->party.push_back(member);
    screen->current_member = 0;
  }
  // The paragraph's lines joined; a break between words stands for a blank.
  std::string paragraph()
  {
    screen->rebuild_background_text();
    std::string text;
    for (const std::string &line : member->background_text) {
      // A blank is added only where neither the text so far nor the next line has one, and empty
      // lines add nothing. The tests can then search for whole sentences wherever the wrapping
      // falls.
      if (!text.empty() && text.back() != ' ' && !line.empty() && line.front() != ' ') text += ' ';
      text += line;
    }
    return text;
  }
  history_figurest *add_figure(int32_t id)
  {
    auto *figure = new history_figurest();
    // The figure gets no nemesis record and does not live anywhere; it is only found by its id, so
    // the list is kept in ascending order.
    figure->global_id = id;
    figures.push_back(figure);
    world.history.figures.push_back(figure);
    std::sort(world.history.figures.begin(), world.history.figures.end(),
              [](const history_figurest *a, const history_figurest *b) { return a->global_id < b->global_id; });
    return figure;
  }

  int32_t race = -1;
  viewscreen_setupadventurest *screen = nullptr;
  character_setupst *member = nullptr;
};

TEST_F(MemberBackground, AWandererWithoutHomeOrCivilisation)
{
  EXPECT_EQ(paragraph(), "You are a wanderer of the wilderness.");
  world_sitest *site = add_site(5, nullptr, -1);
  member->home_sites.push_back(site);
  // The start site is given by its id and has to name a real site. Home sites alone do not change
  // the paragraph.
  member->start_site = site->id;
  const std::string text = paragraph();
  EXPECT_EQ(text.rfind("Your wanderings have led you to ", 0), 0u) << text;
  EXPECT_NE(text.find(", a hamlet.  You are a stranger here."), std::string::npos) << text;
  member->start_site = 999;  // names no site
  // An id without a site behind it is treated like no home at all, so the first sentence comes
  // back.
  EXPECT_EQ(paragraph(), "You are a wanderer of the wilderness.");
}

TEST_F(MemberBackground, TheWorshipSentenceNamesTheDegreeAndTheSpheresLastFirst)
{
  history_figurest *god = add_figure(40);
  god->flags.resize(8);
  god->flags.set_flag(2);
  god->gender = 1;
  god->race = int16_t(race);
  // The spheres are told from the last to the first: war, death and fire become fire, death and
  // war. A single one stands without any joining word.
  god->spheres = {SPHERE_WAR, SPHERE_DEATH, SPHERE_FIRE};
  member->deity = 40;
  const struct {
    int32_t strength;
    // The degree continues the words before it, so ardent brings the rest of its article along as
    // n ardent. The degree in the middle, 50, is told by no word.
    const char *degree;
  } cases[] = {{100, "n ardent"}, {82, " faithful"}, {50, ""}, {18, " casual"}, {1, " dubious"}};
  for (const auto &c : cases) {
    member->worship_strength = c.strength;
    const std::string expected =
        std::string("  You are a") + c.degree + " worshipper of , the god of fire, death and war.";
    EXPECT_NE(paragraph().find(expected), std::string::npos) << c.strength;
  }
  god->spheres = {SPHERE_WAR};
  EXPECT_NE(paragraph().find(", the god of war."), std::string::npos);
  member->deity = -1;
  EXPECT_EQ(paragraph().find("worshipper"), std::string::npos);
}

TEST_F(MemberBackground, ATradeBringsMoreSkillThanAGroupAndAPostNone)
{
  auto bonus_of = [&](int16_t profession, int32_t assignment) {
    member->profession = profession;
    member->position_assignment = assignment;
    screen->rebuild_background_text();
    std::vector<int16_t> main, secondary;
    get_unit_type_skills(profession, main, secondary);
    // The bonus is read at the first main and the first secondary skill of the profession; -1
    // means that the profession has no skill of that sort.
    return std::make_pair(main.empty() ? -1 : member->background_skill_bonus[main[0]],
                          secondary.empty() ? -1 : member->background_skill_bonus[secondary[0]]);
  };
  std::vector<int16_t> main, secondary;
  get_unit_type_skills(PROFESSION_CARPENTER, main, secondary);
  ASSERT_FALSE(main.empty());
  EXPECT_EQ(bonus_of(PROFESSION_CARPENTER, -1).first, 6);
  if (!secondary.empty()) {
    EXPECT_EQ(bonus_of(PROFESSION_CARPENTER, -1).second, 2);
  }
  // A miner is counted as one of a group and gets 3 on the main skill, against 6 for the
  // carpenter's trade.
  EXPECT_EQ(bonus_of(PROFESSION_MINER, -1).first, 3);
  // With a post the same carpenter gets no bonus at all, so the whole table must be zero and not
  // only the skills of the trade.
  bonus_of(PROFESSION_CARPENTER, 5);
  EXPECT_TRUE(std::all_of(std::begin(member->background_skill_bonus), std::end(member->background_skill_bonus),
                          [](int32_t v) { return v == 0; }));
}

TEST_F(MemberBackground, SitesAreDescribedByTheirTypeAndOwnersRace)
{
  historical_entityst *civ = add_civ();
  civ->race = int16_t(race);
  // Name entry 2 is the adjective. The owner's race supplies it for the pits, while a monument is
  // described without any race.
  world.raws.creatures.creatures[size_t(race)]->name[2] = "elven";
  member->civ = civ->id;
  member->profession = PROFESSION_MINER;
  world_sitest *dark = add_site(1, civ, race);
  world_sitest *monument = add_site(10, civ, race);
  member->home_sites = {dark, monument};
  member->start_site = dark->id;
  EXPECT_NE(paragraph().find(", a dark elven pits, and you have never strayed far from home."), std::string::npos)
      << paragraph();
  member->start_site = monument->id;
  EXPECT_NE(paragraph().find(", a monument, and you"), std::string::npos) << paragraph();
}

TEST_F(MemberBackground, HeroesComeFromSitesWithoutTheLargerFormFirst)
{
  historical_entityst *civ = add_civ();
  member->civ = civ->id;
  member->mode = ADVENTURE_MODE_HERO;
  for (int32_t i = 0; i < 4; ++i) {
    historical_entityst *government = add_civ();
    government->type = 1;
    // A position with a squad and someone holding it gives the hero a place to serve, so each of
    // the four sites would be usable.
    auto *position = new entity_positionst();
    position->id = 0;
    position->has_squad = 1;
    position->squad_size = 10;
    government->positions.own.push_back(position);
    auto *assignment = new entity_position_assignmentst();
    assignment->id = 3;
    assignment->histfig = 100 + i;
    assignment->position_id = 0;
    government->positions.assignments.push_back(assignment);
    world_sitest *site = add_site(5, government, race);
    // The third site is the only one without the larger form. It has to be preferred over the
    // others, which differ from it in nothing else.
    if (i != 2) site->flags |= WORLD_SITE_LARGER_FORM;
    member->home_sites.push_back(site);
  }
  // The background is drawn at random, so it is rolled several times; one lucky draw out of four
  // sites would prove little.
  for (int32_t round = 0; round < 5; ++round) {
    screen->randomize_hero_background();
    EXPECT_EQ(member->start_site, member->home_sites[2]->id);
    EXPECT_EQ(member->position_assignment, 3);
    EXPECT_EQ(member->profession, PROFESSION_RECRUIT);
  }
}

}  // namespace

namespace {

TEST(AdventureDrawing, PopulationsAreWordedAcrossEveryBoundary)
{
  const struct {
    int64_t below, at;
  } boundaries[] = {{9, 10},     {24, 25},     {79, 80},     {119, 120},   {174, 175},
                    {249, 250},  {749, 750},   {1499, 1500}, {2499, 2500}, {9998, 9999}};
  // Each pair holds the last number of one wording and the first of the next, so a limit that is
  // off by one makes the two phrases equal or moves the change.
  for (const auto &b : boundaries) EXPECT_STRNE(population_phrase(b.below), population_phrase(b.at)) << b.at;
  // No people gives no phrase at all, so callers have to be ready for a null pointer.
  EXPECT_EQ(population_phrase(0), nullptr);
  EXPECT_STREQ(population_phrase(1), "tiny population");
  EXPECT_STREQ(population_phrase(9998), "population of nearly ten thousand");
  EXPECT_STREQ(population_phrase(9999), "population of ten thousand");
  EXPECT_STREQ(population_phrase(5000000), "population in the millions");
}

TEST_F(AdventureSetup, TheDifficultyPanelShowsItsOwnPointsAndTheCivilisationHoverItsPeople)
{
  viewscreen_setupadventurest *screen = open_screen();
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t M = (L + R) / 2, d0 = gps.rows * 13 / 20;
  const struct {
    int32_t row;
    const char *points[3];
  } cases[] = {{d0 + 1, {"105", "161", "1255"}}, {d0 + 5, {"35", "95", "255"}}, {d0 + 9, {"15", "35", "55"}}};
  // The three difficulties lie four rows apart. Pointing at one fills the panel with its numbers,
  // although the chosen difficulty does not change.
  for (const auto &c : cases) {
    set_mouse(M, c.row);
    render_top();
    // Each number is read at its own fixed cell, with the length of the expected text, so a number
    // that shifted by a column fails.
    EXPECT_EQ(seen_row(d0 + 4, M - 43 + 18, int32_t(std::strlen(c.points[0]))), c.points[0]);
    EXPECT_EQ(seen_row(d0 + 5, M - 43 + 14, int32_t(std::strlen(c.points[1]))), c.points[1]);
    EXPECT_EQ(seen_row(d0 + 6, M - 43 + 22, int32_t(std::strlen(c.points[2]))), c.points[2]);
  }

  const int32_t race = add_creature("dwarf", false);
  world.raws.creatures.creatures[size_t(race)]->name[0] = "dwarf";
  historical_entityst *civ = add_civ();
  civ->race = int16_t(race);
  add_site(0, civ, race, 9999);
  screen->rebuild_civ_text(civ->id, 200);
  std::string text;
  // The bar stands for a line break. The text is built 200 columns wide, so the sentence must come
  // in one piece and no bar may fall into it.
  for (const std::string *line : screen->civ_text) text += *line + "|";
  EXPECT_NE(text.find("This is a dwarf civilization inhabiting one location with a population of ten thousand."),
            std::string::npos)
      << text;
  EXPECT_EQ(screen->civ_text_entity, civ->id);
}

}  // namespace

namespace {

std::string joined(const std::vector<std::string> &lines)
{
  std::string text;
  for (const std::string &line : lines) {
    // The same joining as in the Background fixture: a blank is added only between two words that
    // meet at a break.
    if (!text.empty() && text.back() != ' ' && !line.empty() && line.front() != ' ') text += ' ';
    text += line;
  }
  return text;
}

TEST_F(MemberBackground, TheHomeHoverCountsThePeopleAcrossEveryBoundary)
{
  // The site begins without people and without an owner. The count is then changed in place, and
  // no ruler may be mentioned.
  world_sitest *site = add_site(5, nullptr, race, 0);
  member->home_sites.push_back(site);
  member->background_tab = 0;
  const struct {
    int32_t people;
    const char *phrase;
  } cases[] = {{0, "Nobody lives there"},
               {9, "Few live there"},
               {10, "A few dozen or less live there"},
               {24, "A few dozen or less live there"},
               {25, "Some dozens live there"},
               {80, "Roughly a hundred live there"},
               {120, "Well over a hundred live there"},
               {175, "A few hundred live there"},
               {250, "Several hundred live there"},
               {750, "A thousand live there"},
               {1500, "A few thousand live there"},
               {2499, "A few thousand live there"},
               {2500, "Thousands live there"}};
  for (const auto &c : cases) {
    site->population_entries[0].count = c.people;
    // The hover text is rebuilt only when the entry under the pointer changes. Resetting the
    // remembered site forces a new text for the same index.
    member->hover_site = -1;
    build_background_hover_text(*member, 0, -1);
    const std::string text = joined(member->background_hover_text);
    EXPECT_NE(text.find(std::string(c.phrase) + "."), std::string::npos) << c.people << ": " << text;
    EXPECT_EQ(text.find("controlled by"), std::string::npos);
  }
  // The same indices keep the text; the occupation list writes nothing.
  member->background_hover_text = {"kept"};
  build_background_hover_text(*member, 0, -1);
  EXPECT_EQ(member->background_hover_text, std::vector<std::string>{"kept"});
  // Switching the tab does change what is under the pointer, so the text kept before must go, even
  // though the occupations have nothing to tell.
  member->background_tab = 1;
  build_background_hover_text(*member, 1, -1);
  EXPECT_TRUE(member->background_hover_text.empty());
}

TEST_F(MemberBackground, AReligionWithoutAFigureHasNoFullStopAndATempleIsNamed)
{
  historical_entityst *religion = add_religion(70, false);
  world_sitest *site = add_site(5, nullptr, -1);
  add_temple(*site, *religion, 4, 30)->flags = 1u << 0;  // in ruins
  member->home_sites.push_back(site);
  member->start_site = site->id;
  member->background_tab = 2;
  // Kind 1 is a religion and kind 0 a figure that is worshipped directly. The id is read according
  // to the kind.
  member->belief_kinds = {1};
  member->belief_ids = {70};
  build_background_hover_text(*member, -1, 0);
  ASSERT_GE(member->background_hover_text.size(), 3u);
  // Only the end is compared, since the religion's name comes before it. Without a figure to
  // worship the sentence breaks off at this word.
  EXPECT_EQ(member->background_hover_text[0].substr(member->background_hover_text[0].size() - 8), "religion");
  EXPECT_EQ(member->background_hover_text[1], "");
  const std::string ruined = joined(member->background_hover_text);
  EXPECT_NE(ruined.find("Their temple "), std::string::npos) << ruined;
  EXPECT_NE(ruined.find(" is ruined."), std::string::npos) << ruined;

  history_figurest *god = add_figure(41);
  god->flags.resize(8);
  god->flags.set_flag(2);
  god->gender = 0;
  religion->deity_ids.push_back(41);
  // The second temple still stands, so the text can now name a place of worship instead of a ruin.
  add_temple(*site, *religion, 5, 31);
  // The remembered entry is reset again, because the pointer is still on belief 0 and the old text
  // would otherwise stay.
  member->hover_belief = -1;
  build_background_hover_text(*member, -1, 0);
  const std::string text = joined(member->background_hover_text);
  EXPECT_NE(text.find(" is a religion whose adherents worship , the goddess."), std::string::npos) << text;
  EXPECT_NE(text.find("They worship at "), std::string::npos) << text;
  member->belief_kinds = {0};
  member->belief_ids = {41};
  member->hover_belief = -1;
  build_background_hover_text(*member, -1, 0);
  // Neither the goddess nor her name is known beyond gender, so the sentence begins with the blank
  // that follows the empty name.
  EXPECT_EQ(joined(member->background_hover_text), " is the goddess.");
}

}  // namespace

namespace {

TEST_F(MemberPages, TheSkillsPageShowsCostsAndCutsATallHelpPanel)
{
  // Strength is at the top level and agility at the lowest, which covers both ends of the cost
  // column.
  member->attribute_levels[0] = 6;
  member->attribute_levels[1] = 0;
  member->allowed_skills.clear();
  for (int16_t skill = 0; skill < 137; ++skill) member->allowed_skills.push_back(skill);
  const int32_t A = M - 4;
  set_mouse(0, 0, false);
  render_top();
  // Level 6: no cost, only the entry's blank box cells.
  EXPECT_EQ(seen_row(17, A - 15, 6).find_first_not_of(std::string(" \0", 2)), std::string::npos);
  // Entries are three rows high, so agility's cost is at row 20. Raising it from the lowest level
  // costs a single point.
  EXPECT_EQ(seen_row(20, A - 15, 4), "1 pt");
  EXPECT_TRUE(shows("Superior Strength"));
  EXPECT_TRUE(shows("Very Low Agility"));

  // Strength affects many of the skills: its help is taller than the room
  // below the row and is cut with "(etc)".
  set_mouse(L + 3, 17);
  render_top();
  EXPECT_TRUE(shows("(etc)"));
  // The id of the help panel is the attribute's index, and strength is 0.
  EXPECT_EQ(screen->physical_attribute_help_id, 0);
}

TEST_F(MemberPages, AnAverageSummaryDrawsNothing)
{
  character_setupst plain;
  set_mouse(0, 0, false);
  // The grids are emptied first, so that an untouched cell reads as zero and anything drawn by the
  // summary stands out.
  blank_grids();
  std::fill(std::begin(plain.attribute_levels), std::end(plain.attribute_levels), 3);
  // The six physical attributes come first in the array and the mental ones follow, so the second
  // part starts at offset 6.
  draw_attribute_summary(plain, 10, 18, 60, 50, plain.attribute_levels, plain.attribute_levels + 6,
                         plain.skill_levels);
  EXPECT_EQ(seen_row(19, 12, 10), std::string(10, '\0'));
  plain.attribute_levels[2] = 5;
  draw_attribute_summary(plain, 10, 18, 60, 50, plain.attribute_levels, plain.attribute_levels + 6,
                         plain.skill_levels);
  // Only attributes away from the average are told, so raising toughness, index 2, makes one line
  // appear where nothing was before.
  EXPECT_EQ(seen_row(19, 12, 14), "High toughness");
}

}  // namespace

namespace {

TEST_F(MemberPages, TheEquipmentPageListsTheKitTheCategoriesAndThePoints)
{
  member->available_items.categories[0].push_back(new kit_optionst{ITEM_TYPE_SKIN_TANNED, -1, -1, -1, 1});
  member->selected_category = 0;
  member->equipment_points = 77;
  member->page = PAGE_EQUIPMENT;
  // A page has to be marked as reached as well as selected, because the test jumps here without
  // going through the pages before it.
  member->page_reached[PAGE_EQUIPMENT] = 1;
  set_mouse(0, 0, false);
  render_top();
  EXPECT_TRUE(shows("Your Items"));
  EXPECT_TRUE(shows("Available Items"));
  EXPECT_TRUE(shows("Leather"));
  EXPECT_TRUE(shows("Keepstead mode item"));
  EXPECT_TRUE(shows("Equipment and pet points remaining: 77"));

  // In graphics each option shows its kind's picture in its entry box.
  const bool saved_graphics = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  const int32_t saved_boulder = gps.texture_indices.slot[TS_ITEM_BOULDER];
  // A number that no real texture is expected to have in this cell makes the picture easy to find
  // in the layered grid.
  gps.texture_indices.slot[TS_ITEM_BOULDER] = 4321;
  member->available_items.categories[0][0]->item_type = ITEM_TYPE_BOULDER;
  render_top();
  // The page's 114 columns are centred between L and R. The list of options begins 42 columns in,
  // and the picture stands 31 columns further.
  const int32_t K = L + (R - L - 114) / 2 + 42 + 31;
  EXPECT_EQ(gps.main_grid.layered_texture[size_t(gps.cell_index(K, 21))], 4321);
  gps.texture_indices.slot[TS_ITEM_BOULDER] = saved_boulder;
  // The display flag is cleared only if it was clear before, so the setting comes back as it was.
  if (!saved_graphics) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}

}  // namespace

namespace {

TEST_F(MemberPages, ANewPersonalityHasOwnValuesOnlyWhenItsCasteLearns)
{
  caste_rawst &caste = *world.raws.creatures.creatures[size_t(member->race)]->caste[size_t(member->caste)];
  // A narrow range with its middle at 30 keeps each rolled facet between 20 and 40. These low
  // facets have to show up in the text.
  for (int32_t f = 0; f < 50; ++f) {
    caste.personality_min[f] = 20;
    caste.personality_med[f] = 30;
    caste.personality_max[f] = 40;
  }
  member->personality_text_scroll = 9;
  screen->roll_personality();
  // The caste lacks the flag for learning, so it gets facets only: no values of its own, no dream
  // and no needs.
  EXPECT_TRUE(member->personality.value.empty());
  EXPECT_TRUE(member->personality.goal.empty());
  EXPECT_TRUE(member->personality.need.empty());
  // Both rolls rewrite the text, so the scroll position goes back to the top; a position from a
  // longer text could lie beyond the new end.
  EXPECT_EQ(member->personality_text_scroll, 0);
  for (int16_t facet : member->personality.facets) {
    EXPECT_GE(facet, 20);
    EXPECT_LE(facet, 40);
  }
  // Facets this low are told in the second paragraph, a line at most 78 wide.
  ASSERT_FALSE(member->personality_text[1].empty());
  for (const std::string &line : member->personality_text[1]) EXPECT_LE(line.size(), 78u);
  // Even a strong imagination does not bring a dream to a caste that cannot learn.
  member->personality.facets[FACET_IMAGINATION] = 90;
  member->personality_text_scroll = 4;
  screen->roll_dream();
  EXPECT_TRUE(member->personality.goal.empty());
  EXPECT_TRUE(member->personality.need.empty());
  EXPECT_EQ(member->personality_text_scroll, 0);

  caste.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  // Numbers and strengths of the values are drawn, so the limits are checked over twenty rolls:
  // one to five values, types 0 to 32, strengths from -50 to 50.
  for (int32_t round = 0; round < 20; ++round) {
    screen->roll_personality();
    const auto &values = member->personality.value;
    EXPECT_GE(values.size(), 1u);
    EXPECT_LE(values.size(), 5u);
    for (const value_entryst *v : values) {
      EXPECT_GE(v->type, 0);
      EXPECT_LT(v->type, 33);
      EXPECT_GE(v->strength, -50);
      EXPECT_LE(v->strength, 50);
    }
  }
}

}  // namespace

namespace {

TEST_F(MemberPages, PageListsDragButNotUnderTheHelpPopup)
{
  member->allowed_skills.clear();
  for (int16_t skill = 0; skill < 60; ++skill) member->allowed_skills.push_back(skill);
  // Entries of three rows fill what remains of the grid after 21 rows of frame and headings.
  const int32_t page = (gps.rows - 21) / 3;
  enabler.mouse_left_held = true;
  member->skill_dragging = 1;
  // The pointer is at the lower end of the scroll bar, so as soon as the drag takes effect the
  // list must jump to its end.
  set_mouse(R - 1, page * 3 + 14);
  game.main_interface.help_popup.open = 1;
  screen->logic();
  EXPECT_EQ(member->skill_scroll, 0);
  // The popup only suspends the drag. The mark stays set, and the same held button carries on once
  // the popup is closed.
  EXPECT_EQ(member->skill_dragging, 1);
  game.main_interface.help_popup.open = 0;
  screen->logic();
  // The last position shows a full page: with 60 skills it is 60 minus the page size, not 59.
  EXPECT_EQ(member->skill_scroll, 60 - page);
  enabler.mouse_left_held = false;
  screen->logic();
  EXPECT_EQ(member->skill_dragging, 0);
}

TEST_F(MemberPages, ChangingTheDreamDrawsAnotherKindAndNewNeeds)
{
  caste_rawst &caste = *world.raws.creatures.creatures[size_t(member->race)]->caste[size_t(member->caste)];
  caste.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  press(*screen, interface_key::MENU_CONFIRM);
  press(*screen, interface_key::MENU_CONFIRM);
  ASSERT_EQ(member->page, PAGE_PERSONALITY);
  personalityst &personality = member->personality;
  personality.clear();
  // A belief in power goes with the dream of ruling. The present dream must not be drawn again,
  // which leaves ruling the world as the result here.
  personality.value.push_back(new value_entryst{*value_type_table.get_value("POWER"), 30});
  personality.goal.push_back(new personality_goalst{0, GOAL_ATTAIN_RANK_IN_SOCIETY, -1, {}, 0});
  sounds.clear();
  press(*screen, interface_key::A_CHANGE_DREAM);
  ASSERT_EQ(personality.goal.size(), 1u);
  EXPECT_EQ(personality.goal[0]->type, GOAL_RULE_THE_WORLD);
  // Needs follow from the personality, so changing the dream builds them anew from the empty list.
  EXPECT_FALSE(personality.need.empty());
  EXPECT_EQ(sounds, std::vector<int32_t>{SETUP_SOUND_CHOICE});
  // Without a dream there is nothing to change.
  clear_owned_pointer_list(personality.goal);
  clear_owned_pointer_list(personality.need);
  press(*screen, interface_key::A_CHANGE_DREAM);
  EXPECT_TRUE(personality.goal.empty());
  EXPECT_TRUE(personality.need.empty());
}

TEST_F(MemberPages, WhenEveryAttributeFitsTheListEndsTwoColumnsLeftOfTheMiddle)
{
  set_grid_rows(80);  // (80 - 21) / 3 = 19 rows: no scroll bar
  member->attribute_points = 100;
  set_mouse(0, 0, false);
  render_top();
  // Without a scroll bar the list reaches two columns further right than in the other tests, where
  // A is M - 4.
  const int32_t A = M - 2;
  EXPECT_EQ(seen_row(17, A - 15, 5), "5 pts");
  // 19 attributes of three rows each: the last one, index 18, has its cost 54 rows below the
  // first.
  EXPECT_EQ(seen_row(17 + 3 * 18, A - 15, 5), "5 pts");  // the last attribute is shown too
}

TEST_F(MemberPages, ATallGridShowsEveryValueAndFacetRow)
{
  // 104 rows give each of the 83 lines a row of its own, from row 19 to 19 + 82 = 101, so no
  // scrolling hides the last.
  set_grid_rows(104);
  member->page = PAGE_PERSONALITY;
  member->page_reached[PAGE_PERSONALITY] = 1;
  member->custom_personality = 1;
  // The facets need an upper limit above zero here, because the member was made from a caste
  // without any personality ranges.
  for (int32_t f = 0; f < 50; ++f) member->facet_max[f] = 100;
  set_mouse(0, 0, false);
  render_top();
  EXPECT_EQ(seen_row(19, 1, 3), "Law");
  EXPECT_EQ(seen_row(19 + 82, 1, 28), "   --> Inclined to create ar");  // the first band starts on its last column
  EXPECT_EQ(seen_row(19, 50, 4), " N/A");  // no own value: the culture's 0
}

}  // namespace

namespace {

TEST_F(MemberBackground, TheBackgroundPageNamesWhatEachEntryIs)
{
  historical_entityst *religion = add_religion(80, true);
  world_sitest *site = add_site(5, nullptr, -1);
  add_temple(*site, *religion, 2, 50);
  member->home_sites = {site};
  member->start_site = site->id;
  screen->step = SETUP_CHARACTER;
  member->page = PAGE_BACKGROUND;
  member->page_reached[PAGE_BACKGROUND] = 1;
  member->background_tab = 2;
  // The pair -1 and -1 is the entry for believing nothing, which is listed as None.
  member->belief_kinds = {1, -1};
  member->belief_ids = {80, -1};
  member->religion = 80;
  member->deity = 900;
  set_mouse(0, 0, false);
  render_top();
  EXPECT_TRUE(shows("Religion with temple"));
  EXPECT_TRUE(shows("None"));
  EXPECT_TRUE(shows("Believe"));
  EXPECT_TRUE(shows("Doubt"));

  member->background_tab = 1;
  // Three parallel lists describe one occupation: its kind, the id of the assignment and the
  // profession it gives.
  member->occupation_kinds = {0};
  member->occupation_ids = {12};
  member->occupation_professions = {PROFESSION_RECRUIT};
  render_top();
  EXPECT_TRUE(shows("Squad member"));
  EXPECT_FALSE(shows("Believe"));

  // The tabs share the page, so the words of the belief tab must be gone as soon as another one is
  // shown.
  member->background_tab = 0;
  render_top();
  EXPECT_TRUE(shows("Hamlet"));
}

}  // namespace

namespace {

TEST_F(AdventureSetup, TheRaceStepSizesTheMapAndItsListDragsToTheEnds)
{
  // Far more races than one page can show, so that the list gets a scroll bar to drag.
  for (int32_t i = 0; i < 40; ++i) add_creature("creature" + std::to_string(i), true);
  world_layer_bufferst buffer;
  world_layer_bufferst *saved = gps.world_layer_buffer;
  // The global pointer refers to a local buffer for a while. It is put back before the buffer goes
  // out of scope.
  gps.world_layer_buffer = &buffer;
  viewscreen_setupadventurest *screen = open_screen();
  screen->mode = ADVENTURE_MODE_ORDINARY;
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_RACE);
  EXPECT_EQ(buffer.width_percent, 60);
  EXPECT_EQ(buffer.height_percent, 80);
  // Set back to full size by hand, so that a second resize would be noticed; on the wilderness
  // step a refresh leaves the size alone.
  buffer.width_percent = buffer.height_percent = 100;
  screen->step = SETUP_WILDERNESS_RACE;
  screen->refresh();
  EXPECT_EQ(buffer.width_percent, 100);
  screen->step = SETUP_RACE;
  gps.world_layer_buffer = saved;

  const int32_t page = (gps.rows - 18) / 3;
  ASSERT_GT(int32_t(screen->race_list.size()), page);
  enabler.mouse_left_held = true;
  screen->race_dragging = true;
  // The pointer goes to the lower end of the bar and then to the upper one. The list must reach
  // its last full page and its first entry exactly.
  set_mouse(5, page * 3 + 10);
  screen->logic();
  EXPECT_EQ(screen->race_scroll, int32_t(screen->race_list.size()) - page);
  set_mouse(5, 13);
  screen->logic();
  EXPECT_EQ(screen->race_scroll, 0);
  enabler.mouse_left_held = false;
  // Letting go of the button ends the drag in the next frame, even without any movement.
  screen->logic();
  EXPECT_FALSE(screen->race_dragging);
}

}  // namespace

namespace {

TEST_F(AdventureSetup, InGraphicsTheMapMarksTheCivilisationsSitesAndHidesWhenNothingIsMarked)
{
  const int32_t race = add_creature("dwarf", false);
  historical_entityst *civ = add_civ();
  world_sitest *site = add_site(5, civ, race);
  site->pos_x = site->pos_y = 3;
  // The square has to be flagged as well, since the map finds a site through its square and not by
  // walking the list of sites.
  world.world_data->square(3, 3).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  // The whole table is copied before single entries are replaced, so one assignment at the end
  // brings all of them back.
  const auto saved_textures = std::make_unique<texture_index_tablest>(gps.texture_indices);
  const bool saved_graphics = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  gps.texture_indices.slot[TS_GRASSLAND_TEMP] = 1;
  gps.texture_indices.slot[TS_MAP_YOUR_CIV] = 4242;
  world_layer_bufferst buffer;
  buffer.resize_tiles(8, 8);
  world_layer_bufferst *saved_buffer = gps.world_layer_buffer;
  gps.world_layer_buffer = &buffer;

  viewscreen_setupadventurest *screen = open_screen();
  screen->mode = ADVENTURE_MODE_ORDINARY;
  screen->render(0);
  // Bit 0 of the buffer's flags decides whether the map is shown; it follows the step and the list
  // of marked civilisations at each render.
  EXPECT_EQ(buffer.flags & 1, 0);  // the mode step has no map
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_RACE);
  ASSERT_EQ(screen->marked_civs, std::vector<int32_t>{civ->id});
  screen->render(0);
  EXPECT_EQ(buffer.flags & 1, 1);
  // The world's middle (2, 2) in the middle of the buffer: the site's square
  // at column and row 5.
  EXPECT_EQ(buffer.fixed[WORLD_MARKER][5 * 8 + 5], 4242);
  EXPECT_EQ(buffer.fixed[WORLD_MARKER][5 * 8 + 4], 0);
  screen->marked_civs.clear();
  screen->render(0);
  EXPECT_EQ(buffer.flags & 1, 0);

  gps.world_layer_buffer = saved_buffer;
  gps.texture_indices = *saved_textures;
  if (!saved_graphics) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}

TEST_F(AdventureSetup, WildernessCreaturesNearASiteAreOfferedAndMarkOnlyTheirCivilisations)
{
  const int32_t dwarf = add_creature("dwarf", false);
  const int32_t troll = add_creature("troll", false);
  // The flag on the creature makes its local populations playable. Without it the trolls would
  // live in the region and still not be offered.
  world.raws.creatures.creatures[size_t(troll)]->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_CONTROLLABLE);
  historical_entityst *civ = add_civ();
  historical_entityst *other = add_civ();
  world_sitest *site = add_site(5, civ, dwarf);
  site->pos_x = site->pos_y = 3;
  add_site(5, other, dwarf);  // at (0, 0), out of the trolls' region
  world_datast &data = *world.world_data;
  auto *region = new world_regionst();
  auto *population = new population_entryst();
  population->race = int16_t(troll);
  region->populations.push_back(population);
  data.regions.push_back(region);
  data.regions.push_back(new world_regionst());
  // Region 0 with the trolls covers the squares from 2 on in both directions. The first site, at
  // 3, lies in it, and the second, at 0, in the empty region 1.
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) data.square(x, y).region_index = x >= 2 && y >= 2 ? 0 : 1;

  viewscreen_setupadventurest *screen = open_screen();
  screen->mode = ADVENTURE_MODE_ORDINARY;
  press(*screen, interface_key::SELECT);
  // The civilisations' own race, then the wilderness entry.
  ASSERT_EQ(screen->race_list, (std::vector<int32_t>{dwarf, -1}));
  press(*screen, interface_key::ADVENTURE_LIST_SCROLL_DOWN);
  // The wilderness entry marks only the civilisation whose site lies near the trolls, although
  // both civilisations have dwarves to play.
  EXPECT_EQ(screen->marked_civs, std::vector<int32_t>{civ->id});
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_WILDERNESS_RACE);
  EXPECT_EQ(screen->wilderness_race_list, std::vector<int32_t>{troll});
  EXPECT_EQ(screen->marked_civs, std::vector<int32_t>{civ->id});
  press(*screen, interface_key::SELECT);
  ASSERT_EQ(screen->step, SETUP_CIVILIZATION);
  EXPECT_EQ(screen->civ_list, std::vector<int32_t>{civ->id});
  // The civilisation step looks the same as for an ordinary race, so the screen remembers which
  // way it was reached.
  EXPECT_EQ(screen->race_from_wilderness, 1);
}

// A member's looks: the appearance follows its home population unless fully
// random, the page shows the caste's description, and the age counts days.
class MemberLooks : public MemberBackground {
 protected:
  void SetUp() override
  {
    MemberBackground::SetUp();
    caste_rawst &c = *world.raws.creatures.creatures[size_t(race)]->caste[0];
    auto *height = c.body_appearance_modifiers.push_back(new caste_appearance_modifierst());
    // The seven points of the height range, of which 100 is the middle and 95 to 105 the normal
    // band.
    const int32_t ranges[7] = {90, 95, 98, 100, 102, 105, 110};
    std::copy(std::begin(ranges), std::end(ranges), height->ranges);
    height->genetic_model = 0;
    height->gene_slot = 0;
    height->gene_index = 0;
    c.appearance_slot_count = 2;
    c.description = "A tall creature of the woods.";
    auto *population = new entity_populationst();
    population->id = 3;
    population->races = {int16_t(race)};
    auto *tallest = new forced_appearancest();
    // The population narrows the height to the upper end of the normal band, so that every member
    // rolled from it comes out at 105.
    tallest->body_ranges = {{0, 255, 255}};
    population->appearances = {tallest};
    world.entity_populations.push_back(population);
  }
  void TearDown() override
  {
    // Tests of this fixture change the global calendar; it is restored before the base fixture
    // takes the world apart.
    year = saved_year;
    season_count = saved_tick;
    MemberBackground::TearDown();
  }
  // The initialisers run when the fixture is constructed, before SetUp and before the test can
  // change the date.
  int32_t saved_year = year, saved_tick = season_count;
};

TEST_F(MemberLooks, FullRandomLooksIgnoreTheHomePopulation)
{
  member->population_group = 3;
  // Several seeds are tried, because one equal height could be chance. From the population all
  // eight are 105, and fully random ones must differ.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    push_random_seed(seed);
    screen->roll_appearance(false);
    pop_random_generator();
    ASSERT_EQ(member->body.body_modifiers.size(), 1u);
    EXPECT_EQ(member->body.body_modifiers[0], 105) << seed;
    EXPECT_EQ(member->appearance_full_random, 0);
  }
  std::set<int32_t> heights;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    push_random_seed(seed);
    screen->roll_appearance(true);
    pop_random_generator();
    heights.insert(member->body.body_modifiers[0]);
  }
  EXPECT_EQ(member->appearance_full_random, 1);
  EXPECT_GT(heights.size(), 1u);
  // Without a population the breed gives the ranges.
  member->population_group = -1;
  member->breed = 12;
  // A breed id alone is not enough: the world must hold the breed, so the answer changes only once
  // it has been added.
  EXPECT_FALSE(member_has_local_population(*member));
  auto breed = std::make_unique<breedst>();
  breed->id = 12;
  breed->appearance.body_ranges = {{0, 255, 255}};
  world.world_data->breeds.push_back(std::move(breed));
  EXPECT_TRUE(member_has_local_population(*member));
  screen->roll_appearance(false);
  EXPECT_EQ(member->body.body_modifiers[0], 105);
}

TEST_F(MemberLooks, WithoutABodyDescriptionThePageHoldsOnlyTheCasteDescription)
{
  screen->roll_appearance(false);
  EXPECT_EQ(member->appearance_text, std::vector<std::string>{"A tall creature of the woods."});
  // No caste, no text.
  member->caste = 5;
  screen->rebuild_appearance_text();
  EXPECT_TRUE(member->appearance_text.empty());
}

TEST_F(MemberLooks, AStrikingBuildIsToldAboveTheCasteDescription)
{
  caste_rawst &c = *world.raws.creatures.creatures[size_t(race)]->caste[0];
  c.body_appearance_modifiers[0]->type = 0;  // HEIGHT
  // A high importance makes the height worth telling; sex 1 gives the word He.
  c.body_appearance_modifiers[0]->importance = 1000;
  c.sex = 1;
  member->body.body_modifiers = {160};
  screen->rebuild_appearance_text();
  // 160 lies 55 above the normal band: incredibly tall.
  EXPECT_EQ(member->appearance_text,
            (std::vector<std::string>{"He is incredibly tall.  ", " ", "A tall creature of the woods."}));
}

TEST_F(MemberLooks, AgeCountsDaysFromTheBirthTick)
{
  gamemode = GAMEMODE_NONE;
  year = 220;
  season_count = 1200;
  member->birth_year = 200;
  member->birth_season_count = 0;
  // A year has 336 days and 1200 ticks make one day. From the start of year 200 to the second day
  // of year 220 there are 337 + 19 * 336 = 6721 days.
  EXPECT_EQ(character_age_in_days(*member), 337 + 19 * 336);
  member->birth_season_count = -1;
  // An unknown birth tick of -1 counts like the start of the year: 20 * 336 + 1 is again 6721.
  EXPECT_EQ(character_age_in_days(*member), 20 * 336 + 1);
}

TEST_F(MemberLooks, ANewHomeRerollsTheLooksOnceTheAppearanceWasSeen)
{
  // A value that no roll from the caste's ranges can give, so a reroll shows itself by replacing
  // it.
  member->body.body_modifiers = {1};
  screen->rebuild_background_text();
  EXPECT_EQ(member->body.body_modifiers, std::vector<int32_t>{1});
  member->page_reached[PAGE_APPEARANCE] = 1;
  member->appearance_full_random = 1;
  screen->rebuild_background_text();
  // Fully random looks do not depend on the home, so a rebuilt background leaves them as they are.
  EXPECT_EQ(member->body.body_modifiers, std::vector<int32_t>{1});
  member->appearance_full_random = 0;
  screen->rebuild_background_text();
  ASSERT_EQ(member->body.body_modifiers.size(), 1u);
  EXPECT_NE(member->body.body_modifiers[0], 1);
}

TEST(BreedList, FindsByIdHalvingLongLists)
{
  world_datast data;
  // The sizes lie on both sides of 64, where the search changes its way of working, and include
  // the empty list.
  for (int32_t n : {0, 64, 65, 200}) {
    data.breeds.clear();
    for (int32_t i = 0; i < n; ++i) {
      data.breeds.push_back(std::make_unique<breedst>());
      data.breeds.back()->id = 10 + 3 * i;
    }
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(data.find_breed(10 + 3 * i), data.breeds[size_t(i)].get()) << n;
    // Ids run 10, 13, 16 and so on. 9 lies before the first, 11 between two entries and the last
    // one just behind the end, and none may be matched to a neighbour.
    EXPECT_EQ(data.find_breed(9), nullptr);
    EXPECT_EQ(data.find_breed(11), nullptr);
    EXPECT_EQ(data.find_breed(10 + 3 * n), nullptr);
  }
}

TEST_F(AdventureSetup, CavernCreaturesUnderDeepSitesSortATownAfterAForestRetreat)
{
  push_random_seed(71);  // a missing feature block is made new
  const int32_t dwarf = add_creature("dwarf", false);
  const int32_t troll = add_creature("troll", false);
  world.raws.creatures.creatures[size_t(troll)]->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_CONTROLLABLE);
  historical_entityst *town_civ = add_civ();
  historical_entityst *retreat_civ = add_civ();
  world_sitest *town = add_site(5, town_civ, dwarf);
  world_sitest *retreat = add_site(4, retreat_civ, dwarf);
  town->pos_x = town->pos_y = 1;
  retreat->pos_x = retreat->pos_y = 3;
  // Both sites reach down to layer 1, which puts the cavern under them within reach of their
  // people.
  for (world_sitest *site : {town, retreat}) site->top_layer = site->bottom_layer = 1;
  world_datast &data = *world.world_data;
  auto *cavern = new world_underground_regionst();
  cavern->id = 0;
  cavern->depth = 0;
  // The squares are parallel lists, one entry for each: (1, 1) under the town and (3, 3) under the
  // retreat, both at depth -10.
  cavern->square_x = {1, 3};
  cavern->square_y = {1, 3};
  cavern->square_min_z = cavern->square_max_z = {-10, -10};
  cavern->feature_init = std::make_unique<feature_initst>();
  cavern->feature_init->feature = std::make_unique<featurest>();
  auto trolls = std::make_unique<population_entryst>();
  trolls->race = int16_t(troll);
  cavern->feature_init->feature->populations.push_back(std::move(trolls));
  data.underground_regions.push_back(cavern);

  viewscreen_setupadventurest screen;
  std::vector<std::pair<int32_t, int32_t>> wild;  // entity, key
  for (const setup_race_optionst *option : screen.race_options)
    if (option->flags & RACE_OPTION_WILDERNESS) wild.emplace_back(option->entity, option->sort_key);
  // The ranks are the reverse of those on the surface: the retreat's key is the race plus 1000000
  // and the town's the race plus 3000000. The town comes later although it was added first.
  EXPECT_EQ(wild, (std::vector<std::pair<int32_t, int32_t>>{{retreat_civ->id, troll + 1000000},
                                                             {town_civ->id, troll + 3000000}}));
  // The civilisations' own options, found on the surface, come first.
  ASSERT_FALSE(screen.race_options.empty());
  EXPECT_EQ(screen.race_options.front()->race, dwarf);
  pop_random_generator();
}

}  // namespace
