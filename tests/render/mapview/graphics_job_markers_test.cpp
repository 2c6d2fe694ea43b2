// Job markers on the graphics map: the marker of each kind, flashing while
// worked, the priority rows, gathering and track carving, and the levels
// below.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_job_markers.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "world/burrow_masks.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Job marker fixture: three levels viewed from the top one, level 2, with one buffer for each, so
// buffer k holds what lies k levels down, at z 2 - k. Mode, scroll, buffers, texture slots and the
// two interface settings are globals and go back in the destructor, which also empties the job
// list.
class graphics_job_markers_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst buffers_[3];
  map_layer_bufferst *saved_buffers_[3] = {};
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_mode_ = gamemode;
  uint8_t saved_show_ = game.main_interface.show_designation_priorities;
  int32_t saved_tool_ = game.main_interface.designation_tool;
  map_viewportst view_;

  graphics_job_markers_test() {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    // Slot i holds texture i, so a marker read back is its slot number plus an offset.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    gamemode = GAMEMODE_KEEPSTEAD;
    scrollx = scrolly = 0;
    scrollz = 2;
    for (int k = 0; k < 3; ++k) {
      buffers_[k].resize_tiles(16, 16);
      buffers_[k].clear();
      saved_buffers_[k] = gps.map_layer_buffer[k];
      gps.map_layer_buffer[k] = &buffers_[k];
    }
    view_.prepare();
    for (int k = 0; k < 3; ++k) view_.layer_buffers[k] = &buffers_[k];
  }
  ~graphics_job_markers_test() override {
    world.job_handler.clear();
    for (int k = 0; k < 3; ++k) gps.map_layer_buffer[k] = saved_buffers_[k];
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
    gamemode = saved_mode_;
    game.main_interface.show_designation_priorities = saved_show_;
    game.main_interface.designation_tool = saved_tool_;
  }

  // The job needs no further registration: draw() finds it by the fields set here.
  jobst *job_at(int16_t type, int16_t x, int16_t y, int16_t z = 2) {
    jobst *job = new_job();
    job->job_type = type;
    job->pos.x = x;
    job->pos.y = y;
    job->pos.z = z;
    return job;
  }
  int32_t marker(int x, int y, int k = 0) {
    return buffers_[k].layer[MAP_LAYER_DESIGNATION][x * buffers_[k].rows + y];
  }
  void draw(uint32_t ms, bool priorities = false) {
    // Buffers keep their contents between draws, so without clearing, a marker from an earlier
    // draw would hide that the next one drew none.
    for (auto &b : buffers_) b.clear();
    mainview.frame_ms = ms;
    draw_graphics_job_markers(mainview, view_, priorities);
  }
};

}  // namespace

TEST_F(graphics_job_markers_test, EachKindShowsItsMarker) {
  job_at(0, 1, 1);
  job_at(3, 2, 1);
  job_at(200, 3, 1);
  job_at(13, 4, 1);
  job_at(11, 5, 1);
  job_at(12, 6, 1)->item_category = 1;  // a gathering job marked done
  job_at(12, 7, 1);
  job_at(40, 8, 1);                 // no marker for other kinds
  // Markers lie four columns to a row, and occupancy bits pick the column: this one gives 2.
  block_at(4, 1, 2)->occupancy[4][1] |= 1u << 25;
  draw(0);
  EXPECT_EQ(marker(1, 1), TS_DESIGNATION_FORTIFY);
  EXPECT_EQ(marker(2, 1), TS_DESIGNATION_ENGRAVE);
  EXPECT_EQ(marker(3, 1), TS_DESIGNATION_DIG_STANDARD);
  EXPECT_EQ(marker(4, 1), TS_DESIGNATION_DIG_REMOVE_CONSTRUCTION + 2) << "occupancy bit 25: column 2";
  EXPECT_EQ(marker(5, 1), TS_DESIGNATION_CHOP);
  EXPECT_EQ(marker(6, 1), 0);
  EXPECT_EQ(marker(7, 1), TS_DESIGNATION_GATHER);
  EXPECT_EQ(marker(8, 1), 0);
  // Mask 0xC covers bits 2 and 3: the fortify job leaves bit 2, the standard dig bit 3.
  EXPECT_EQ(*mainview.cell_flag(3, 1) & 0xC, 0x8) << "the standard dig marks bit 3";
  EXPECT_EQ(*mainview.cell_flag(1, 1) & 0xC, 0x4);

  gamemode = GAMEMODE_ADVENTURE;
  draw(0);
  EXPECT_EQ(marker(1, 1), 0) << "no job markers in adventure mode";
}

