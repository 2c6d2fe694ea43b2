// Constructions: the list sorted by position with its search, insertion and
// removal, the display name, and the saved record across versions.

#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "support/local_map.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_block.h"

namespace {

// Works on the world's own list of constructions. The fixture makes no map, so a test that needs
// tiles has to make one itself.
struct constructions_test : local_map_test {
  // Sets the position only; the other fields keep their blank values. The record belongs to the
  // caller until it is added to the world.
  static constructionst *make(int16_t x, int16_t y, int16_t z)
  {
    constructionst *c = construction_new();
    c->x = x;
    c->y = y;
    c->z = z;
    return c;
  }
  // Copies the positions out in list order, so the order can be compared as a whole.
  static std::vector<std::tuple<int, int, int>> positions()
  {
    std::vector<std::tuple<int, int, int>> out;
    for (const constructionst *c : world.constructions) out.emplace_back(c->x, c->y, c->z);
    return out;
  }
  // Registers a built-in material with just the words that names are made of: the adjective of its
  // solid state and, if given, a prefix.
  static materialst *material_named(int16_t type, const std::string &adjective, const std::string &prefix = "")
  {
    materialst *m = add_builtin(type, 60001, 60001);
    m->state_adj[MATERIAL_STATE_SOLID] = adjective;
    m->prefix = prefix;
    return m;
  }
  static std::string name_at(int16_t x, int16_t y, int16_t z)
  {
    // Starts with a bracket to show that the name is appended to the text and does not replace it.
    // A lone bracket means that nothing was added.
    std::string out = "[";
    get_construction_name(world, x, y, z, out);
    return out;
  }
};

}  // namespace

TEST_F(constructions_test, TheListStaysSortedByPosition)
{
  // Both searches must cope with an empty list.
  EXPECT_EQ(get_construction(world, 1, 1, 1), nullptr);
  EXPECT_EQ(find_construction_at(world, 1, 1, 1, 3, 2), nullptr);
  add_construction(world, make(5, 5, 5));
  add_construction(world, make(6, 0, 0));   // after the last: appended
  add_construction(world, make(-3, 9, 9));  // negative coordinates sort first
  add_construction(world, make(5, 5, 2));   // differs only in z
  add_construction(world, make(5, 4, 9));
  // The order is by x, then y, then z. That is why (5, 4, 9) comes before (5, 5, 2) in spite of
  // its higher z.
  EXPECT_EQ(positions(), (std::vector<std::tuple<int, int, int>>{
                             {-3, 9, 9}, {5, 4, 9}, {5, 5, 2}, {5, 5, 5}, {6, 0, 0}}));
  for (auto [x, y, z] : positions()) {
    constructionst *c = get_construction(world, (int16_t)x, (int16_t)y, (int16_t)z);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->z, z);
  }
  // Would fall between the entries at z 2 and z 5, so the search must not settle for a neighbour.
  EXPECT_EQ(get_construction(world, 5, 5, 3), nullptr);

  remove_construction(world, 5, 5, 4);  // absent: nothing changes
  EXPECT_EQ(world.constructions.size(), 5u);
  remove_construction(world, 5, 5, 2);
  EXPECT_EQ(positions(), (std::vector<std::tuple<int, int, int>>{{-3, 9, 9}, {5, 4, 9}, {5, 5, 5}, {6, 0, 0}}));
}

TEST_F(constructions_test, ANewRecordHasItsBlankValues)
{
  constructionst *c = construction_new();
  EXPECT_EQ(c->item_type, -1);
  EXPECT_EQ(c->item_subtype, -1);
  EXPECT_EQ(c->mat_type, 0xFFFF);
  EXPECT_EQ(c->mat_index, -1);
  EXPECT_EQ(c->flags, 0);
  EXPECT_EQ(c->previous_tiletype, 32);
  EXPECT_EQ(c->reinforcement_mat_type, 0xFFFF);
  EXPECT_EQ(c->reinforcement_mat_index, -1);
  // This record never joined the world's list, so the test has to free it.
  delete c;
}

TEST_F(constructions_test, DisplayNames)
{
  material_named(4, "granite");
  material_named(5, "iron");
  material_named(8, "oak");
  // The item type decides the wording: 2 gives Block, 4 adds Rough in front, 5 gives Log and 0
  // gives the material alone. Flag 4 marks reinforcement, whose material is named only if it
  // differs from the main one: 5 over 4 gives Iron-Reinforced, 4 over 4 just Reinforced. Type 300
  // has no material here, so the name falls back to Unknown Material.
  struct row {
    int16_t item_type;
    uint16_t mat_type;
    uint8_t flags;
    uint16_t reinforcement;
    const char *name;
  } rows[] = {
      {2, 4, 0, 0xFFFF, "[Granite Block"},
      {4, 4, 0, 0xFFFF, "[Rough Granite Block"},
      {2, 4, 4, 5, "[Iron-Reinforced Granite Block"},
      {2, 4, 4, 4, "[Reinforced Granite Block"},
      {5, 8, 0, 0xFFFF, "[Oak Log"},
      {0, 300, 0, 0xFFFF, "[Unknown Material"},
  };
  // Each row gets its own x, as the earlier records stay in the list and the name is looked up by
  // position.
  int16_t x = 0;
  for (const row &r : rows) {
    constructionst *c = make(x, 0, 0);
    c->item_type = r.item_type;
    c->mat_type = r.mat_type;
    c->mat_index = -1;
    c->flags = r.flags;
    c->reinforcement_mat_type = r.reinforcement;
    c->reinforcement_mat_index = -1;
    add_construction(world, c);
    EXPECT_EQ(name_at(x, 0, 0), r.name);
    ++x;
  }
  EXPECT_EQ(name_at(99, 0, 0), "[") << "no construction: nothing appended";

  // A figure's creature material carries the figure's name.
  add_figure(8, "urist");
  // The record's type 219 leads to this material, 219 - 200 = 19, and its index 8 to the figure.
  // The name then runs owner, prefix, adjective and item word, each capitalised.
  material_named(19, "bone", "dwarf");
  constructionst *c = make(50, 0, 0);
  c->item_type = 2;
  c->mat_type = 219;
  c->mat_index = 8;
  add_construction(world, c);
  EXPECT_EQ(name_at(50, 0, 0), "[Urist's Dwarf Bone Block");
}

