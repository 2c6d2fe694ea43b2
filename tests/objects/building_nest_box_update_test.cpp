// Nest boxes: a claim lapses once the box has stood without eggs, and a
// fertile clutch hatches into creatures at the box with one announcement.
#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "keepstead/report.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/unit_soul.h"

namespace {

// Sets up a finished nest box on the single tile (5, 6, 0). The tests put eggs in it with lay(),
// call update_tick() by hand, and then look at the box, the active units and the reports.
class NestBoxUpdate : public unit_action_map {
protected:
  building_nest_boxst *box = nullptr;
  NestBoxUpdate()
  {
    // A fixed seed makes the random draws of a hatching repeatable; the destructor pops the
    // generator again, so the two must stay paired.
    push_random_seed(91);
    box = static_cast<building_nest_boxst *>(building_handlerst_create_building(BUILDING_TYPE_NEST_BOX));
    box->x1 = box->x2 = box->centerx = 5;
    box->y1 = box->y2 = box->centery = 6;
    box->z = 0;
    // A stage equal to the stage count means finished; a box at a lower stage does not incubate.
    box->set_stage(box->get_stage_count());
    // This item takes index 0 of the contained items, so the first egg laid is at index 1.
    auto *part = new item_barst(false);  // the box itself
    part->add_to_world_lists(true);
    box->add_contained_item(part);
  }
  ~NestBoxUpdate() override
  {
    delete box;
    // Both lists belong to the global world, and the tests count reports from zero.
    world.reports.reports.clear();
    world.reports.announcements.clear();
    pop_random_generator();
  }
  // Puts a clutch in the box that hatches on the next update_tick if it is fertile. Bit 0 of the
  // flags means fertile, the stack size is the number of hatchlings, and a mother of -1 means
  // none. Tests that need a younger egg lower egg_value_a afterwards.
  item_eggst *lay(int32_t clutch, bool fertile, int32_t mother_id = -1)
  {
    auto *egg = new item_eggst(false);
    egg->race = int16_t(creature.race);
    egg->stack_size = clutch;
    egg->egg_flags = fertile ? 1 : 0;
    egg->mother_id = mother_id;
    egg->egg_value_a = 100799;  // one tick from hatching
    egg->add_to_world_lists(true);
    box->add_contained_item(egg);
    return egg;
  }
  // Goes by item type, so the box's own part does not count as an egg.
  bool holds_egg() const
  {
    for (const building_itemst *entry : box->contained_items)
      if (entry->item && entry->item->get_type() == ITEM_TYPE_EGG) return true;
    return false;
  }
  // Counts units on the tile that were born at the current time, which leaves out parents made
  // elsewhere by the tests.
  static int hatchlings_at(int16_t x, int16_t y)
  {
    int n = 0;
    for (const unitst *u : world.units_active) n += u->pos.x == x && u->pos.y == y && u->birth_time == season_count;
    return n;
  }
};

TEST_F(NestBoxUpdate, AClutchOfTwoHatchesTwoCreaturesWithOnePluralAnnouncement)
{
  unitst &mother = make_unit(1, 2, 2);
  // The birth emotion checked below is stored in the soul's personality, so the mother needs a
  // soul.
  mother.souls.push_back(new unit_soulst());
  mother.current_soul = mother.souls.back();
  box->nest_box_id = mother.id;
  lay(2, true, mother.id);
  box->update_tick();
  EXPECT_EQ(hatchlings_at(5, 6), 2);
  EXPECT_FALSE(holds_egg()) << "the hatched egg is gone";
  ASSERT_EQ(world.reports.reports.size(), 1u);
  const std::string &text = world.reports.reports[0]->text;
  // " have hatched." is 14 characters long; comparing the end alone leaves the creature's name out
  // of the check.
  EXPECT_EQ(text.substr(text.size() - 14), " have hatched.") << text;
  // Looks for one entry for the whole clutch, with the clutch size 2 in subject2, rather than one
  // entry per hatchling.
  int gave_birth = 0;
  for (const emotion_entryst *e : mother.current_soul->personality.emotions)
    gave_birth += e->kind == 159 && e->subject == -1 && e->subject2 == 2;
  EXPECT_EQ(gave_birth, 1) << "caste -1 for more than one";
  for (const unitst *u : world.units_active)
    if (u != &mother) {
      EXPECT_EQ(u->relationship_ids[2], mother.id);
      EXPECT_TRUE(u->flags1 & UNIT_FLAGS1_PRONE);
    }
}

TEST_F(NestBoxUpdate, OnlyFertileEggsInAUsableBoxIncubate)
{
  item_eggst *barren = lay(3, false);
  box->update_tick();
  EXPECT_EQ(barren->egg_value_a, 100799);
  EXPECT_TRUE(holds_egg());
  item_eggst *fertile = lay(1, true);
  // Far from hatching, so a single counted tick shows as 5 to 6 and the egg stays.
  fertile->egg_value_a = 5;
  box->set_stage(0);  // unfinished: nothing counts
  box->update_tick();
  EXPECT_EQ(fertile->egg_value_a, 5);
  box->set_stage(box->get_stage_count());
  box->update_tick();
  EXPECT_EQ(fertile->egg_value_a, 6);
  EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(NestBoxUpdate, AClaimLapsesOnlyAfterEightThousandFourHundredTicksWithoutEggs)
{
  box->nest_box_id = 40;
  // An infertile egg, since a fertile one would hatch during the loop and leave the box empty.
  lay(1, false);
  // 9000 ticks is more than the 8400 limit, so the claim would have lapsed if ticks with an egg
  // counted.
  for (int i = 0; i < 9000; ++i) box->update_tick();
  EXPECT_EQ(box->nest_box_id, 40) << "an egg in the box keeps the claim";
  box->release_contained_item(1);
  ASSERT_FALSE(holds_egg());
  // The count starts from nothing once the egg is out: after 8399 ticks the claim still stands,
  // and the next one, the 8400th, ends it.
  for (int i = 0; i < 8399; ++i) box->update_tick();
  EXPECT_EQ(box->nest_box_id, 40);
  box->update_tick();
  EXPECT_EQ(box->nest_box_id, -1);
  EXPECT_EQ(box->nest_box_count, 0);
}

TEST_F(NestBoxUpdate, AnEmptyClutchIsDeletedWithoutAHatchlingOrAnnouncement)
{
  const size_t before = world.units_active.size();
  // A stack of 0 still reaches hatching age, so the egg must go even though there is nothing to
  // hatch.
  lay(0, true);
  box->update_tick();
  EXPECT_FALSE(holds_egg());
  EXPECT_EQ(world.units_active.size(), before);
  EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(NestBoxUpdate, AHatchlingJoinsItsMothersFamilyAndRoom)
{
  unitst &mother = make_unit(1, 2, 2);
  unitst &father = make_unit(2, 3, 2);
  history_figurest *mother_figure = add_figure(10, "Ma");
  history_figurest *father_figure = add_figure(11, "Pa");
  mother.hist_figure_id = 10;
  father.hist_figure_id = 11;
  // Unit and figure point at each other by id, so the family can be followed from either side.
  mother_figure->unit_id = mother.id;
  father_figure->unit_id = father.id;
  mother_figure->family_source_hfid = 7;
  auto *room = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  room->id = 55;
  world.building_handler.all.push_back(room);  // the fixture's end deletes it
  room->assign_unit(&mother);
  item_eggst *egg = lay(1, true, mother.id);
  // lay() assigns the flags, so this bit is added afterwards; the egg then has both bits, 0x1 and
  // 0x2.
  egg->egg_flags |= 0x2;  // the hatchling gets a figure
  // The father is given as a figure, 11, not as a unit; the hatchling's father below must still
  // come out as the unit of that figure.
  egg->figure_b = 11;
  box->update_tick();
  unitst *chick = nullptr;
  for (unitst *u : world.units_active)
    if (u != &mother && u != &father) chick = u;
  // An ASSERT, because the lines below dereference the hatchling.
  ASSERT_NE(chick, nullptr);
  EXPECT_EQ(chick->relationship_ids[3], father.id);
  ASSERT_NE(chick->hist_figure_id, -1);
  history_figurest *figure = world.history.find_figure(chick->hist_figure_id);
  ASSERT_NE(figure, nullptr);
  EXPECT_NE(figure->find_hf_link(HISTFIG_HF_LINK_MOTHER, 10), nullptr);
  EXPECT_NE(figure->find_hf_link(HISTFIG_HF_LINK_FATHER, 11), nullptr);
  // The links are checked in both directions, from child to parents and from each parent to the
  // child.
  EXPECT_NE(mother_figure->find_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id), nullptr);
  EXPECT_NE(father_figure->find_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id), nullptr);
  // Taken over from the mother's figure, which was given 7 above; the father's was not set.
  EXPECT_EQ(figure->family_source_hfid, 7);
  ASSERT_EQ(room->assigned_units.size(), 2u);
  EXPECT_EQ(room->assigned_units[1], chick->id) << "it lives where its mother does";
}

}  // namespace
