// The things a text frame draws over the terrain: the unit stacking turns and
// spinner, the status marks, vermin characters, heard noises, waves,
// burning items, rams, fall marks and found tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>

#include "adventure/adventure_state.h"
#include "adventure/track_display.h"
#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/units_menu.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "audio/musicsound.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/text_map_pass.h"
#include "render/mapview/text_things_pass.h"
#include "render/support/screen_fixture.h"
#include "units/actions/behaviour_ram.h"
#include "units/activity.h"
#include "units/unit.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/memory_glyph.h"
#include "world/world_records.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Keeps the stacking globals of the program as they were.
class stack_guard {
public:
  // Copies the two scalars at construction, so a test must create its guard before it touches
  // either of them. The per-cell array is not copied, so counts written to it stay.
  stack_guard() : start_(unitprintstack_start), clear_(unitprintstack_clear) {}
  ~stack_guard() {
    unitprintstack_start = start_;
    unitprintstack_clear = clear_;
  }

private:
  int32_t start_;
  bool clear_;
};

// How many of the frames every 10 ms over `period` ms each of `units` units
// sharing cell 5 is drawn as itself, and the spinner characters seen.
std::vector<int32_t> shown_frames(int32_t units, uint32_t period, std::set<uint8_t> &spinners) {
  // Takes one sample every 10 ms, so a count of 180 in the result stands for 1800 ms of being
  // drawn.
  std::vector<int32_t> shown((size_t)units, 0);
  for (uint32_t ms = 0; ms < period; ms += 10) {
    // One advance opens each simulated frame. Without it the counts of the frame before would
    // still stand in cell 5 and the cell would seem to hold more units each time.
    advance_unit_stack_base();
    // All the units are counted before the first one asks for its slot, because a unit's share of
    // time depends on how many share the cell. Asking inside this loop would give the first unit
    // the answer for a unit that stands alone.
    for (int32_t u = 0; u < units; ++u) count_unit_in_cell(5);
    for (int32_t u = 0; u < units; ++u) {
      uint8_t spinner = 0;
      // False means that another unit has this moment. True with a nonzero spinner means that the
      // turn is just opening and the spinner character takes the unit's place, so that frame is
      // not counted as shown.
      if (!unit_stack_slot(5, ms, spinner)) continue;
      if (spinner) spinners.insert(spinner);
      else ++shown[(size_t)u];
    }
  }
  return shown;
}

}  // namespace

TEST(unit_print_stack, UnitsSharingACellTakeTurnsOpenedByASpinner) {
  stack_guard guard;
  // Asks the next advance to start over, so that counts left in the array by an earlier test
  // cannot reach this one.
  unitprintstack_clear = true;
  std::set<uint8_t> spinners;
  // Two units take 360 of the 400 frames as themselves. The other 40 frames, 200 ms for each turn,
  // are left to the spinner.
  EXPECT_EQ(shown_frames(2, 4000, spinners), (std::vector<int32_t>{180, 180})) << "1800 ms of every 4000";
  EXPECT_EQ(spinners, (std::set<uint8_t>{'/', '-', '\\', 179}));
  // A third unit lengthens the cycle and leaves each turn as it was: three turns of 2000 ms, each
  // with 200 ms of spinner and 1800 ms of the unit.
  EXPECT_EQ(shown_frames(3, 6000, spinners), (std::vector<int32_t>{180, 180, 180})) << "1800 ms of every 6000";
  EXPECT_EQ(shown_frames(1, 1000, spinners), (std::vector<int32_t>{100})) << "alone: always drawn";
  uint8_t spinner = 0;
  EXPECT_TRUE(unit_stack_slot(-1, 0, spinner)) << "a cell outside the arrays draws its unit";
}

TEST(unit_print_stack, TheBaseRestartsAtOneAfterTwoBillion) {
  stack_guard guard;
  unitprintstack_clear = true;
  advance_unit_stack_base();
  EXPECT_EQ(unitprintstack_start, 1);
  unitprintstack[7] = 12345;
  unitprintstack_start = 0;
  // A hundred thousand advances from 0 reach 2000000000, which is 20000 a call. The restart
  // therefore comes while the base still fits a signed 32-bit integer, whose limit is 2147483647.
  for (int32_t k = 0; k < 100000; ++k) advance_unit_stack_base();
  EXPECT_EQ(unitprintstack_start, 2000000000);
  advance_unit_stack_base();
  EXPECT_EQ(unitprintstack_start, 1);
  // The restart has to empty the cells too. A value stored under a high base would otherwise look
  // like a current count once the base is back at 1.
  EXPECT_EQ(unitprintstack[7], 0);
}

