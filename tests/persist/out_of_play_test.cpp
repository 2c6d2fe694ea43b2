// What leaves play is filed with the world: items, buildings and campfires
// in their embark tile's record, spoor in the world's store, creatures back
// in their populations, and the keepstead's citizens by how the keepstead
// ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/support/errorlog_lines.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "world/next_ids.h"
#include "history/histfig.h"
#include "history/history_event_entity_created.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "persist/out_of_play.h"
#include "persist/specific_ref.h"
#include "units/actions/action_fixture.h"
#include "units/site_walker_state.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "world/block_square_events.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr uint32_t KILLED = 1u << 7;     // the unit's second flag word
constexpr uint32_t IS_NEMESIS = 1u << 6;  // the same word

// A map of 2 x 2 blocks (32 x 32 tiles, one level) at embark tile (1, 1) of
// a world 2 squares wide, level origin 10. x 40 lies off the map.
class out_of_play : public unit_action_map {
protected:
  // The placement makes the expected coordinates easy to work out: an embark tile is 48 tiles
  // wide, so local (40, 5, 0) is world tile (1 * 48 + 40, 1 * 48 + 5, 10 + 0) = (88, 53, 10). The
  // year and season count are set because a tile record is stamped with them when something is
  // filed there.
  out_of_play()
  {
    world.world_data = new world_datast();
    world.world_data->width = world.world_data->height = 2;
    world.region_x = world.region_y = 1;
    world.region_z = 10;
    world.map_size_x = world.map_size_y = 32;
    world.map_size_z = 1;
    plotinfo.civ_id = 7;
    plotinfo.section_values.end_kind = KEEPSTEAD_END_PLAYING;
    year = 12;
    season_count = 300;
  }
  // These are globals shared with other tests, so what the constructor and the moves put there is
  // undone here. Stored spoor is one event list with three coordinate lists running parallel to
  // it; all four are cleared together so that entry i keeps meaning the same event in each.
  ~out_of_play() override
  {
    plotinfo.civ_id = -1;
    plotinfo.section_values.end_kind = 0;
    for (campfirest *fire : world.campfires) delete fire;
    world.campfires.clear();
    for (block_square_event_spoorst *event : world.stored_spoor.events) delete event;
    world.stored_spoor.events.clear();
    world.stored_spoor.block_x.clear();
    world.stored_spoor.block_y.clear();
    world.stored_spoor.block_z.clear();
    world.job_handler.clear();
  }

  // Lays a loose rock at a map-local tile. The item has to be put into the play list here, in id
  // order, because the tests tell whether an item is still in play by looking for it in that list.
  static itemst *rock_at(int16_t x, int16_t y, int16_t z)
  {
    itemst *rock = new_item_of_type(ITEM_TYPE_ROCK, false);
    rock->flags |= ITEM_FLAG_ON_GROUND;
    rock->pos = {x, y, z};
    insert_item_sorted_by_id(rock, world.items.play_items);
    return rock;
  }
  // Makes a one-tile building on the map's only level. Its corners and centre all name the same
  // tile, so there is no doubt which side of the map's edge it stands on.
  static buildingst *building_at(int16_t type, int32_t x, int32_t y)
  {
    buildingst *b = building_handlerst_create_building(type);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    b->add_to_kind_lists(true);
    return b;
  }
  // Compares pointers in the play list only. An item that was filed away is still found in the
  // world's list of all items, so that list cannot answer this question.
  static bool in_play(const itemst *item)
  {
    const std::vector<itemst *> &play = world.items.play_items;
    return std::find(play.begin(), play.end(), item) != play.end();
  }
  static bool in_play(const buildingst *b)
  {
    const std::vector<buildingst *> &play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
    return std::find(play.begin(), play.end(), b) != play.end();
  }
  static bool active(const unitst &u)
  {
    return std::find(world.units_active.begin(), world.units_active.end(), &u) != world.units_active.end();
  }
  // The record of the embark tile holding world tile (x, y).
  static midmap_tile_recordst *record_at(int32_t x, int32_t y)
  {
    // Whole-number division turns world tiles into embark tiles: (88, 53) gives 88 / 48 = 1 and 53
    // / 48 = 1. The result is null while nothing has been filed for that tile, so callers check it
    // before use.
    return find_midmap_tile_record(*world.world_data, midmap_tile_key(*world.world_data, x / 48, y / 48));
  }
  // Membership in the keepstead's civilisation is what makes a unit a citizen here. The
  // constructor has to have set that id first, and a plain make_unit serves as the stranger.
  unitst &citizen(int32_t id, int16_t x)
  {
    unitst &u = make_unit(id, x, 5);
    u.civ_id = plotinfo.civ_id;
    return u;
  }
};

}  // namespace

