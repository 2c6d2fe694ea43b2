// The job record: the job list in creation order, ids, item links and their
// in-job marks, postings, the application heap and the type names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/misc/descriptors.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/job.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Checks jobs from creation to deletion, then the text their types produce and the heap that ranks
// applications. The record tests work on the global job handler: new jobs join its list, item
// links set and clear a claim flag on the items, and postings hand out reusable slots. The fixture
// therefore empties the handler after each test. The name tests fill a job or a bare set of job
// fields and compare the finished string, adding the definitions they need to the global raws and
// taking them out again.
struct plain_item : itemst {
  int16_t get_type() const override { return 0; }
  void get_display_name(std::string &out, uint8_t) const override { out += "rock"; }
};

struct job_record : ::testing::Test {
  // The handler is global, so jobs and postings left behind would reach the next test; the posting
  // test, for one, counts on the first slot being 0.
  ~job_record() override
  {
    world.job_handler.clear();
    world.job_handler.postings.clear();
  }
  // Starts at the node after the head, because the head anchors the list and stands for no job.
  static std::vector<jobst *> listed()
  {
    std::vector<jobst *> out;
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) out.push_back(node->item);
    return out;
  }
};

TEST_F(job_record, JobsListInCreationOrderAndKeepTheirLinksWhenOneGoes)
{
  const int32_t first_id = next_job_global_id;
  // The declarators are evaluated from left to right, so the three ids follow each other in the
  // order a, b, c.
  jobst *a = new_job(), *b = new_job(), *c = new_job();
  EXPECT_EQ(listed(), (std::vector<jobst *>{a, b, c}));
  EXPECT_EQ(a->id, first_id);
  EXPECT_EQ(c->id, first_id + 2);
  delete_job(b);
  EXPECT_EQ(listed(), (std::vector<jobst *>{a, c}));
  // Removing the middle job must join its neighbours in both directions, since a forward walk
  // alone would not notice a stale back link.
  EXPECT_EQ(a->list_link->next, c->list_link);
  EXPECT_EQ(c->list_link->prev, a->list_link);
  // A loaded job keeps the id its loader writes and takes none.
  jobst *loaded = new_job(true);
  EXPECT_EQ(loaded->id, -1);
  EXPECT_EQ(next_job_global_id, first_id + 3);
  world.job_handler.remove_job(nullptr);  // nothing
}

TEST_F(job_record, ItemLinksInsertAtValidPositionsAndMarkTheirItems)
{
  jobst *job = new_job();
  // These items live on the stack, so the job may only link to them and must not delete them when
  // it goes.
  plain_item first, second, third, extra;
  job->add_item(&first, 1, -1, -1);
  job->add_item(&second, 1, -1, -1);
  // With two links present, 2 is the end, 7 lies past it and -1 is negative; all three must
  // append.
  for (int32_t position : {2, 7, -1}) {
    job->add_item(&extra, JOB_ITEM_ROLE_REFERENCE, -1, position);
    EXPECT_EQ(job->items.back()->item, &extra) << position;
    job->detach_item_at(job->items.size() - 1);
  }
  job->add_item(&third, 2, -1, 0);  // in front
  EXPECT_EQ(job->items[0]->item, &third);
  EXPECT_TRUE(first.flags & ITEM_FLAG_CLAIMED);
  EXPECT_FALSE(extra.flags & ITEM_FLAG_CLAIMED);  // a reference claims nothing
  EXPECT_EQ(job->find_item_link(2)->item, &third);
  // Role -1 matches any link, so the search returns the first one, which is now the item inserted
  // in front.
  EXPECT_EQ(job->find_item_link(-1)->item, &third);
  // A partial release keeps the roles 2 to 4 and clears the walk states.
  job->flags |= JOB_FLAG_WALK_STATES | JOB_FLAG_REPEAT;
  // The false argument asks for the partial release: both items in role 1 go, and the one in role
  // 2 keeps its link and its claim.
  job->release_items(nullptr, false);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, &third);
  EXPECT_FALSE(first.flags & ITEM_FLAG_CLAIMED);
  // Comparing the whole word shows that the walk states are gone and that the repeat flag beside
  // them was left alone.
  EXPECT_EQ(job->flags, JOB_FLAG_REPEAT);
  delete_job(job);
  EXPECT_FALSE(third.flags & ITEM_FLAG_CLAIMED);
}