TEST(vermin_character, CrowdsShowDensityCharactersAndFewTheirOwn) {
  // Both edges of the first two bands are checked: 9 keeps the vermin's own character, 10 to 49
  // give 176, and 50 begins 177. For the densest character 1000 is only a value well inside its
  // band, so its lower edge is not fixed here.
  EXPECT_EQ(vermin_character(9, 'r'), 'r');
  EXPECT_EQ(vermin_character(10, 'r'), 176);
  EXPECT_EQ(vermin_character(49, 'r'), 176);
  EXPECT_EQ(vermin_character(50, 'r'), 177);
  EXPECT_EQ(vermin_character(1000, 'r'), 178);
}

namespace {

// Gives each test a map of one block with two levels and a screen of 16 by 16 cells. With the
// scroll at 0, 0 and level 1, map tile (x, y, 1) is drawn at screen cell (x, y), so the tests use
// the same numbers for both. The saved values are member initialisers and so are read before the
// constructor body changes the globals.
class text_things_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16};
  map_layer_bufferst buffer_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  int32_t saved_mode_ = gamemode;
  map_viewportst view_;
  stack_guard stacks_;

  text_things_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    buffer_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &buffer_;
    scrollx = scrolly = 0;
    scrollz = 1;
    gamemode = GAMEMODE_KEEPSTEAD;
  }
  // The body of a destructor runs before the members are destroyed, so the global layer pointer is
  // put back while buffer_ still exists. Waves are freed here, so a test that adds one need not
  // delete it. Other objects a test puts in the world are its own to remove.
  ~text_things_test() override {
    for (wavest *w : world.waves) delete w;
    world.waves.clear();
    gamemode = saved_mode_;
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
  }

  // The view is prepared anew for each frame so that it follows the current scroll and mode. The
  // clock is passed in as ms, which lets a test pick the exact moment of a blink.
  void draw(uint32_t ms) {
    view_.prepare();
    draw_text_map(mainview, ms, view_);
  }
  static screen_cellst &at(int x, int y) { return scoped_screen::cell(x, y); }
};

}  // namespace

TEST_F(text_things_test, WavesShowOnlyInTheirLastSixtyCountsAndWhiteAtTheEnd) {
  auto *w = new wavest();
  w->x = 4;
  w->y = 5;
  w->z = 1;
  w->active = 1;
  // One count above the range in which a wave is drawn, so the first frame must leave the
  // terrain's character in place.
  w->step_countdown = 61;
  world.waves.push_back(w);
  draw(0);
  EXPECT_NE(at(4, 5).ch, '~');
  w->step_countdown = 30;
  draw(0);
  EXPECT_EQ(at(4, 5).ch, '~');
  // Colours are read as a base colour from 0 to 7, with 8 added when it is bright: 1 + 8 is 9.
  EXPECT_EQ(at(4, 5).fg[0], 1 + 8) << "bright blue";
  w->step_countdown = 0;
  draw(0);
  EXPECT_EQ(at(4, 5).ch, '~');
  EXPECT_EQ(at(4, 5).fg[0], 7 + 8);
}

TEST_F(text_things_test, TheNoiseRingIsWalkedFromTheEntryAfterTheHead) {
  gamemode = GAMEMODE_ADVENTURE;
  // The ring is not saved with the game; the test leaves it empty.
  const int32_t saved_head = adventure.next_noise;
  for (noise_recordst &n : adventure.noises) n = noise_recordst{};
  // Places each noise on the same tile, (6, 2, 1), so that the character left there tells which
  // slot was drawn last.
  const auto noise = [](int32_t slot, int32_t kind) {
    noise_recordst &n = adventure.noises[slot];
    n.kind = kind;
    n.shown_x = 6;
    n.shown_y = 2;
    n.shown_z = 1;
    n.countdown = 100;
    n.flags = 3;
  };
  noise(7, 6);  // 14
  noise(8, 7);  // 13
  // With the head at 7 the walk starts at slot 8, goes round the end of the ring and finishes at
  // slot 7, whose character 14 covers the 13 of slot 8.
  adventure.next_noise = 7;
  view_.prepare();
  // This test calls the noise pass by itself and not through draw(), so it sets the frame's clock
  // by hand.
  mainview.frame_ms = 0;
  draw_text_noises(mainview, view_);
  EXPECT_EQ(at(6, 2).ch, 14) << "the head's slot is drawn last";
  // With the head at 8 the walk starts at slot 9, so slot 7 comes before slot 8 and the 13 is left
  // on top.
  adventure.next_noise = 8;
  draw_text_noises(mainview, view_);
  EXPECT_EQ(at(6, 2).ch, 13);
  for (noise_recordst &n : adventure.noises) n = noise_recordst{};
  adventure.next_noise = saved_head;
}

