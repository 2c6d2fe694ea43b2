// Plant records: registration in the area and kind lists, lookup through a
// tree's body, removal, the clean-up of work on the plant's tile, and the
// save form with contaminants and a tree body.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/job.h"
#include "support/local_map.h"
#include "world/next_ids.h"
#include "world/plant.h"
#include "world/support_columns.h"

namespace {

// A 96x96 map of 14 levels: two 48x48 areas along each axis.
class plant_records : public local_map_test {
protected:
  plant_records() { make_map(6, 6, 14); }
  // Plants a test leaves in world.plants are deleted here, so a test frees by hand only the ones
  // whose removal it checks.
  ~plant_records() override { clear_owned_pointer_list(world.plants); }

  // The kind goes in before init_new_plant because the starting amount depends on it: the first
  // test expects 400000 for kind 1 and 100000 for kind 2. The area lists are not filled yet; that
  // takes add_plant_to_map, so a test can still attach a body first.
  static plantst *plant_at(int16_t kind, int16_t x, int16_t y, int16_t z)
  {
    plantst *plant = new_plant(world);
    plant->kind = kind;
    plant->pos = {x, y, z};
    init_new_plant(*plant);
    return plant;
  }
  // A 7x7 body of `levels` empty levels and one empty root level.
  static plant_tree_bodyst &give_body(plantst &plant, int32_t levels = 10)
  {
    // A cell is indexed as x + 7 * y, and the centre cell 3 + 7 * 3 = 24 lies over the plant's own
    // tile. Level n stands at pos.z + n and root level 0 at pos.z - 1. The tests work out every
    // map tile they look up from these offsets.
    plant.tree = std::make_unique<plant_tree_bodyst>();
    plant_tree_bodyst &body = *plant.tree;
    body.level_count = levels;
    body.levels.assign(size_t(levels), std::vector<uint16_t>(49, 0));
    // The trunk box of every level is the single centre column, 3 to 3 along both axes.
    for (auto *box : {&body.trunk_x1, &body.trunk_x2, &body.trunk_y1, &body.trunk_y2}) box->assign(size_t(levels), 3);
    body.root_level_count = 1;
    body.roots.assign(1, std::vector<uint8_t>(49, 0));
    return body;
  }
  static const std::vector<plantst *> &area_list(int16_t x, int16_t y)
  {
    // The lists hang on the first block column of each 48x48 area, and columns are stored x first.
    // For tile (50, 20): x gives (50 - 2) / 16 = 3, y gives (20 - 20) / 16 = 0, so the index is 3
    // * 6 + 0 = 18. The tile must be on the map, as nothing here checks the index.
    return world.column_index[size_t((x - x % 48) / 16) * size_t(world.block_count_y) + size_t((y - y % 48) / 16)]
        ->plants;
  }
};

TEST_F(plant_records, RegistrationFillsTheAreaAndKindListsAndDestructionEmptiesThem)
{
  plantst *tree = plant_at(1, 50, 20, 3);
  plantst *shrub = plant_at(2, 60, 60, 3);
  plantst *lost = plant_at(3, -5, 10, 3);  // its area lies off the map
  EXPECT_EQ(tree->amount, 400000);
  EXPECT_EQ(shrub->amount, 100000);
  for (plantst *p : {tree, shrub, lost}) {
    EXPECT_GE(p->update_slot, 0);
    EXPECT_LT(p->update_slot, 10);
    add_plant_to_map(world, *p);
  }
  EXPECT_EQ(area_list(50, 20), std::vector<plantst *>{tree});
  EXPECT_EQ(area_list(60, 60), std::vector<plantst *>{shrub});
  // The kind lists do not depend on the area: the plant off the map is still filed as a wet shrub,
  // though no lookup by position finds it.
  EXPECT_EQ(world.plants_tree_wet, std::vector<plantst *>{tree});
  EXPECT_EQ(world.plants_shrub_dry, std::vector<plantst *>{shrub});
  EXPECT_EQ(world.plants_shrub_wet, std::vector<plantst *>{lost});
  EXPECT_TRUE(world.plants_tree_dry.empty());
  EXPECT_EQ(find_plant_at(world, 50, 20, 3), tree);
  EXPECT_EQ(find_plant_at(world, -5, 10, 3), nullptr);
  // Tiles run from 0 to 95, so 96 is the first one past the edge.
  EXPECT_EQ(find_plant_at(world, 96, 10, 3), nullptr);

  // A plain delete is enough: the plant's destruction has to take it out of its area list, its
  // kind list and world.plants. The shrub is left alive to show that the other entries stay.
  delete tree;
  delete lost;
  EXPECT_TRUE(area_list(50, 20).empty());
  EXPECT_TRUE(world.plants_tree_wet.empty());
  EXPECT_TRUE(world.plants_shrub_wet.empty());
  EXPECT_EQ(world.plants, std::vector<plantst *>{shrub});
}

TEST_F(plant_records, ATreeBodyIsFoundOnlyInsideItsOwnArea)
{
  // The body's column 3 stands at x 46, so column 4 is x 47, the last tile of this area, and
  // column 5 is x 48. Level 4 over a base at z 2 is z 6.
  plantst *tree = plant_at(0, 46, 10, 2);
  plant_tree_bodyst &body = give_body(*tree);
  body.levels[4][4 + 7 * 3] = TREE_CELL_BRANCHES | TREE_CELL_LINK_E;  // x 47
  body.levels[4][5 + 7 * 3] = TREE_CELL_BRANCHES;                     // x 48, the next area
  add_plant_to_map(world, *tree);
  EXPECT_EQ(find_plant_at(world, 47, 10, 6), tree);
  // The cell at x 48 does hold branches, but the tree is listed only in the area of its base, x 0
  // to 47, and a lookup at x 48 belongs to the next area.
  EXPECT_EQ(find_plant_at(world, 48, 10, 6), nullptr);
  EXPECT_EQ(find_plant_at(world, 47, 10, 5), nullptr) << "an empty cell";
  // Every cell of level 0 is empty here, so the base is found by the plant's position and not by
  // its body.
  EXPECT_EQ(find_plant_at(world, 46, 10, 2), tree) << "the trunk base";
}

TEST_F(plant_records, TheFirstRegisteredOfTwoCoveringPlantsWins)
{
  // Both orders are tried, so that neither "trees first" nor "exact position first" could pass for
  // the rule that registration order decides.
  for (bool tree_first : {true, false}) {
    plantst *tree = plant_at(0, 10, 10, 2);
    give_body(*tree).levels[0][4 + 7 * 3] = TREE_CELL_BRANCHES;  // covers (11, 10, 2)
    plantst *shrub = plant_at(2, 11, 10, 2);
    add_plant_to_map(world, *(tree_first ? tree : shrub));
    add_plant_to_map(world, *(tree_first ? shrub : tree));
    EXPECT_EQ(find_plant_at(world, 11, 10, 2), tree_first ? tree : shrub) << tree_first;
    // Both plants must go before the next round, or the older pair would still cover the tile and
    // win.
    delete tree;
    delete shrub;
  }
}

TEST_F(plant_records, OnlyABareBlockMarkCarriesNothing)
{
  plantst *tree = plant_at(0, 20, 20, 5);
  plant_tree_bodyst &body = give_body(*tree);
  // Root level 0 lies at z 4, one below the plant. The blocked bit alone counts as nothing there,
  // while the same bit beside a root bit does not hide the root.
  body.roots[0][3 + 7 * 3] = TREE_ROOT_CELL_BLOCKED;
  body.roots[0][4 + 7 * 3] = TREE_ROOT_CELL_ROOT | TREE_ROOT_CELL_BLOCKED;
  // With only direction bits set the cell still counts as part of the tree. A test for trunk or
  // branch bits alone would miss it.
  body.levels[2][3 + 7 * 4] = 6 << TREE_CELL_GREW_FROM_SHIFT;
  body.levels[2][3 + 7 * 5] = TREE_CELL_BLOCKED;
  add_plant_to_map(world, *tree);
  EXPECT_EQ(find_plant_at(world, 20, 20, 4), nullptr) << "a blocked root cell";
  EXPECT_EQ(find_plant_at(world, 21, 20, 4), tree) << "a blocked root";
  EXPECT_EQ(find_plant_at(world, 20, 20, 3), nullptr) << "below the one root level";
  EXPECT_EQ(find_plant_at(world, 20, 21, 7), tree) << "growth direction bits only";
  EXPECT_EQ(find_plant_at(world, 20, 22, 7), nullptr) << "a blocked level cell";
  // Levels 0 to 9 stand at z 5 to 14, so z 15 is the first height past the body and must be
  // rejected before the level is used as an index.
  EXPECT_EQ(find_plant_at(world, 20, 20, 15), nullptr) << "above the body";
}

TEST_F(plant_records, RemovalAtATileTakesTheLastPlantStandingThere)
{
  plantst *tree = plant_at(0, 30, 30, 2);
  give_body(*tree).levels[0][4 + 7 * 3] = TREE_CELL_BRANCHES;
  plantst *first = plant_at(2, 32, 30, 2);
  plantst *second = plant_at(3, 32, 30, 2);
  for (plantst *p : {tree, first, second}) add_plant_to_map(world, *p);
  // The branch cell at column 4 covers x 31, where find_plant_at would return the tree. Removal
  // goes by the plant's own position instead, so nothing is deleted and the count stays at 3.
  remove_plant_at(world, 31, 30, 2);  // only the tree's body is there
  EXPECT_EQ(world.plants.size(), 3u);
  // Two shrubs share this tile. One call removes one plant, the later registered, and leaves the
  // first in place.
  remove_plant_at(world, 32, 30, 2);
  EXPECT_EQ(world.plants, (std::vector<plantst *>{tree, first}));
  EXPECT_EQ(area_list(30, 30), (std::vector<plantst *>{tree, first}));
  EXPECT_TRUE(world.plants_shrub_wet.empty());
}

TEST_F(plant_records, CancellingTileWorkKeepsTheTileMarksInAdventureMode)
{
  // The job id counter is global, so it is put back at the end for whatever test runs next.
  const int32_t saved_ids = next_job_global_id;
  for (int32_t mode : {GAMEMODE_KEEPSTEAD, GAMEMODE_ADVENTURE}) {
    gamemode = mode;
    plantst *tree = plant_at(0, 40, 40, 3);
    add_plant_to_map(world, *tree);
    // 0x1F0 holds the marks that should go with the plant, and 0x1 is an unrelated bit that has to
    // survive. The occupancy value below is built the same way, with 0x2 as the bit to keep.
    designation(40, 40, 3) = 0x1F0u | 0x1u;
    block_at(40, 40, 3)->occupancy[40 & 15][40 & 15] = 0x3C0000u | 0x2u;
    auto job_at = [](int16_t type, int16_t x) {
      jobst *job = new_job();
      job->job_type = type;
      job->pos.x = x, job->pos.y = 40, job->pos.z = 3;
      return job;
    };
    // Only the first two jobs match in both type and tile. The third is one tile off and the
    // fourth has another type, so each condition is tested by itself.
    job_at(JOB_FELL_TREE, 40);
    job_at(JOB_GATHER_PLANTS, 40);
    jobst *elsewhere = job_at(JOB_FELL_TREE, 41);
    jobst *other_kind = job_at(13, 40);
    delete_plant(tree);
    std::vector<jobst *> left;
    // The walk begins at list.next because the head link is not an entry of its own.
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) left.push_back(node->item);
    EXPECT_EQ(left, (std::vector<jobst *>{elsewhere, other_kind})) << mode;
    const bool adventure = mode == GAMEMODE_ADVENTURE;
    // Keepstead play clears the marks, 0x1F1 without 0x1F0 being 0x1, and adventure mode leaves
    // them. The jobs are cancelled in both modes.
    EXPECT_EQ(designation(40, 40, 3), adventure ? 0x1F1u : 0x1u) << mode;
    EXPECT_EQ(block_at(40, 40, 3)->occupancy[8][8], adventure ? 0x3C0002u : 0x2u) << mode;
    EXPECT_TRUE(world.plants.empty());
    // The surviving jobs are deleted so that the second mode starts with an empty job list.
    for (jobst *job : left) delete_job(job);
  }
  next_job_global_id = saved_ids;
}

