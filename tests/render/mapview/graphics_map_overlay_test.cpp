// The graphics map overlay: rectangle pieces by map side, the three-frame
// indicator clock, the stone warnings of the mining modes, which selection
// is drawn, the marks of the standing orders, found tracks and the flashes
// of blows.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "adventure/adventure_state.h"
#include "adventure/track_display.h"
#include "core/game_mode.h"
#include "keepstead/combat_animations.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_event_marks.h"
#include "render/mapview/graphics_map_overlay.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/environment.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Each side set owns eight consecutive slots, so `piece` gives the first of its eight. The set of
// all four sides, 15, starts 120 slots after TS_RECTANGLE_CURSOR. Tests also pass bare set
// numbers, 1 for the north side and 12 for the south.
int32_t piece(int32_t side_set) { return TS_RECTANGLE_CURSOR + side_set * 8; }
// Side sets in the graphics tokens' order.
constexpr int32_t N_S_W = 3, N_S = 4, N_S_E = 5, N_S_W_E = 15, INTERIOR = 7, N_W = 0;

}  // namespace

// The arguments are two opposite corners, then the tile asked about. A side belongs to the piece
// when the tile lies on that edge of the rectangle. In the strip from (0, 0) to (2, 0) each tile
// has north and south; x = 0 adds west, x = 2 adds east and x = 1 adds neither. In a 3 by 3 square
// the middle tile has no side at all.
TEST(rectangle_cursor_slot, PiecesAreNamedByTheirMapSides) {
  EXPECT_EQ(rectangle_cursor_slot(4, 4, 4, 4, 4, 4), piece(N_S_W_E));
  EXPECT_EQ(rectangle_cursor_slot(0, 0, 2, 0, 0, 0), piece(N_S_W));
  EXPECT_EQ(rectangle_cursor_slot(0, 0, 2, 0, 1, 0), piece(N_S));
  EXPECT_EQ(rectangle_cursor_slot(0, 0, 2, 0, 2, 0), piece(N_S_E));
  EXPECT_EQ(rectangle_cursor_slot(0, 0, 2, 2, 1, 1), piece(INTERIOR));
  EXPECT_EQ(rectangle_cursor_slot(0, 0, 2, 2, 0, 0), piece(N_W));
}

// The clock wraps after three frames, so 750 ms is frame 0 again. The checks sit on both sides of
// the first change, at 249 and 250.
TEST(three_frame_index, EachFrameLasts250Milliseconds) {
  EXPECT_EQ(three_frame_index(0), 0);
  EXPECT_EQ(three_frame_index(249), 0);
  EXPECT_EQ(three_frame_index(250), 1);
  EXPECT_EQ(three_frame_index(500), 2);
  EXPECT_EQ(three_frame_index(750), 0);
}

// The offset is a block of 32 per kind, plus 4 per direction, plus the quarter of the progress, p
// / 25. An attack with direction 8 at progress 50 gives 32 + 2 * 4 + 2 = 42. Direction codes don't
// run in the order of the graphics: 8 picks the third group and 6 the eighth. Codes 3 and 7, kind
// 2 and a progress outside 0 to 99 give -1.
TEST(move_indicator_slot, KindDirectionAndQuarterPickTheGraphic) {
  constexpr int32_t ATTACK = 32, DODGE = 64, W = 2 * 4, SE = 7 * 4, NE = 5 * 4;
  struct {
    int32_t kind;
    uint8_t dir;
    int32_t p;
    int32_t slot;  // offset from the first, or -1
  } cases[] = {
      {UNIT_ACTION_MOVE, 1, 0, 0},          {UNIT_ACTION_MOVE, 1, 24, 0},
      {UNIT_ACTION_MOVE, 1, 25, 1},         {UNIT_ACTION_MOVE, 1, 99, 3},
      {UNIT_ACTION_ATTACK, 8, 50, ATTACK + W + 2}, {UNIT_ACTION_DODGE, 6, 0, DODGE + SE},
      {UNIT_ACTION_MOVE, 5, 0, NE},         {UNIT_ACTION_MOVE, 3, 0, -1},
      {UNIT_ACTION_MOVE, 7, 0, -1},         {UNIT_ACTION_MOVE, 1, 100, -1},
      {UNIT_ACTION_MOVE, 1, -1, -1},        {2, 1, 0, -1},
  };
  // A negative slot in the table stands for the plain answer -1 and must not be added to
  // TS_MOVE_INDICATOR.
  for (const auto &c : cases)
    EXPECT_EQ(move_indicator_slot(c.kind, c.dir, c.p), c.slot < 0 ? -1 : TS_MOVE_INDICATOR + c.slot)
        << c.kind << " " << int(c.dir) << " " << c.p;
}