TEST_F(job_record, AnItemInFlightKeepsItsMarkAndADoubleTagIsAttachedAnyway)
{
  jobst *one = new_job(), *two = new_job();
  plain_item item;
  one->add_item(&item, 1, -1, -1);
  // A claimed item is not refused, so two jobs can list the same item while it carries just one
  // claim flag, which is not a count.
  two->add_item(&item, 1, -1, -1);  // logged, attached
  EXPECT_TRUE(two->has_item(&item));
  one->detach_item(&item);
  EXPECT_FALSE(item.flags & ITEM_FLAG_CLAIMED);  // although the other still holds it
  // The claim is set again by hand because the first detach cleared it. With a projectile
  // reference on the item, the second detach must leave it set.
  item.flags |= ITEM_FLAG_CLAIMED;
  item.general_refs.push_back(make_general_ref(GENERAL_REF_PROJECTILE));
  two->detach_item(&item);
  EXPECT_TRUE(item.flags & ITEM_FLAG_CLAIMED);
}

TEST_F(job_record, APostingReleasedIsTheNextOneGiven)
{
  jobst *a = new_job(), *b = new_job(), *c = new_job();
  EXPECT_EQ(assign_job_slot(world.job_handler, a), 0);
  EXPECT_EQ(assign_job_slot(world.job_handler, b), 1);
  // Deleting a job marks its slot free but keeps the slot in the vector, so the index held by the
  // second job stays valid.
  delete_job(a);
  EXPECT_TRUE(world.job_handler.postings[0].flags & JOB_POSTING_FREE);
  EXPECT_EQ(assign_job_slot(world.job_handler, c), 0);
  // Job and posting must agree in both directions: the job holds the slot number and the slot
  // holds the job.
  EXPECT_EQ(c->posting_index, 0);
  EXPECT_EQ(world.job_handler.postings[0].job, c);
}

TEST_F(job_record, ReferencesAreFoundAndRemovedFromTheLast)
{
  jobst *job = new_job();
  job->add_general_ref(GENERAL_REF_UNIT_PATIENT, 4);
  job->add_general_ref(GENERAL_REF_UNIT_PATIENT, 5);
  EXPECT_TRUE(job->has_general_ref(GENERAL_REF_UNIT_PATIENT, 4));
  EXPECT_FALSE(job->has_worker());
  // An id of -1 matches any id, and the search runs from the back, so 5 goes and 4 stays for the
  // next removal.
  EXPECT_TRUE(job->remove_general_ref(GENERAL_REF_UNIT_PATIENT, -1));
  EXPECT_FALSE(job->has_general_ref(GENERAL_REF_UNIT_PATIENT, 5));
  // The result tells whether anything was removed: true while the reference to 4 is there, false
  // once none is left.
  EXPECT_TRUE(job->remove_general_refs_of_type(GENERAL_REF_UNIT_PATIENT));
  EXPECT_FALSE(job->remove_general_refs_of_type(GENERAL_REF_UNIT_PATIENT));
  // The first reference of a type decides, even when it names nothing.
  EXPECT_EQ(job->get_ref_unit(GENERAL_REF_UNIT_PATIENT), nullptr);
}

TEST(JobNames, TypesNameThemselves)
{
  struct casest {
    int16_t type;
    const char *name;
  } cases[] = {{148, ""},           {221, "No job"},     {239, "No job"},          {53, "Strange mood"},
               {65, "Strange mood"}, {176, "Give water"}, {178, "Give water"},      {5, "Dig"},
               {247, "Fire bolt thrower"}, {248, ""},    {-1, ""},                  {200, "Remove stairs/ramps"}};
  jobst job;
  // One string serves all cases, so each call must replace the old text. Type 248 shows it: its
  // empty name follows "Fire bolt thrower".
  std::string name;
  for (const casest &c : cases) {
    job.job_type = c.type;
    job.get_name(name);
    EXPECT_EQ(name, c.name) << c.type;
  }
  job.job_type = JOB_SURGERY;
  // Stages -1 and 0 both give the plain name, and stage 2 names the procedure. The first entry
  // spells out the pair because the element type of the list is deduced from it.
  for (auto [stage, text] : {std::pair{-1, "Surgery"}, {0, "Surgery"}, {2, "Repair Compound Fracture"}}) {
    job.stage = stage;
    job.get_name(name);
    EXPECT_EQ(name, text);
  }
  job_fieldsst meal;
  meal.job_type = 114;
  meal.mat_type = 5;
  // This value selects no meal name, and the string must come back empty rather than keep the
  // surgery text from before.
  make_job_name(name, meal, nullptr);
  EXPECT_EQ(name, "");
  job_fieldsst encrust;
  encrust.job_type = 86;
  // The category is a bit set, and bit 2 is the one that puts "furniture" into the name.
  encrust.item_category = 1u << 2;
  make_job_name(name, encrust, nullptr);
  EXPECT_EQ(name, "Encrust furniture with cut gems");
  // Named without a job, a training names the kind of animal; with a job
  // whose trainee is gone, the name stops after the verb.
  job_fieldsst train;
  train.job_type = 94;
  make_job_name(name, train, nullptr);
  EXPECT_EQ(name, "Train hunting animal");
  jobst training;
  training.job_type = 94;
  training.get_name(name);
  EXPECT_EQ(name, "Train ");
  training.job_type = 108;
  training.get_name(name);
  // With no animal referenced, milking falls back to a general word, unlike training, which stops
  // after its verb.
  EXPECT_EQ(name, "Milk animal");
}

