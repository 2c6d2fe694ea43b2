// The look list of a map tile: the tile's own line, populations by their
// size, liquids and spatter in words, heard noises, found tracks, and the
// lists of hidden and bare tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "adventure/adventure_state.h"
#include "adventure/track_display.h"
#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/mapview/look_list.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "world/block_square_events.h"
#include "units/unit.h"
#include "world/map_event_lists.h"
#include "world/memory_glyph.h"
#include "world/support/local_map.h"

namespace {

class look_list_test : public local_map_test {
protected:
  int32_t saved_mode_ = gamemode;

  look_list_test() {
    // One block on one level, that is 16 x 16 tiles, so that x = 40 is off the map in the tests
    // below.
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    gamemode = GAMEMODE_KEEPSTEAD;
  }
  // The look list is global; it is emptied so that its lines do not reach the next test.
  ~look_list_test() override {
    looklist_clear();
    gamemode = saved_mode_;
  }

  // The entry is passed by value: the caller's copy stays undescribed, and a test can change one
  // field of it and describe it again.
  static look_entryst described(look_entryst entry) {
    entry.describe();
    return entry;
  }
  static look_entryst vermin(int32_t amount, uint32_t flags = 0) {
    look_entryst e;
    e.set_kind(LOOK_VERMIN);
    e.amount = amount;
    e.flags = flags;
    return described(e);
  }
};

}  // namespace

TEST_F(look_list_test, ABareTileListsItsNameAlone) {
  build_look_list(world, 5, 5, 0);
  ASSERT_EQ(looklist.lines.size(), 1u);
  const look_entryst &tile = looklist.lines[0];
  EXPECT_EQ(tile.kind, LOOK_TILE);
  EXPECT_EQ(tile.fg, 1);
  EXPECT_TRUE(tile.bright);
  EXPECT_FALSE(tile.text.empty());

  // Bit 9 of the designation marks a hidden tile. The list still held the tile's line from the
  // first call, so an empty one also shows that each build starts afresh.
  designation(5, 5, 0) |= 1u << 9;
  build_look_list(world, 5, 5, 0);
  EXPECT_TRUE(looklist.lines.empty()) << "a hidden tile tells nothing";
  build_look_list(world, 40, 5, 0);
  EXPECT_TRUE(looklist.lines.empty()) << "off the map";
}

