// The game type screen: which kinds of play a world offers, its clicks and
// keys, the descriptions, and where the choices lead; the chooser it opens
// for a keepstead.
#include <gtest/gtest.h>

#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "core/enabler.h"
#include "persist/region_update.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_choose_game_type.h"
#include "world/calendar.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_legends.h"
#include "screens/viewscreen_title.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Runs the front-end screens against a small made-up world and checks what they offer, draw and
// hand on. Each test gets a fresh 5 by 5 world, fills in civilisations, creatures or terrain, and
// only then builds a screen, because the screens work out their choices while being constructed.
// Clicks, keys and drawing go through the top of the screen stack, and the results are read from
// the screen's fields, the global game mode and the recorded sounds. TearDown puts the shared
// globals back, so no test sees the world of another.
class ChooseGameType : public front_end_fixture {
 protected:
  void SetUp() override
  {
    front_end_fixture::SetUp();
    world.world_data = new world_datast();
    world.world_data->allocate(5, 5);
    set_sound_event_player([this](int32_t event) { sounds.push_back(event); });
    saved_help_ = game.main_interface.help_popup;
  }
  void TearDown() override
  {
    // The player set in SetUp holds a pointer to this fixture, so it is taken away before anything
    // else goes.
    set_sound_event_player(nullptr);
    // The entities point at their definitions in raws, so they are deleted before them.
    for (historical_entityst *e : world.entities) delete e;
    world.entities.clear();
    for (entity_rawst *r : raws) delete r;
    raws.clear();
    world.raws.creatures.clear_creatures();
    delete world.world_data;
    world.world_data = nullptr;
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    game.main_interface.help_popup = saved_help_;
    front_end_fixture::TearDown();
  }

  // A civilisation whose definition carries the flags.
  historical_entityst *add_civ(std::initializer_list<int32_t> flags, int16_t race = 0)
  {
    // The definition is owned by the fixture through raws, not by the world, and lives until
    // TearDown even when a test throws its entities away earlier.
    auto *raw = new entity_rawst();
    for (int32_t f : flags) raw->flags.set_flag(f);
    raws.push_back(raw);
    auto *entity = new historical_entityst();
    entity->type = 0;
    // The id equals the position in world.entities, so the first civilisation added gets 0 and the
    // next 1.
    entity->id = int32_t(world.entities.size());
    entity->race = race;
    entity->entity_raw = raw;
    world.entities.push_back(entity);
    return entity;
  }
  // The default of 120 counts as land. The table of cases below pins the range: 100 and 149 are
  // land, 90 and 150 are not.
  void land_at(int32_t x, int32_t y, int16_t elevation = 120)
  {
    world.world_data->value(x, y, WORLD_SQUARE_ELEVATION) = elevation;
  }

  // The middle of the content column, which the buttons are centred on. A click 20 columns to its
  // left still hits a button, while one 21 to its right misses.
  static int32_t middle()
  {
    int32_t l = 0, r = 0;
    get_content_column_range(l, r);
    return (l + r) / 2;
  }
  // Buttons follow one another every three rows from a third of the way down, and the added 1
  // picks the middle row of each. On a screen of 60 rows the first is clicked at row 21 and the
  // second at row 24.
  static int32_t button_row(int32_t i) { return gps.rows / 3 + 3 * i + 1; }

  // Puts a new screen on top of the stack. A test that keeps the pointer reads a closed screen's
  // state before calling remove_closed_screens.
  viewscreen_choose_game_typest *open()
  {
    auto *screen = new viewscreen_choose_game_typest();
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
  }

  std::vector<entity_rawst *> raws;
  // The sound events in the order they were played; an empty list proves silence.
  std::vector<int32_t> sounds;
  // Saved because tests of the start site chooser close the help popup by writing to it directly.
  help_popupst saved_help_;
};