// The names that come from definitions: weapons, wearables, ammunition and
// tools by subtype (the base name where none resolves), reactions by token
// and dyeing by colour.
TEST(JobNames, DefinitionsNameWhatAJobMakes)
{
  // Adds definitions to the global raws for the length of the test and removes them in its
  // destructor. The reaction is a member whose address goes into the list, so it is only erased
  // there, while the colours come from new and are deleted.
  struct rawsst {
    reactionst brew;
    rawsst()
    {
      auto *sword = static_cast<itemdef_weaponst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON));
      sword->name = "short sword";
      auto *shoes = static_cast<itemdef_shoesst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_SHOES));
      shoes->name = "shoe";
      shoes->name_plural = "shoes";
      auto *bolt = static_cast<itemdef_ammost *>(world.raws.itemdefs.create(ITEMDEF_TYPE_AMMO));
      // Ammunition is named in fives, so the expected text needs just the plural.
      bolt->name_plural = "bolts";
      auto *nest = static_cast<itemdef_toolst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_TOOL));
      nest->name = "nest box";
      brew.code = "BREW_DRINK";
      brew.name = "brew drink";
      world.raws.reactions.reactions.push_back(&brew);
      // The cases below refer to these colours by index: 0 is amber and 1 is red.
      for (const char *name : {"amber", "red"}) {
        auto *colour = new descriptor_color_rawst();
        colour->name = name;
        world.raws.descriptors.colors.push_back(colour);
      }
    }
    ~rawsst()
    {
      world.raws.itemdefs.clear();
      std::erase(world.raws.reactions.reactions, &brew);
      // Takes the last two colours off the list, so nothing else may be appended after them while
      // this object lives.
      for (int i = 0; i < 2; ++i) {
        delete world.raws.descriptors.colors.back();
        world.raws.descriptors.colors.pop_back();
      }
    }
  } raws;
  struct casest {
    int16_t type, subtype;
    int32_t spec_id, art, art_sub, mat_index;
    const char *reaction;
    const char *name;
  } cases[] = {
      {96, 0, -1, -1, -1, -1, "", "Make bone short sword"},
      {96, 9, -1, -1, -1, -1, "", "Make weapon"},
      {117, 0, -1, -1, -1, -1, "", "Make pair of bone shoes"},
      {129, 0, -1, -1, -1, -1, "", "Make five bone bolts"},
      {216, 0, -1, -1, -1, -1, "", "Make bone nest box"},
      {216, 5, -1, -1, -1, -1, "", "Make bone tool"},
      {209, -1, -1, -1, -1, -1, "BREW_DRINK", "Brew drink"},
      {209, -1, -1, -1, -1, -1, "NO_SUCH", "Reaction"},
      {191, -1, -1, -1, -1, -1, "", "Dye cloth"},
      {191, -1, 0, -1, -1, -1, "", "Dye cloth amber"},
      {244, -1, 0, 1, 0, -1, "", "Tint red leather amber using amber dye"},
      {243, -1, -1, -1, -1, 1, "", "Mix red dye"},
      {243, -1, -1, 0, 1, 7, "", "Mix dye using amber and red"},
  };
  std::string name;
  for (const casest &c : cases) {
    job_fieldsst f;
    f.job_type = c.type;
    f.item_subtype = c.subtype;
    f.material_category = JOB_MATERIAL_BONE;
    f.spec_id = c.spec_id;
    f.art_spec_id = c.art;
    f.art_spec_subid = c.art_sub;
    f.reaction_name = c.reaction;
    // Mixing dye is the one type here that drops the bone category and sets a material index.
    // Index 1 alone gives "red"; when both art fields name a colour, they decide and index 7 does
    // not show.
    if (c.type == 243) {
      f.material_category = 0;
      f.mat_index = c.mat_index;
    }
    make_job_name(name, f, nullptr);
    EXPECT_EQ(name, c.name) << c.type << " " << c.subtype;
  }
  // Wearables for a much bigger or smaller race than the keepstead's say so.
  {
    // Mode, race and creature list are global, so they are saved here and put back at the end of
    // the block.
    const int32_t saved_mode = gamemode;
    const int16_t saved_race = plotinfo.race_id;
    const std::vector<creature_rawst *> saved_creatures = world.raws.creatures.creatures;
    world.raws.creatures.creatures.clear();
    // The position in the list is the race id: race 1 is ten times the size of race 0, and race 2
    // only about 8 percent larger.
    for (int32_t size : {6000, 60000, 6500}) {
      auto *creature = new creature_rawst();
      creature->caste.push_back(new caste_rawst());
      creature->caste.back()->body_size = {size / 10, size};
      world.raws.creatures.creatures.push_back(creature);
    }
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.race_id = 0;
    job_fieldsst shoes;
    shoes.job_type = 117;
    shoes.item_subtype = 0;
    shoes.material_category = JOB_MATERIAL_BONE;
    // Against race 0 at 6000, a size of 60000 earns "large", while 6500 is too close to be
    // mentioned.
    for (auto [race, text] : {std::pair{1, "Make pair of large bone shoes"}, {2, "Make pair of bone shoes"},
                              {0, "Make pair of bone shoes"}}) {
      shoes.spec_id = race;
      make_job_name(name, shoes, nullptr);
      EXPECT_EQ(name, text) << race;
    }
    // With the races swapped, 6000 is measured against 60000 and the same shoes become "small".
    plotinfo.race_id = 1;
    shoes.spec_id = 0;
    make_job_name(name, shoes, nullptr);
    EXPECT_EQ(name, "Make pair of small bone shoes");
    // The creatures made here must be deleted before the saved list returns, or this loop would
    // delete the saved ones.
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures = saved_creatures;
    gamemode = saved_mode;
    plotinfo.race_id = saved_race;
  }
  // A memorial slab names the figure it commemorates, when there is one.
  auto *figure = new history_figurest();
  figure->global_id = 70;
  figure->name.firstname = "urist";
  figure->name.has_name = true;
  world.history.figures.push_back(figure);
  std::string native;
  // The expected text is built from the figure's own native name, so no spelling is fixed here.
  // The later check that it is not empty keeps the comparison meaningful.
  figure->name.get_native_name(native);
  job_fieldsst slab;
  slab.job_type = 211;
  slab.spec_id = 70;
  make_job_name(name, slab, nullptr);
  EXPECT_EQ(name, native + " (engrave memorial)");
  EXPECT_FALSE(native.empty());
  // No figure has this id, so the name falls back to the general slab text.
  slab.spec_id = 71;
  make_job_name(name, slab, nullptr);
  EXPECT_EQ(name, "Engrave memorial slab");
  // The pointer leaves the history before the figure is deleted, so the global list never holds a
  // dead figure.
  world.history.figures.pop_back();
  delete figure;
}

TEST(ApplicationHeap, BestScoreFirstAndEqualScoresKeepTheirPlace)
{
  application_heapst heap;
  const int32_t scores[] = {5, 90, 30, 90, 70};
  for (int32_t i = 0; i < 5; ++i) application_heap_push(heap, nullptr, i, scores[i]);
  std::vector<int32_t> order;
  // The best entry sits at index 0, and each pop moves the next best there, so reading it until
  // the count is zero lists the scores from high to low.
  while (heap.count) {
    order.push_back(heap.entries[0].score);
    application_heap_pop(heap);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{90, 90, 70, 30, 5}));
  application_heap_pop(heap);  // empty: nothing
  // Only the count is raised, to make the heap look full. The push must then be refused, even with
  // a score above all the others.
  heap.count = APPLICATION_HEAP_CAPACITY;
  application_heap_push(heap, nullptr, 9, 1000);
  EXPECT_EQ(heap.count, APPLICATION_HEAP_CAPACITY);
}

}  // namespace