TEST_F(look_list_test, LiquidsAndSpatterInWords) {
  // The low bits hold the depth of the liquid, here 3 of 7. Bits 30 and 31 add the words for
  // stagnant and salt, and with neither magma nor lava set the liquid reads as water.
  designation(3, 3, 0) |= 3u | 1u << 30 | 1u << 31;
  build_look_list(world, 3, 3, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
  EXPECT_EQ(looklist.lines[1].text, "Stagnant salt water [3/7]");
  EXPECT_EQ(looklist.lines[1].fg, 1);

  look_entryst lava;
  lava.set_kind(LOOK_MAGMA);
  lava.amount = 7;
  EXPECT_EQ(described(lava).text, "Lava [7/7]");
  // The depth stays at 7; flag 1 alone turns the word from lava into magma.
  lava.flags = 1;
  EXPECT_EQ(described(lava).text, "Magma [7/7]");

  auto *blood = new block_square_event_material_spatterst();
  blood->mat_type = 999;  // decodes to nothing
  blood->mat_state = 1;
  // Amounts are indexed by x, then y, within the block. Tile (4, 4) gets 49 and reads as a
  // spattering, (5, 4) gets 100 and reads as a pool, and (6, 4) keeps 0 and gets no line.
  blood->amount[4][4] = 49;
  blood->amount[5][4] = 100;
  block_at(4, 4, 0)->block_events.push_back(blood);
  build_look_list(world, 4, 4, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
  // rfind with position 0 checks only the start of the text, so the test does not depend on the
  // wording for a material that cannot be found.
  EXPECT_EQ(looklist.lines[1].text.rfind("A spattering of ", 0), 0u) << looklist.lines[1].text;
  EXPECT_EQ(looklist.lines[1].fg, 4) << "a colour that cannot be found reads red";
  EXPECT_TRUE(looklist.lines[1].bright);
  build_look_list(world, 5, 4, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
  EXPECT_EQ(looklist.lines[1].text.rfind("A pool of ", 0), 0u);
  build_look_list(world, 6, 4, 0);
  EXPECT_EQ(looklist.lines.size(), 1u) << "no spatter of amount 0";
}

TEST_F(look_list_test, PopulationsReadBySize) {
  auto *rat = new creature_rawst();
  rat->name[0] = "rat";
  rat->name[1] = "rats";
  world.raws.creatures.creatures.push_back(rat);
  // The wording goes by amount: 1 takes the singular name, 7 the bare plural, 10 to 49 "many" and
  // 50 "a swarm of".
  EXPECT_EQ(vermin(1).text, "rat");
  EXPECT_EQ(vermin(7).text, "rats");
  EXPECT_EQ(vermin(10).text, "many rats");
  EXPECT_EQ(vermin(49).text, "many rats");
  EXPECT_EQ(vermin(50).text, "a swarm of rats");
  // Flag 2 overrides the size: 3 animals would otherwise get no word for a large group.
  EXPECT_EQ(vermin(3, 2).text, "a colony of rats");
  EXPECT_EQ(vermin(3).fg, 2);

  // The same wording is now reached through the world's own list: race 0 is the rat, and 60 is
  // past the swarm limit of 50.
  auto *swarm = new verminst();
  swarm->race = 0;
  swarm->x = swarm->y = 2;
  swarm->z = 0;
  swarm->count = 60;
  world.vermin.push_back(swarm);
  build_look_list(world, 2, 2, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
  EXPECT_EQ(looklist.lines[0].text, "a swarm of rats") << "creatures come before the tile";
  // The rat is taken off the list before it is deleted, so the raws never hold a dead pointer.
  world.raws.creatures.creatures.pop_back();
  delete rat;
}

TEST_F(look_list_test, HeardNoisesSayHowFreshTheyAre) {
  look_entryst noise;
  noise.set_kind(LOOK_SOUND);
  noise.flow_kind = 1;
  // Both values sit on their limits: loudness 10 is heavy and 9 light, while amount 75 is recent
  // and 74 is not.
  noise.loudness = 10;
  noise.amount = 75;
  EXPECT_EQ(described(noise).text, "Heavy combat (heard recently)");
  noise.amount = 74;
  noise.loudness = 9;
  EXPECT_EQ(described(noise).text, "Light combat (heard)");
  // Kind 12 has no name, so only the note on freshness is left, with its leading space.
  noise.flow_kind = 12;
  EXPECT_EQ(described(noise).text, " (heard)");

  look_entryst remembered;
  remembered.set_kind(LOOK_REMEMBERED);
  remembered.flow_kind = 10;
  EXPECT_EQ(described(remembered).text, "Open air (remembered)");
  EXPECT_EQ(described(remembered).fg, 0);
}

namespace {

// Tracks in words, with a creature of one caste (flat caste index 0) whose
// body has a named foot.
class look_list_track_test : public look_list_test {
protected:
  creature_rawst *bear_ = new creature_rawst();
  look_list_track_test() {
    // Tracks are spelled out in adventure mode only; in the other mode the text stops at
    // "Track/Spoor".
    gamemode = GAMEMODE_ADVENTURE;
    bear_->name[0] = "bear";
    auto *caste = new caste_rawst();
    caste->caste_name = "she-bear";
    auto *paw = new caste_body_partst();
    paw->name_singular = {"left rear paw"};
    caste->body_info.body_parts.push_back(paw);
    bear_->caste.push_back(caste);
    world.raws.creatures.creatures.push_back(bear_);
    // These two tables turn a flat caste index into a creature and a caste of that creature. With
    // one entry each, index 0 is the she-bear and index 3 is out of range.
    world.raws.creatures.caste_creature = {0};
    world.raws.creatures.caste_index = {0};
    // This gives a wet print its adjective: with no spatter on the tile the print is described by
    // the water's word for state 1, "watery".
    materialst *water = add_builtin(6, 10000, 10180);
    water->state_adj[1] = "watery";
  }
  ~look_list_track_test() override {
    world.raws.creatures.caste_creature.clear();
    world.raws.creatures.caste_index.clear();
    world.raws.creatures.creatures.pop_back();
    delete bear_;
    // The tracked positions belong to the global adventure state, so those that a test filled in
    // are set back to 0.
    for (auto &column : tracked_positions(adventure)) std::fill(std::begin(column), std::end(column), 0);
  }
  // Builds a track entry without a map. For an imprint the second value is the flat caste index
  // and the third the body part.
  static std::string track(uint16_t flags, uint8_t kind, int32_t a, int32_t b, int32_t c) {
    look_entryst e;
    e.set_kind(LOOK_SPOOR);
    e.spoor_flags = flags;
    e.spoor_kind = kind;
    e.spoor_values[0] = a;
    e.spoor_values[1] = b;
    e.spoor_values[2] = c;
    return described(e).text;
  }
};

}  // namespace

TEST_F(look_list_track_test, TracksInWords) {
  // The direction is stored from bit 2 up and written out only when SEEN is set: 2 << 2 reads as
  // E, 7 << 2 as SW, and 0 as N. LIQUID turns "imprint" into "print".
  constexpr uint16_t SEEN = 2, OWN = 0x20, LIQUID = 0x40;
  EXPECT_EQ(track(SEEN | 2 << 2 | OWN, 0, 0, 0, 0), "Track/Spoor: broken vegetation/E/yours or companion's");
  EXPECT_EQ(track(0, 3, 0, 0, 0), "Track/Spoor: unintelligible");
  EXPECT_EQ(track(SEEN | 7 << 2, 1, 5, 0, 0), "Track/Spoor: she-bear's left rear paw imprint/SW");
  EXPECT_EQ(track(LIQUID, 1, 5, 0, 0), "Track/Spoor: she-bear's watery left rear paw print")
      << "no spatter at the tile: the print is in water";
  EXPECT_EQ(track(0, 1, 5, 0, 9), "Track/Spoor: she-bear imprint") << "a part the body lacks is left out";
  bear_->caste[0]->caste_name.clear();
  EXPECT_EQ(track(0, 1, 5, 0, 9), "Track/Spoor: bear imprint") << "a caste without a name: the creature's";
  EXPECT_EQ(track(0, 1, 5, 3, 9), "Track/Spoor:  imprint") << "outside the caste list: nobody's";

  // The direction is added after the cut, so a long name cannot push it out: 50 characters and
  // "/N" make 52.
  bear_->caste[0]->caste_name = std::string(55, 'x');
  const std::string cut = track(SEEN, 1, 5, 0, 9);
  EXPECT_EQ(cut.size(), 52u) << "cut to 50, then the direction: " << cut;
  EXPECT_EQ(cut.substr(50), "/N");

  gamemode = GAMEMODE_KEEPSTEAD;
  EXPECT_EQ(track(SEEN, 1, 5, 0, 0), "Track/Spoor");
}

TEST_F(look_list_track_test, OnlyAFoundTrackInSightIsListed) {
  auto *spoor = new block_square_event_spoorst();
  spoor->flag_word[3][4] = SPOOR_PRESENT | 2;
  spoor->kind[3][4] = 0;
  block_at(3, 4, 0)->block_events.push_back(spoor);
  // Bit 3 of the designation says that the tile is in the adventurer's sight. It is set from the
  // start, so the first check fails only because the track is not yet found.
  designation(3, 4, 0) |= 8;
  const auto has_track = [] {
    for (const look_entryst &line : looklist.lines)
      if (line.kind == LOOK_SPOOR) return true;
    return false;
  };
  gamemode = GAMEMODE_KEEPSTEAD;
  world.region_x = 2;
  build_look_list(world, 3, 4, 0);
  EXPECT_FALSE(has_track()) << "not found by the adventurer";
  // Found tracks are kept in world coordinates: region 2 begins at 2 * 48 = 96, which makes local
  // x = 3 into 99. Entry 500 lies deep in the table, so the search has to go past the first
  // entries.
  tracked_positions(adventure)[0][500] = 3 + 96;
  tracked_positions(adventure)[1][500] = 4;
  build_look_list(world, 3, 4, 0);
  ASSERT_TRUE(has_track());
  EXPECT_EQ(looklist.lines.back().text, "Track/Spoor");
  EXPECT_EQ(looklist.lines.back().x, 3);
  designation(3, 4, 0) &= ~8u;
  build_look_list(world, 3, 4, 0);
  EXPECT_FALSE(has_track()) << "out of the adventurer's sight";
  world.region_x = 0;
}

TEST_F(look_list_track_test, AnUnseenTileListsSensedCreaturesAndRememberedTerrain) {
  scoped_screen screen{16, 16};
  map_layer_bufferst buffer;
  buffer.resize_tiles(16, 16);
  map_layer_bufferst *saved_buffer = gps.map_layer_buffer[0];
  gps.map_layer_buffer[0] = &buffer;
  const int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};
  scrollx = scrolly = scrollz = 0;
  auto *seer_caste = bear_->caste[0];
  // These lists run in parallel: the entries at one index give the class sensed and the glyph and
  // colours it is shown with, and the line below takes its colour 4 and brightness from them.
  seer_caste->sense_creature_class = {"PREY"};
  seer_caste->sense_creature_class_tile = {'*'};
  seer_caste->sense_creature_class_fg = {4};
  seer_caste->sense_creature_class_bg = {0};
  seer_caste->sense_creature_class_bright = {1};
  auto *prey = new caste_rawst();
  // Only this second caste belongs to the class; the adventurer's own caste does not.
  prey->creature_class = {"PREY"};
  bear_->caste.push_back(prey);
  unitst adventurer, hidden_prey;
  adventurer.race = 0, adventurer.caste = 0;
  adventurer.pos.x = 1, adventurer.pos.y = 1, adventurer.pos.z = 0;
  hidden_prey.race = 0, hidden_prey.caste = 1;
  hidden_prey.pos.x = 6, hidden_prey.pos.y = 6, hidden_prey.pos.z = 0;
  world.units_active = {&adventurer, &hidden_prey};
  world.adventurer = &adventurer;
  set_memory_glyph(world, 6, 6, 0, '<');
  build_look_list(world, 6, 6, 0);  // out of sight: designation bit 3 clear
  ASSERT_EQ(looklist.lines.size(), 2u);
  EXPECT_EQ(looklist.lines[0].text, "Blood of the living (sensed)");
  EXPECT_EQ(looklist.lines[0].fg, 4);
  EXPECT_TRUE(looklist.lines[0].bright);
  EXPECT_EQ(looklist.lines[1].text, "Upward stair (remembered)");
  // Prey whose guts hang out is sensed on the trail it left beside it too,
  // but not on a trail tile two steps away.
  hidden_prey.flags2 |= UNIT_FLAGS2_GUTS_SPILLED;
  hidden_prey.remembered_pos[0] = {7, 6, 0};
  hidden_prey.remembered_pos[1] = {8, 6, 0};
  build_look_list(world, 7, 6, 0);
  ASSERT_FALSE(looklist.lines.empty());
  EXPECT_EQ(looklist.lines[0].text, "Blood of the living (sensed)");
  build_look_list(world, 8, 6, 0);
  // An unseen tile without a remembered glyph may have no lines at all, so emptiness is checked
  // before the first line is read.
  EXPECT_TRUE(looklist.lines.empty() || looklist.lines[0].text != "Blood of the living (sensed)");
  // The units and the buffer are locals, so the world and the screen must let go of them before
  // the test returns.
  world.units_active.clear();
  world.adventurer = nullptr;
  scrollx = saved_scroll[0];
  scrolly = saved_scroll[1];
  scrollz = saved_scroll[2];
  gps.map_layer_buffer[0] = saved_buffer;
}