// The numbers in the expected lists are the choices themselves: 0 is the keepstead, 1 is
// individual play and 2 is legends, in the order of their buttons.
TEST_F(ChooseGameType, TheKindsOfPlayFollowTheWorld)
{
  struct casest {
    const char *what;
    bool keepstead_civ, individual_civ, outsider_creature;
    int16_t elevation;  // of one square
    bool lake, site;
    std::vector<int32_t> expected;
  };
  // Choice 0 needs only a civilisation that can control a site, even where there is no land.
  // Choice 1 needs a playable individual or an outsider creature, and also a land square or a
  // site. Choice 2 is there in every case. So elevation 90 with both kinds of civilisation gives 0
  // and 2, while elevation 10 with a site and only an individual civilisation gives 1 and 2.
  const std::vector<casest> cases = {
      {"no playable civilisation", false, false, false, 120, false, false, {2}},
      {"playable but no land", true, true, false, 90, false, false, {0, 2}},
      {"land only in a lake", true, true, false, 120, true, false, {0, 2}},
      {"upper bound excluded", true, true, false, 150, false, false, {0, 2}},
      {"a site is land enough", false, true, false, 10, false, true, {1, 2}},
      {"individual play on land", true, true, false, 100, false, false, {0, 1, 2}},
      {"an outsider creature on land", false, false, true, 149, false, false, {1, 2}},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the world is emptied by hand between them; otherwise a
    // civilisation from one row would add choices to the next.
    for (historical_entityst *e : world.entities) delete e;
    world.entities.clear();
    world.raws.creatures.clear_creatures();
    delete world.world_data;
    // A new world also drops the lake and site flags of the previous case, which setting the
    // elevation again would leave behind.
    world.world_data = new world_datast();
    world.world_data->allocate(5, 5);
    if (c.keepstead_civ) add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE});
    if (c.individual_civ) add_civ({ENTITY_RAW_FLAG_ALL_MAIN_POPS_CONTROLLABLE});
    if (c.outsider_creature) {
      auto *creature = new creature_rawst();
      // The flag set is given its full size before a bit in it is set.
      creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
      creature->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE);
      world.raws.creatures.creatures.push_back(creature);
    }
    // The other 24 squares keep their freshly allocated values, which do not count as land, so
    // this square alone decides the case.
    land_at(3, 2, c.elevation);
    if (c.lake) world.world_data->square(3, 2).flags.set_flag(WORLD_SQUARE_IS_LAKE);
    if (c.site) world.world_data->square(3, 2).flags.set_flag(WORLD_SQUARE_HAS_SITE);
    // Built last, since the constructor reads the world, and kept off the screen stack because
    // only its list of choices matters.
    viewscreen_choose_game_typest screen;
    EXPECT_EQ(screen.game_types, c.expected);
  }
}

TEST_F(ChooseGameType, OnlyLegendsAndBackAreDrawnWithoutPlayableCivilisations)
{
  open();
  render_top();
  EXPECT_TRUE(shows("Select a game type to begin!"));
  EXPECT_TRUE(shows("Legends"));
  EXPECT_TRUE(shows("Back to title menu"));
  EXPECT_FALSE(shows("Keepstead"));
  EXPECT_FALSE(shows("Adventurer"));
}

// The first two clicks miss every button and the third hits Back. With no civilisation there are
// just two buttons, Legends at row 0 and Back at row 1.
TEST_F(ChooseGameType, AClickBetweenButtonsStaysLatchedAndTheBackButtonIsSilent)
{
  viewscreen_choose_game_typest *screen = open();
  const int32_t M = middle();
  // Beside the column band, and below the last button.
  for (auto [x, y] : {std::pair{M + 21, button_row(0)}, std::pair{M, button_row(2) + 1}}) {
    click_at(x, y);
    ui_key_set none;
    screen->feed(none);
    // A click that no button used stays set for whoever looks at it next; the screen clears it
    // only when it acts on it.
    EXPECT_TRUE(enabler.mouse_left_click);
    EXPECT_EQ(screen->state, VIEWSCREEN_RUNNING);
  }
  click_at(M - 20, button_row(1));  // Back: the second button of two
  ui_key_set none;
  screen->feed(none);
  // Here the click was used, so the latch is down again and a held click cannot press a button on
  // the next screen.
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  // Back by mouse makes no sound, unlike the leave key in the next test, though both lead to the
  // title.
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(gametype, GAMETYPE_NONE);
  EXPECT_EQ(gamemode, GAMEMODE_NONE);
  // The new title is already the first child of the root view while the old screen still waits to
  // be removed.
  auto *title = dynamic_cast<viewscreen_titlest *>(gview.view.child);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->clean_pending);
}

