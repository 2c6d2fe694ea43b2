// Item requirement criteria: the words a requirement is described with, the
// item noun they end in, and the test of one item.

#include <gtest/gtest.h>

#include <string>

#include "defs/inorganic_raw.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/building_stockpile.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "objects/item_choice.h"
#include "objects/job_item.h"
#include "objects/job.h"
#include "objects/job_item_search.h"
#include "world/world.h"

namespace {

// Exercises item criteria from two sides: the words they are described with, and the items they
// accept, tested singly or found by searching a world item list. The fixture loads iron and
// granite as the only materials it adds, and the tests name them by material type 0 and their
// index. Test items are local objects with fixed answers, so a test that puts them in a world list
// empties that list before it ends. A table of job names and a check of a fresh choice follow.
constexpr int16_t BAR = 0, BOULDER = 4, TOOL = 86, DOOR = 6, COFFIN = 21, THREAD = 57, CRUTCH = 83;

// An item that reports whatever type and material it was built with, so a matching test needs no
// item factory. Passing -1 for both material values gives an item without a material. The display
// name override appends nothing, as no test here asks for it.
struct test_itemst final : itemst {
  int16_t type, mat_type;
  int32_t mat_index, amount = 1;
  test_itemst(int16_t t, int16_t mt, int32_t mi) : type(t), mat_type(mt), mat_index(mi) {}
  void get_display_name(std::string &, uint8_t) const override {}
  int16_t get_type() const override { return type; }
  int16_t get_mat_type() const override { return mat_type; }
  int32_t get_mat_index() const override { return mat_index; }
  int32_t get_total_amount() const override { return amount; }
};

class JobItems : public ::testing::Test {
protected:
  JobItems()
  {
    // The order fixes the indexes the tests rely on, iron 0 and granite 1, so a further material
    // belongs at the end.
    for (const char *name : {"iron", "granite"}) {
      auto *raw = new inorganic_rawst();
      raw->token = name;
      raw->material.state_name[0] = raw->material.state_adj[0] = name;
      world.raws.inorganics.inorganics.push_back(raw);
    }
    // Iron is marked as metal and granite as stone, so a condition on either tells them apart.
    // FLUX goes to granite alone, which gives the reaction class checks one material that fits.
    world.raws.inorganics.inorganics[0]->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
    world.raws.inorganics.inorganics[1]->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
    world.raws.inorganics.inorganics[1]->material.reaction_class.push_back("FLUX");
  }
  ~JobItems() override { world.raws.inorganics.clear(); }