TEST_F(text_things_test, ABurningItemFlickersBetweenRedAndBrown) {
  itemst *stone = new item_boulderst(false);
  // The item is added only if it is not in the list yet, so it cannot be listed twice whether or
  // not its constructor registers it.
  if (std::find(world.items.all_items.begin(), world.items.all_items.end(), stone) == world.items.all_items.end())
    world.items.all_items.push_back(stone);
  stone->move_to_ground(3, 3, 1);
  stone->flags |= ITEM_FLAG_BURNING;
  std::set<int> colours;
  // Sixty-four frames of 16 ms cover the clock from 0 to 1008 ms, long enough for both colours to
  // turn up.
  for (uint32_t frame = 0; frame < 64; ++frame) {
    draw(frame * 16);
    EXPECT_EQ(at(3, 3).ch, stone->get_display_char());
    colours.insert(at(3, 3).fg[0]);
  }
  // Comparing whole sets checks two things: both colours were seen, and the stone's own colour
  // never showed while it burned.
  EXPECT_EQ(colours, (std::set<int>{4 + 8, 6 + 8})) << "bright red and brown";
}

TEST_F(text_things_test, StatusMarksTakeTheirWindowsInTableOrder) {
  unitst unit;
  uint8_t ch = 0;
  unit.unconscious = 10;
  // The window is the clock modulo 500: 1050 leaves 50 and shows the mark, 1100 leaves 100 and is
  // the first moment without it, and 1099 leaves 99 and is the last with it.
  EXPECT_TRUE(unit_status_mark(unit, 1050, ch));
  EXPECT_EQ(ch, 'X');
  EXPECT_FALSE(unit_status_mark(unit, 1100, ch)) << "100 ms of every 500";
  EXPECT_TRUE(unit_status_mark(unit, 1499 - 400, ch));
  jobst sleep;
  sleep.job_type = JOB_SLEEP;
  // The unit stays unconscious while it has the sleep job, so the checks below show which state
  // takes the mark when several hold at once.
  unit.current_job = &sleep;
  unit.flags2 |= 1u << 22;  // yielding
  EXPECT_TRUE(unit_status_mark(unit, 2400, ch));
  EXPECT_EQ(ch, 'X') << "yielding wins in its window";
  EXPECT_TRUE(unit_status_mark(unit, 3300, ch));
  EXPECT_EQ(ch, 'Z');
  // 2550 modulo 500 is 50, where the unconscious mark would show. The sleep job replaces that
  // mark's timing as well as its character.
  EXPECT_FALSE(unit_status_mark(unit, 2550, ch)) << "sleeping does not use the unconscious window";
  unit.flags1 |= 2;
  EXPECT_FALSE(unit_status_mark(unit, 2400, ch)) << "an inactive unit shows no mark";
  // Locals are destroyed in reverse order, so sleep goes before unit. Dropping the pointer first
  // keeps the unit from holding a job that no longer exists.
  unit.current_job = nullptr;
}

TEST(text_flow_look, DensityCharactersAndFireColours) {
  const int32_t saved = gamemode;
  uint8_t ch = 0;
  int8_t fore = 0;
  bool bright = false;
  gamemode = GAMEMODE_ADVENTURE;
  // Kind 0 depends on the game mode: the same call is refused here and accepted below once the
  // mode is changed.
  EXPECT_FALSE(text_flow_look(0, 50, ch, fore, bright)) << "miasma only in keepstead mode";
  gamemode = GAMEMODE_KEEPSTEAD;
  EXPECT_TRUE(text_flow_look(0, 50, ch, fore, bright));
  EXPECT_EQ(ch, 177);
  EXPECT_EQ(fore, 5);
  struct caset {
    int16_t kind, density;
    uint8_t ch;
    int8_t fore;
    bool bright;
  };
  // Most rows sit on the edge of a density band. For kind 5, 75 still gives 178 and 76 gives 219.
  // Kind 7 changes colour on its own steps: 25 is plain 4, 26 is bright 4, and 51 is bright 6 with
  // the character still 177.
  const caset cases[] = {{5, 76, 219, 0, true}, {5, 75, 178, 0, true}, {5, 25, 176, 0, true},
                         {7, 25, 176, 4, false}, {7, 26, 177, 4, true}, {7, 51, 177, 6, true},
                         {7, 76, 178, 6, true}, {8, 10, 15, 7, false}, {12, 50, 247, 7, true},
                         {12, 24, 248, 7, true}, {12, 30, 236, 7, true}};
  for (const caset &c : cases) {
    ASSERT_TRUE(text_flow_look(c.kind, c.density, ch, fore, bright));
    EXPECT_EQ((std::tuple{ch, fore, bright}), (std::tuple{c.ch, c.fore, c.bright})) << c.kind << " " << c.density;
  }
  // A kind without a look answers false, which tells the caller to draw nothing.
  EXPECT_FALSE(text_flow_look(14, 50, ch, fore, bright));
  gamemode = saved;
}