TEST_F(ChooseGameType, LeavingPlaysTheBackSoundAndGoesToTheTitle)
{
  viewscreen_choose_game_typest *screen = open();
  press_top(interface_key::LEAVESCREEN);
  // Exactly one event is expected, so a sound played twice fails as well.
  EXPECT_EQ(sounds, std::vector<int32_t>{SOUND_EVENT_TEXT_ENTRY_DONE});
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  EXPECT_NE(dynamic_cast<viewscreen_titlest *>(gview.view.child), nullptr);
}

// Keeps the address of the first line across two drawings. An unchanged address and count show
// that the text was kept rather than built again or added to.
TEST_F(ChooseGameType, AHoveredDescriptionIsBuiltOnceAndShown)
{
  add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE});
  viewscreen_choose_game_typest *screen = open();
  // The keepstead has to be the first button, as the mouse is placed over row 0. Without land,
  // individual play is missing and the list is 0 and 2.
  ASSERT_EQ(screen->game_types, (std::vector<int32_t>{0, 2}));
  set_mouse(middle(), button_row(0));
  render_top();
  EXPECT_TRUE(shows("Embark with a group to start a settlement."));
  const owned_string_list &lines = screen->description(0);
  ASSERT_GT(lines.size(), 3u);
  const std::string *first = lines[0];
  const size_t count = lines.size();
  render_top();
  EXPECT_EQ(screen->description(0).size(), count);
  EXPECT_EQ(screen->description(0)[0], first);
  // The text is wrapped so that no line is longer than 49 characters.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_LE(lines[i]->size(), 49u);
  // The entry for choice 2, legends, was never hovered and so was never built: descriptions are
  // made on demand, one choice at a time.
  EXPECT_TRUE(screen->description_lines[2].empty());
}

TEST_F(ChooseGameType, KeepsteadLeadsThroughTheRegionUpdateToTheChooser)
{
  // The region update moves the clock on; it and the frame flags are put
  // back afterwards.
  struct restore_clock {
    int32_t y = year, tick = season_count, timer = season_timer, phase = precise_phase;
    int8_t s = season;
    uint32_t flags = enabler.flags;
    // Restoring in a destructor also covers a failing ASSERT, which leaves the test function
    // early.
    ~restore_clock()
    {
      year = y, season_count = tick, season_timer = timer, precise_phase = phase, season = s;
      enabler.flags = flags;
    }
  } clock;
  // The race of 7 differs from the default 0, so the check on race_id further down cannot pass by
  // accident.
  historical_entityst *civ = add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE}, 7);
  viewscreen_choose_game_typest *screen = open();
  // Row 0 is the keepstead, since the world has no land for individual play.
  click_top(middle(), button_row(0));
  EXPECT_EQ(gametype, 0);
  EXPECT_EQ(gamemode, GAMEMODE_KEEPSTEAD);
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  auto *update = dynamic_cast<viewscreen_update_regionst *>(gview.view.child);
  ASSERT_NE(update, nullptr);
  remove_closed_screens();
  // Fourteen days at 1200 ticks a frame.
  for (int frame = 0; frame < 20 && update->state == VIEWSCREEN_RUNNING; ++frame) update->logic();
  // The loop above gives up after 20 frames, so an update that never finishes leaves itself on top
  // and fails the next check instead of hanging the test.
  remove_closed_screens();
  auto *chooser = dynamic_cast<viewscreen_choose_start_sitest *>(get_top_screen());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(plotinfo.civ_id, civ->id);
  EXPECT_EQ(plotinfo.race_id, 7);
  // The view starts in the middle of the map: 5 squares halved and rounded down is 2.
  EXPECT_EQ(chooser->world_view_x, 2);
  // A corner of -1 means that no rectangle has been placed yet, and -1 below means that no site is
  // to be reclaimed.
  EXPECT_EQ(chooser->embark_x1, -1);
  EXPECT_EQ(chooser->reclaim_site_id, -1);
}

TEST_F(ChooseGameType, LegendsOpensTheBrowserWhoseLeaveComesBack)
{
  open();
  // Without a civilisation Legends moves up to the first button; with a keepstead on offer the
  // same row would start one.
  click_top(middle(), button_row(0));
  EXPECT_EQ(gametype, GAME_TYPE_CHOICE_LEGENDS);
  remove_closed_screens();
  auto *legends = dynamic_cast<viewscreen_legendsst *>(get_top_screen());
  ASSERT_NE(legends, nullptr);
  press_top(interface_key::LEAVESCREEN);
  remove_closed_screens();
  EXPECT_NE(dynamic_cast<viewscreen_choose_game_typest *>(get_top_screen()), nullptr);
}