  static std::string noun(int16_t type, int16_t mat_type, int32_t mat_index, int32_t count)
  {
    std::string out;
    get_item_type_name(out, type, -1, mat_type, mat_index, count);
    return out;
  }
  static std::string describe(const item_match_criteriast &criteria, int16_t count)
  {
    std::string out;
    describe_job_item(criteria, out, count);
    return out;
  }
};

TEST_F(JobItems, ItemNouns)
{
  EXPECT_EQ(noun(BAR, 0, 0, 1), "iron bars");
  // The bracketed number appears for counts above 1; the cases with 1, 0 and -1 show none.
  EXPECT_EQ(noun(BAR, 0, 0, 5), "iron bars [5]");
  // Type 0 without an index names no single material, so the bar gets the general word metal.
  EXPECT_EQ(noun(BAR, 0, -1, 1), "metal bars");
  EXPECT_EQ(noun(BAR, 7, 1, 1), "charcoal");
  EXPECT_EQ(noun(DOOR, 0, 1, 2), "granite doors [2]");
  EXPECT_EQ(noun(DOOR, -1, -1, -1), "doors");
  EXPECT_EQ(noun(DOOR, -1, -1, 0), "doors");
  EXPECT_EQ(noun(CRUTCH, -1, -1, 2), "crutches [2]");
  EXPECT_EQ(noun(BOULDER, -1, -1, 1), "boulders");
  // Once its material is known, a boulder is called by the material alone, without a noun.
  EXPECT_EQ(noun(BOULDER, 0, 1, 1), "granite");
  EXPECT_EQ(noun(THREAD, 0, 0, 1), "iron strands");
  EXPECT_EQ(noun(COFFIN, -1, -1, 1), "coffin");
  // A type number with no noun of its own falls back to a general word, and the unresolved
  // material type 700 does the same below.
  EXPECT_EQ(noun(120, -1, -1, 1), "item");
  EXPECT_EQ(material_state_words(700, 0, 0, true), "unknown material");
}

TEST_F(JobItems, DescriptionWords)
{
  item_match_criteriast c;
  c.item_type = BAR;
  c.mat_type = 0;
  c.mat_index = 0;
  // 300 units are shown as 2 bars of 150 each, while 149 falls short of one bar and is printed as
  // it stands.
  EXPECT_EQ(describe(c, 300), "2 iron bars");
  EXPECT_EQ(describe(c, 149), "149 iron bars");
  EXPECT_EQ(describe(c, 1), "iron bars");  // bars have no singular
  item_match_criteriast stone;
  stone.item_type = BOULDER;
  stone.flags2 = 0x40 | 0x80;  // building material, fire-safe
  stone.flags3 = 0x20000;
  stone.reaction_class = "FLUX";
  // This is an index into the inorganics, so 0 yields the word iron-bearing.
  stone.metal_ore = 0;
  // The words follow a fixed order rather than that of the bits: fire-safe comes from 0x80 yet
  // stands before building material from 0x40. The noun comes last.
  EXPECT_EQ(describe(stone, 1), "fire-safe building material stone iron-bearing flux boulders");
  item_match_criteriast tool;
  tool.item_type = TOOL;
  tool.has_tool_use = 0;
  // For a tool the words for its use replace the noun; for a bar, in the next check, the noun
  // still follows them.
  EXPECT_EQ(describe(tool, 1), "liquid cooking");
  tool.item_type = BAR;
  EXPECT_EQ(describe(tool, 1), "liquid cooking bars");
  item_match_criteriast cloth;
  cloth.item_type = 58;
  cloth.min_dimension = 10000;
  cloth.flags1 = 1u << 30;
  // 20000 units at 10000 a piece give the 2.
  EXPECT_EQ(describe(cloth, 20000), "2 unused cloth that isn't a bin");
}

TEST_F(JobItems, MatchingOneItem)
{
  const test_itemst iron_bar(BAR, 0, 0), granite(BOULDER, 0, 1), loose(BOULDER, -1, -1);
  item_match_criteriast c;
  EXPECT_TRUE(job_item_matches_item(c, iron_bar));
  c.item_subtype = 3;  // ignored without an item type
  // Granite has material type 0, not 5, and still passes: a material type set by itself does not
  // restrict the match.
  c.mat_type = 5;
  EXPECT_TRUE(job_item_matches_item(c, granite));
  c = item_match_criteriast();
  c.item_type = BOULDER;
  c.use_reaction_class = true;
  c.reaction_class = "FLUX";
  EXPECT_TRUE(job_item_matches_item(c, granite));
  // The type fits, but an item without a material has no reaction class to compare, so it fails.
  EXPECT_FALSE(job_item_matches_item(c, loose));
  EXPECT_FALSE(job_item_matches_item(c, iron_bar));
  c = item_match_criteriast();
  c.use_flags3 = true;
  c.flags3 = 0x2;  // any raw material
  EXPECT_TRUE(job_item_matches_item(c, granite));
  // The door is of the same granite as the boulder that passed, so this condition depends on the
  // item type and not on the material alone.
  EXPECT_FALSE(job_item_matches_item(c, test_itemst(DOOR, 0, 1)));
  c.flags3 = 0x20000;  // any stone
  EXPECT_TRUE(job_item_matches_item(c, granite));
  EXPECT_FALSE(job_item_matches_item(c, iron_bar));
  c = item_match_criteriast();
  c.min_dimension = 150;
  EXPECT_FALSE(job_item_matches_item(c, iron_bar));
  // Item types and world lists are numbered separately: type 0 belongs to list 94 and type 4 to
  // list 20, while -1 stays -1.
  EXPECT_EQ(item_type_list_number(BAR), 94);
  EXPECT_EQ(item_type_list_number(4), 20);
  EXPECT_EQ(item_type_list_number(-1), -1);
}

}  // namespace