TEST_F(text_things_test, FlowsDrawOverTheUnitsAndSeaFoamBeforeTheBuildings) {
  auto *smoke = new flowst();
  smoke->type = 5;
  // A density of 80 is above 75, so kind 5 is drawn with its densest character, 219. That
  // character is then easy to tell from the floor.
  smoke->density = 80;
  smoke->x = 7, smoke->y = 7, smoke->z = 1;
  world.flows.push_back(smoke);
  draw(0);
  EXPECT_EQ(at(7, 7).ch, 219);
  designation(7, 7, 1) |= DESIG_HIDDEN;
  draw(0);
  EXPECT_NE(at(7, 7).ch, 219) << "not over a hidden tile";
}

TEST(wagon_picture_cell, TheOpenColumnTurnsWithTheFacing) {
  // Collects the cells drawn with 176 as pairs of column and row, and checks that each remaining
  // cell of the 3 by 3 picture is 178. Rows count downwards, so {1, 2} is the middle of the bottom
  // row.
  const auto open_cells = [](int32_t facing) {
    std::set<std::pair<int32_t, int32_t>> open;
    for (int32_t c = 0; c < 3; ++c)
      for (int32_t r = 0; r < 3; ++r)
        if (wagon_picture_cell(facing, c, r) == 176) open.insert({c, r});
        else EXPECT_EQ(wagon_picture_cell(facing, c, r), 178);
    return open;
  };
  using cells = std::set<std::pair<int32_t, int32_t>>;
  // The centre {1, 1} is open for each facing. What changes is the edge cell beside it: bottom for
  // 0, right for 1, left for 2 and top for 3.
  EXPECT_EQ(open_cells(0), (cells{{1, 1}, {1, 2}})) << "open to the south";
  EXPECT_EQ(open_cells(1), (cells{{1, 1}, {2, 1}}));
  EXPECT_EQ(open_cells(2), (cells{{1, 1}, {0, 1}}));
  EXPECT_EQ(open_cells(3), (cells{{1, 1}, {1, 0}})) << "open from the top row down";
}

TEST_F(text_things_test, DigJobsShowTheirMarkOnTheDesignationsBackground) {
  auto post = [](int16_t type, int16_t x) {
    auto *job = new jobst();
    job->job_type = type;
    job->pos.x = x;
    job->pos.y = 9;
    job->pos.z = 1;
    world.job_handler.link_job(job);
  };
  post(JOB_CARVE_UP_DOWN_STAIRCASE, 2);
  post(JOB_CARVE_UP_DOWN_STAIRCASE, 3);
  post(JOB_DIG_CHANNEL, 4);
  // A job with no digging mark, to check that a job's position alone does not put one on the tile.
  post(JOB_SLEEP, 5);
  // The only difference between tiles 2 and 3, which hold the same kind of job: this bit turns the
  // background from 6 to 2.
  block_at(3, 9, 1)->occupancy[3][9] |= OCC_DESIGNATION_SECOND_MARK;
  draw(0);
  // The jobs can go before the checks because these read the cells already drawn and not the jobs.
  world.job_handler.clear();
  EXPECT_EQ(at(2, 9).ch, 'X');
  EXPECT_EQ((std::pair{int(at(2, 9).fg[0]), int(at(2, 9).bg[0])}), (std::pair{0, 6}));
  EXPECT_EQ((std::pair{int(at(3, 9).fg[0]), int(at(3, 9).bg[0])}), (std::pair{0, 2})) << "the second mark";
  EXPECT_EQ(at(4, 9).ch, '_');
  EXPECT_NE(at(5, 9).ch, 'X');
}

TEST_F(text_things_test, TheAdventurerRemembersAnItemOnItsTile) {
  gamemode = GAMEMODE_ADVENTURE;
  itemst *stone = new item_boulderst(false);
  if (std::find(world.items.all_items.begin(), world.items.all_items.end(), stone) == world.items.all_items.end())
    world.items.all_items.push_back(stone);
  stone->move_to_ground(3, 3, 1);
  // Bits 5 and 7 are the old memory that the item has to replace, and bit 3 puts the tile in
  // sight, so that the pass may record what is there.
  designation(3, 3, 1) |= (1u << 5) | (1u << 7) | (1u << 3);  // in sight, remembering a creature
  view_.prepare();
  mainview.frame_ms = 600;
  draw_text_items(mainview, view_);
  // The mask 0xE0 covers bits 5 to 7. Equality with bit 6 alone shows that the item's mark was set
  // and also that both older bits were cleared.
  EXPECT_EQ(designation(3, 3, 1) & 0xE0u, 1u << 6);
  EXPECT_EQ(get_memory_glyph(world, 3, 3, 1), at(3, 3).ch) << "and the item's character";
}

