// The block operations on square events: spatter with its caps and
// temperature limits, grass, freezing a tile, the lookups by kind and key,
// tracks, and the architecture tally.

#include <gtest/gtest.h>

#include "support/local_map.h"
#include "units/spoor_maker.h"

namespace {

// Tests the events a map block keeps for its tiles: spatter, grass, frozen liquid, spoor, minerals
// and digging priorities, and the architecture tally taken from tile types. The fixture makes a
// map of one block with a plain floor, and the tests call the block's methods directly through b.
// An event covers the whole block and holds a value per tile, so the tests check both how many
// events exist and what one of them holds at a tile. Adding to an existing key reuses its event,
// while a new key gets its own.
struct square_events_test : local_map_test {
  map_blockst *b;
  square_events_test()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    b = block_at(0, 0, 0);
  }
  // A failed EXPECT_EQ does not stop the test, so an empty list is caught separately and gives
  // null instead of reading element 0.
  block_square_event_material_spatterst *only_spatter()
  {
    EXPECT_EQ(b->block_events.size(), 1u);
    return b->block_events.empty() ? nullptr : block_event_as<block_square_event_material_spatterst>(b->block_events[0]);
  }
};

}  // namespace

TEST_F(square_events_test, MaterialSpatterCapsAt255OrWraps)
{
  EXPECT_EQ(b->add_material_spatter(1, 1, 12, -1, 0, 100, false), 0);
  // The return value is what did not fit: 100 + 200 = 300, of which 255 is stored and 45 comes
  // back.
  EXPECT_EQ(b->add_material_spatter(1, 1, 12, -1, 0, 200, false), 45);
  EXPECT_EQ(only_spatter()->amount[1][1], 255);
  EXPECT_TRUE(b->flags & BLOCK_MATERIAL_SPATTER);

  b->add_material_spatter(2, 2, 12, -1, 0, 100, false);
  b->add_material_spatter_wrapping(2, 2, 12, -1, 0, 200, false);
  EXPECT_EQ(only_spatter()->amount[2][2], 100);  // 100 + 300 mod 100
  // 100 + 55 = 155 does not pass 255, so the plain sum is stored. Above, the sum of 300 did pass
  // it and was brought back to 100 rather than held at 255.
  b->add_material_spatter_wrapping(2, 2, 12, -1, 0, 55, false);
  EXPECT_EQ(only_spatter()->amount[2][2], 155);

  EXPECT_EQ(b->add_material_spatter(1, 1, -1, -1, 0, 30, false), 30) << "no material: nothing added";
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 12, 999, 0), 255) << "the index is not compared";
  // -1 in type, index and state matches whatever spatter lies there. The next line asks for state
  // 1, where only state 0 is stored, and gets 0.
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, -1, -1, -1), 255);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 12, -1, 1), 0);
}

TEST_F(square_events_test, ItemSpatterCapsAt10000AndMarksTheTile)
{
  EXPECT_EQ(b->add_item_spatter(3, 3, 47, -1, 19, 2, -1, 5000), 0);
  // 5000 + 6000 = 11000, so 10000 is kept and 1000 is returned.
  EXPECT_EQ(b->add_item_spatter(3, 3, 47, -1, 19, 2, -1, 6000), 1000);
  auto *s = b->find_item_spatter(47, -1, 19, 2, -1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->amount[3][3], 10000);
  EXPECT_EQ(s->tile_flags[3][3], 7);
  EXPECT_TRUE(b->flags & BLOCK_ITEM_SPATTER);
  // Unlike the index of a material spatter, the last part of this key is compared: 0 does not find
  // the event stored under -1.
  EXPECT_EQ(b->find_item_spatter(47, -1, 19, 2, 0), nullptr);
}