// The same setup under its own suite name, for the chooser that a keepstead leads to.
class ChooseStartSite : public ChooseGameType {};

// Adds civilisations from the least to the most preferred and asks again after each. Each newcomer
// pushes out the earlier ones, which shows that the result holds only the best group and not a
// sorted list of all.
TEST_F(ChooseStartSite, OriginCivilisationsComeInPasses)
{
  // A civilisation holding a site comes first; a fallen one only when no
  // other is left.
  historical_entityst *fallen = add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE});
  fallen->flags = 16;
  EXPECT_EQ(choose_origin_civilisations(), std::vector<historical_entityst *>{fallen});
  historical_entityst *homeless = add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE});
  EXPECT_EQ(choose_origin_civilisations(), std::vector<historical_entityst *>{homeless});
  historical_entityst *settled = add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE});
  auto *site = new world_sitest();
  auto *link = new entity_site_linkst();
  // The site is tied to the civilisation by id, so the last one added counts as holding a site
  // while the other two stay without.
  link->entity_id = settled->id;
  link->flags = 1;
  site->entity_links.push_back(link);
  world.world_data->sites.push_back(site);
  EXPECT_EQ(choose_origin_civilisations(), std::vector<historical_entityst *>{settled});
  // The list is emptied before the link is freed, so the site that stays in the world holds no
  // dangling pointer.
  site->entity_links.clear();
  delete link;
}

TEST_F(ChooseStartSite, WithoutACivilisationTheOriginStaysUnset)
{
  // Set by hand, because plotinfo is global and an earlier test may have left a civilisation in
  // it.
  plotinfo.civ_id = -1;
  viewscreen_choose_start_sitest chooser;
  EXPECT_TRUE(chooser.civ_choices.empty());
  EXPECT_EQ(plotinfo.civ_id, -1);
  // Without vein or cluster ores the rows are the criteria alone.
  EXPECT_EQ(chooser.finder_rows, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19, 20, 21}));
  // The first criterion starts from the current width of the rectangle, while a category such as
  // criterion 2 starts unset at -1.
  EXPECT_EQ(chooser.finder_values[0], chooser.embark_width);
  EXPECT_EQ(chooser.finder_values[2], -1);
}

TEST_F(ChooseStartSite, TheCursorStaysOnTheMap)
{
  viewscreen_choose_start_sitest chooser;
  game.main_interface.help_popup.open = 0;  // the player answers the start topic
  // The view starts at 2, 2. Ten to the left stops at column 0 instead of going negative, and one
  // down gives row 3.
  chooser.move_world_view(-10, 1);
  EXPECT_EQ(chooser.world_view_x, 0);
  EXPECT_EQ(chooser.world_view_y, 3);
  // A fast step from row 3 would leave the map of 5 rows, so it stops at row 4, and the embark
  // square follows it there.
  ui_key_set keys{interface_key::CURSOR_DOWN_FAST};
  chooser.feed(keys);
  EXPECT_EQ(chooser.world_view_y, 4);
  EXPECT_EQ(chooser.embark_square_y, 4);
}

TEST_F(ChooseStartSite, FinderRowClicksStepAndWrap)
{
  struct casest {
    int32_t id, from, step, to;
  };
  // For a category, a step of 1 lowers the value and a step of -1 raises it. From -1 a step of 1
  // wraps to the highest value, which is 2 for criterion 2, 3 for criterion 19 and 1 for criterion
  // 9. From the highest value a step of -1 comes back to -1.
  const casest cases[] = {
      {0, 16, 1, 1},  {1, 1, -1, 16}, {0, 4, 1, 5},   // dimensions add and wrap within 1..16
      {2, -1, 1, 2},  {2, 2, -1, -1}, {4, 0, 1, -1},  // categories subtract and wrap through -1
      {19, -1, 1, 3}, {19, 3, -1, -1}, {9, -1, 1, 1}, {21, 1, -1, -1},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " from " + std::to_string(c.from));
    EXPECT_EQ(step_finder_criterion(c.id, c.from, c.step), c.to);
  }
  viewscreen_choose_start_sitest chooser;
  chooser.finder_values[0] = 16;
  // Row 0 shows criterion 0, so the click has to take the stored width from 16 round to 1, just as
  // the plain function does.
  chooser.click_finder_row(0, 1);
  EXPECT_EQ(chooser.finder_values[0], 1);
  chooser.click_finder_row(99, 1);  // past the rows: nothing
}