namespace {

// Fixture for drawing the overlay into a private 16 by 16 buffer and reading back its top layer.
// It changes global scroll, rotation, texture slots and the first layer buffer. The saved copies
// are member initialisers, so they are taken before the constructor body overwrites anything.
class map_overlay_test : public local_map_test {
protected:
  // Members are built in the order declared, so the screen exists before the saved values below
  // are read from `gps`, and it is destroyed after the destructor body has put them back.
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  int32_t saved_rotation_ = world.map_rotation;
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  map_viewportst view_;
  map_overlay_statest state_;

  // The map is one block of 16 by 16 tiles and two levels high. The view stands on the upper
  // level, z = 1, which leaves z = 0 for marks that must not show.
  map_overlay_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    level_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    // Each slot answers its own number, so a texture read from the buffer can be compared directly
    // with a TS_ constant.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    scrollx = scrolly = 0;
    scrollz = 1;
  }
  // This body runs before `level_` is destroyed, so `gps` gets its old buffer back while the
  // pointer to `level_` is still valid.
  ~map_overlay_test() override {
    world.map_rotation = saved_rotation_;
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
  }
  // Draws one frame of the overlay alone. Only the view level keeps a buffer, the others being
  // null. The buffer is cleared on every call, so a test that draws several times never reads
  // marks left from an earlier frame.
  void draw(uint32_t ms = 0) {
    view_.prepare();
    for (auto &b : view_.layer_buffers) b = nullptr;
    view_.layer_buffers[0] = &level_;
    level_.clear();
    render_map_overlay_graphics(view_, ms, state_);
  }
  // The top layer of the cell that shows map tile (x, y).
  int32_t top_at(int16_t x, int16_t y) {
    // The cursor call takes the row before the column, both relative to the view's origin. Placing
    // the cursor through the view's rotation lets tests name map tiles the same way at any
    // rotation.
    set_layer_cursor_rotated(level_, int16_t(y - view_.origin_y), int16_t(x - view_.origin_x), view_);
    return level_.layer[MAP_LAYER_TOP][level_.cursor_index()];
  }
};

}  // namespace

// The selection runs from the fixed corner (2, 3) to the mouse at (4, 5), so its middle column x =
// 3 has a north edge at y = 3, an interior at y = 4 and a south edge at y = 5. The pieces go by
// map side, so rotation 2 must give the same answer for each map tile.
TEST_F(map_overlay_test, TheNorthPieceStaysOnTheRowOfLeastYWhenRotated) {
  state_.designation_mode = 0;
  state_.selecting = true;
  state_.point[0] = 2;
  state_.point[1] = 3;
  state_.point[2] = 1;
  state_.mouse_valid = true;
  state_.mouse_x = 4;
  state_.mouse_y = 5;
  for (int8_t rotation : {0, 2}) {
    world.map_rotation = rotation;
    draw();
    EXPECT_EQ(top_at(3, 3), piece(1)) << "N, rotation " << int(rotation);
    EXPECT_EQ(top_at(3, 5), piece(12)) << "S";
    EXPECT_EQ(top_at(3, 4), piece(INTERIOR));
  }
}