TEST_F(graphics_job_markers_test, AWorkedJobFlashes) {
  // The worker reference is what makes the job count as being worked: shown at 100 ms, off at 300
  // ms. Priority 4000 would select another row, but a worked job stays on row 0.
  job_at(1, 3, 3)->add_general_ref(GENERAL_REF_UNIT_WORKER, 7);
  set_designation_priority(world, 3, 3, 2, 4000);
  game.main_interface.show_designation_priorities = 1;
  draw(100, true);
  EXPECT_EQ(marker(3, 3), TS_DESIGNATION_SMOOTH) << "row 0 while worked";
  draw(300, true);
  EXPECT_EQ(marker(3, 3), 0);
}

TEST_F(graphics_job_markers_test, PriorityRowsOfDigKindsStayAndOthersAlternate) {
  job_at(10, 2, 2);
  job_at(11, 4, 4);
  // Both tiles get priority 4000, yet the channel uses row 3 and the chop row 2, four columns a
  // row: offsets 12 and 8. At 500 ms the chop shows its row; at 1500 ms, in the next second, its
  // plain marker.
  set_designation_priority(world, 2, 2, 2, 4000);
  set_designation_priority(world, 4, 4, 2, 4000);
  game.main_interface.show_designation_priorities = 1;
  draw(500, true);
  EXPECT_EQ(marker(2, 2), TS_DESIGNATION_DIG_CHANNEL + 4 * 3);
  EXPECT_EQ(marker(4, 4), TS_DESIGNATION_CHOP + 4 * 2);
  draw(1500, true);
  EXPECT_EQ(marker(2, 2), TS_DESIGNATION_DIG_CHANNEL + 4 * 3);
  EXPECT_EQ(marker(4, 4), TS_DESIGNATION_CHOP) << "the plain marker in the other second";
  draw(500, false);
  EXPECT_EQ(marker(2, 2), TS_DESIGNATION_DIG_CHANNEL) << "no priority display";
}

TEST_F(graphics_job_markers_test, TrackCarvingJoinsTheTracksAlreadyThere) {
  // The tile type is searched by its directions instead of by number; the mask must be exactly N
  // and S.
  int32_t ns = -1;
  for (int32_t t = 1; t < TILETYPE_COUNT && ns < 0; ++t)
    if (tiletype_track_directions(t) == uint32_t(TRACK_N | TRACK_S)) ns = t;
  ASSERT_GT(ns, 0);
  set_tile(5, 5, 2, uint16_t(ns));
  // For a carving job item_category holds the directions to add: E joined to the N and S of the
  // tile gives NSE.
  job_at(225, 5, 5)->item_category = TRACK_E;
  draw(0);
  EXPECT_EQ(marker(5, 5), TS_DESIGNATION_TRACK_NSE);
  EXPECT_EQ(job_marker_slot(225, 0, 0, 0), -1) << "no directions, no marker";
}

TEST_F(graphics_job_markers_test, AJobTwoLevelsBelowShowsInItsBuffer) {
  job_at(5, 6, 6, 0);
  // The depth entry tells how far down a tile is looked through, stored as the current generation
  // plus the levels; 2 leads to level 0 and so to buffer 2.
  view_.depth[6 + view_.depth_width * 6] = view_.depth_generation + 2;
  draw(0);
  EXPECT_EQ(marker(6, 6, 2), TS_DESIGNATION_DIG_STANDARD);
  EXPECT_EQ(marker(6, 6, 0), 0);
}
