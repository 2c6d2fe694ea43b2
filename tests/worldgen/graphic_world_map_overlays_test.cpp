// What the graphics world map lays over the terrain: the player's relation
// to each site, the travel map's sight, clouds, fog and armies, and the
// caller's paths, attack plan, embark rectangle and log marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adventure/adventure_state.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/world.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/graphic_world_map_overlays.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_area.h"

namespace {

// Each mark token gets a number of its own; the table and the player's
// state come back as they were.
class MapOverlays : public ::testing::Test {
protected:
  // The copy is taken while the fixture is being constructed, before SetUp writes its own numbers,
  // so TearDown can put back the table as the test found it.
  std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_civ = plotinfo.civ_id, saved_site = plotinfo.site_id;
  historical_entityst *saved_government = plotinfo.site_government;
  // Entities another test left behind would answer the lookups by id.
  std::vector<historical_entityst *> saved_entities = std::exchange(::world.entities, {});
  world_datast data;
  world_layer_bufferst buffer;

  void SetUp() override
  {
    // The tokens get 901 to 909 in list order. The embark overlay's 950 and the later 960 stay
    // clear of that run, so the number found in a cell tells which mark was drawn there.
    int32_t n = 900;
    for (const char *name : {"MAP_MISSION_PATH", "MAP_MISSION_MARKER", "MAP_ATTACK", "MAP_CURSOR", "MAP_ADV_YOU_TRAVEL",
                             "ARMY_GROUP_SMALL", "ARMY_GROUP_MEDIUM", "ARMY_GROUP_LARGE", "MAP_YOUR_KEEP"})
      texture(name) = ++n;
    gps.texture_indices.slot[TS_EMBARK_OVERLAY_GOOD] = 950;
    data.allocate(10, 10);
    for (int32_t x = 0; x < 10; ++x)
      for (int32_t y = 0; y < 10; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 120;
        v[WORLD_SQUARE_TEMPERATURE] = 20;
        v[WORLD_SQUARE_EVILNESS] = 50;
      }
    buffer.resize_tiles(10, 10);
  }
  void TearDown() override
  {
    gps.texture_indices = *saved;
    plotinfo.civ_id = saved_civ;
    plotinfo.site_id = saved_site;
    plotinfo.site_government = saved_government;
    adventure.travel_show_clouds = 0;
    ::world.entities = std::move(saved_entities);
  }
  // Returns a reference so that tests can both set and read a slot. An unknown name fails the
  // expectation but does not stop the test, so the caller then gets a shared dummy slot to write
  // to.
  static int32_t &texture(const char *name)
  {
    const texture_tokenst *t = find_texture_token(name);
    EXPECT_NE(t, nullptr) << name;
    static int32_t none = 0;
    return t ? gps.texture_indices.slot[t->first] : none;
  }
  int32_t marker(int32_t x, int32_t y) const { return buffer.fixed[WORLD_MARKER][y * buffer.columns + x]; }
  uint64_t cloud(int32_t x, int32_t y) const { return buffer.cloud[y * buffer.columns + x]; }
};

// Adds one entry and never merges it with an earlier one for the same entity. The re-sort keeps
// the list in order of other_entity_id whatever the order of calls. The entries are
// heap-allocated, and the calling test has to delete them.
void relate(historical_entityst &from, int32_t to, int16_t state, int32_t flags = 0)
{
  auto *d = new entity_diplomacy_statest();
  d->other_entity_id = to;
  d->state = state;
  d->flags = flags;
  from.diplomacy_states.push_back(d);
  std::sort(from.diplomacy_states.begin(), from.diplomacy_states.end(),
            [](auto *a, auto *b) { return a->other_entity_id < b->other_entity_id; });
}

// The steps build on each other: each new link or relation is added while the earlier ones stay,
// so each expected marker also shows that it outranks those before it. Moving a step changes what
// the later ones prove.
TEST_F(MapOverlays, RelationMarkersFollowThePlayersStandingWithTheHolder)
{
  // The player's civilisation 1 with its government 2 at site 10; another
  // civilisation 3 holds site 20 through its government 4.
  historical_entityst player_civ, government, other_civ, holder;
  player_civ.id = 1, player_civ.type = 0;
  government.id = 2, government.type = 1;
  other_civ.id = 3, other_civ.type = 0;
  holder.id = 4, holder.type = 1;
  player_civ.add_entity_link(1, 2);
  other_civ.add_entity_link(1, 4);
  // The global list now points at locals of this test, so they have to be popped again before it
  // returns.
  for (historical_entityst *e : {&player_civ, &government, &other_civ, &holder}) ::world.entities.push_back(e);
  plotinfo.civ_id = 1, plotinfo.site_id = 10, plotinfo.site_government = &government;
  world_sitest own, theirs;
  own.id = 10, theirs.id = 20;
  entity_site_linkst held;
  held.site_id = 20, held.entity_id = 4, held.flags = 1;
  EXPECT_STREQ(site_relation_marker(own), "MAP_YOUR_KEEP") << "even with no holder";
  EXPECT_EQ(site_relation_marker(theirs), nullptr) << "an abandoned site";
  theirs.entity_links.push_back(&held);
  EXPECT_STREQ(site_relation_marker(theirs), "MAP_NEUTRAL");
  // The alliance names civilisation 3, while the site's link names only government 4. The marker
  // can turn to ally only if the holder is followed up to its civilisation.
  relate(government, 3, 0, 4);
  EXPECT_STREQ(site_relation_marker(theirs), "MAP_ALLY");
  // This time the entry sits on the player's civilisation and names the government 4 directly, so
  // both entities on each side have to be consulted.
  relate(player_civ, 4, 1);
  EXPECT_STREQ(site_relation_marker(theirs), "MAP_HOSTILE") << "hostility outweighs the alliance";
  // A market dependence, and a tributary before it.
  entity_site_linkst market;
  // This link runs the other way from the one on the site: it hangs on the holder and points at
  // the player's own site 10.
  market.site_id = 10, market.entity_id = 4, market.flags = 8;
  holder.site_links.push_back(&market);
  EXPECT_STREQ(site_relation_marker(theirs), "MAP_MARKET_DEPENDENCE");
  relate(government, 4, 3);
  EXPECT_STREQ(site_relation_marker(theirs), "MAP_TRIBUTARY");
  holder.site_links.clear();
  // The player's own civilisation's site.
  entity_site_linkst ours;
  ours.site_id = 20, ours.entity_id = 2, ours.flags = 1;
  // Replaces the foreign holder with the player's government 2. None of the relations set above
  // names that entity, so the marker rests on its tie to civilisation 1.
  theirs.entity_links = {&ours};
  EXPECT_STREQ(site_relation_marker(theirs), "MAP_YOUR_CIV");

  // Drawn into the marker layer over the site on the keepstead's map.
  texture("MAP_YOUR_CIV") = 960;
  theirs.pos_x = theirs.pos_y = 3;
  data.sites.push_back(&theirs);
  data.square(3, 3).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  // Centred on (5, 5) with no shift, the ten-cell window starts at 5 - 5 = 0, so square (3, 3)
  // falls in cell (3, 3).
  draw_world_map(data, &buffer, 5, 5, WORLD_MAP_VIEW_POLITICAL, -1, false, nullptr, 0);
  EXPECT_EQ(marker(3, 3), 960);
  // The fixture's data outlives the test body, so the pointer to the local site has to be taken
  // out here.
  data.sites.clear();
  theirs.entity_links.clear();
  for (historical_entityst *e : {&player_civ, &government, &other_civ, &holder}) {
    for (auto *d : e->diplomacy_states) delete d;
    e->diplomacy_states.clear();
  }
  for (int i = 0; i < 4; ++i) ::world.entities.pop_back();
}

TEST_F(MapOverlays, TravelSightFogAndMistBlinkAroundTheAdventurer)
{
  const uint32_t first = 100, second = 400;  // the two halves of the blink
  world_squarest &far = data.square(7, 5);   // two east of the adventurer at (5, 5)
  EXPECT_EQ(travel_sight_step(data, buffer, 7, 5, 5, 5, first), TRAVEL_SIGHT_END) << "never seen";
  far.flags.set_flag(WORLD_SQUARE_DISCOVERED);
  EXPECT_EQ(travel_sight_step(data, buffer, 7, 5, 5, 5, first), TRAVEL_SIGHT_DRAWN) << "known from before";
  far.flags.set_flag(WORLD_SQUARE_IN_VIEW);
  far.sky = uint16_t(3 << 7);  // thick fog
  // The cursor takes the row first, then the column, the reverse of the (x, y) order used
  // elsewhere. The sight step writes its cloud bits to this cell.
  buffer.set_cursor(5, 7);
  EXPECT_EQ(travel_sight_step(data, buffer, 7, 5, 5, 5, first), TRAVEL_SIGHT_END);
  // The fog level moves from bit 7 of the sky word to bit 21 of the cloud word.
  EXPECT_EQ(cloud(7, 5), uint64_t(3) << 21);
  EXPECT_EQ(travel_sight_step(data, buffer, 7, 5, 5, 5, second), TRAVEL_SIGHT_DRAWN);
  far.flags.clear_flag(WORLD_SQUARE_DISCOVERED);
  EXPECT_EQ(travel_sight_step(data, buffer, 7, 5, 5, 5, second), TRAVEL_SIGHT_END) << "unknown: always fog";

  world_squarest &diagonal = data.square(6, 6);
  diagonal.flags.set_flag(WORLD_SQUARE_IN_VIEW);
  diagonal.sky = uint16_t(2 << 7);
  EXPECT_EQ(travel_sight_step(data, buffer, 6, 6, 5, 5, first), TRAVEL_SIGHT_END);
  // This neighbouring square was never marked discovered, yet its terrain shows in the second
  // half, unlike the undiscovered square two steps away.
  EXPECT_EQ(travel_sight_step(data, buffer, 6, 6, 5, 5, second), TRAVEL_SIGHT_TEXTURED);

  world_squarest &misty = data.square(5, 4);
  misty.flags.set_flag(WORLD_SQUARE_IN_VIEW);
  misty.flags.set_flag(WORLD_SQUARE_IN_FAR_VIEW);
  misty.sky = uint16_t((1 << 7) | (2 << 2) | (1 << 5));  // mist, cumulus 2, stratus 1
  buffer.clear();
  buffer.set_cursor(4, 5);
  EXPECT_EQ(travel_sight_step(data, buffer, 5, 4, 5, 5, first), TRAVEL_SIGHT_TEXTURED);
  EXPECT_EQ(cloud(5, 4), uint64_t(1) << 21) << "mist, and no clouds while the cloud view is off";
  buffer.clear();
  buffer.set_cursor(4, 5);
  adventure.travel_show_clouds = 1;
  EXPECT_EQ(travel_sight_step(data, buffer, 5, 4, 5, 5, second), TRAVEL_SIGHT_TEXTURED);
  // Cumulus 2 stays at bit 2 and stratus 1 moves from bit 5 to bit 0, giving 8 + 1 = 9.
  EXPECT_EQ(cloud(5, 4), uint64_t(1 | (2 << 2))) << "clouds without the mist in the second half";
}

TEST_F(MapOverlays, ArmiesInSightAndTheAdventurersMarkWins)
{
  armyst seen, misty, below;
  for (armyst *a : {&seen, &misty, &below}) {
    a->flags.resize(4);
    a->pos_layer = 0;
    a->members.push_back(new army_memberst());
  }
  // Army positions count 48 steps to a world square, so 96 and 144 put this army in square (2, 3).
  seen.pos_x = 2 * 48, seen.pos_y = 3 * 48;
  misty.pos_x = 4 * 48, misty.pos_y = 4 * 48;
  below.pos_x = 6 * 48, below.pos_y = 6 * 48, below.pos_layer = 2;
  // Marks (2, 3), (4, 4), (5, 5) and (6, 6) as in view, so the two armies expected to be missing
  // are dropped for mist and depth, not for being out of sight.
  for (int32_t x : {2, 4, 5, 6}) data.square(x, x == 2 ? 3 : x).flags.set_flag(WORLD_SQUARE_IN_VIEW);
  data.square(4, 4).sky = uint16_t(1 << 7);
  for (armyst *a : {&seen, &misty, &below}) ::world.armies.push_back(a);
  draw_travel_armies(data, buffer, 0, 0, 5, 5);
  const int32_t *army = buffer.fixed[WORLD_ARMY];
  EXPECT_EQ(army[3 * 10 + 2], texture("ARMY_GROUP_SMALL"));
  EXPECT_EQ(army[4 * 10 + 4], 0) << "under mist";
  EXPECT_EQ(army[6 * 10 + 6], 0) << "below the surface";
  // Moves the army onto the adventurer's own square, where both marks compete for the same cell.
  seen.pos_x = 5 * 48, seen.pos_y = 5 * 48;
  draw_travel_armies(data, buffer, 0, 0, 5, 5);
  EXPECT_EQ(army[5 * 10 + 5], texture("MAP_ADV_YOU_TRAVEL"));
  // The armies leave the global list before their members are freed.
  for (int i = 0; i < 3; ++i) ::world.armies.pop_back();
  for (armyst *a : {&seen, &misty, &below}) {
    for (army_memberst *m : a->members) delete m;
    a->members.clear();
  }
}

TEST_F(MapOverlays, PathsAttackLinesEmbarkRectangleAndLogMarks)
{
  std::vector<world_map_pathst> paths(3);
  for (int32_t p = 0; p < 3; ++p) {
    paths[size_t(p)].count = 4;
    // Path p runs along row p from x = 0 to x = 3, so the row of a mark tells which path drew it.
    for (int32_t k = 0; k < 4; ++k) paths[size_t(p)].x[k] = k, paths[size_t(p)].y[k] = p;
  }
  map_draw_paramst view;
  view.paths = &paths;
  view.path_index = 1;
  // With progress 2 the current path shows points 0 and 1, the last of them as the end marker. The
  // path before it shows points 0 to 2 of its four.
  view.path_progress = 2;
  draw_world_map_overlays(view, buffer, WORLD_MAP_VIEW_KEEPSTEAD, 0, 0, 0);
  const int32_t path = texture("MAP_MISSION_PATH"), end = texture("MAP_MISSION_MARKER");
  EXPECT_EQ(marker(0, 0), path);
  EXPECT_EQ(marker(2, 0), path);
  EXPECT_EQ(marker(3, 0), 0) << "no path shows its last point";
  EXPECT_EQ(marker(0, 1), path);
  EXPECT_EQ(marker(1, 1), end);
  EXPECT_EQ(marker(2, 1), 0);
  EXPECT_EQ(marker(0, 2), 0) << "paths after the current one are not drawn";

  // A line of 10 points: the end point and a dash of three round t mod 10.
  buffer.clear();
  world_map_attack_planst plan;
  plan.lines.push_back({0, 9, 9, 9});
  plan.lines.push_back({20, 0, 30, 0});  // wholly east of the window
  plan.targets.push_back({4, 4});
  map_draw_paramst attack;
  attack.attack_plan = &plan;
  const int32_t hit = texture("MAP_ATTACK");
  auto marked_row = [&] {
    std::string s;
    for (int32_t x = 0; x < 10; ++x) s += marker(x, 9) == hit ? '*' : '.';
    return s;
  };
  draw_world_map_overlays(attack, buffer, WORLD_MAP_VIEW_KEEPSTEAD, 0, 0, 0);
  // At tick 0 the dash is centred on point 0 and covers -1, 0 and 1, of which two exist. The star
  // at 9 is the end point.
  EXPECT_EQ(marked_row(), "**.......*");
  EXPECT_EQ(marker(4, 4), texture("MAP_CURSOR"));
  buffer.clear();
  // The dash moves one point every 300 ticks, so 1500 centres it on point 5 and marks 4 to 6.
  draw_world_map_overlays(attack, buffer, WORLD_MAP_VIEW_KEEPSTEAD, 0, 0, 5 * 300);
  EXPECT_EQ(marked_row(), "....***..*");

  // An embark rectangle reaching past the window (and the world).
  buffer.clear();
  map_draw_paramst embark;
  // Both bounds are inclusive. Columns 8 to 12 and rows -2 to 0 leave just cells (8, 0) and (9, 0)
  // inside the window.
  embark.embark_x_min = 8, embark.embark_x_max = 12, embark.embark_y_min = -2, embark.embark_y_max = 0;
  draw_world_map_overlays(embark, buffer, WORLD_MAP_VIEW_EMBARK, 0, 0, 0);
  EXPECT_EQ(marker(8, 0), 950);
  EXPECT_EQ(marker(9, 0), 950);
  EXPECT_EQ(marker(7, 0), 0);
  EXPECT_EQ(marker(8, 1), 0);

  // The log map's route, traveller and target blink together.
  buffer.clear();
  map_draw_paramst log;
  log.traveller_x = 1, log.traveller_y = 1, log.target_x = 5, log.target_y = 1, log.show_route = true;
  draw_world_map_overlays(log, buffer, WORLD_MAP_VIEW_ADVENTURE_LOG, 0, 0, 100);
  EXPECT_EQ(marker(1, 1), texture("MAP_ADV_YOU_TRAVEL"));
  EXPECT_EQ(marker(5, 1), texture("MAP_CURSOR"));
  // Halfway between traveller and target, this cell can only be marked by the route.
  EXPECT_EQ(marker(3, 1), path);
  buffer.clear();
  draw_world_map_overlays(log, buffer, WORLD_MAP_VIEW_ADVENTURE_LOG, 0, 0, 600);
  EXPECT_EQ(marker(1, 1), 0);
  EXPECT_EQ(marker(3, 1), 0);
}

}  // namespace