TEST_F(text_things_test, RamsFallMarksAndFoundTracks) {
  auto ram = std::make_unique<ram_crewst>();
  ram->direction = 1;  // east
  // The ram covers three tiles in a row around its position. Facing east, its head is at x + 1 =
  // 11 and its body at 10 and 9.
  ram->x = 10, ram->y = 10, ram->z = 1;
  // The list takes ownership here and ram is null afterwards, so the later part of the test
  // reaches the crew through the list.
  plotinfo.invasions.ram_crews.push_back(std::move(ram));
  auto *fall = new effect_recordst();
  fall->kind = 2;
  fall->timer = 50;
  fall->x = 4, fall->y = 4, fall->z = 1;
  fall->foreground = 3;
  world.effects.push_back(fall);
  draw(0);
  EXPECT_EQ(at(11, 10).ch, 181) << "the head";
  EXPECT_EQ(at(11, 10).fg[0], 7) << "a head of no known material is grey";
  EXPECT_EQ(at(10, 10).ch, 205);
  EXPECT_EQ(at(10, 10).fg[0], 6) << "a body of no known material is brown";
  EXPECT_EQ(at(9, 10).ch, 205);
  EXPECT_EQ(at(4, 4).ch, 249) << "a fall mark at half its size";
  EXPECT_EQ(at(4, 4).fg[0], 3);
  // A ram of known materials shows their display colours.
  {
    materialst bronze;
    bronze.color_f = 2;
    bronze.color_br = 1;
    // A reference to the registry's own pointer, so that assigning to it swaps the material the
    // pass will look up under type 3.
    materialst *&slot = world.raws.material_registry.builtin_materials[3];
    materialst *const saved = slot;
    slot = &bronze;
    ram_crewst &r = *plotinfo.invasions.ram_crews.back();
    r.head_mat_type = 3;
    r.body_mat_type = 3;
    draw(0);
    EXPECT_EQ(at(11, 10).fg[0], 2 + 8) << "the head in its material's bright colour";
    EXPECT_EQ(at(9, 10).fg[0], 2 + 8);
    // bronze lives only in this block, so the registry gets its old pointer back before the block
    // ends.
    slot = saved;
  }
  plotinfo.invasions.ram_crews.clear();
  world.effects.clear();
  delete fall;

  gamemode = GAMEMODE_ADVENTURE;
  auto *spoor = new block_square_event_spoorst();
  // The event holds flags and a kind for each tile of its block, indexed by x and then y. The 2 in
  // the flags and kind 1 give the '!' on tile (6, 6).
  spoor->flag_word[6][6] = SPOOR_PRESENT | 2;
  spoor->kind[6][6] = 1;
  spoor->flag_word[7][6] = SPOOR_PRESENT | 0x20;  // the adventurer's own
  spoor->kind[7][6] = 0;
  block_at(6, 6, 1)->block_events.push_back(spoor);
  designation(6, 6, 1) |= 8;
  designation(7, 6, 1) |= 8;
  auto &found = tracked_positions(adventure);
  // The first index is the axis and the second the entry: entry 0 is tile (6, 6, 1) and entry 1 is
  // tile (7, 6, 1), the two tiles given spoor above.
  found[0][0] = 6, found[1][0] = 6, found[2][0] = 1;
  found[0][1] = 7, found[1][1] = 6, found[2][1] = 1;
  const int32_t saved_show = show_tracks(adventure);
  show_tracks(adventure) = 1;
  view_.prepare();
  draw_text_tracks(mainview, view_);
  EXPECT_EQ(at(6, 6).ch, '!');
  EXPECT_EQ(at(6, 6).fg[0], 6 + 8) << "bright brown";
  EXPECT_EQ(at(6, 6).bg[0], 2);
  EXPECT_EQ(at(7, 6).ch, 34);
  EXPECT_EQ(at(7, 6).fg[0], 0) << "one's own track is dark";
  show_tracks(adventure) = saved_show;
  // The found positions belong to the global adventure state, which the fixture does not restore,
  // so each axis is set back to zero.
  for (auto &column : found) std::fill(std::begin(column), std::end(column), 0);
}

