// Heard noises, vision shadows and stealth vision cones on the graphics map,
// and the cones on the text map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_adventure_marks.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Adventure-mode fixture: a three-level floor map seen from level 1 with one cleared layer buffer,
// an empty noise ring and texture slots numbered by themselves, so a texture read back equals its
// slot constant. The destructor also drops the unit pointers, because the tests put units from
// their own stack frames into the world.
class graphics_adventure_marks_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_next_noise_ = adventure.next_noise;
  map_viewportst view_;

  graphics_adventure_marks_test() {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    level_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    gamemode = GAMEMODE_ADVENTURE;
    scrollx = scrolly = 0;
    scrollz = 1;
    view_.prepare();
    // Set after prepare(), like the buffer pointer; the cone test repeats the pointer after each
    // later prepare().
    view_.is_adventure = true;
    view_.layer_buffers[0] = &level_;
    level_.clear();
    for (auto &n : adventure.noises) n = noise_recordst{};
  }
  ~graphics_adventure_marks_test() override {
    world.units_active.clear();
    world.adventurer = nullptr;
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
    for (auto &n : adventure.noises) n = noise_recordst{};
    adventure.next_noise = saved_next_noise_;
  }

  int32_t top(int x, int y) { return level_.layer[MAP_LAYER_TOP][x * level_.rows + y]; }
  int32_t marker(int x, int y) { return level_.layer[MAP_LAYER_MARKER][x * level_.rows + y]; }
  // Both corners are inclusive; the level defaults to the viewed one.
  void see(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t z = 1) {
    for (int16_t x = x0; x <= x1; ++x)
      for (int16_t y = y0; y <= y1; ++y) designation(x, y, z) |= DESIG_SEEN;
  }
  noise_recordst &noise(int i, int32_t kind, int16_t x, int16_t y, int16_t loudness, int32_t freshness) {
    noise_recordst &n = adventure.noises[i];
    n.kind = kind;
    n.shown_x = x;
    n.shown_y = y;
    n.shown_z = 1;
    n.loudness = loudness;
    n.countdown = freshness;
    // Flag value 2 is what lets the noise show; the ring test resets it to 0 to drop one.
    n.flags = 2;
    return n;
  }
};

}  // namespace