// Pairs one thing inside the 32-tile map with one beyond its edge, for items, buildings and units,
// so that a move which takes too much fails just as one which takes too little.
TEST_F(out_of_play, WhatLeavesTheMapIsFiledWithItsEmbarkTileAndTheRestStays)
{
  gamemode = GAMEMODE_ADVENTURE;
  itemst *kept = rock_at(5, 5, 0);
  itemst *gone = rock_at(40, 5, 0);
  buildingst *chair = building_at(BUILDING_TYPE_CHAIR, 40, 8);
  buildingst *table = building_at(BUILDING_TYPE_TABLE, 6, 6);
  auto *fire = new campfirest();
  fire->x = 41, fire->y = 6, fire->z = 0, fire->timer = 500;
  world.campfires.push_back(fire);
  unitst &stays = make_unit(1, 5, 5);
  unitst &wanders = make_unit(2, 40, 5);
  auto *population = new local_populationst();
  population->key.square_x = 3;
  population->count = 4;
  world.local_populations.push_back(population);
  // Sharing the population's key is what lets the leaving unit be counted back into it: the count
  // of 4 becomes 5, while the unit that stays adds nothing.
  wanders.population_key = population->key;
  jobst *job = new_job();

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  // World tile (88, 53, 10): embark tile (1, 1) of the world.
  midmap_tile_recordst *record = record_at(88, 53);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->stored_items.size(), 1u);
  const midmap_tile_stored_itemst &entry = record->stored_items[0];
  EXPECT_EQ(entry.item, gone);
  EXPECT_EQ(entry.x, 88);
  EXPECT_EQ(entry.y, 53);
  EXPECT_EQ(entry.z, 10);
  // The rock lay loose on the ground, so its entry names no container.
  EXPECT_EQ(entry.container_id, -1);
  // Being filed changes which list holds the item, not whether it exists: it leaves the play list,
  // gains the tile record flag and remains in the list of all items.
  EXPECT_TRUE(gone->flags & ITEM_FLAG_IN_TILE_RECORD);
  EXPECT_FALSE(in_play(gone));
  EXPECT_NE(std::find(world.items.all_items.begin(), world.items.all_items.end(), gone), world.items.all_items.end());
  EXPECT_TRUE(in_play(kept));
  ASSERT_EQ(record->stored_buildings.size(), 1u);
  EXPECT_EQ(record->stored_buildings[0].building, chair);
  EXPECT_EQ(record->stored_buildings[0].x, 88);
  EXPECT_FALSE(in_play(chair));
  EXPECT_TRUE(in_play(table));
  ASSERT_EQ(record->campfires.size(), 1u);
  EXPECT_EQ(record->campfires[0].x, 89);
  EXPECT_EQ(record->campfires[0].burn_time, 500);
  EXPECT_EQ(record->year, 12);
  EXPECT_EQ(record->season_count, 300);
  EXPECT_TRUE(active(stays));
  EXPECT_FALSE(active(wanders));
  // Masking with both flags and comparing with both demands that the two are set together; a plain
  // truth test would pass with only one of them.
  EXPECT_EQ(wanders.flags2 & (UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_RELEASE_TO_POOL),
            UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_RELEASE_TO_POOL);
  EXPECT_EQ(population->count, 5);
  // Moving the area keeps the jobs of the map that stays.
  EXPECT_EQ(world.job_handler.find_job(job->id), job);

  // The map's clean-up after the move leaves the filed building to its
  // record and takes the rest that left.
  world.reset(1);
  // The list of all buildings is searched here instead of the play list, since the chair left play
  // earlier and must still exist for its tile record to point at.
  const std::vector<buildingst *> &all = world.building_handler.all;
  EXPECT_NE(std::find(all.begin(), all.end(), chair), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), table), all.end());
}