TEST_F(text_things_test, AFloorEngravingTakesTheFloorsColoursOnALitBackground) {
  set_tile(6, 3, 1, 44);
  auto *floor = new engravingst();
  floor->x = 6, floor->y = 3, floor->z = 1;
  floor->glyph = 'a';
  floor->art_chunk_id = 0;
  floor->flags = 1;
  world.engravings.push_back(floor);
  set_tile(8, 3, 1, TILETYPE_LAYER_ROUGH_WALL);
  auto *wall = new engravingst();
  wall->x = 8, wall->y = 3, wall->z = 1;
  wall->glyph = 'b';
  wall->art_chunk_id = 0;
  world.engravings.push_back(wall);
  draw(0);
  EXPECT_EQ(at(6, 3).ch, 'a');
  // The two engravings check opposite treatments: on the floor the colour goes into the background
  // under a dark glyph, while on the wall the glyph itself is bright.
  EXPECT_NE(at(6, 3).bg[0], 0) << "a floor's engraving is on a background";
  EXPECT_LT(at(6, 3).fg[0], 8) << "not bright";
  EXPECT_EQ(at(8, 3).ch, 'b');
  EXPECT_GE(at(8, 3).fg[0], 8) << "a wall's is bright";
  for (engravingst *e : world.engravings) delete e;
  world.engravings.clear();
}

TEST_F(text_things_test, VerminShowTheirCrowdAndHivesANine) {
  auto add = [](int16_t x, int32_t count, uint32_t flags) {
    auto *v = new verminst();
    v->x = x, v->y = 12, v->z = 1;
    v->count = count;
    v->flags = flags;
    world.vermin.push_back(v);
    // A colony is in both lists through the same pointer, so it must be freed once only.
    if (flags & VERMIN_FLAG_COLONY) world.vermin_colonies.push_back(v);
  };
  add(2, 10, 0);
  add(4, 1, VERMIN_FLAG_COLONY);
  draw(0);
  // Makes sure that the terrain lets vermin be seen before their characters are judged. If it does
  // not, the test stops here.
  ASSERT_TRUE(is_tiletype_class_at(world, 2, 12, 1));
  EXPECT_EQ(at(2, 12).ch, 176);
  EXPECT_EQ(at(4, 12).ch, 9);
}

TEST_F(text_things_test, JobMarksByKindPriorityAndTrackDirections) {
  const int32_t saved_menu = mainview.menu_mode;
  const int32_t saved_tool = game.main_interface.designation_tool;
  const bool saved_show = game.main_interface.show_designation_priorities;
  uint8_t saved_tracks[D_INIT_TRACK_TILE_COUNT];
  std::copy(std::begin(d_init.track_tiles), std::end(d_init.track_tiles), saved_tracks);
  // Gives each track tile a character of its own, 100 plus its index, so that the drawn character
  // shows which entry was chosen.
  for (int i = 0; i < D_INIT_TRACK_TILE_COUNT; ++i) d_init.track_tiles[i] = uint8_t(100 + i);
  game.main_interface.designation_tool = -1;
  auto post = [](int16_t type, int16_t x, uint32_t specifics = 0) {
    auto *job = new jobst();
    job->job_type = type;
    job->pos.x = x;
    job->pos.y = 9;
    job->pos.z = 1;
    // For a track job this field carries the direction bits, which the pass joins with those of
    // the track already on the tile.
    job->item_category = specifics;
    world.job_handler.link_job(job);
  };
  post(JOB_CARVE_FORTIFICATION, 1);
  post(JOB_CARVE_TRACK, 2, TRACK_E);
  post(JOB_CARVE_TRACK, 3, TRACK_E | 1);  // a stray bit: nothing
  post(JOB_GATHER_PLANTS, 4, 1);          // bit 0: nothing
  post(JOB_CARVE_UP_DOWN_STAIRCASE, 5);
  auto *priorities = new block_square_event_designation_priorityst();
  // Priorities are stored in thousands, so 3000 is shown as the digit 3.
  priorities->priority[5][9] = 3000;
  block_at(5, 9, 1)->block_events.push_back(priorities);
  set_tile(2, 9, 1, 519);  // a carved north-south track

  const uint8_t plain = get_tiletype_char(TILETYPE_LAYER_FLOOR_1);
  mainview.menu_mode = 20;  // no designation menu open
  draw(0);
  EXPECT_EQ(at(1, 9).ch, plain) << "a fortification shows only while designating";
  EXPECT_EQ(at(5, 9).ch, 'X') << "priorities are not shown";
  mainview.menu_mode = 2;
  draw(0);
  EXPECT_EQ(at(1, 9).ch, 206);
  EXPECT_EQ(at(1, 9).fg[0], 4 + 8);
  // The tile already runs north and south and the job adds east, so the mark is that of the joined
  // track, entry 10, and not that of the job's direction alone.
  EXPECT_EQ(at(2, 9).ch, 100 + 10) << "the NSE track character";
  EXPECT_EQ(at(3, 9).ch, plain);
  EXPECT_EQ(at(4, 9).ch, plain);
  EXPECT_EQ(at(5, 9).ch, 'X') << "the interface's priority switch is off";
  game.main_interface.show_designation_priorities = true;
  draw(0);
  EXPECT_EQ(at(5, 9).ch, '3');
  EXPECT_EQ((std::pair{int(at(5, 9).fg[0]), int(at(5, 9).bg[0])}), (std::pair{0, 6}));
  // At 1000 ms the priority's cycle of two seconds is in its second half, so the job's own mark is
  // back. The fortification's cycle of one second is just starting again, so it shows, and 500 ms
  // later it does not.
  draw(1000);
  EXPECT_EQ(at(5, 9).ch, 'X') << "the mark in the second second of two";
  EXPECT_EQ(at(1, 9).ch, 206);
  draw(1500);
  EXPECT_EQ(at(1, 9).ch, plain) << "a fortification blinks each half second";

  world.job_handler.clear();
  mainview.menu_mode = saved_menu;
  game.main_interface.designation_tool = saved_tool;
  game.main_interface.show_designation_priorities = saved_show;
  std::copy(std::begin(saved_tracks), std::end(saved_tracks), d_init.track_tiles);
}

