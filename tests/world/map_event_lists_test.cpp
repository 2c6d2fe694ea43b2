// The local map's object lists as a whole: shifting, culling to the map,
// destroying, and the saved records whose writers live with them.

#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "support/local_map.h"
#include "world/constructions.h"

namespace {

// Runs the map's object lists through culling, shifting, destroying and single deletions, then
// checks the records that are written to disk. `fill` puts one record in each of seventeen lists
// of the shared global `world`, on or off a map of one 16 by 16 block, and `total` adds up the
// list sizes, so a test can tell how many entries survived. The saved-record tests write to a
// scratch file, close it and read it back into a fresh object or into the world's lists.
struct map_event_lists_test : local_map_test {
  map_event_lists_test() { make_map(1, 1, 1); }

  // One record in each list: `inside` picks whether it lies on the map.
  static void fill(bool inside)
  {
    // The map is 16 tiles wide, so x = 3 is on it and x = 40 is not. y and z stay valid in both
    // cases, which leaves x alone to decide.
    int16_t p = inside ? 3 : 40;
    auto *barrier = new glowing_barrierst();
    barrier->pos = {p, 3, 0};
    world.glowing_barriers.push_back(barrier);
    auto *trigger = new underworld_breachst();
    trigger->x = {p};
    trigger->y = {3};
    trigger->z = {0};
    world.reveal_triggers.push_back(trigger);
    auto *set = new treasure_pocketst();
    set->x = {p};
    set->y = {3};
    set->z = {0};
    world.tile_sets.push_back(set);
    auto *ext = new horror_pocketst();
    ext->x = {p};
    ext->y = {3};
    ext->z = {0};
    world.extended_tile_sets.push_back(ext);
    auto *zone = new tomb_triggerst();
    zone->pos = {p, 3, 0};
    // The box has the same corners in both cases; what differs between the inside and outside
    // record is `pos`.
    zone->boxes.push_back(new zone_boxst{1, 1, 0, 2, 2, 0});
    world.zone_box_records.push_back(zone);
    auto *engraving = new engravingst();
    engraving->x = p;
    engraving->y = 3;
    engraving->z = 0;
    world.engravings.push_back(engraving);
    auto *vermin = new verminst();
    vermin->x = p;
    vermin->y = 3;
    vermin->z = 0;
    vermin->flags = VERMIN_FLAG_COLONY;
    vermin->count = 30;
    world.vermin.push_back(vermin);
    // The same object goes into both vermin lists. Code that removes it has to take it out of both
    // and free it once.
    world.vermin_colonies.push_back(vermin);
    auto *watched = new watched_water_tilest{p, 3, 0};
    world.watched_water_tiles.push_back(watched);
    auto *campfire = new campfirest();
    campfire->x = p;
    campfire->y = 3;
    campfire->z = 0;
    world.campfires.push_back(campfire);
    auto *web = new hidden_webst();
    // The first point is on the map in both cases. With p = 40 the web straddles the edge, which
    // tests that one point outside is enough to drop it.
    web->x = {3, p};
    web->y = {3, 3};
    web->z = 0;
    world.webs.push_back(web);
    auto *fire = new firest();
    fire->x = p;
    fire->y = 3;
    fire->z = 0;
    world.fires.push_back(fire);
    auto *source = new wave_sourcest();
    source->x = p;
    source->y = 3;
    source->z = 0;
    world.wave_sources.push_back(source);
    auto *wave = new wavest();
    wave->target_x = p;
    wave->target_y = 3;
    wave->z = 0;
    world.waves.push_back(wave);
    constructionst *c = construction_new();
    c->x = p;
    c->y = 3;
    c->z = 0;
    // Constructions go in through their own function, not by a plain push_back as in the other
    // lists.
    add_construction(world, c);
    auto *area = new marked_areast{p, 3, 5, 5, 0};
    world.marked_areas.push_back(area);
    auto *span = new column_span_recordst();
    span->x = p;
    span->y = 3;
    world.column_span_records.push_back(span);
  }