TEST_F(out_of_play, UnloadingStoresEverySpoorAndEndsEveryJob)
{
  gamemode = GAMEMODE_ADVENTURE;
  // The two blocks lie at local block (0, 1) and (1, 1). An embark tile is three blocks wide, so
  // the store should name them (3 + 0, 3 + 1) and (3 + 1, 3 + 1), on level 10.
  for (int16_t x : {0, 16}) block_at(x, 16, 0)->block_events.push_back(new block_square_event_spoorst());
  new_job();

  move_contents_out_of_play(world, OUT_OF_PLAY_WHOLE_MAP, nullptr);

  // The blocks must give up their events when the store takes them. The fixture deletes the stored
  // events, so a pointer left behind in a block would have two holders.
  for (map_blockst *block : world.map_blocks) EXPECT_TRUE(block->block_events.empty());
  ASSERT_EQ(world.stored_spoor.events.size(), 2u);
  // Blocks (0, 1) and (1, 1), from the end of the block walk's x order.
  EXPECT_EQ(world.stored_spoor.block_x, (std::vector<int16_t>{3, 4}));
  EXPECT_EQ(world.stored_spoor.block_y, (std::vector<int16_t>{4, 4}));
  EXPECT_EQ(world.stored_spoor.block_z, (std::vector<int16_t>{10, 10}));
  EXPECT_EQ(world.job_handler.list.next, nullptr);
}

// Each ending is tried on three units beyond the map's edge: a healthy citizen, a citizen with a
// death pending and an outsider. Only retirement spares the healthy citizen, who becomes a
// historical figure; the pending death is carried out under each ending, and the outsider is never
// killed.
TEST_F(out_of_play, TheKeepsteadsEndDecidesItsCitizensFate)
{
  struct rowst {
    int16_t ending;
    bool living_gets_figure, living_dies, waiting_death_dies;
  };
  const rowst rows[] = {
      {KEEPSTEAD_END_RETIRED, true, false, true},
      {KEEPSTEAD_END_ABANDONED, false, true, true},
      {KEEPSTEAD_END_PLAYING, false, true, true},
  };
  // The id runs on across the rows, giving units 1 to 9, so that no row reuses the id of a unit an
  // earlier row has sent away.
  int32_t id = 1;
  for (const rowst &row : rows) {
    SCOPED_TRACE(row.ending);
    plotinfo.section_values.end_kind = row.ending;
    unitst &living = citizen(id++, 40);
    unitst &dying = citizen(id++, 40);
    dying.pending_death_cause = 3;
    unitst &stranger = make_unit(id++, 40, 5);

    move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

    EXPECT_EQ((living.flags2 & IS_NEMESIS) != 0, row.living_gets_figure);
    EXPECT_EQ((living.flags2 & KILLED) != 0, row.living_dies);
    EXPECT_EQ((dying.flags2 & KILLED) != 0, row.waiting_death_dies);
    EXPECT_FALSE(stranger.flags2 & KILLED);
    for (unitst *u : {&living, &dying, &stranger}) EXPECT_FALSE(active(*u));
  }
}

TEST_F(out_of_play, ADeadUnitStillFlyingIsLostInEveryMode)
{
  world_sitest site;
  site.global_x1 = site.global_x2 = 1;
  site.global_y1 = site.global_y2 = 1;
  for (int32_t mode : {OUT_OF_PLAY_OFF_MAP, OUT_OF_PLAY_SITE, OUT_OF_PLAY_WHOLE_MAP}) {
    SCOPED_TRACE(mode);
    // Moving only what is off the map would pass over a unit at x 5, so that mode gets x 40. The
    // other two modes take units standing on the map itself.
    unitst &u = make_unit(mode + 1, mode == OUT_OF_PLAY_OFF_MAP ? 40 : 5, 5);
    // The unit is already inactive but still marked as a projectile. The move has to clear the
    // projectile mark and set the killed flag, which is not set beforehand.
    u.flags1 |= UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE;
    move_contents_out_of_play(world, mode, mode == OUT_OF_PLAY_SITE ? &site : nullptr);
    EXPECT_TRUE(u.flags2 & KILLED);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PROJECTILE);
  }
}

TEST_F(out_of_play, ASiteKeepsItsItemsForItsFileAndAnUnretiredKeepsteadTakesItsStockpiles)
{
  // The site is the map's whole embark tile; x 40 is outside it too.
  world_sitest site;
  site.global_x1 = site.global_x2 = 1;
  site.global_y1 = site.global_y2 = 1;
  for (int16_t ending : {KEEPSTEAD_END_PLAYING, KEEPSTEAD_END_RETIRED}) {
    SCOPED_TRACE(ending);
    plotinfo.section_values.end_kind = ending;
    itemst *inside = rock_at(5, 5, 0);
    // Local x 50 is world tile 98, and 98 / 48 = 2 puts it one embark tile east of the site, whose
    // bounds run from 1 to 1.
    itemst *outside = rock_at(50, 5, 0);
    buildingst *pile = building_at(BUILDING_TYPE_STOCKPILE, 7, 7);

    move_contents_out_of_play(world, OUT_OF_PLAY_SITE, &site);

    // In this mode the flag alone marks the item as belonging to the site. It stays in the play
    // list, and no embark tile record is made for it, as the null check after the loop shows.
    EXPECT_TRUE(inside->flags & ITEM_FLAG_IN_TILE_RECORD);
    EXPECT_TRUE(in_play(inside));
    EXPECT_FALSE(outside->flags & ITEM_FLAG_IN_TILE_RECORD);
    // One comparison covers both passes: the stockpile must be gone from play while the keepstead
    // was still being played, and must remain after it was retired.
    EXPECT_EQ(in_play(pile), ending == KEEPSTEAD_END_RETIRED);
  }
  EXPECT_EQ(record_at(88, 53), nullptr);
}