TEST_F(square_events_test, SpatterTemperatureLimitsFollowTheMaterialAndState)
{
  // The arguments are the material type, its melting point and its boiling point; 60001 stands for
  // a point the material does not have.
  add_builtin(6, 10000, 10180);      // water
  add_builtin(14, 60001, 12637);     // no melting point
  add_builtin(17, 60001, 60001);     // neither
  struct row {
    int16_t type, state;
    uint16_t low, high;
  } rows[] = {
      {6, 1, 9999, 10180},     // liquid: one below melting, boiling
      {6, 2, 10179, 60001},    // gas: one below boiling
      {6, 0, 60001, 10000},    // solid: melting
      {14, 3, 60001, 12637},   // powder without melting point: boiling
      {17, 0, 60001, 60001},   // never removed
      {300, 1, 60001, 60001},  // a reference that does not decode
  };
  // The rows can share tile 0,0 because each pair of type and state has an event of its own, with
  // its own limits.
  for (const row &r : rows) {
    b->add_material_spatter(0, 0, r.type, -1, r.state, 10, false);
    auto *s = b->find_material_spatter(r.type, -1, r.state);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->low_temperature, r.low) << r.type << "/" << r.state;
    EXPECT_EQ(s->high_temperature, r.high) << r.type << "/" << r.state;
  }
  // Liquid water freezes away at 9999 and boils away at 10180.
  auto *liquid = b->find_material_spatter(6, -1, 1);
  // The low limit is inclusive: at 10000 the liquid is still above 9999 and stays, at 9999 the
  // whole amount goes.
  liquid->apply_temperature(0, 0, 10000);
  EXPECT_EQ(liquid->amount[0][0], 10);
  liquid->apply_temperature(0, 0, 9999);
  EXPECT_EQ(liquid->amount[0][0], 0);
  auto *never = b->find_material_spatter(17, -1, 0);
  // 60001 as the low limit means no limit. Compared as a plain number it would remove the spatter
  // at temperature 0, which lies below it.
  never->apply_temperature(0, 0, 0);
  never->apply_temperature(0, 0, 60000);
  EXPECT_EQ(never->amount[0][0], 10);
}

TEST_F(square_events_test, SurfaceCheckRefusesOpenSpaceAndMagma)
{
  set_tile(4, 4, 0, TILETYPE_OPEN_SPACE);
  // A refused spatter also returns 0, as if all of it had been taken. The return value can't tell
  // the two apart, so the test looks at the events or the stored amount.
  EXPECT_EQ(b->add_material_spatter(4, 4, 12, -1, 0, 20, true), 0);
  EXPECT_TRUE(b->block_events.empty());
  // With the last argument false the surface is not checked, and even open space takes the
  // spatter.
  EXPECT_EQ(b->add_material_spatter(4, 4, 12, -1, 0, 20, false), 0);
  EXPECT_EQ(b->get_material_spatter_amount(4, 4, 12, -1, 0), 20);

  designation(5, 5, 0) = DESIG_MAGMA | 3;
  EXPECT_EQ(b->add_material_spatter(5, 5, 12, -1, 0, 20, true), 0);
  EXPECT_EQ(b->get_material_spatter_amount(5, 5, 12, -1, 0), 0);

  // A water tile is watched for washing once.
  designation(6, 6, 0) = 2;
  b->add_material_spatter(6, 6, 12, -1, 0, 20, true);
  b->add_material_spatter(6, 6, 12, -1, 0, 20, true);
  EXPECT_EQ(world.watched_water_tiles.size(), 1u);
}

TEST_F(square_events_test, FreezingIceAgainKeepsTheFirstStoredType)
{
  b->freeze_tile(2, 3, 0, 256);
  // The second call finds ice of type 256 on the tile. Storing that would lose the floor beneath,
  // so stored_tiletype keeps its first value, while the liquid kind and the visible type follow
  // the latest call.
  b->freeze_tile(2, 3, DESIG_MAGMA, 360);
  block_square_event_frozen_liquidst *f = b->find_frozen_liquid();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->stored_tiletype[2][3], TILETYPE_LAYER_FLOOR_1);
  EXPECT_EQ(f->liquid_kind[2][3], 1);
  EXPECT_EQ(b->tiletype[2][3], 360);
  EXPECT_EQ(b->block_events.size(), 1u);
}