TEST_F(graphics_adventure_marks_test, NoiseMarkersByKindLoudnessAndAge) {
  // Freshness 75 still counts as fresh: kind 0 gives index 0 there and 13 at 74, the worn set
  // lying 13 further on. Loudness 10 instead of 9 lifts kind 1 from 2 to 3, and kind 9 has no
  // marker, so -1.
  const struct {
    int32_t kind, loudness, freshness, index;
  } cases[] = {{1, 10, 100, 3}, {1, 9, 100, 2}, {0, 0, 75, 0}, {0, 0, 74, 13}, {8, 50, 90, 12}, {4, 1, 10, 21}, {9, 1, 90, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(heard_noise_index(c.kind, c.loudness, c.freshness), c.index) << c.kind << " " << c.freshness;
}

TEST_F(graphics_adventure_marks_test, OnlyUnseenSourcesShowAndTheLaterInTheRingWins) {
  // The walk starts around the next slot to be written and wraps round, so slot 6 comes before
  // slot 4 although its number is higher.
  adventure.next_noise = 5;
  noise(6, 1, 3, 3, 10, 100);   // visited first
  noise(4, 0, 3, 3, 0, 100);    // visited later: wins the shared tile
  noise(7, 2, 5, 5, 0, 100).flags = 0;  // heard while in sight
  noise(8, 2, 6, 6, 0, 100);
  see(6, 6, 6, 6);              // now seen
  noise(9, 2, 7, 7, 0, 0);      // worn out
  draw_graphics_heard_noises(view_);
  // The noise in slot 4 has index 0; a 3 here would be the one in slot 6.
  EXPECT_EQ(top(3, 3), TS_SOUND_INDICATOR + 0);
  EXPECT_EQ(top(5, 5), 0);
  EXPECT_EQ(top(6, 6), 0);
  EXPECT_EQ(top(7, 7), 0);
}

TEST_F(graphics_adventure_marks_test, ShadowsFollowTheEdgeOfSight) {
  // NW 0x01, N 0x02, NE 0x04, W 0x08, E 0x10, SW 0x20, S 0x40, SE 0x80.
  EXPECT_EQ(vision_shadow_slot(0), -1);
  // SW touches S and W, neither of which is set, so it counts beside N and E; NE in the next case
  // touches both and is absorbed.
  EXPECT_EQ(vision_shadow_slot(0x02 | 0x10 | 0x20), TS_VISION_SHADOW_COMBINATION + 15) << "N, E and SW: slot 16";
  EXPECT_EQ(vision_shadow_slot(0x02 | 0x10 | 0x04), TS_VISION_SHADOW_N_E) << "a corner touching a side adds nothing";
  EXPECT_EQ(vision_shadow_slot(0xFF), TS_VISION_SHADOW_N_S_W_E);
  EXPECT_EQ(vision_shadow_slot(0x01 | 0x80), TS_VISION_SHADOW_COMBINATION + 20) << "NW and SE";

  see(0, 0, 15, 15);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      level_.set_cursor(y, x);
      level_.set_base(5);
    }
  // For (8, 8) this is bit N alone. At (0, 4) the three western neighbours are off the map, bits
  // NW, W and SW, and the two corners are absorbed into W.
  designation(8, 7, 1) &= ~DESIG_SEEN;  // one unseen tile north of (8, 8)
  draw_graphics_vision_shadows(view_);
  EXPECT_EQ(marker(8, 8), TS_VISION_SHADOW_N);
  EXPECT_EQ(marker(4, 4), 0) << "all around seen";
  EXPECT_EQ(marker(0, 4), TS_VISION_SHADOW_W) << "the map's border is out of sight";
  EXPECT_EQ(marker(8, 7), 0) << "an unseen tile gets no shadow";
}

TEST_F(graphics_adventure_marks_test, ConesOfOthersShowWhileSneaking) {
  unitst adventurer, watcher, companion;
  adventurer.id = 1;
  adventurer.pos.x = 2, adventurer.pos.y = 2, adventurer.pos.z = 1;
  // Cones are drawn for a sneaking adventurer; the last part of the test clears this flag to make
  // them go.
  adventurer.flags1 |= UNIT_FLAGS1_HIDDEN;
  watcher.id = 2;
  watcher.pos.x = 8, watcher.pos.y = 8, watcher.pos.z = 0;  // one level below
  watcher.facing_x = 1;
  watcher.vision_cone.assign(21 * 21, 0);
  // The cone is a 21 by 21 grid centred on the unit, indexed (dx + 10) * 21 + dy + 10: dx 1 and dy
  // 0 give 241, and the centre is 220.
  watcher.vision_cone[size_t((1 + 10) * 21 + 10)] = 2;  // (9, 8) seen directly
  watcher.vision_cone[size_t((2 + 10) * 21 + 10)] = 1;  // (10, 8) from the corner of the eye
  watcher.vision_cone[size_t(10 * 21 + 10)] = 2;        // its own cell is never marked
  companion.id = 3;
  companion.pos = watcher.pos;
  companion.pos.y = 12;
  companion.facing_x = 1;
  // The leader's id, 1, is the adventurer's, which makes this unit a companion. Its cone would
  // otherwise appear at (9, 12).
  companion.group_leader_id = 1;
  companion.vision_cone = watcher.vision_cone;
  // The watcher's level, 0, is not the viewed one, so its tiles are marked seen separately.
  see(0, 0, 15, 15, 0);
  world.units_active = {&adventurer, &watcher, &companion};
  world.adventurer = &adventurer;

  draw_graphics_vision_cones(view_);
  EXPECT_EQ(top(9, 8), TS_STEALTH_VISION + 1) << "DIRECT_DOWN";
  EXPECT_EQ(top(10, 8), TS_STEALTH_VISION + 4) << "PERIPHERAL_DOWN";
  EXPECT_EQ(top(8, 8), 0);
  EXPECT_EQ(top(9, 12), 0) << "a companion shows no cone";

  level_.clear();
  // From level 2 the watcher on level 0 is two levels down.
  scrollz = 2;
  view_.prepare();
  view_.layer_buffers[0] = &level_;
  draw_graphics_vision_cones(view_);
  EXPECT_EQ(top(9, 8), 0) << "a third level shows nothing";

  level_.clear();
  adventurer.flags1 &= ~UNIT_FLAGS1_HIDDEN;
  scrollz = 1;
  view_.prepare();
  view_.layer_buffers[0] = &level_;
  draw_graphics_vision_cones(view_);
  EXPECT_EQ(top(9, 8), 0) << "not sneaking";
}

TEST_F(graphics_adventure_marks_test, TextConesRecolourTheCellsOthersSee) {
  unitst adventurer, watcher;
  adventurer.id = 1;
  adventurer.pos.x = 2, adventurer.pos.y = 2, adventurer.pos.z = 1;
  adventurer.flags1 |= UNIT_FLAGS1_HIDDEN;
  watcher.id = 2;
  watcher.pos.x = 8, watcher.pos.y = 8, watcher.pos.z = 0;  // one level below
  watcher.facing_x = 1;
  watcher.vision_cone.assign(21 * 21, 0);
  watcher.vision_cone[size_t((1 + 10) * 21 + 10)] = 2;  // (9, 8) seen directly
  watcher.vision_cone[size_t((2 + 10) * 21 + 10)] = 1;  // (10, 8) from the corner of the eye
  see(0, 0, 15, 15, 0);
  world.units_active = {&adventurer, &watcher};
  world.adventurer = &adventurer;
  screen_cellst &direct = scoped_screen::cell(9, 8), &corner = scoped_screen::cell(10, 8);
  // The text pass is to set the background of (9, 8) to palette 5. A character of that same colour
  // would vanish, which is why it turns to palette 0; at (10, 8) background 6 and character 2
  // differ, so the character keeps its colour.
  std::copy(gps.palette[5], gps.palette[5] + 3, direct.fg);  // the colour the cell is about to take
  std::copy(gps.palette[2], gps.palette[2] + 3, corner.fg);
  direct.ch = corner.ch = 'x';
  draw_text_vision_cones(view_);
  EXPECT_EQ(direct.bg[0], gps.palette[5][0]) << "seen directly from below: magenta";
  EXPECT_EQ(direct.fg[0], gps.palette[0][0]) << "its like-coloured character turns black";
  EXPECT_EQ(corner.bg[0], gps.palette[6][0]);
  EXPECT_EQ(corner.fg[0], gps.palette[2][0]);
  EXPECT_EQ(direct.ch, 'x') << "the character stays";
}