TEST_F(out_of_play, WhatACreatureCarriesOffIsFiledAtItsTile)
{
  // The sack is given no position of its own, so the tile it is filed under has to come from its
  // carrier: local y 9 is world y 48 + 9 = 57.
  unitst &carrier = make_unit(1, 40, 9);
  itemst *sack = new_item_of_type(ITEM_TYPE_ROCK, false);
  insert_item_sorted_by_id(sack, world.items.play_items);
  carrier.add_inventory_item(sack, 0, -1, -1, false);

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  midmap_tile_recordst *record = record_at(88, 57);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->stored_items.size(), 1u);
  EXPECT_EQ(record->stored_items[0].item, sack);
  EXPECT_EQ(record->stored_items[0].y, 57);
  // The hold is recorded on both sides, in the unit's inventory and as a holder reference on the
  // item. Both must go, or the filed sack would still name a unit that has left.
  EXPECT_TRUE(carrier.inventory.empty());
  EXPECT_FALSE(sack->has_general_ref_kind(GENERAL_REF_UNIT_HOLDER));
}

// An item a staying unit grabs too is settled before the carrier goes: it
// either stays in the grabber's hands or leaves with the carrier, never both.
TEST_F(out_of_play, WhatAnotherUnitHoldsTooIsSettledBeforeTheCarrierLeaves)
{
  unitst &carrier = make_unit(1, 40, 9);
  unitst &grabber = make_unit(2, 5, 5);
  itemst *sack = new_item_of_type(ITEM_TYPE_ROCK, false);
  insert_item_sorted_by_id(sack, world.items.play_items);
  carrier.add_inventory_item(sack, 0, -1, -1, false);
  // The second hold is put together by hand, as an inventory entry and a matching reference, so
  // that two units list the same sack at once: one beyond the edge and one that stays.
  auto *grip = new unit_inventory_itemst();
  grip->item = sack;
  grabber.inventory.push_back(grip);
  sack->add_general_ref(GENERAL_REF_UNIT_HOLDER, grabber.id);

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  const bool grabbed = !grabber.inventory.empty();
  const midmap_tile_recordst *record = record_at(88, 57);
  // The record may be missing when the grabber kept the sack, so it is tested before its items are
  // read. Comparing the two results as unequal then accepts either outcome but rejects both and
  // neither.
  const bool filed = record && !record->stored_items.empty();
  EXPECT_NE(grabbed, filed);
  EXPECT_TRUE(carrier.inventory.empty());
}

// A filed artifact is known by its tile, unless a building holds it: then
// its record names no tile.
TEST_F(out_of_play, AFiledArtifactIsKnownByItsTileOrByItsBuilding)
{
  unitst &carrier = make_unit(1, 40, 9);
  itemst *carried = new_item_of_type(ITEM_TYPE_ROCK, false);
  insert_item_sorted_by_id(carried, world.items.play_items);
  carrier.add_inventory_item(carried, 0, -1, -1, false);
  buildingst *chest = building_at(BUILDING_TYPE_CHAIR, 41, 8);
  itemst *kept = rock_at(41, 8, 0);
  // The rock lies on the chest's own tile and is off the map like the carried one. The holder
  // reference is what sets it apart, and it turns the recorded tile into -1000000 on each axis.
  auto *holder = new general_ref_building_holderst();
  holder->building_id = chest->id;
  kept->general_refs.push_back(holder);
  auto *carried_record = new artifact_recordst(false);
  auto *kept_record = new artifact_recordst(false);
  bind_artifact_record(*carried_record, *carried);
  bind_artifact_record(*kept_record, *kept);

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  EXPECT_EQ(carried_record->abs_tile_x, 88);
  EXPECT_EQ(carried_record->abs_tile_y, 57);
  EXPECT_EQ(carried_record->abs_tile_z, 10);
  EXPECT_EQ(kept_record->abs_tile_x, -1000000);
  EXPECT_EQ(kept_record->abs_tile_y, -1000000);
  EXPECT_EQ(kept_record->abs_tile_z, -1000000);
  for (artifact_recordst *r : {carried_record, kept_record}) {
    // The item is unhooked first, so that the record being deleted no longer names one.
    r->item = nullptr;
    delete_artifact_record(r);
  }
}