// A metal goes from unset to required, then to excluded, then back to unset. Membership in the two
// lists is the whole state, and a metal is in at most one of them.
TEST_F(ChooseStartSite, AMetalCyclesThroughRequiredAndExcluded)
{
  viewscreen_choose_start_sitest chooser;
  // The rows name metals 9, 3 and 5 out of order, so the sorted results below come from the
  // insertion and not from the order of the rows.
  chooser.finder_rows = {0, FINDER_METAL_ROW_BASE + 9, FINDER_METAL_ROW_BASE + 3, FINDER_METAL_ROW_BASE + 5};
  chooser.click_finder_row(1, 1);
  chooser.click_finder_row(3, 1);
  // A step of -1 from unset also makes the metal required, so the direction of the click does not
  // matter here.
  chooser.click_finder_row(2, -1);
  EXPECT_EQ(chooser.finder_inorganics_yes, (std::vector<int16_t>{3, 5, 9}));
  chooser.click_finder_row(1, 1);
  chooser.click_finder_row(2, 1);
  EXPECT_EQ(chooser.finder_inorganics_yes, std::vector<int16_t>{5});
  EXPECT_EQ(chooser.finder_inorganics_no, (std::vector<int16_t>{3, 9}));
  // Metal 9 was excluded, so this third click drops it from both lists and leaves 3 and 5
  // untouched.
  chooser.click_finder_row(1, 1);
  EXPECT_EQ(chooser.finder_inorganics_no, std::vector<int16_t>{3});
  EXPECT_EQ(chooser.finder_inorganics_yes, std::vector<int16_t>{5});
}

TEST_F(ChooseStartSite, TheRectangleSizeStaysWithinItsBounds)
{
  d_init.max_embark_dim = 6;
  viewscreen_choose_start_sitest chooser;
  // Ten steps are more than the whole range from 2 to 6, so both sides run into their limits.
  // Width and height move independently, one growing while the other shrinks.
  for (int i = 0; i < 10; ++i) chooser.resize_embark(1, -1);
  EXPECT_EQ(chooser.embark_width, 6);
  EXPECT_EQ(chooser.embark_height, 2);
  for (int i = 0; i < 10; ++i) chooser.resize_embark(-1, 1);
  EXPECT_EQ(chooser.embark_width, 2);
  EXPECT_EQ(chooser.embark_height, 6);
}

TEST_F(ChooseStartSite, ACivilisationRowMakesItTheOrigin)
{
  add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE}, 3);
  historical_entityst *second = add_civ({ENTITY_RAW_FLAG_SITE_CONTROLLABLE}, 5);
  // Built after both civilisations were added, since civ_choices is filled in the constructor.
  viewscreen_choose_start_sitest *chooser = new viewscreen_choose_start_sitest();
  add_viewscreen(chooser, VIEWSCREEN_ON_TOP, nullptr);
  game.main_interface.help_popup.open = 0;  // the player answers the start topic
  ASSERT_EQ(chooser->civ_choices.size(), 2u);
  // Any values other than -1 will do; they show that changing the origin drops the old site and
  // group.
  plotinfo.site_id = 4;
  plotinfo.group_id = 6;
  chooser->civ_page = true;
  int32_t l = 0, r = 0;
  get_content_column_range(l, r);
  // Entries are three rows high from row 2 on, so the second covers rows 5 to 7 and row 6 is its
  // middle.
  click_top(r - 30, 2 + 3 + 1);  // the second row
  EXPECT_EQ(plotinfo.civ_id, second->id);
  EXPECT_EQ(plotinfo.race_id, 5);
  EXPECT_EQ(plotinfo.site_id, -1);
  EXPECT_EQ(plotinfo.group_id, -1);
  EXPECT_TRUE(chooser->civ_page);
}