  // The colony list is counted apart from the vermin list, so one `fill` gives 17 entries for 16
  // objects.
  static size_t total()
  {
    return world.glowing_barriers.size() + world.reveal_triggers.size() + world.tile_sets.size() +
           world.extended_tile_sets.size() + world.zone_box_records.size() + world.engravings.size() +
           world.vermin.size() + world.vermin_colonies.size() + world.watched_water_tiles.size() +
           world.campfires.size() + world.webs.size() + world.fires.size() + world.wave_sources.size() +
           world.waves.size() + world.constructions.size() + world.marked_areas.size() +
           world.column_span_records.size();
  }
};

}  // namespace

TEST_F(map_event_lists_test, CullKeepsWhatLiesOnTheMap)
{
  // Two fills give 34 entries, and the cull should leave the 17 from the first.
  fill(true);
  fill(false);
  auto *population = new local_populationst();
  // Just 10 below the cap, so the 30 vermin of the lost colony would overshoot it: 9999990 + 30 =
  // 10000020.
  population->count = 9999990;
  world.local_populations.push_back(population);
  cull_map_event_lists(world);
  EXPECT_EQ(world.glowing_barriers.size(), 1u);
  EXPECT_EQ(world.reveal_triggers.size(), 1u);
  EXPECT_EQ(world.engravings.size(), 1u);
  EXPECT_EQ(world.vermin.size(), 1u);
  EXPECT_EQ(world.vermin_colonies.size(), 1u);
  EXPECT_EQ(world.constructions.size(), 1u);
  EXPECT_EQ(world.webs.size(), 1u) << "the web that reaches off the map goes";
  EXPECT_EQ(world.column_span_records.size(), 1u);
  EXPECT_EQ(total(), 17u) << "one record in every list, the colony list included";
  // The vermin that fell off went back to its population, up to the cap.
  EXPECT_EQ(population->count, POPULATION_MAX);
  population->count = POPULATION_UNLIMITED;
  // Moves the surviving vermin past the 16-tile edge, so the second cull hands it back to a
  // population that is now unlimited. Adding to the count there would destroy the marker value.
  world.vermin[0]->x = 50;
  cull_map_event_lists(world);
  EXPECT_EQ(population->count, POPULATION_UNLIMITED);
}

TEST_F(map_event_lists_test, CullWithoutAMapDeletesAllButPointlessWebs)
{
  fill(true);
  // A web with no points has no coordinate that could lie off the map.
  auto *pointless = new hidden_webst();
  world.webs.push_back(pointless);
  // Freed before the cull, so no coordinate counts as on the map, not even x = 3.
  free_local_map(world);
  cull_map_event_lists(world);
  // All 17 filled entries are gone and the web without points is what remains.
  EXPECT_EQ(total(), 1u);
  EXPECT_EQ(world.webs.size(), 1u);
}

TEST_F(map_event_lists_test, ShiftMovesEveryCoordinateButColumnSpans)
{
  fill(true);
  // A shift by nothing has to leave coordinates as they are.
  shift_map_event_lists(world, 0, 0, 0);
  EXPECT_EQ(world.engravings[0]->x, 3);
  // x goes from 3 to 51, y from 3 to 1 and z from 0 to 1. These places are off the small map, yet
  // the records stay listed: shifting does not cull.
  shift_map_event_lists(world, 48, -2, 1);
  EXPECT_EQ(world.glowing_barriers[0]->pos.x, 51);
  EXPECT_EQ(world.reveal_triggers[0]->y[0], 1);
  // Boxes move along with their record: 2 + 48 = 50.
  EXPECT_EQ(world.zone_box_records[0]->boxes[0]->x2, 50);
  EXPECT_EQ(world.engravings[0]->z, 1);
  EXPECT_EQ(world.vermin[0]->x, 51);
  EXPECT_EQ(world.webs[0]->x[1], 51);
  EXPECT_EQ(world.webs[0]->z, 1);
  EXPECT_EQ(world.waves[0]->target_x, 51);
  EXPECT_EQ(world.constructions[0]->y, 1);
  EXPECT_EQ(world.marked_areas[0]->x2, 53);
  // Still 3, since column spans are left out of the shift.
  EXPECT_EQ(world.column_span_records[0]->x, 3);
}