// The creatures of an army that walk off the map go on as heads of the
// army's unnamed groups: one army per controller, one group per kind.
TEST_F(out_of_play, AnArmysCreaturesLeaveAsCountsInItsGroups)
{
  army_controllerst *controller = pool_new_army_controller_with_id();
  controller->entity_id = 5;
  // The units stand at x 40, 41 and 42, all in local block 40 / 16 = 2. With the 3 blocks that lie
  // before the embark tile, they share army position 5 and can join one army.
  unitst *units[] = {&make_unit(1, 40, 5), &make_unit(2, 41, 5), &make_unit(3, 42, 5)};
  for (unitst *u : units) {
    u->army_controller = controller;
    u->army_controller_id = controller->id;
    u->race = 4;
  }
  units[2]->race = 9;

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  ASSERT_EQ(world.armies.size(), 1u);
  const armyst &army = *world.armies[0];
  EXPECT_EQ(army.controller, controller);
  EXPECT_EQ(army.pos_x, 40 / 16 + 3);
  // The last unit is taken first, so race 9 opens group 0 with one head. The two units of race 4
  // then share group 1, whose link carries the controller's entity id.
  ASSERT_EQ(army.population_groups.size(), 2u);
  EXPECT_EQ(army.population_groups[0]->race_caste, 9);
  EXPECT_EQ(army.population_groups[0]->count, 1);
  EXPECT_EQ(army.population_groups[1]->race_caste, 4);
  EXPECT_EQ(army.population_groups[1]->count, 2);
  EXPECT_EQ(army.population_groups[1]->link.entity_id, 5);
  for (unitst *u : units) EXPECT_FALSE(active(*u));
  // The fixture's destructor does not touch these lists, so the test empties them itself before
  // the next one runs.
  world.armies.clear();
  world.army_controllers.clear();
}

TEST_F(out_of_play, AFigureWithoutItsRecordIsLoggedAndLeavesAsACreature)
{
  unitst &u = make_unit(31, 40, 5);
  // The flag claims a record, but none is made and figure id 999 belongs to nobody. The move must
  // log this, drop the flag and then treat the unit as an ordinary creature released to its pool.
  u.flags2 |= IS_NEMESIS;
  u.hist_figure_id = 999;

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  const std::vector<std::string> lines = errorlog_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Unit 31 has IS_NEMESIS flag, but no nemesis record found; save is corrupted."),
            lines.end());
  EXPECT_FALSE(u.flags2 & IS_NEMESIS);
  EXPECT_TRUE(u.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);
  EXPECT_FALSE(active(u));
}