// Both selections are complete here: the mouse one is the single tile (1, 1), the keyboard one
// runs from (8, 8) to (9, 9). The mouse selection wins, yet the keyboard cursor itself is still
// drawn at (9, 9).
TEST_F(map_overlay_test, OnlyTheMouseSelectionIsDrawnWhenBothCouldBe) {
  state_.designation_mode = 0;
  state_.selecting = true;
  state_.keyboard_cursor = true;
  state_.point[0] = 1, state_.point[1] = 1, state_.point[2] = 1;
  state_.mouse_valid = true;
  state_.mouse_x = 1, state_.mouse_y = 1;
  state_.keyboard_point[0] = 8, state_.keyboard_point[1] = 8, state_.keyboard_point[2] = 1;
  state_.cursor[0] = 9, state_.cursor[1] = 9, state_.cursor[2] = 1;
  draw();
  EXPECT_EQ(top_at(1, 1), piece(N_S_W_E));
  EXPECT_EQ(top_at(8, 8), TS_VIEWPORT_GRID) << "no keyboard rectangle";
  EXPECT_EQ(top_at(9, 9), TS_KEYBOARD_CURSOR);
  // An x of -30000 marks the corner as unset. `selecting` stays true, so this value alone makes
  // the overlay fall back to the keyboard rectangle, whose corner (8, 8) has north and west sides.
  state_.point[0] = -30000;
  draw();
  EXPECT_EQ(top_at(8, 8), piece(N_W)) << "the keyboard one without a mouse selection";
}

TEST_F(map_overlay_test, WarmStoneWarnsInTheMiningModes) {
  // Looks for the first tile type that can't be passed. The type is set on the tile before it is
  // tested, so when the loop stops the tile already holds the wall that was found.
  uint16_t wall = 0;
  for (uint16_t t = 1; t < TILETYPE_COUNT && !wall; ++t) {
    set_tile(6, 6, 1, t);
    if (!tile_is_passable(world, 6, 6, 1, 0, true)) wall = t;
  }
  ASSERT_NE(wall, 0);
  // 10075 is the lowest temperature that warns; 10074 below checks the other side of the limit.
  world.get_map_block(6, 6, 1)->temperature[6][6] = 10075;
  state_.designation_mode = 5;
  draw();
  EXPECT_EQ(top_at(6, 6), TS_WARM_STONE_WARNING);
  EXPECT_EQ(top_at(7, 6), TS_VIEWPORT_GRID);
  world.get_map_block(6, 6, 1)->temperature[6][6] = 10074;
  draw();
  // Without warmth the tile may still count as damp, so the expected mark is taken from
  // `tile_is_damp` itself.
  EXPECT_EQ(top_at(6, 6), tile_is_damp(world, 6, 6, 1) ? TS_DAMP_STONE_WARNING : TS_VIEWPORT_GRID);
  // The stone is warm again, so the change of mode is the only thing left that can remove the
  // warning.
  world.get_map_block(6, 6, 1)->temperature[6][6] = 10075;
  state_.designation_mode = 31;
  draw();
  EXPECT_EQ(top_at(6, 6), TS_VIEWPORT_GRID) << "not a mining mode";
}