TEST_F(square_events_test, GrassAmountsPerPlant)
{
  b->set_grass_amount(1, 1, 5, 100);
  b->set_grass_amount(1, 1, 6, 80);  // the earlier plant's amount goes to 0
  ASSERT_EQ(b->block_events.size(), 2u);
  EXPECT_EQ(block_event_as<block_square_event_grassst>(b->block_events[0])->amount[1][1], 0);
  // The event of plant 5 still exists, but an amount of 0 does not count as grass, so the lookup
  // gives the event of plant 6.
  EXPECT_EQ(b->find_grass_at(1, 1), b->block_events[1]);
  b->set_grass_amount(1, 1, -1, 5);  // no plant: nothing
  EXPECT_EQ(block_event_as<block_square_event_grassst>(b->block_events[1])->amount[1][1], 80);
  // Plant -1 is accepted only with amount 0, as a way to clear the tile; with 5 the call above
  // changed nothing.
  b->set_grass_amount(1, 1, -1, 0);  // every grass at the tile
  EXPECT_EQ(b->find_grass_at(1, 1), nullptr);
}

TEST_F(square_events_test, CleaningWipesSpatterAndFootprintsOnly)
{
  b->add_material_spatter(1, 1, 12, -1, 0, 50, false);
  b->add_item_spatter(1, 1, 47, -1, 19, 0, -1, 50);
  spoor_makerst footprint{1, 2, {1, 2, 3}};
  b->add_spoor(1, 1, footprint);
  auto *spoor = b->find_spoor_at(1, 1);
  ASSERT_NE(spoor, nullptr);
  b->clean_tile_spatter(1, 1);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, -1, -1, -1), 0);
  // Cleaning sets the amount to 0 but keeps the event, so the lookup still returns one that can be
  // read.
  EXPECT_EQ(b->find_item_spatter(47, -1, 19, 0, -1)->amount[1][1], 0);
  EXPECT_EQ(b->find_spoor_at(1, 1), nullptr);

  spoor_makerst scent{1, 5, {0, 0, 0}};  // kinds other than 1-3 survive
  b->add_spoor(2, 2, scent);
  b->clean_tile_spatter(2, 2);
  EXPECT_NE(b->find_spoor_at(2, 2), nullptr);
}

TEST_F(square_events_test, UnsupportedSpatterKeepsOnlyMudAndEvaporatingMaterials)
{
  materialst *steam = add_builtin(6, 10000, 10180);
  // This flag is what saves the water below. Ash and mud paste have no such exemption, and mud is
  // spared only as a solid.
  steam->flags.set_flag(MATERIAL_FLAG_EVAPORATES);
  b->add_material_spatter(1, 1, 12, -1, 0, 40, false);  // solid mud stays
  b->add_material_spatter(1, 1, 12, -1, 4, 40, false);  // mud paste goes
  b->add_material_spatter(1, 1, 6, -1, 1, 40, false);   // evaporating water stays
  b->add_material_spatter(1, 1, 9, -1, 0, 40, false);   // ash goes
  b->drop_unsupported_spatter(1, 1);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 12, -1, 0), 40);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 12, -1, 4), 0);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 6, -1, 1), 40);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 9, -1, 0), 0);
  // A wall holds no mud either.
  set_tile(1, 1, 0, 303);
  b->drop_unsupported_spatter(1, 1);
  EXPECT_EQ(b->get_material_spatter_amount(1, 1, 12, -1, 0), 0);
}

TEST_F(square_events_test, GlyphFollowsTheLargestLiquidPowderOrPaste)
{
  b->add_material_spatter(0, 0, 12, -1, 0, 200, false);  // solid does not count
  EXPECT_EQ(b->get_spatter_glyph(0, 0), 0);
  b->add_material_spatter(0, 0, 6, -1, 1, 49, false);
  EXPECT_EQ(b->get_spatter_glyph(0, 0), 0);
  // 49 + 1 = 50 is the first amount that shows a glyph; the 200 of solid mud never enters the
  // comparison.
  b->add_material_spatter(0, 0, 6, -1, 1, 1, false);
  EXPECT_EQ(b->get_spatter_glyph(0, 0), 126);
  // The powder's 100 now exceeds the liquid's 50, so the glyph changes to the one for the powder.
  b->add_material_spatter(0, 0, 9, -1, 3, 100, false);
  EXPECT_EQ(b->get_spatter_glyph(0, 0), 247);
}

