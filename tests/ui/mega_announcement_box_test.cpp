#include <gtest/gtest.h>

#include <string>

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
  ~MegaAnnouncementBox() override {
    world.reports.clear_mega_announcements();
    for (history_figurest *figure : world.history.figures) delete figure;
    world.history.figures.clear();
  }

  void queue(const std::string &text, int32_t figure_id = -1) {
    auto *box = new mega_announcementst();
    box->text = text;
    box->figure_id = figure_id;
    world.reports.mega_announcements.push_back(box);
    world.reports.show_front_mega_announcement();
  }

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
  EXPECT_EQ(one.x1, 60 - 26);
  EXPECT_EQ(one.x2, 60 + 27);
  EXPECT_EQ(one.y2 - one.y1 + 1, 9);  // one line and the frame, text margins and button
  EXPECT_EQ(one.button_x1, 57);
  EXPECT_EQ(one.button_x2, 64);
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(row_text(one.text_y, one.text_x, 24), "The caravan has arrived.");
  EXPECT_EQ(row_text(one.button_y2 - 1, 59, 4), "Okay");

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
  EXPECT_EQ(box.x2 - box.x1 + 1, 66);
  EXPECT_EQ(box.y2 - box.y1 + 1, 10);  // raised to hold the 8-row portrait
  EXPECT_EQ(box.text_x, box.x1 + 14);
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(gps.main_grid.layered_texture[size_t(gps.cell_index(box.x1 + 1, box.y1 + 1))], 4321);
  EXPECT_EQ(row_text(box.text_y, box.text_x, 13), "A god speaks.");

  // A figure gone, or one without a portrait, keeps the wide box but draws
  // no picture.
  for (int32_t figure : {8, 9}) {
    SCOPED_TRACE(figure);
    if (figure == 9) {
      history_figurest &bare = add_figure(9, 0);
      bare.info->mpp.reset();
    }
    world.reports.clear_mega_announcements();
    queue("Nobody.", figure);
    scoped_screen fresh(120, 40, true);
    draw_mega_announcement(world.reports, 20, 100);
    const mega_announcement_layoutst wide = mega_announcement_layout(world.reports, 20, 100);
    EXPECT_EQ(wide.text_x, wide.x1 + 14);
    EXPECT_EQ(gps.main_grid.layered_texture[size_t(gps.cell_index(wide.x1 + 1, wide.y1 + 1))], 0);
  }
}

TEST_F(MegaAnnouncementBox, AnEmptyQueueDrawsNothing) {
  scoped_screen screen(120, 40, false);
  screen.cell(60, 20).ch = 'x';
  draw_mega_announcement(world.reports, 20, 100);
  EXPECT_EQ(scoped_screen::cell(60, 20).ch, 'x');
}

}  // namespace