TEST_F(plant_records, APlantWithContaminantsAndATenLevelBodyReadsBackFieldForField)
{
  scratch_folder folder;
  // This plant is a local object and is never added to the map, so the test covers the record
  // alone.
  plantst plant;
  plant.kind = 1, plant.material = 17, plant.age = 1234567, plant.pos = {46, -3, 120};
  plant.flags = PLANT_FLAG_DEAD, plant.amount = 400000, plant.update_slot = 7;
  plant.site_id = 12, plant.site_building_id = 3;
  for (int16_t i = 0; i < 3; ++i) {
    auto spatter = std::make_unique<spatterst>();
    spatter->mat_type = int16_t(i + 1);
    spatter->mat_index = 100 + i;
    spatter->mat_state = i;
    spatter->temperature = uint16_t(10010 + i);
    spatter->temperature_fraction = uint16_t(i * 3);
    spatter->amount = 50 * (i + 1);
    spatter->flags = uint16_t(i & 1);
    plant.contaminants.push_back(std::move(spatter));
  }
  plant_tree_bodyst &body = give_body(plant);
  for (int32_t n = 0; n < 10; ++n) {
    // Each cell gets a value of its own, from 0 up to 9 * 49 + 48 = 489, so a swapped level or a
    // shifted cell shows up in the comparison. The values pass 255, which also proves that both
    // bytes of a cell are kept.
    for (size_t c = 0; c < 49; ++c) body.levels[size_t(n)][c] = uint16_t(n * 49 + int32_t(c));
    // The four bounds follow different formulas, so exchanged arrays cannot go unnoticed: level 3
    // gets 3, 4, -3 and 6.
    body.trunk_x1[size_t(n)] = int16_t(n), body.trunk_x2[size_t(n)] = int16_t(n + 1);
    body.trunk_y1[size_t(n)] = int16_t(-n), body.trunk_y2[size_t(n)] = int16_t(n * 2);
  }
  body.levels[9].clear();  // an absent grid
  // The largest value is 48 * 5 = 240, which still fits the one-byte root cell.
  for (size_t c = 0; c < 49; ++c) body.roots[0][c] = uint8_t(c * 5);
  body.trunk_top = 8;
  {
    compressed_filest out;
    // Compression is off so that the file's length is the length of the record and can be added up
    // by hand.
    out.compressed = false;
    ASSERT_TRUE(out.open(folder.file("p.dat"), false));
    plant.write(out);
    ASSERT_TRUE(out.close());
  }
  // 36 fixed bytes with the count, 3 contaminants of 18, the presence byte,
  // the body: 12 + 1 + 9 levels of
  // (1 + 98 + 8) + one absent (1 + 8) + 4 + 1 + (1 + 49) + 2.
  const std::vector<uint8_t> bytes = read_whole_file(folder.file("p.dat"));
  // In a full level, 98 is 49 cells of two bytes and 8 is the four trunk bounds of two bytes each.
  // The absent level keeps its bounds but no cells. The sum is 1133 bytes.
  EXPECT_EQ(bytes.size(), 36u + 54u + 1u + 12u + 1u + 9u * 107u + 9u + 4u + 1u + 50u + 2u);

  compressed_filest in;
  in.compressed = false;
  ASSERT_TRUE(in.open(folder.file("p.dat"), true));
  plantst back;
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.kind, 1);
  EXPECT_EQ(back.material, 17);
  EXPECT_EQ(back.age, 1234567);
  EXPECT_EQ(back.pos.x, 46);
  EXPECT_EQ(back.pos.y, -3);
  EXPECT_EQ(back.pos.z, 120);
  EXPECT_EQ(back.flags, PLANT_FLAG_DEAD);
  EXPECT_EQ(back.amount, 400000);
  EXPECT_EQ(back.update_slot, 7);
  EXPECT_EQ(back.site_id, 12);
  EXPECT_EQ(back.site_building_id, 3);
  ASSERT_EQ(back.contaminants.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const spatterst &a = *plant.contaminants[i], &b = *back.contaminants[i];
    EXPECT_EQ(b.mat_type, a.mat_type);
    EXPECT_EQ(b.mat_index, a.mat_index);
    EXPECT_EQ(b.mat_state, a.mat_state);
    EXPECT_EQ(b.temperature, a.temperature);
    EXPECT_EQ(b.temperature_fraction, a.temperature_fraction);
    EXPECT_EQ(b.amount, a.amount);
    EXPECT_EQ(b.flags, a.flags);
  }
  // An assertion that stops the test, since the lines below follow this pointer.
  ASSERT_NE(back.tree, nullptr);
  // give_body sets neither width nor height, so 7 is the size a new body starts with.
  EXPECT_EQ(back.tree->width, 7);
  EXPECT_EQ(back.tree->height, 7);
  EXPECT_EQ(back.tree->level_count, 10);
  // This also compares the cleared level 9, which must come back as an empty grid and not as 49
  // zeros.
  EXPECT_EQ(back.tree->levels, body.levels);
  EXPECT_EQ(back.tree->trunk_x1, body.trunk_x1);
  EXPECT_EQ(back.tree->trunk_x2, body.trunk_x2);
  EXPECT_EQ(back.tree->trunk_y1, body.trunk_y1);
  EXPECT_EQ(back.tree->trunk_y2, body.trunk_y2);
  EXPECT_EQ(back.tree->root_level_count, 1);
  EXPECT_EQ(back.tree->roots, body.roots);
  EXPECT_EQ(back.tree->trunk_top, 8);

  // Every cut of the record is a failed read, never a crash.
  for (size_t keep : {size_t(10), size_t(40), size_t(100), bytes.size() - 1}) {
    {
      // The cuts fall in different parts: 10 in the fixed 36 bytes, 40 in the first contaminant,
      // 100 in the opening 12 bytes of the body, and 1132 one byte before the end. The inner scope
      // closes the stream, so the bytes are on disk before the file is opened for reading.
      std::ofstream cut(folder.file("cut.dat"), std::ios::binary);
      cut.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(keep));
    }
    compressed_filest short_in;
    short_in.compressed = false;
    ASSERT_TRUE(short_in.open(folder.file("cut.dat"), true));
    plantst partial;
    EXPECT_FALSE(partial.read(short_in)) << keep;
  }
}

}  // namespace