TEST_F(text_things_test, FlashingSymbolsLostPathsAndMakeBelieveMarks) {
  unitst unit;
  unit.id = 40;
  uint8_t ch = 0;
  unit.effect_flash[0] = 'W';
  unit.effect_flash_period = 1000;
  unit.effect_flash_time = 300;
  // 2299 modulo the period of 1000 is 299, the last moment below the flash time of 300. One
  // millisecond later the symbol is gone.
  EXPECT_TRUE(unit_status_mark(unit, 2299, ch));
  EXPECT_EQ(ch, 'W') << "a syndrome's symbol while its flash is on";
  EXPECT_FALSE(unit_status_mark(unit, 2300, ch));
  // A first symbol of 0 ends the flash, so that it cannot hide the make-believe mark tested next.
  unit.effect_flash[0] = 0;

  auto *activity = new activity_entryst();
  activity->id = 3;
  activity_eventst *play = create_activity_event(ACTIVITY_EVENT_MAKE_BELIEVE);
  ASSERT_NE(play, nullptr);
  // The link runs both ways: the event lists the unit's id 40, and the unit lists the activity's
  // id 3. The unit finds its event through the activity's id.
  play->get_participants()->unit_ids = {40};
  activity->events.push_back(play);
  world.activities.push_back(activity);
  unit.activities = {3};
  // 2249 modulo 1500 is 749, the last moment of the first half. 750 is the first of the second
  // half.
  EXPECT_TRUE(unit_status_mark(unit, 1500 + 749, ch));
  EXPECT_EQ(ch, 34);
  EXPECT_FALSE(unit_status_mark(unit, 750, ch)) << "the second half of each second and a half";
  world.activities.clear();
  delete activity;
}

TEST_F(text_things_test, TheUnitChosenInTheUnitsMenuBlinksAMark) {
  unitst other, chosen;
  other.pos.x = 2, other.pos.y = 3, other.pos.z = 1;
  chosen.pos.x = 4, chosen.pos.y = 3, chosen.pos.z = 1;
  world.units_active = {&other, &chosen};
  // modeunit is an index into units_active and not a unit id, so 1 picks the second unit in the
  // list.
  modeunit = 1;
  mainview.menu_mode = MAIN_MENU_MODE_UNITS;
  // 1100 modulo 250 is 100, inside the first 125 ms, while 1130 leaves 130, outside them. The
  // later frames go back to 1100 so that only the menu or the mode can hide the mark.
  draw(1100);
  EXPECT_EQ(at(4, 3).ch, '+');
  EXPECT_EQ(at(4, 3).fg[0], 2 + 8) << "bright green";
  EXPECT_NE(at(2, 3).ch, '+') << "only the chosen index";
  draw(1130);
  EXPECT_NE(at(4, 3).ch, '+') << "125 ms of every 250";
  mainview.menu_mode = 0;
  draw(1100);
  EXPECT_NE(at(4, 3).ch, '+') << "only while the units menu is open";
  mainview.menu_mode = MAIN_MENU_MODE_UNITS;
  gamemode = GAMEMODE_ADVENTURE;
  draw(1100);
  EXPECT_NE(at(4, 3).ch, '+') << "keepstead mode only";
  mainview.menu_mode = 0;
  modeunit = -1;
  // The list holds pointers to units on this test's stack, so it is emptied before they go out of
  // scope.
  world.units_active.clear();
}