TEST_F(square_events_test, LookupsFindTheLastOrTheFirstEvent)
{
  auto *first = block_square_event_mineral_new();
  // A row is indexed by y and its bits by x, so bit 2 of rows[4] marks tile (2, 4). The lookup at
  // (4, 2) guards against swapping the two.
  first->rows[4] = 1 << 2;
  auto *second = block_square_event_mineral_new();
  second->rows[4] = 1 << 2;
  b->block_events.push_back(first);
  b->block_events.push_back(second);
  // Both events mark the tile, and the one added later is found.
  EXPECT_EQ(b->find_mineral_at(2, 4), second);
  EXPECT_EQ(b->find_mineral_at(4, 2), nullptr);
  auto *p1 = new block_square_event_designation_priorityst();
  auto *p2 = new block_square_event_designation_priorityst();
  b->block_events.push_back(p1);
  b->block_events.push_back(p2);
  EXPECT_EQ(b->find_designation_priority(), p2);
}

TEST_F(square_events_test, TracksOverwriteOrMix)
{
  year = 10;
  season_count = 100;
  spoor_makerst plain{1, 0, {4, 5, 6}};
  b->add_spoor(3, 3, plain);
  auto *spoor = b->find_spoor_at(3, 3);
  ASSERT_NE(spoor, nullptr);
  EXPECT_EQ(spoor->year, 10);
  EXPECT_EQ(spoor->age[3][3], 0);
  EXPECT_TRUE(b->occupancy[3][3] & OCC_SPOOR);

  year = 11;
  season_count = 101;
  spoor_makerst other{1, 0, {7, 8, 9}};
  b->add_spoor(3, 3, other);  // two kind-0 entries overwrite each other
  EXPECT_EQ(spoor->maker[0][3][3], 7);
  // The age counts from the time stored with the event, not from the previous print. One year
  // later adds 403200 * 144 = 58060800, and one step of season_count adds 144.
  EXPECT_EQ(spoor->age[3][3], 58060800 + 144);
  EXPECT_EQ(b->block_events.size(), 1u);

  // A kind-1 entry over tracks mixes them about half of the time.
  int mixed = 0;
  for (int i = 0; i < 200; ++i) {
    // Each pass puts plain kind-0 tracks back, since the result of the last pass would otherwise
    // be the starting point of the next. The tile can be written directly because the event found
    // at (3, 3) covers the whole block.
    spoor->flag_word[5][5] = 1;
    spoor->kind[5][5] = 0;
    spoor_makerst kind1{1, 1, {0, 0, 0}};
    b->add_spoor(5, 5, kind1);
    if (spoor->kind[5][5] == SPOOR_KIND_MIXED) {
      ++mixed;
      // 0x181 is the track bit 1 together with both bits of 3 << 7.
      EXPECT_EQ(spoor->flag_word[5][5], 0x181);
    }
  }
  // About 100 of 200 are expected. The bounds lie more than five standard deviations away (one is
  // about 7), so chance alone hardly ever fails the test.
  EXPECT_GT(mixed, 60);
  EXPECT_LT(mixed, 140);
}

TEST_F(square_events_test, ArchitectureTallyOfVisibleTiles)
{
  // Every tile starts hidden, so the floor of the fixture adds nothing and the sums below come
  // only from the tiles that show() uncovers.
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) b->designation[x][y] = DESIG_HIDDEN;
  int32_t value = 0, count = 0;
  b->add_architecture_value(value, count);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(count, 0);

  // Writing extra over the designation also removes DESIG_HIDDEN. All tiles lie in row y 0, so x
  // alone tells them apart.
  auto show = [&](int16_t x, uint16_t type, uint32_t extra = 0) {
    b->designation[x][0] = extra;
    b->tiletype[x][0] = type;
  };
  show(0, 303);                          // layer-stone wall: 4
  show(1, 265);                          // magma-stone wall: 8
  show(2, 43);                           // layer smooth floor: 3
  show(3, 489);                          // built floor: 6
  show(4, 65);                           // fortification: nothing
  show(5, 491);                          // constructed pillar: 8
  show(6, 332, DESIG_SUBTERRANEAN);      // counted
  show(7, 332, DESIG_SUBTERRANEAN | DESIG_LOCAL_FEATURE);
  b->add_architecture_value(value, count);
  // The total is 29. The fortification adds 0, and the two tiles of type 332 add nothing to the
  // value; only the one without DESIG_LOCAL_FEATURE raises the count.
  EXPECT_EQ(value, 4 + 8 + 3 + 6 + 8);
  EXPECT_EQ(count, 1);
}