// Rectangles are given in embark squares, 16 to a side of a world square, so this map runs from 0
// to 79 both ways.
TEST_F(ChooseStartSite, RectangleValidity)
{
  for (int32_t x = 0; x < 5; ++x)
    for (int32_t y = 0; y < 5; ++y) land_at(x, y, 120);
  // Water in the south-east corner, each of its squares with water around.
  for (int32_t x = 3; x < 5; ++x)
    for (int32_t y = 3; y < 5; ++y) land_at(x, y, 20);
  auto add_site = [](int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    auto *site = new world_sitest();
    site->type = type;
    site->global_x1 = x1, site->global_y1 = y1, site->global_x2 = x2, site->global_y2 = y2;
    world.world_data->sites.push_back(site);
  };
  // These three lie side by side under the first rectangle, 0 to 11, and do not stop an embark;
  // the town does.
  add_site(2, 0, 0, 3, 3);    // a cave
  add_site(7, 4, 0, 7, 3);    // a lair
  add_site(9, 8, 0, 11, 3);   // a camp
  add_site(5, 20, 20, 23, 23);  // a town
  viewscreen_choose_start_sitest chooser;
  EXPECT_TRUE(chooser.is_embark_rectangle_valid(0, 0, 11, 3));
  // Overlaps the town only at 20 and 21, which is enough to refuse it.
  EXPECT_FALSE(chooser.is_embark_rectangle_valid(18, 18, 21, 21));
  EXPECT_FALSE(chooser.is_embark_rectangle_valid(-1, 0, 2, 3));  // off the map
  // The last square is 79, so 81 is past the eastern edge.
  EXPECT_FALSE(chooser.is_embark_rectangle_valid(78, 0, 81, 3));
  EXPECT_FALSE(chooser.is_embark_rectangle_valid(-1, -1, -1, -1));  // never placed
  EXPECT_FALSE(chooser.is_embark_rectangle_valid(70, 70, 73, 73));  // all water
  EXPECT_TRUE(chooser.is_embark_rectangle_valid(30, 30, 33, 33));   // partly land
  // With a site chosen for reclaiming, the same rectangle over the town that was refused above is
  // accepted.
  chooser.reclaim_choice = 0;
  EXPECT_TRUE(chooser.is_embark_rectangle_valid(18, 18, 21, 21));
}

TEST_F(ChooseStartSite, EmbarkWarnings)
{
  // The usual size of 4 by 4 sets the limit of 16 squares that the large warning compares with.
  d_init.embark_rect_width = 4;
  d_init.embark_rect_height = 4;
  d_init.play_flags.clear_flag(D_INIT_PLAY_EMBARK_WARNING_ALWAYS);
  viewscreen_choose_start_sitest chooser;
  // One column by five rows is only 5 squares, so the size is fine and the width alone gives the
  // warning.
  EXPECT_EQ(chooser.compute_embark_warnings(0, 0, 0, 4), EMBARK_WARNING_NARROW);
  EXPECT_EQ(chooser.compute_embark_warnings(0, 0, 0, 16), EMBARK_WARNING_LARGE);  // 17 > 16
  EXPECT_EQ(chooser.compute_embark_warnings(0, 0, 3, 3), 0);
  // The call also stores the rectangle it was given, so the corner can be read back from the
  // chooser.
  EXPECT_EQ(chooser.embark_x2, 3);
  // A savage first column stops the examination before the salt of a later
  // one.
  world.world_data->value(0, 0, WORLD_SQUARE_SAVAGERY) = 70;
  world.world_data->value(1, 0, WORLD_SQUARE_SALINITY) = 70;
  // Columns 8 to 15 lie in the savage world square 0, and only 16 to 24 reach the salty square 1.
  // The 17 squares in one row also pass the limit of 16.
  EXPECT_EQ(chooser.compute_embark_warnings(8, 8, 24, 8), EMBARK_WARNING_LARGE | EMBARK_WARNING_SAVAGE);
  // Column 24 divided by 16 is world square 1, so this rectangle meets the salt without the savage
  // square. Two columns are not narrow.
  EXPECT_EQ(chooser.compute_embark_warnings(24, 6, 25, 9), EMBARK_WARNING_SALT_WATER);
  d_init.play_flags.set_flag(D_INIT_PLAY_EMBARK_WARNING_ALWAYS);
  // Nothing is wrong with this rectangle, so the setting alone brings up the warning.
  EXPECT_EQ(chooser.compute_embark_warnings(40, 40, 43, 43), EMBARK_WARNING_ALWAYS);
}