// The unnamed namespace has closed, but its names remain visible in this source file, so the
// fixture and test_itemst can still be used.
TEST_F(JobItems, ItemFlagsStandOnlyWhereTheCriteriaAskForThem)
{
  test_itemst plain(BOULDER, 0, 1), murdered(BOULDER, 0, 1), melting(BOULDER, 0, 1);
  // Item flags and criteria bits have separate numbering: bit 13 on the item answers to bit 8 of
  // flags1, and bit 23 to bit 12 of flags2.
  murdered.flags |= 1u << 13;
  melting.flags |= 1u << 23;
  item_match_criteriast c;
  EXPECT_TRUE(job_item_matches_item(c, plain));
  EXPECT_FALSE(job_item_matches_item(c, murdered));
  c.flags1 = 1u << 8;  // murdered: then only such items
  EXPECT_TRUE(job_item_matches_item(c, murdered));
  EXPECT_FALSE(job_item_matches_item(c, plain));
  c = item_match_criteriast();
  EXPECT_FALSE(job_item_matches_item(c, melting));
  c.flags2 = 1u << 12;  // without its switch the mark still fails
  EXPECT_FALSE(job_item_matches_item(c, melting));
  c.use_flags2 = true;
  EXPECT_TRUE(job_item_matches_item(c, melting));
  // Items out of play never match.
  plain.flags |= ITEM_FLAG_REMOVED;
  // Fresh criteria accepted this same item at the start, so the removed flag alone causes the
  // failure.
  EXPECT_FALSE(job_item_matches_item(item_match_criteriast(), plain));
}

TEST_F(JobItems, TheNearestLooseItemIsFoundAndTiesGoToTheListsEnd)
{
  test_itemst near_a(BOULDER, 0, 1), near_b(BOULDER, 0, 1), far(BOULDER, 0, 1), claimed(BOULDER, 0, 1);
  const struct {
    test_itemst *item;
    int16_t x;
  } placed[] = {{&far, 40}, {&near_a, 5}, {&near_b, 5}, {&claimed, 1}};
  std::vector<itemst *> &list = *world.items.list(item_type_list_number(BOULDER));
  for (const auto &p : placed) {
    p.item->pos = {p.x, 0, 0};
    p.item->flags |= ITEM_FLAG_ON_GROUND;
    list.push_back(p.item);
  }
  claimed.flags |= ITEM_FLAG_CLAIMED;  // held by a job that is not storing it
  item_match_criteriast c;
  c.item_type = BOULDER;
  c.candidates = item_type_list_number(BOULDER);
  c.origin_x = 0, c.origin_y = 0, c.origin_z = 0;
  // The distances are 40, 5, 5 and 1. The claimed boulder is nearest but may not be taken, and of
  // the two at 5 near_b was added to the list later.
  EXPECT_EQ(find_nearest_item(c), &near_b);
  // Collected: every takeable match once, in id order.
  far.id = 3, near_a.id = 1, near_b.id = 2, claimed.id = 0;
  std::vector<itemst *> all;
  // The list order is far, near_a, near_b, so the result shows the sorting by id. The claimed
  // boulder has id 0 and would come first if it were let in.
  EXPECT_EQ(collect_matching_items(c, all), 3);
  EXPECT_EQ(all, (std::vector<itemst *>{&near_a, &near_b, &far}));
  c.mat_index = 0;
  c.use_mat_index = true;  // iron boulders: none
  EXPECT_EQ(find_nearest_item(c), nullptr);
  list.clear();
}

