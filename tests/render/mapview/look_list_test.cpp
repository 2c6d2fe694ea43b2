// The look list of a map tile: the tile's own line, populations by their
// size, liquids and spatter in words, heard noises, and the lists of hidden
// and bare tiles.
#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "render/mapview/look_list.h"
#include "world/block_square_events.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"

namespace {

class look_list_test : public local_map_test {
protected:
  int32_t saved_mode_ = gamemode;

  look_list_test() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    gamemode = GAMEMODE_KEEPSTEAD;
  }
  ~look_list_test() override {
    looklist_clear();
    gamemode = saved_mode_;
  }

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

  designation(5, 5, 0) |= 1u << 9;
  build_look_list(world, 5, 5, 0);
  EXPECT_TRUE(looklist.lines.empty()) << "a hidden tile tells nothing";
  build_look_list(world, 40, 5, 0);
  EXPECT_TRUE(looklist.lines.empty()) << "off the map";
}

TEST_F(look_list_test, LiquidsAndSpatterInWords) {
  designation(3, 3, 0) |= 3u | 1u << 30 | 1u << 31;
  build_look_list(world, 3, 3, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
  EXPECT_EQ(looklist.lines[1].text, "Stagnant salt water [3/7]");
  EXPECT_EQ(looklist.lines[1].fg, 1);

  look_entryst lava;
  lava.set_kind(LOOK_MAGMA);
  lava.amount = 7;
  EXPECT_EQ(described(lava).text, "Lava [7/7]");
  lava.flags = 1;
  EXPECT_EQ(described(lava).text, "Magma [7/7]");

  auto *blood = new block_square_event_material_spatterst();
  blood->mat_type = 999;  // decodes to nothing
  blood->mat_state = 1;
  blood->amount[4][4] = 49;
  blood->amount[5][4] = 100;
  block_at(4, 4, 0)->block_events.push_back(blood);
  build_look_list(world, 4, 4, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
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
  EXPECT_EQ(vermin(1).text, "rat");
  EXPECT_EQ(vermin(7).text, "rats");
  EXPECT_EQ(vermin(10).text, "many rats");
  EXPECT_EQ(vermin(49).text, "many rats");
  EXPECT_EQ(vermin(50).text, "a swarm of rats");
  EXPECT_EQ(vermin(3, 2).text, "a colony of rats");
  EXPECT_EQ(vermin(3).fg, 2);

  auto *swarm = new verminst();
  swarm->race = 0;
  swarm->x = swarm->y = 2;
  swarm->z = 0;
  swarm->count = 60;
  world.vermin.push_back(swarm);
  build_look_list(world, 2, 2, 0);
  ASSERT_EQ(looklist.lines.size(), 2u);
  EXPECT_EQ(looklist.lines[0].text, "a swarm of rats") << "creatures come before the tile";
  world.raws.creatures.creatures.pop_back();
  delete rat;
}

TEST_F(look_list_test, HeardNoisesSayHowFreshTheyAre) {
  look_entryst noise;
  noise.set_kind(LOOK_SOUND);
  noise.flow_kind = 1;
  noise.loudness = 10;
  noise.amount = 75;
  EXPECT_EQ(described(noise).text, "Heavy combat (heard recently)");
  noise.amount = 74;
  noise.loudness = 9;
  EXPECT_EQ(described(noise).text, "Light combat (heard)");
  noise.flow_kind = 12;
  EXPECT_EQ(described(noise).text, " (heard)");

  look_entryst remembered;
  remembered.set_kind(LOOK_REMEMBERED);
  remembered.flow_kind = 10;
  EXPECT_EQ(described(remembered).text, "Open air (remembered)");
  EXPECT_EQ(described(remembered).fg, 0);
}