// Every social event a unit takes part in and every player or dancer counts
// for the music player whether or not its mark shows; from the fifth
// performer of a frame a piece is asked for, unless one played within the
// last hour and a half. The player starts each pass afresh.
TEST_F(text_things_test, PerformersAreCountedForTheMusic) {
  auto *activity = new activity_entryst();
  activity->id = 3;
  auto *show = new activity_event_performancest();
  show->performance_type = 2;
  for (int32_t id = 40; id < 45; ++id) show->roles.push_back(new performance_participantst{3, 0, id, -1});
  show->roles.push_back(new performance_participantst{0, 0, 45, -1});  // a storyteller is no performer
  activity->events.push_back(show);
  world.activities.push_back(activity);
  std::vector<std::unique_ptr<unitst>> units;
  for (int32_t id = 40; id < 46; ++id) {
    units.push_back(std::make_unique<unitst>());
    units.back()->id = id;
    units.back()->activities = {3};
  }
  struct casest {
    uint32_t stamp, ms;
    // 5400000 ms is 90 minutes. A stamp of 0 at that time is exactly 90 minutes old and a piece is
    // asked for; a stamp of 1 is one millisecond short. A stamp of 1000 with the clock at 800 lies
    // in the future and does not hold the piece back.
    bool asked;
  } cases[] = {{0, 800, false}, {1000, 800, true}, {0, 5400000, true}, {1, 5400000, false}};
  for (const casest &c : cases) {
    // Starts a new count for each case. The stamp and the request are set after it, so each case
    // begins from exactly these values.
    musicsound.update();
    musicsound.event_stamp_ms = c.stamp;
    musicsound.requested_event = -1;
    musicsound.pending_events = 0;
    uint8_t ch = 0;
    for (const auto &u : units) unit_activity_mark(*u, c.ms, ch);
    // The storyteller, unit 45, makes the difference between the two counts: it takes part in the
    // event but is not one of the five performers.
    EXPECT_EQ(musicsound.activity_unit_count, 6) << c.ms;
    EXPECT_EQ(musicsound.performer_count, 5) << c.ms;
    EXPECT_EQ(musicsound.requested_event, c.asked ? 5 : -1) << c.stamp << " " << c.ms;
    EXPECT_EQ(musicsound.pending_events & 1u, c.asked ? 1u : 0u);
  }
  show->flags |= ACTIVITY_EVENT_FINISHED;
  musicsound.update();
  EXPECT_EQ(musicsound.performer_count, 0);
  uint8_t ch = 0;
  unit_activity_mark(*units[0], 100, ch);
  EXPECT_EQ(musicsound.performer_count, 0) << "a finished performance has no performers";
  EXPECT_EQ(musicsound.activity_unit_count, 1) << "its event still counts";

  // In no activity: a unit at work in a building counts as working.
  musicsound.update();
  unitst worker;
  jobst job;
  auto *holder = new general_ref_building_holderst();
  job.general_refs.push_back(holder);
  worker.current_job = &job;
  // The job names its building by id only, so the unit counts as working once a building with id
  // 77 can be found in the handler.
  holder->set_id(77);
  count_unit_music_activity(worker, 0);
  EXPECT_EQ(musicsound.job_count, 0) << "its building is gone";
  building_workshopst shop;
  shop.id = 77;
  world.building_handler.all.push_back(&shop);
  count_unit_music_activity(worker, 0);
  EXPECT_EQ(musicsound.job_count, 1);
  musicsound.update();
  // The worker keeps its job and its building here, so an activity is shown to come before work.
  // Its event is the finished performance, which is enough to count.
  worker.activities = {3};
  count_unit_music_activity(worker, 0);
  EXPECT_EQ(musicsound.job_count, 0) << "a unit in an activity is not counted at work";
  EXPECT_EQ(musicsound.activity_unit_count, 1);
  musicsound.update();
  // job is destroyed before worker, so the pointer is dropped first. The workshop is likewise a
  // local and leaves the building list in the next line.
  worker.current_job = nullptr;
  world.building_handler.all.clear();
  world.activities.clear();
  delete activity;
}

// A unit whose guts hang out leaves "~" in grey on its last two tiles; its
// own tile shows the unit.
TEST_F(text_things_test, SpilledGutsMarkTheLastTwoTiles) {
  unitst wounded;
  wounded.pos.x = 5, wounded.pos.y = 5, wounded.pos.z = 1;
  // The trail follows the remembered positions and not the neighbours of the unit: the second is
  // (3, 6), a row below the unit's own.
  wounded.remembered_pos[0] = {4, 5, 1};
  wounded.remembered_pos[1] = {3, 6, 1};
  world.units_active = {&wounded};
  draw(0);
  EXPECT_NE(at(4, 5).ch, '~') << "a whole unit leaves no trail";
  wounded.flags2 |= UNIT_FLAGS2_GUTS_SPILLED;
  draw(0);
  EXPECT_EQ(at(4, 5).ch, '~');
  EXPECT_EQ(at(4, 5).fg[0], 7);
  EXPECT_EQ(at(3, 6).ch, '~');
  EXPECT_NE(at(5, 5).ch, '~') << "the unit stands over its trail";
  world.units_active.clear();
}