TEST_F(ChooseStartSite, BeginClearsEverySquaresFinderValue)
{
  // Stands for a value left by an earlier search, which would otherwise mix with the new results.
  world.world_data->square(2, 3).finder_value = 12;
  viewscreen_choose_start_sitest chooser;
  chooser.finder_result = 2;
  chooser.begin_finder_search();
  EXPECT_EQ(chooser.finder_result, -1);
  // Row 0 means that the search is running and starts with the first row of the map.
  EXPECT_EQ(chooser.finder_search_row, 0);
  EXPECT_EQ(world.world_data->square(2, 3).finder_value, -1);
}

TEST_F(ChooseStartSite, AMapClickZoomsInAndLeavingComesBack)
{
  auto *chooser = new viewscreen_choose_start_sitest();
  add_viewscreen(chooser, VIEWSCREEN_ON_TOP, nullptr);
  game.main_interface.help_popup.open = 0;  // the player answers the start topic
  click_top(gps.columns / 2 + 1, gps.rows / 2);  // one square east of the view
  EXPECT_TRUE(chooser->local_view);
  // World square 3 begins at embark square 48, and adding 8 lands in its middle.
  EXPECT_EQ(chooser->local_view_x, 16 * 3 + 8);
  EXPECT_EQ(chooser->local_view_y, 16 * 2 + 8);
  // In the zoomed-in view the key only goes back to the world map; the screen itself keeps
  // running.
  press_top(interface_key::LEAVESCREEN);
  EXPECT_FALSE(chooser->local_view);
  EXPECT_EQ(chooser->state, VIEWSCREEN_RUNNING);
}

}  // namespace

namespace {

// Checks the drawn text of the start site chooser. The tests set its state fields directly and
// draw again, so each view is reached without the clicks that normally lead to it.
class StartSiteDrawing : public ChooseGameType {
 protected:
  viewscreen_choose_start_sitest *open_chooser()
  {
    auto *chooser = new viewscreen_choose_start_sitest();
    add_viewscreen(chooser, VIEWSCREEN_ON_TOP, nullptr);
    game.main_interface.help_popup.open = 0;  // the player answers the start topic
    return chooser;
  }
};

TEST_F(StartSiteDrawing, TheBarsAndThePreparationBox)
{
  viewscreen_choose_start_sitest *chooser = open_chooser();
  render_top();
  EXPECT_TRUE(shows("Find embark location"));
  EXPECT_TRUE(shows("Choose origin civilization"));
  EXPECT_TRUE(shows("Click the map to zoom in and choose your embark location."));
  EXPECT_TRUE(shows("To recenter, press "));
  EXPECT_FALSE(shows("Preparing map..."));
  // While the map is being prepared the ordinary buttons are hidden. The message shows at a count
  // of 3 but not at 6, so its absence does not mean that the buttons are back.
  chooser->prepare_countdown = 3;
  render_top();
  EXPECT_TRUE(shows("Preparing map..."));
  EXPECT_FALSE(shows("Find embark location"));
  chooser->prepare_countdown = 6;
  render_top();
  EXPECT_FALSE(shows("Preparing map..."));
  EXPECT_FALSE(shows("Find embark location"));
}

TEST_F(StartSiteDrawing, TheZoomedInButtonsAndTheFinderPage)
{
  viewscreen_choose_start_sitest *chooser = open_chooser();
  chooser->local_view = true;
  // Embark square 40 is the middle of world square 2, well inside the map.
  chooser->local_view_x = chooser->local_view_y = 40;
  render_top();
  EXPECT_TRUE(shows("Embark"));
  EXPECT_TRUE(shows("Show cliffs/grade"));
  chooser->placing_embark = true;
  render_top();
  EXPECT_TRUE(shows("Abort"));
  // The zoomed-in state is taken back before the finder page is opened, so the two views are not
  // asked for at once.
  chooser->local_view = false;
  chooser->placing_embark = false;
  chooser->finder_page = true;
  render_top();
  EXPECT_TRUE(shows("X Dimension"));
  EXPECT_TRUE(shows("Begin"));
  // Any running search has a row, and the button then reads Stop instead of Begin.
  chooser->finder_search_row = 0;
  render_top();
  EXPECT_TRUE(shows("Stop"));
}

}  // namespace