TEST_F(map_event_lists_test, DestroyEmptiesEveryList)
{
  // Records on and off the map must go alike, and the vermin listed twice must not be freed twice.
  fill(true);
  fill(false);
  destroy_map_event_lists(world);
  EXPECT_EQ(total(), 0u);
}

TEST_F(map_event_lists_test, DeletersTakeTheRecordOutAndFreeIt)
{
  fill(true);
  auto *stray = new engravingst();
  delete_engraving(world, stray);  // not listed: still freed
  EXPECT_EQ(world.engravings.size(), 1u);
  delete_engraving(world, nullptr);
  delete_campfire_at_index(world, 0);
  // The list holds one fire, so index 5 is out of range and nothing is removed.
  delete_fire_at_index(world, 5);
  EXPECT_TRUE(world.campfires.empty());
  EXPECT_EQ(world.fires.size(), 1u);
  // One call clears the colony from both lists, so neither keeps a pointer to the freed object.
  remove_vermin_colony_at(world, 3, 3, 0);
  EXPECT_TRUE(world.vermin.empty());
  EXPECT_TRUE(world.vermin_colonies.empty());
}

TEST_F(map_event_lists_test, SavedRecordsOfWaveSourcesMarkedAreasAndColumnSpans)
{
  scratch_folder folder;
  std::string path = folder.file("r.dat");
  // Writes one record uncompressed and returns the file size. Each call replaces the file, so
  // `path` holds the last record written.
  auto write = [&](auto &&fn) {
    compressed_filest out;
    out.compressed = false;
    // The second argument of `open` is false for writing and true for reading.
    EXPECT_TRUE(out.open(path, false));
    EXPECT_TRUE(fn(out));
    EXPECT_TRUE(out.close());
    return read_whole_file(path).size();
  };
  wave_sourcest empty;
  EXPECT_EQ(write([&](compressed_filest &f) { return empty.write(f); }), 7u + 16u);
  marked_areast area{1, 2, 3, 4, 5};
  // Five values of two bytes each.
  EXPECT_EQ(write([&](compressed_filest &f) { return area.write(f); }), 10u);
  column_span_recordst span;
  span.values[4] = 9;
  span.value_b = -7;
  span.z_high = 30;
  // This is the last write before the block below, so the span is what gets read there.
  EXPECT_EQ(write([&](compressed_filest &f) { return span.write(f); }), 28u);
  {
    compressed_filest in;
    in.compressed = false;
    ASSERT_TRUE(in.open(path, true));
    column_span_recordst back;
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.values[4], 9);
    EXPECT_EQ(back.value_b, -7);
    EXPECT_EQ(back.z_high, 30);
  }
  wave_sourcest source;
  source.countdown = 12;
  source.x = 4;
  // The lists differ in length, so each must come back with its own size.
  source.from_x = {1, 2};
  source.to_y = {-3};
  write([&](compressed_filest &f) { return source.write(f); });
  compressed_filest in;
  in.compressed = false;
  ASSERT_TRUE(in.open(path, true));
  wave_sourcest back;
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.countdown, 12);
  EXPECT_EQ(back.from_x, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(back.to_y, (std::vector<int16_t>{-3}));
}