TEST_F(out_of_play, AbandoningSendsTheCitizenFiguresAwayAsOneNewGroup)
{
  entity_rawst civ_raw;
  civ_raw.flags.resize(ENTITY_RAW_FLAG_COUNT);
  historical_entityst civ;
  civ.id = plotinfo.civ_id;
  civ.type = 0;
  civ.entity_raw = &civ_raw;
  world.entities.push_back(&civ);
  // The counter stands past every listed id, as a load leaves it.
  next_civ_global_id = civ.id + 1;
  world_sitest site;
  site.id = 4;
  site.global_x1 = site.global_x2 = 1;
  site.global_y1 = site.global_y2 = 1;
  plotinfo.section_values.end_kind = KEEPSTEAD_END_ABANDONED;
  unitst &first = citizen(1, 5);
  unitst &second = citizen(2, 20);
  unitst &plain = citizen(3, 6);
  // Only the first two citizens get records, and that decides their fate: they travel on as
  // armies, while the third has no figure to carry on and is killed.
  nemesis_recordst *records[] = {first.get_or_make_nemesis(true, true, false),
                                 second.get_or_make_nemesis(true, true, false)};

  move_contents_out_of_play(world, OUT_OF_PLAY_SITE, &site);

  ASSERT_EQ(world.entities.size(), 2u);
  historical_entityst *group = world.entities.back();
  EXPECT_EQ(group->type, 3);
  EXPECT_EQ(group->id, civ.id + 1);
  EXPECT_EQ(next_civ_global_id, civ.id + 2);
  ASSERT_FALSE(group->entity_links.empty());
  EXPECT_EQ(group->entity_links[0]->type, 0);
  EXPECT_EQ(group->entity_links[0]->target, civ.id);
  ASSERT_EQ(group->knowledge.size(), 1u) << "the group knows the site it left";
  EXPECT_EQ(group->knowledge[0]->kind, 8);
  EXPECT_EQ(group->knowledge[0]->id[0], group->id);
  EXPECT_EQ(group->knowledge[0]->id[1], site.id);
  EXPECT_EQ(group->knowledge[0]->id[2], plotinfo.group_id);
  const history_event_entity_createdst *formed = nullptr;
  for (const history_eventst *event : world.history.events)
    if (!formed) formed = dynamic_cast<const history_event_entity_createdst *>(event);
  ASSERT_NE(formed, nullptr) << "the group's forming is history";
  EXPECT_EQ(formed->entity_id, group->id);
  EXPECT_EQ(formed->site_id, site.id);
  ASSERT_EQ(world.armies.size(), 2u);
  // Each figure gets an army of its own under the shared controller. The order is reversed: army 0
  // holds the second citizen's record and army 1 the first's, hence the index 1 - i.
  for (size_t i = 0; i < 2; ++i) {
    const armyst &army = *world.armies[i];
    ASSERT_NE(army.controller, nullptr);
    EXPECT_EQ(army.controller, world.armies[0]->controller) << "one controller leads them all";
    EXPECT_EQ(army_controller_get_kind(*army.controller), 11);
    EXPECT_EQ(army.controller->entity_id, group->id);
    ASSERT_EQ(army.members.size(), 1u);
    // The citizens are taken from the end of the active list.
    EXPECT_EQ(army.members[0]->nemesis_id, records[1 - i]->id);
  }
  EXPECT_TRUE(plain.flags2 & KILLED) << "a citizen without a figure is lost";
  for (unitst *u : {&first, &second, &plain}) EXPECT_FALSE(active(*u));
  for (unitst *u : {&first, &second}) EXPECT_FALSE(u->flags2 & KILLED);

  world.armies.clear();
  world.army_controllers.clear();
  world.nemesis.all.clear();
  // The group came from the entity pool and is released to it, while the civilisation is a local
  // variable. The world's list must be emptied before the function ends, or it would keep a
  // pointer to a dead local.
  entity_pool_release(group);
  world.entities.clear();
  civ.entity_raw = nullptr;
}

TEST_F(out_of_play, AStoredSitesZonesKeepTheirLocationsInTheirRecords)
{
  world_sitest site;
  site.global_x1 = site.global_x2 = 1;
  site.global_y1 = site.global_y2 = 1;
  struct rowst {
    int32_t mode;
    int16_t ending;
    int32_t stored;
  };
  // A zone's location is copied to its stored field in adventure mode and after retirement. A
  // keepstead still being played leaves the stored field at -1.
  for (const rowst row : {rowst{GAMEMODE_ADVENTURE, 0, 8}, rowst{GAMEMODE_KEEPSTEAD, KEEPSTEAD_END_PLAYING, -1},
                          rowst{GAMEMODE_KEEPSTEAD, KEEPSTEAD_END_RETIRED, 8}}) {
    SCOPED_TRACE(row.stored);
    gamemode = row.mode;
    plotinfo.section_values.end_kind = row.ending;
    auto *zone = static_cast<building_civzonest *>(building_at(BUILDING_TYPE_CIVZONE, 9, 9));
    zone->location_id = 8;
    move_contents_out_of_play(world, OUT_OF_PLAY_SITE, &site);
    EXPECT_EQ(zone->stored_location_id, row.stored);
  }
  // A zone that no longer names its location is saved with the stored one.
  auto *zone = static_cast<building_civzonest *>(building_at(BUILDING_TYPE_CIVZONE, 9, 9));
  // Only the stored id is set here, as on a zone that has lost its live one. Writing must fall
  // back on it, so the zone read back has 8 as its ordinary location id.
  zone->stored_location_id = 8;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { zone->write_file(f); });
  buildingst *back = building_handlerst_create_building(BUILDING_TYPE_CIVZONE);
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back->read_file(f, CURRENT_SAVE_VERSION); }));
  EXPECT_EQ(back->location_id, 8);
}