// An indicator's last field is its step, and step s shows during the hundred ticks from 100 * (s +
// 1). With a highest step of 1 the cycle is 300 ticks long, its first hundred empty: tick 400
// falls on 100 and shows step 0 again. Tick 299 is 99 ticks into step 1, the fourth quarter, so
// the attack with direction 4 shows offset 32 + 12 + 3.
TEST_F(map_overlay_test, MoveIndicatorsShowDuringTheirOwnHundredTicks) {
  // The fixture doesn't save these `mainview` fields, so the test keeps copies and puts them back
  // at its end. The checks between are EXPECTs, which let the test run on to that point after a
  // failure.
  const int32_t saved_count = mainview.move_indicator_count, saved_max = mainview.move_indicator_max_step;
  const uint16_t saved_tick = mainview.animation_tick;
  const move_indicatorst saved_entries[2] = {mainview.move_indicators[0], mainview.move_indicators[1]};
  mainview.move_indicator_count = 2;
  mainview.move_indicator_max_step = 1;
  mainview.move_indicators[0] = {UNIT_ACTION_MOVE, 1, 0, 0, 3, 3, 0};
  mainview.move_indicators[1] = {UNIT_ACTION_ATTACK, 4, 0, 0, 5, 5, 1};
  struct {
    uint16_t tick;
    int32_t first, second;  // slots shown, 0 none
  } cases[] = {
      {99, 0, 0},   {100, TS_MOVE_INDICATOR, 0}, {199, TS_MOVE_INDICATOR + 3, 0},
      {200, 0, TS_MOVE_INDICATOR + 32 + 12},     {299, 0, TS_MOVE_INDICATOR + 32 + 15},
      {300, 0, 0}, {400, TS_MOVE_INDICATOR, 0},
  };
  for (const auto &c : cases) {
    mainview.animation_tick = c.tick;
    draw();
    EXPECT_EQ(top_at(3, 3), c.first) << c.tick;
    EXPECT_EQ(top_at(5, 5), c.second) << c.tick;
  }
  mainview.move_indicator_count = saved_count;
  mainview.move_indicator_max_step = saved_max;
  mainview.animation_tick = saved_tick;
  mainview.move_indicators[0] = saved_entries[0];
  mainview.move_indicators[1] = saved_entries[1];
}

namespace {

// The standing orders over the map: the route being edited and the chosen
// squads' orders.
class order_marks_test : public map_overlay_test {
protected:
  // Read after the base fixture is built but before this constructor's body switches the mode.
  int32_t saved_mode_ = gamemode;
  // References to the game's own panels: what a test sets here is what the overlay reads, and the
  // destructor resets both by assigning fresh panels through them.
  squads_panelst &squads = game.main_interface.squads_panel;
  squad_route_panelst &routes = game.main_interface.patrol_route_panel;

  order_marks_test() { gamemode = GAMEMODE_KEEPSTEAD; }
  // Tests hand over what they allocate by pushing it into the world's and `plotinfo`'s lists, and
  // it is freed from there. A squad's orders are deleted before the squad, while its list can
  // still be read.
  ~order_marks_test() override {
    for (squadst *s : world.squads) {
      for (squad_orderst *o : s->orders) delete o;
      s->orders.clear();
      delete s;
    }
    world.squads.clear();
    for (patrol_pointst *p : plotinfo.waypoints.points) delete p;
    for (patrol_routest *r : plotinfo.waypoints.routes) delete r;
    plotinfo.waypoints.points.clear();
    plotinfo.waypoints.routes.clear();
    squads = squads_panelst{};
    routes = squad_route_panelst{};
    gamemode = saved_mode_;
  }
  // The point lies on the view level, z = 1. The list takes the pointer, and the destructor
  // deletes it.
  static void add_point(int32_t id, int16_t x, int16_t y) {
    auto *p = new patrol_pointst();
    p->id = id;
    p->x = x;
    p->y = y;
    p->z = 1;
    plotinfo.waypoints.points.push_back(p);
  }
};

}  // namespace

TEST_F(order_marks_test, TheRouteBeingEditedShowsItsLinesAndPoints) {
  add_patrol_route_point(routes.points, 2, 2, 1);
  add_patrol_route_point(routes.points, 6, 2, 1);
  // The segments are built from the points, so this follows the last point added.
  routes.points.rebuild_route_segments(world);
  routes.open = 1;
  draw();
  EXPECT_EQ(top_at(3, 2), 0) << "not while the panel only browses";
  routes.editing = true;
  draw();
  EXPECT_EQ(top_at(2, 2), TS_PATROL_ROUTE_POINT);
  EXPECT_EQ(top_at(6, 2), TS_PATROL_ROUTE_POINT);
  EXPECT_EQ(top_at(3, 2), TS_PATROL_ROUTE_LINE);
  EXPECT_EQ(top_at(5, 2), TS_PATROL_ROUTE_LINE);
  EXPECT_EQ(top_at(7, 2), 0);
}