TEST_F(constructions_test, RecordsRoundTripAndOldSavesHaveNoReinforcement)
{
  scratch_folder folder;
  constructionst c;
  c.x = -4;
  c.y = 7;
  c.z = 120;
  c.item_type = 2;
  c.item_subtype = 3;
  c.mat_type = 0;
  c.mat_index = 44;
  c.flags = CONSTRUCTION_REINFORCED | CONSTRUCTION_MAKES_ITEM;
  c.previous_tiletype = 332;
  c.reinforcement_mat_type = 0;
  c.reinforcement_mat_index = 9;
  {
    compressed_filest out;
    out.compressed = false;
    ASSERT_TRUE(out.open(folder.file("c.dat"), false));
    ASSERT_TRUE(c.write(out));
    ASSERT_TRUE(out.close());
  }
  // Position 6, item type and subtype 4, material type 2 and index 4, flags 1, previous tile type
  // 2, and reinforcement type 2 and index 4 make 25 bytes.
  EXPECT_EQ(read_whole_file(folder.file("c.dat")).size(), 25u);
  // Both passes read the same file. At version 3528 the reader must ignore the reinforcement
  // stored there and leave the blank values, 0xFFFF and -1, though the reinforced flag itself
  // still comes back.
  for (auto [version, reinforced] : {std::pair{3529, true}, {3528, false}}) {
    compressed_filest in;
    in.compressed = false;
    ASSERT_TRUE(in.open(folder.file("c.dat"), true));
    constructionst back;
    ASSERT_TRUE(back.read(in, version));
    EXPECT_EQ(back.x, -4);
    EXPECT_EQ(back.z, 120);
    EXPECT_EQ(back.mat_index, 44);
    EXPECT_EQ(back.flags, c.flags);
    EXPECT_EQ(back.previous_tiletype, 332);
    EXPECT_EQ(back.reinforcement_mat_index, reinforced ? 9 : -1) << version;
    EXPECT_EQ(back.reinforcement_mat_type, reinforced ? 0 : 0xFFFF) << version;
  }
}

TEST_F(constructions_test, AConstructedWallKeepsAFloorOnTopWhenTheTileAboveOpens)
{
  // Open space everywhere, so the only wall is the one set next and the tile above it is already
  // open.
  make_map(1, 1, 3, TILETYPE_OPEN_SPACE);
  set_tile(2, 2, 0, 500);  // a constructed wall
  constructionst *wall = make(2, 2, 0);
  wall->item_type = 2;
  wall->mat_type = 0;
  wall->mat_index = 6;
  add_construction(world, wall);
  EXPECT_FALSE(make_floor_on_constructed_wall(world, 3, 3, 1)) << "no wall below";
  ASSERT_TRUE(make_floor_on_constructed_wall(world, 2, 2, 1));
  EXPECT_EQ(world.get_tiletype(2, 2, 1), TILETYPE_CONSTRUCTED_FLOOR_TOP);
  constructionst *top = get_construction(world, 2, 2, 1);
  ASSERT_NE(top, nullptr);
  // Exactly this flag and no other. The material comes from the wall below, while the previous
  // tile type records the open space the floor replaced.
  EXPECT_EQ(top->flags, CONSTRUCTION_TOP_OF_BELOW);
  EXPECT_EQ(top->mat_index, 6);
  EXPECT_EQ(top->previous_tiletype, TILETYPE_OPEN_SPACE);

  // Taking a built floor down puts back what it replaced.
  set_tile(5, 5, 1, 475);
  constructionst *floor = make(5, 5, 1);
  floor->previous_tiletype = TILETYPE_LAYER_FLOOR_1;
  add_construction(world, floor);
  // The record's previous tile type is what gets restored, and the record must be gone afterwards.
  deconstruct_tile(world, 5, 5, 1, 5, 5, 1);
  EXPECT_EQ(world.get_tiletype(5, 5, 1), TILETYPE_LAYER_FLOOR_1);
  EXPECT_EQ(get_construction(world, 5, 5, 1), nullptr);
  // Without a record it becomes one of the soil floors.
  set_tile(6, 6, 1, 475);
  deconstruct_tile(world, 6, 6, 1, 6, 6, 1);
  // Which soil floor it becomes is not fixed, so only the group is checked.
  EXPECT_TRUE(tiletype_is_soil_floor(world.get_tiletype(6, 6, 1)));
}