TEST_F(out_of_play, AFigureStaysAtTheSiteItLeavesOrGoesHomeAsAGuest)
{
  auto *stored = new world_sitest();
  stored->id = 4;
  stored->global_x1 = stored->global_x2 = 1;
  stored->global_y1 = stored->global_y2 = 1;
  auto *home = new world_sitest();
  home->id = 5;
  world.world_data->sites = {stored, home};
  historical_entityst town;
  town.id = 20;
  entity_site_linkst residence;
  residence.site_id = 5;
  residence.flags = 1;
  // The chain that leads a guest home starts here: the figure is a member of the town, and the
  // town's residence link names site 5. The visitor in adventure mode has the same link and must
  // still settle at site 4.
  town.site_links = {&residence};
  world.entities.push_back(&town);

  struct rowst {
    int32_t mode;
    uint32_t flags1;
    int32_t settled_at;
  };
  // Visiting the stored site, a figure stays there; a keepstead's guest goes
  // back to its own people's residence instead.
  const rowst rows[] = {{GAMEMODE_ADVENTURE, 0, 4}, {GAMEMODE_KEEPSTEAD, UNIT_FLAGS1_VISITING_GROUP_A, 5}};
  std::vector<history_figurest *> figures;
  int32_t id = 1;
  for (const rowst &row : rows) {
    SCOPED_TRACE(row.settled_at);
    gamemode = row.mode;
    unitst &u = make_unit(id++, 5, 5);
    u.flags1 |= row.flags1;
    nemesis_recordst *record = u.get_or_make_nemesis(true, true, false);
    auto *figure = new history_figurest();
    figures.push_back(figure);
    figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, town.id, 100);
    record->figure = figure;
    itemst *held = new_item_of_type(ITEM_TYPE_ROCK, false);
    insert_item_sorted_by_id(held, world.items.play_items);
    u.add_inventory_item(held, 0, -1, -1, false);

    move_contents_out_of_play(world, OUT_OF_PLAY_SITE, stored);

    world_sitest &at = row.settled_at == 4 ? *stored : *home;
    EXPECT_EQ(at.resident_nemesis_ids, std::vector<int32_t>{record->id});
    ASSERT_NE(figure->get_whereabouts(), nullptr);
    EXPECT_EQ(figure->get_whereabouts()->site_id, row.settled_at);
    EXPECT_FALSE(active(u));
    EXPECT_TRUE(u.flags2 & UNIT_FLAGS2_LEAVING);
    EXPECT_FALSE(u.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL) << "its unit waits for the offloading";
    if (row.settled_at == 4) {
      // The site is not laid out: it keeps the figure's spot in world tiles
      // and what it held.
      ASSERT_EQ(stored->departed_units.size(), 1u);
      const site_departed_unitst &spot = stored->departed_units[0];
      EXPECT_EQ(spot.unit_id, u.id);
      EXPECT_EQ(spot.x, 5 + 48);
      EXPECT_EQ(spot.y, 5 + 48);
      EXPECT_EQ(spot.z, u.pos.z + 10);
      EXPECT_EQ(spot.value, held->id);
    }
    // Both rows compare a site's residents with a list of exactly one id, so what the first row
    // left behind has to be cleared before the second.
    stored->resident_nemesis_ids.clear();
    stored->departed_units.clear();
    home->resident_nemesis_ids.clear();
  }
  for (history_figurest *figure : figures) delete figure;
  world.nemesis.all.clear();
  world.entities.clear();
  // The town and its link are locals, and the two sites are deleted just below. The lists let go
  // of them first, so that nothing is left pointing at them.
  town.site_links.clear();
  world.world_data->sites.clear();
  delete stored;
  delete home;
}

TEST(out_of_play_refs, OnlyTheLinksOfPlayAreDropped)
{
  std::vector<specific_refst *> refs;
  for (int32_t kind = 0; kind <= 12; ++kind) refs.push_back(new specific_refst{kind});
  drop_transient_specific_refs(refs);
  std::vector<int32_t> left;
  // The kind is copied before the reference is deleted, and the comma keeps that order. Eight of
  // the thirteen kinds are dropped, and the survivors keep their order.
  for (specific_refst *ref : refs) left.push_back(ref->kind), delete ref;
  EXPECT_EQ(left, (std::vector<int32_t>{0, 1, 4, 11, 12}));
}