// `squad_selected` pairs with `squad_ids` by index. At first only the second entry is selected, id
// 9, which no squad has, so nothing is drawn although squad 5 has orders. The route lists a third
// point that can't be found; the two that exist still get their marks and the line between them.
TEST_F(order_marks_test, SelectedSquadsShowTheirStationsAndRoutes) {
  auto *squad = new squadst();
  squad->id = 5;
  auto *station = new squad_order_movest();
  station->pos = {4, 6, 1};
  auto *patrol = new squad_order_patrol_routest();
  patrol->route_id = 3;
  squad->orders = {station, patrol};
  world.squads.push_back(squad);
  add_point(10, 8, 8);
  add_point(11, 11, 8);
  auto *route = new patrol_routest();
  route->id = 3;
  route->point_ids = {10, 11, 12};  // point 12 does not exist
  plotinfo.waypoints.routes.push_back(route);
  squads.open = 1;
  squads.squad_ids = {5, 9};
  squads.squad_selected = {false, true};
  draw(0);
  EXPECT_EQ(top_at(4, 6), 0) << "an unselected squad shows nothing";
  squads.squad_selected = {true, true};
  // 260 ms lies in the second of the three frames, hence the indicator numbered 2.
  draw(260);
  EXPECT_EQ(top_at(4, 6), TS_RECENTER_INDICATOR_2);
  EXPECT_EQ(top_at(8, 8), TS_PATROL_ROUTE_POINT);
  EXPECT_EQ(top_at(11, 8), TS_PATROL_ROUTE_POINT);
  EXPECT_EQ(top_at(9, 8), TS_PATROL_ROUTE_LINE);
  EXPECT_EQ(top_at(10, 8), TS_PATROL_ROUTE_LINE);
  squads.squads_choosing_targets = 1;
  draw(0);
  EXPECT_EQ(top_at(4, 6), 0) << "while targets are picked only the targets show";
  // Picking targets by rectangle reuses the corner and mouse of the designation state. Both are
  // (2, 2) here, so one tile carries all four sides.
  squads.target_pick_rectangle = 1;
  state_.point[0] = 2, state_.point[1] = 2, state_.point[2] = 1;
  state_.mouse_valid = true;
  state_.mouse_x = 2, state_.mouse_y = 2;
  draw(0);
  EXPECT_EQ(top_at(2, 2), piece(N_S_W_E));
}

// 500 ms is the third frame, so the listed unit gets the third target picture. The id that matches
// no unit is passed over.
TEST_F(order_marks_test, AKillOrderMarksEachListedTarget) {
  auto *squad = new squadst();
  squad->id = 5;
  auto *kill = new squad_order_kill_listst();
  unitst target;
  target.id = 77;
  target.pos = {6, 3, 1};
  world.units_all.push_back(&target);
  kill->units = {77, 78};  // 78 is nobody
  squad->orders = {kill};
  world.squads.push_back(squad);
  squads.open = 1;
  squads.squad_ids = {5};
  squads.squad_selected = {true};
  draw(500);
  // `target` lives on the stack, so its pointer leaves the world's list before the test returns.
  world.units_all.clear();
  EXPECT_EQ(top_at(6, 3), TS_TARGET_INDICATOR_3);
}

