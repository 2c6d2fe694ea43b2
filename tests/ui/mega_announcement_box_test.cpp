/*
 * Checks the large announcement box: where it is laid out, what it draws and which input closes
 * it. The tests fill the queue in world.reports, which the layout, drawing and feeding functions
 * all take, and then compare cells of a scoped_screen with the columns and rows the layout gives.
 * The input test also sets the global mouse state and a sound player and puts them back by hand,
 * while the fixture's destructor empties the queue and the figure list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"

#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "ui/markup_text_box.h"
#include "ui/mega_announcement_box.h"
#include "world/world.h"

namespace {

// The report store's popup queue filled for one test, and a figure whose
// portrait is ready; both put back afterwards.
class MegaAnnouncementBox : public ::testing::Test {
 protected:
  // Runs after each test, also after a failed check. The figure list holds raw pointers, so it is
  // cleared after the deletes to leave none dangling for the next test.
  ~MegaAnnouncementBox() override {
    world.reports.clear_mega_announcements();
    for (history_figurest *figure : world.history.figures) delete figure;
    world.history.figures.clear();
  }

  // A figure_id of -1 names no figure. The box has to be in the queue before the last call, which
  // works on the front entry.
  void queue(const std::string &text, int32_t figure_id = -1) {
    auto *box = new mega_announcementst();
    box->text = text;
    box->figure_id = figure_id;
    world.reports.mega_announcements.push_back(box);
    world.reports.show_front_mega_announcement();
  }

  // The history list keeps the figure until the destructor deletes it, so the returned reference
  // holds for the whole test.
  history_figurest &add_figure(int32_t id, int32_t texture) {
    auto *figure = new history_figurest();
    figure->global_id = id;
    figure->info = new histfig_infost();
    figure->info->mpp = std::make_unique<history_figure_mppst>();
    figure->info->mpp->portrait_texture = texture;
    figure->info->mpp->portrait_dirty = 0;
    world.history.figures.push_back(figure);
    return *figure;
  }
};

// The row's characters, the blanked cells between words read as spaces.
std::string row_text(int32_t row, int32_t from, int32_t count) {
  std::string text = scoped_screen::row_text(row, from, count);
  for (char &c : text)
    if (c == 0) c = ' ';
  return text;
}

TEST_F(MegaAnnouncementBox, TheBoxIsCentredBetweenTheCallersColumnsAndTellsWhetherMoreWait) {
  scoped_screen screen(120, 40, false);
  queue("The caravan has arrived.");
  const mega_announcement_layoutst one = mega_announcement_layout(world.reports, 20, 100);
  // The middle of columns 20 and 100 is 60. The box runs from 34 to 87, which makes it 54 columns
  // wide.
  EXPECT_EQ(one.x1, 60 - 26);
  EXPECT_EQ(one.x2, 60 + 27);
  EXPECT_EQ(one.y2 - one.y1 + 1, 9);  // one line and the frame, text margins and button
  EXPECT_EQ(one.button_x1, 57);
  EXPECT_EQ(one.button_x2, 64);
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(row_text(one.text_y, one.text_x, 24), "The caravan has arrived.");
  // The label starts two columns into the button, 57 + 2, and one row above its bottom edge.
  EXPECT_EQ(row_text(one.button_y2 - 1, 59, 4), "Okay");

  // Pushed directly and not through queue(), so the first box stays in front and just the number
  // waiting changes.
  auto *second = new mega_announcementst();
  second->text = "A second box.";
  world.reports.mega_announcements.push_back(second);
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(row_text(one.button_y2 - 1, 59, 4), "More");
}

TEST_F(MegaAnnouncementBox, InGraphicsAFiguresPortraitWidensTheBoxAndIsDrawnInside) {
  scoped_screen screen(120, 40, true);
  add_figure(7, 4321);
  queue("A god speaks.", 7);
  const mega_announcement_layoutst box = mega_announcement_layout(world.reports, 20, 100);
  EXPECT_TRUE(box.with_portrait);
  // Twelve columns more than the 54 of a box without a figure.
  EXPECT_EQ(box.x2 - box.x1 + 1, 66);
  EXPECT_EQ(box.y2 - box.y1 + 1, 10);  // raised to hold the 8-row portrait
  EXPECT_EQ(box.text_x, box.x1 + 14);
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(gps.main_grid.layered_texture[size_t(gps.cell_index(box.x1 + 1, box.y1 + 1))], 4321);
  EXPECT_EQ(row_text(box.text_y, box.text_x, 13), "A god speaks.");

  // A figure gone, or one without a portrait, keeps the wide box but draws
  // no picture.
  for (int32_t figure : {8, 9}) {
    // Figure 8 is not in the list at all; figure 9 is added but loses the record that holds its
    // portrait.
    SCOPED_TRACE(figure);
    if (figure == 9) {
      history_figurest &bare = add_figure(9, 0);
      bare.info->mpp.reset();
    }
    world.reports.clear_mega_announcements();
    queue("Nobody.", figure);
    // A new screen for each pass, so that texture 4321 from the drawing above cannot be what the
    // last check reads.
    scoped_screen fresh(120, 40, true);
    draw_mega_announcement(world.reports, 20, 100);
    const mega_announcement_layoutst wide = mega_announcement_layout(world.reports, 20, 100);
    EXPECT_EQ(wide.text_x, wide.x1 + 14);
    EXPECT_EQ(gps.main_grid.layered_texture[size_t(gps.cell_index(wide.x1 + 1, wide.y1 + 1))], 0);
  }
}

TEST_F(MegaAnnouncementBox, AnEmptyQueueDrawsNothing) {
  scoped_screen screen(120, 40, false);
  // A marker in the middle of the screen, where a box would cover it.
  screen.cell(60, 20).ch = 'x';
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(scoped_screen::cell(60, 20).ch, 'x');
}

TEST_F(MegaAnnouncementBox, ABoxClosesByItsButtonOrTheKeyAndTheNextShowsAtOnce) {
  scoped_screen screen(120, 40, false);
  // The player captures this vector by reference, so it has to be unset before the test returns.
  std::vector<int32_t> sounds;
  set_sound_event_player([&](int32_t id) { sounds.push_back(id); });
  queue("First.");
  auto *second = new mega_announcementst();
  second->text = "Second.";
  world.reports.mega_announcements.push_back(second);
  const mega_announcement_layoutst box = mega_announcement_layout(world.reports, 20, 100);
  enabler.mouse_in_window = true;
  enabler.mouse_left_click = true;
  // SELECT shows whether a call uses keys up: it must survive the missed click and go with the
  // click that closes a box.
  ui_key_set keys{interface_key::SELECT};
  // A click beside the button does nothing and uses nothing up.
  gps.mouse_column = box.button_x1 - 1;
  gps.mouse_row = box.button_y1;
  EXPECT_FALSE(feed_mega_announcement(world.reports, keys, 20, 100));
  EXPECT_EQ(world.reports.mega_announcements.size(), 2u);
  EXPECT_TRUE(enabler.mouse_left_click);
  EXPECT_EQ(keys.size(), 1u);
  // Any cell of the button closes the front box; the second shows at once.
  gps.mouse_column = box.button_x2;
  gps.mouse_row = box.button_y2;
  // False although a box closed, because another one is still waiting.
  EXPECT_FALSE(feed_mega_announcement(world.reports, keys, 20, 100));
  EXPECT_EQ(world.reports.mega_announcements.size(), 1u);
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_TRUE(keys.empty());
  draw_mega_announcement(world.reports, 20, 100);
  const mega_announcement_layoutst next = mega_announcement_layout(world.reports, 20, 100);
  EXPECT_EQ(row_text(next.text_y, next.text_x, 7), "Second.");
  EXPECT_EQ(row_text(next.button_y2 - 1, 59, 4), "Okay");
  // The key closes the last one, which the caller hears of.
  keys = {interface_key::CLOSE_MEGA_ANNOUNCEMENT, interface_key::SELECT};
  // The click was used up above, so the key alone closes this box, and the unrelated SELECT is
  // cleared with it.
  EXPECT_TRUE(feed_mega_announcement(world.reports, keys, 20, 100));
  EXPECT_TRUE(world.reports.mega_announcements.empty());
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(sounds, (std::vector<int32_t>{SOUND_EVENT_OKAY, SOUND_EVENT_OKAY}));
  keys = {interface_key::CLOSE_MEGA_ANNOUNCEMENT};
  // With nothing queued the closing key is left in the set for others.
  EXPECT_FALSE(feed_mega_announcement(world.reports, keys, 20, 100));
  EXPECT_EQ(keys.size(), 1u);
  set_sound_event_player(nullptr);
  enabler.mouse_in_window = false;
  gps.mouse_column = gps.mouse_row = -1;
}

}  // namespace