// A site's inhabitant made into a unit goes back into the site's table: to
// the nearest entry of its home, else to a free entry made from its link.
TEST_F(out_of_play, ASitesInhabitantIsCountedBackIntoItsTable)
{
  auto *site = new world_sitest();
  site->id = 4;
  site->realization = std::make_unique<site_realizationst>();
  std::vector<site_unit_groupst> &table = site->realization->unit_groups;
  table.resize(4);
  auto fill = [&](size_t i, int32_t count, int32_t home, int32_t x, int32_t y) {
    table[i].count = count;
    table[i].destination = home;
    table[i].x = x;
    table[i].y = y;
  };
  // Entries 0 and 1 share home 3, so distance has to decide between them. From travel position (5,
  // 3), entry 1 at (4, 4) is one step off on each axis, while entry 0 at (10, 10) is 5 and 7 off.
  fill(0, 2, 3, 10, 10);
  fill(1, 1, 3, 4, 4);
  fill(2, 0, -1, -1, -1);  // free
  fill(3, 1, 9, 5, 3);
  world.world_data->sites = {site};

  // Off the map at x 40: travel position (5, 3).
  auto inhabitant = [&](int32_t id, int32_t home) -> unitst & {
    unitst &u = make_unit(id, 40, 5);
    u.site_membership = std::make_unique<unit_site_membershipst>();
    u.site_membership->site_id = 4;
    u.site_membership->link.race = 6;
    u.home_site = std::make_unique<unit_home_sitest>();
    u.home_site->site_id = 4;
    u.home_site->structure_id = home;
    return u;
  };
  inhabitant(1, 3);
  inhabitant(2, 7);
  // Its home 9 has an entry at exactly (5, 3), the best match possible. That count staying at 1
  // can therefore only come from the unit being dead.
  unitst &dead = inhabitant(3, 9);
  dead.flags1 |= UNIT_FLAGS1_INACTIVE;

  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);

  EXPECT_EQ(table[0].count, 2);
  EXPECT_EQ(table[1].count, 2) << "the nearer entry of the same home";
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[2].count, 1) << "a home without an entry takes the free one";
  EXPECT_EQ(table[2].destination, 7);
  EXPECT_EQ(table[2].link.race, 6);
  EXPECT_EQ(table[2].x, 5);
  EXPECT_EQ(table[2].y, 3);
  EXPECT_EQ(table[3].count, 1) << "the dead are not counted back";
  world.world_data->sites.clear();
  delete site;
}

TEST_F(out_of_play, ALeavingUnitLetsGoOfItsLinksOfPlay)
{
  // Leaving drops the references to a job and to the keepstead's own data, while those to a unit
  // and an item survive in their old order.
  unitst &u = make_unit(1, 40, 5);
  for (int32_t kind : {SPECIFIC_REF_UNIT, SPECIFIC_REF_JOB, SPECIFIC_REF_ITEM, SPECIFIC_REF_PLOTINFO})
    u.specific_refs.push_back(new specific_refst{kind});
  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);
  std::vector<int32_t> left;
  for (const specific_refst *ref : u.specific_refs) left.push_back(ref->kind);
  EXPECT_EQ(left, (std::vector<int32_t>{SPECIFIC_REF_UNIT, SPECIFIC_REF_ITEM}));
}

// Without a home at its site the creature goes back to the wild population
// of the site's region: the entry of its kind, else a new one.
TEST_F(out_of_play, ASitesCreatureWithoutAHomeIsCountedBackIntoItsRegion)
{
  world_datast &data = *world.world_data;
  data.allocate(2, 2);
  // The site stands on square (1, 0), and that square names region 0, the one added next. This is
  // how the move gets from a creature's site to the populations it is counted into.
  data.square(1, 0).region_index = 0;
  auto *region = new world_regionst();
  data.regions.push_back(region);
  auto *deer = new population_entryst();
  deer->race = 6;
  deer->count = 3;
  region->populations.push_back(deer);
  auto *site = new world_sitest();
  site->id = 4;
  site->pos_x = 1;
  site->pos_y = 0;
  data.sites = {site};
  // These units have a site membership but no home, which sends them to the region. Race 6 finds
  // the existing entry and raises it from 3 to 4; race 8 has none, so an entry with count 1 is
  // appended.
  auto member = [&](int32_t id, int32_t race) {
    unitst &u = make_unit(id, 40, 5);
    u.race = race;
    u.site_membership = std::make_unique<unit_site_membershipst>();
    u.site_membership->site_id = 4;
  };
  member(1, 6);
  member(2, 8);
  move_contents_out_of_play(world, OUT_OF_PLAY_OFF_MAP, nullptr);
  EXPECT_EQ(deer->count, 4);
  ASSERT_EQ(region->populations.size(), 2u);
  EXPECT_EQ(region->populations[1]->race, 8);
  EXPECT_EQ(region->populations[1]->count, 1);
  data.sites.clear();
  delete site;
}