// Bits 2 to 4 hold the direction and bits 7 and 8 the strength, and neither runs in the order of
// the graphics. Strength bits 0, 1, 2 and 3 pick rows 1, 3, 2 and 0. A visible vegetation mark
// with direction 7 and no strength bits gives 16 + 6 * 2 + 1 = 29, the last 1 meaning it isn't the
// player's own.
TEST(track_mark_slot, StrengthDirectionOwnerAndKindPickTheGraphic) {
  // Arrays of 64 in the graphics' order; in each, strength x 16 +
  // direction x 2 + ownership.
  constexpr int32_t VEGETATION = 0, FOOTWEAR_LIQUID = 3 * 64, FOOTWEAR = 6 * 64;
  constexpr uint16_t SEEN = 2, OWN = 0x20, LIQUID = 0x40;
  struct {
    uint16_t flags;
    uint8_t kind;
    int32_t slot;  // offset from the first, or -1
  } cases[] = {
      {SEEN, 0, VEGETATION + 1 * 16 + 0 + 1},                 // strength 0 is MID, north, not yours
      {SEEN | 0x80, 0, VEGETATION + 3 * 16 + 1},              // VAGUE
      {SEEN | 0x100, 0, VEGETATION + 2 * 16 + 1},             // LIGHT
      {SEEN | 0x180 | OWN, 0, VEGETATION + 0},                // HEAVY, yours
      {SEEN | 2 << 2, 0, VEGETATION + 16 + 3 * 2 + 1},        // spoor E is the graphics' E
      {SEEN | 4 << 2, 0, VEGETATION + 16 + 2 * 2 + 1},        // spoor W
      {SEEN | 7 << 2, 0, VEGETATION + 16 + 6 * 2 + 1},        // spoor SW
      {SEEN | LIQUID, 2, FOOTWEAR_LIQUID + 16 + 1},
      {SEEN, 2, FOOTWEAR + 16 + 1},
      {0, 0, -1},                                             // no visible mark
      {0, 2, -1},
      {4, 4, -1},                                             // no such kind
  };
  for (const auto &c : cases)
    EXPECT_EQ(track_mark_slot(c.flags, c.kind, -1), c.slot < 0 ? -1 : TS_TRACKING_SYMBOL + c.slot)
        << c.flags << " " << int(c.kind);
  // Kind 3 depends on ownership alone: the visible bit isn't asked for, and the player's own mess
  // is one slot before a stranger's.
  EXPECT_EQ(track_mark_slot(0, 3, -1), TS_TRACKING_SYMBOL_UNINTELLIGIBLE_MESS + 1) << "a mess needs no visible mark";
  EXPECT_EQ(track_mark_slot(OWN, 3, -1), TS_TRACKING_SYMBOL_UNINTELLIGIBLE_MESS);
  EXPECT_EQ(track_mark_slot(SEEN, 1, 0), -1) << "a creature's print whose maker has no caste";
}

// The frame is progress / 10 held within 0 to 3, so a long-running animation stays on its last
// frame and a negative progress shows the first.
TEST(combat_animation_frame, TenProgressPerFrame) {
  const int32_t cases[][2] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 3}, {500, 3}, {-15, 0}};
  for (const auto &c : cases) EXPECT_EQ(combat_animation_frame(c[0]), c[1]) << c[0];
}

namespace {

// Adds the adventure and combat state that the event marks read. Marks, mode and the track switch
// are restored from copies, while tracked positions and keepstead animations are emptied.
class event_marks_test : public map_overlay_test {
protected:
  int32_t saved_mode_ = gamemode;
  combat_swing_mark_listst saved_marks_ = adventure.combat_swing_marks;
  int32_t saved_show_ = show_tracks(adventure);
  ~event_marks_test() override {
    gamemode = saved_mode_;
    adventure.combat_swing_marks = saved_marks_;
    show_tracks(adventure) = saved_show_;
    for (auto &column : tracked_positions(adventure)) std::fill(std::begin(column), std::end(column), 0);
    keepstead_combat_animations = {};
    keepstead_ram_animations = {};
    map_sprite_caches.clear();
  }
};

}  // namespace