// Items taken from named buildings only lie inside one of them; an empty list
// matches nothing, and burrows admit no tile outside the map's blocks.
TEST_F(JobItems, TakeFromBuildingsAndBurrowsLimitWhereItemsAreFound)
{
  test_itemst near(BOULDER, 0, 1), inside(BOULDER, 0, 1);
  std::vector<itemst *> &list = *world.items.list(item_type_list_number(BOULDER));
  // The boulder meant for the pile is the farther one, at x 20 against 5, so it can win only when
  // the building limit shuts out the other.
  for (auto [item, x] : {std::pair{&inside, (int16_t)20}, {&near, (int16_t)5}}) {
    item->pos = {x, 0, 0};
    item->flags |= ITEM_FLAG_ON_GROUND;
    list.push_back(item);
  }
  building_stockpilest pile;
  pile.x1 = 18, pile.x2 = 22, pile.y1 = 0, pile.y2 = 0, pile.z = 0;
  std::vector<buildingst *> piles{&pile}, none;
  item_match_criteriast c;
  c.item_type = BOULDER;
  c.candidates = item_type_list_number(BOULDER);
  c.origin_x = 0, c.origin_y = 0, c.origin_z = 0;
  EXPECT_EQ(find_nearest_item(c), &near);
  c.take_from = &piles;
  EXPECT_EQ(find_nearest_item(c), &inside);
  pile.z = 1;  // on another level it holds nothing here
  EXPECT_EQ(find_nearest_item(c), nullptr);
  // An empty list is still a limit, unlike a null pointer, with which the first search above ran
  // unrestricted.
  c.take_from = &none;
  std::vector<itemst *> found;
  EXPECT_EQ(collect_matching_items(c, found), 0);
  c.take_from = nullptr;
  c.burrows = {3};
  c.use_burrows = true;
  EXPECT_EQ(find_nearest_item(c), nullptr);
  list.clear();
}

TEST_F(JobItems, MakingJobsAreNamedByTheirMaterial)
{
  // One expected name per row. The material changes more than the adjective: type 80 says four
  // blocks for granite but plain blocks for iron, and a bed of material 420 with index -1 gets no
  // material word.
  struct casest {
    int16_t type, mat_type;
    int32_t mat_index;
    uint32_t category;
    const char *name;
  } cases[] = {
      {70, 0, 1, 0, "Make granite throne"},    {71, 0, 0, 0, "Make iron sarcophagus"},
      {69, 0, 1, 0, "Make granite bed"},       {69, 420, -1, 0, "Make bed"},
      {80, 0, 1, 0, "Make four granite blocks"}, {80, 0, 0, 0, "Make iron blocks"},
      {122, 0, 0, 0, "Forge three iron goblets"}, {72, 0, 1, 0, "Make granite table"},
  };
  // Shared by all rows, so make_job_name has to replace the old text rather than add to it.
  std::string name;
  for (const casest &c : cases) {
    job_fieldsst f;
    f.job_type = c.type;
    f.mat_type = c.mat_type;
    f.mat_index = c.mat_index;
    f.material_category = c.category;
    make_job_name(name, f, nullptr);
    EXPECT_EQ(name, c.name) << c.type;
  }
}

// Needs no fixture, since a default choice is checked without any materials or listed items.
TEST(ItemChoiceCriteria, AFreshChoiceSearchesForAnyItemAndOffersNothing)
{
  item_choice_criteriast choice;
  EXPECT_TRUE(choice.criteria.equals(item_match_criteriast{}));
  for (const std::vector<int32_t> &list : choice.candidate_lists) EXPECT_TRUE(list.empty());
  EXPECT_EQ(choice.quantity, 1);
  EXPECT_EQ(choice.chosen, 0);
}