// The builder's placement, hollow and landing records come back as written,
// and a damaged point list (x, y, z of unequal length) is refused.
TEST_F(map_event_lists_test, BuilderRecordsRoundTrip)
{
  scratch_folder folder;
  const std::string path = folder.file("b.dat");
  // The inner scope closes the writer before the reader opens the same path. The result of `read`
  // is returned and not checked here, so a caller can also expect a refusal.
  auto round_trip = [&](const auto &record, auto &back) {
    {
      compressed_filest out;
      out.compressed = false;
      EXPECT_TRUE(out.open(path, false));
      EXPECT_TRUE(record.write(out));
      EXPECT_TRUE(out.close());
    }
    compressed_filest in;
    in.compressed = false;
    EXPECT_TRUE(in.open(path, true));
    return back.read(in);
  };
  creature_placementst creature;
  creature.kind = 1, creature.code = 7, creature.x = {5}, creature.y = {6}, creature.z = {7};
  creature_placementst creature_back;
  ASSERT_TRUE(round_trip(creature, creature_back));
  EXPECT_EQ(creature_back.kind, 1);
  // Never set above, so the default of -1 has to survive the file.
  EXPECT_EQ(creature_back.race, -1);
  EXPECT_EQ(creature_back.code, 7);
  EXPECT_EQ(creature_back.spare_b, -1);
  EXPECT_EQ(creature_back.z, (std::vector<int16_t>{7}));

  item_placementst item;
  // 70000 does not fit in 16 bits, so a narrower saved index would come back changed.
  item.item_type = 24, item.item_subtype = 2, item.mat_type = 0, item.mat_index = 70000, item.x = {1}, item.y = {2},
  item.z = {3};
  item_placementst item_back;
  ASSERT_TRUE(round_trip(item, item_back));
  EXPECT_EQ(item_back.value, -1);
  EXPECT_EQ(item_back.item_type, 24);
  EXPECT_EQ(item_back.mat_index, 70000);
  EXPECT_EQ(item_back.y, (std::vector<int16_t>{2}));

  portal_landingst landing;
  landing.building_ids = {4, 9};
  landing.pos = {10, 11, 12};
  portal_landingst landing_back;
  ASSERT_TRUE(round_trip(landing, landing_back));
  EXPECT_EQ(landing_back.building_ids, (std::vector<int32_t>{4, 9}));
  EXPECT_EQ(landing_back.pos.z, 12);

  feature_hollowst hollow;
  hollow.x = {1, 2}, hollow.y = {3, 4}, hollow.z = {5, 6};
  feature_hollowst hollow_back;
  ASSERT_TRUE(round_trip(hollow, hollow_back));
  EXPECT_EQ(hollow_back.z, (std::vector<int16_t>{5, 6}));
  // x and y still have two entries. Writing such a record succeeds; reading it back is what fails.
  hollow.z = {5};
  EXPECT_FALSE(round_trip(hollow, hollow_back));
}

// The four builder lists go with the world: read back they replace what the
// lists held, in order; a cut file is refused.
TEST_F(map_event_lists_test, BuilderListsRoundTripWithTheWorld)
{
  scratch_folder folder;
  const std::string path = folder.file("lists.dat");
  // Each of these functions adds a record to its world list and returns it, so fields can be set
  // in place.
  new_creature_placement(world)->code = 7;
  new_creature_placement(world)->race = 3;
  new_item_placement(world)->mat_index = 12;
  new_portal_landing(world)->building_ids = {2};
  new_feature_hollow(world)->z = {};
  {
    compressed_filest out;
    out.compressed = false;
    ASSERT_TRUE(out.open(path, false));
    write_builder_records(world, out);
    ASSERT_TRUE(out.close());
  }
  // Empties the lists, so what is checked after the read comes from the file.
  destroy_map_event_lists(world);
  new_item_placement(world)->mat_index = 99;  // replaced by the read
  {
    compressed_filest in;
    in.compressed = false;
    ASSERT_TRUE(in.open(path, true));
    ASSERT_TRUE(read_builder_records(world, in));
  }
  ASSERT_EQ(world.creature_placements.size(), 2u);
  EXPECT_EQ(world.creature_placements[0]->code, 7);
  EXPECT_EQ(world.creature_placements[1]->race, 3);
  // One entry and not two: the placement with 99 was dropped, not kept beside the one read.
  ASSERT_EQ(world.item_placements.size(), 1u);
  EXPECT_EQ(world.item_placements[0]->mat_index, 12);
  ASSERT_EQ(world.portal_landings.size(), 1u);
  EXPECT_EQ(world.portal_landings[0]->building_ids, (std::vector<int32_t>{2}));
  EXPECT_EQ(world.feature_hollows.size(), 1u);

  // Cut after the first list's count.
  {
    compressed_filest out;
    out.compressed = false;
    ASSERT_TRUE(out.open(path, false));
    // Promises two creature placements, but the file ends before the first.
    out.write_int32(2);
    ASSERT_TRUE(out.close());
  }
  compressed_filest in;
  in.compressed = false;
  ASSERT_TRUE(in.open(path, true));
  EXPECT_FALSE(read_builder_records(world, in));
  // `world` outlives the test, so whatever the refused read left in the lists is cleared here.
  destroy_map_event_lists(world);
}