// A track needs three things to show: the display switched on, its position in the tracked list
// and the tile in sight. The spoor at (6, 5) is present and in sight but not listed, so it stays
// hidden throughout.
TEST_F(event_marks_test, FoundTracksShowWhileTheDisplayIsOnAndTheTileIsSeen) {
  gamemode = GAMEMODE_ADVENTURE;
  world.region_x = 1;
  world.region_z = 0;
  map_blockst *block = world.get_map_block(4, 5, 1);
  ASSERT_NE(block, nullptr);
  auto *spoor = new block_square_event_spoorst();
  spoor->flag_word[4][5] = SPOOR_PRESENT | 2 | 0x180;  // a heavy track north
  spoor->kind[4][5] = 0;
  spoor->flag_word[6][5] = SPOOR_PRESENT | 2;          // present, but nobody found it
  block->block_events.push_back(spoor);
  block->designation[4][5] |= 8;
  block->designation[6][5] |= 8;
  // Tracked positions are global. With `region_x` at 1 the local map starts at global x = 48, so
  // 52 is local x = 4. Index 999 is the last entry of the list.
  tracked_positions(adventure)[0][999] = 4 + 48;  // global: the map lies one world square east
  tracked_positions(adventure)[1][999] = 5;
  tracked_positions(adventure)[2][999] = 1;
  draw();
  EXPECT_EQ(top_at(4, 5), 0) << "the display is off";
  show_tracks(adventure) = 1;
  draw();
  EXPECT_EQ(top_at(4, 5), TS_TRACKING_SYMBOL + 1) << "the last of the thousand is looked at too";
  EXPECT_EQ(top_at(6, 5), 0);
  // Bit 8 of the designation says the adventurer sees the tile; the track stays listed, so sight
  // alone decides here.
  block->designation[4][5] &= ~8u;
  draw();
  EXPECT_EQ(top_at(4, 5), 0) << "out of the adventurer's sight";
  world.region_x = 0;
}

// The last field of an entry is its progress. The mining swing adds 128 for its kind, 3 * 4 for
// its direction and 25 / 10 = 2 for its frame. The ram adds 2 * 4 for its direction, and its
// progress of 35 gives frame 3.
TEST_F(event_marks_test, KeepsteadBlowsAndRamStrikesOnTheViewLevel) {
  keepstead_combat_animations.count = 3;
  keepstead_combat_animations.entries[0] = {2, 2, 1, COMBAT_ANIMATION_MINING, 3, 0, 25};
  keepstead_combat_animations.entries[1] = {3, 3, 1, 0, 0, 5, 0};  // no spark picture: nothing
  keepstead_combat_animations.entries[2] = {4, 4, 0, COMBAT_ANIMATION_MINING, 0, 0, 0};  // another level
  keepstead_ram_animations.count = 1;
  keepstead_ram_animations.entries[0] = {5, 5, 1, 2, 35};
  gps.texture_indices.slot[TS_COMBAT_ANIMATION_SPARKS] = 0;
  draw();
  EXPECT_EQ(top_at(2, 2), TS_COMBAT_ANIMATION_SWISH + 128 + 12 + 2) << "a pick's swing east, third frame";
  EXPECT_EQ(top_at(3, 3), 0);
  EXPECT_EQ(top_at(4, 4), 0);
  EXPECT_EQ(top_at(5, 5), TS_COMBAT_ANIMATION_RAM + 8 + 3);
}

// The list is emptied as a whole, judged by the time of its newest mark: at 399 ms it is kept, at
// 400 ms it is dropped. The drawing function is called directly so that its effect on `count` can
// be checked at exact times.
TEST_F(event_marks_test, AdventureBlowsLastFourHundredMillisecondsAndOnlyInView) {
  gamemode = GAMEMODE_ADVENTURE;
  gps.texture_indices.slot[TS_COMBAT_ANIMATION_SPARKS] = 0;  // every flash answers nothing
  combat_swing_mark_listst &marks = adventure.combat_swing_marks;
  marks.count = 1;
  marks.marks[0] = {SWING_MARK_HIT, 3, 3, 1, 0, SWING_MARK_PLAIN_COLOUR};
  world.get_map_block(3, 3, 1)->designation[3][3] |= 8;  // the adventurer sees the tile
  const uint32_t start = 5000;
  marks.newest_time = start;
  view_.prepare();
  view_.layer_buffers[0] = &level_;
  draw_adventure_combat_animations(level_, view_, start + 399);
  EXPECT_EQ(marks.count, 1) << "in view and within its four frames, even with no picture";
  draw_adventure_combat_animations(level_, view_, start + 400);
  EXPECT_EQ(marks.count, 0);
  marks.count = 1;
  marks.marks[0].z = 0;  // below the view level
  // No time has passed since the newest mark, so only its level, outside the view, can empty the
  // list.
  draw_adventure_combat_animations(level_, view_, start);
  EXPECT_EQ(marks.count, 0) << "nothing of it in view: emptied at once";
}
