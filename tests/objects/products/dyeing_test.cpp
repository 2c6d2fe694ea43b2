// Dyeing thread, cloth and skins with dye powders, and mixing two powders
// into the colour between them.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "defs/color_mixing.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/products/dyeing.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"

namespace {

// Built-in materials 15 (red dye), 16 (yellow dye) and 17 (blue dye); the
// colours red, yellow, blue and orange.
class Dyeing : public local_map_test {
protected:
  // Positions in the world's colour list as returned by add_colour, not colour values; -1 until
  // the constructor has registered them.
  int32_t red = -1, yellow = -1, blue = -1, orange = -1;

  Dyeing()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    red = add_colour("RED", 255, 0, 0);
    yellow = add_colour("YELLOW", 255, 255, 0);
    blue = add_colour("BLUE", 0, 0, 255);
    orange = add_colour("ORANGE", 255, 128, 0);
    // Runs after the colours are registered, because each dye material stores the list position of
    // its colour.
    dye_material(15, red);
    dye_material(16, yellow);
    dye_material(17, blue);
  }
  ~Dyeing() override { world.job_handler.clear(); }

  static int32_t add_colour(const char *token, int r, int g, int b)
  {
    auto *c = new descriptor_color_rawst();
    c->token = token;
    c->red_255 = r;
    c->green_255 = g;
    c->blue_255 = b;
    world.raws.descriptors.colors.push_back(c);
    // The new colour is the last element, so its position is the size less one: the first colour
    // in an empty list gets 0.
    return (int32_t)world.raws.descriptors.colors.size() - 1;
  }
  static void dye_material(int16_t type, int32_t colour)
  {
    materialst *m = add_builtin(type, 60001, 60001);
    m->flags.set_flag(MATERIAL_FLAG_POWDER_DYE);
    m->powder_dye_color = (int16_t)colour;
  }
  // The cast holds because ITEM_TYPE_POWDER_MISC is what was asked of the factory. The stack size
  // matters to callers, as dyeing takes one unit from it.
  static item_powder_miscst *powder(int16_t mat_type, int32_t stack)
  {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_POWDER_MISC, -1, mat_type, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(2, 2, 0);
    item->set_stack_size(stack);
    return static_cast<item_powder_miscst *>(item);
  }
  static itemst *target(int16_t type)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(3, 2, 0);
    return item;
  }
  // The wanted colour travels in the job's mat_index, and -1 asks for no particular one. Items are
  // linked in the order given, which the tests vary between dye first and target first.
  static jobst *dye_job(int16_t type, int32_t colour, std::initializer_list<itemst *> items)
  {
    jobst *job = new_job();
    job->job_type = type;
    job->mat_index = colour;
    for (itemst *item : items) job->add_item(item, 1, 0, -1);
    return job;
  }
  // Compares pointers without following them, so it can be asked about an item that the job has
  // used up.
  static bool in_job(const jobst &job, const itemst *item)
  {
    return std::any_of(job.items.begin(), job.items.end(), [&](const job_item_linkst *l) { return l->item == item; });
  }
};

TEST_F(Dyeing, APowderOfTheJobsColourLaysItsWholeRecordOn)
{
  itemst *thread = target(ITEM_TYPE_THREAD);
  // The thread starts out blue, so the red found later must have replaced an existing dye and not
  // just filled an empty block.
  dye_item(*thread, 17, 0, nullptr, nullptr, nullptr, DYE_MODE_LAY_ON);
  ASSERT_EQ(dyed_item_color(*thread), blue);

  item_powder_miscst *dye = powder(15, 3);
  // The record is filled by hand with two components although the powder itself is plain material
  // 15. A block built from the powder's material alone would lack the 16, so finding both proves
  // the record was copied whole.
  dye->dye_colors.color = red;
  dye->dye_colors.dye_mat_types = {15, 16};
  dye->dye_colors.dye_mat_indices = {0, 0};
  dye->dye_colors.extra_bytes = {255, 2};
  dye->dye_colors.extra_values = {-1, 0};
  // Set beforehand only to show that dyeing clears it.
  thread->flags |= ITEM_FLAG_SITE_FURNISHING;
  jobst *job = dye_job(190, red, {dye, thread});
  complete_dye(*job, nullptr, nullptr);

  const dye_blockst &block = *dye_block_of(*thread, false);
  EXPECT_EQ(block.dye_colors.color, red);
  EXPECT_EQ(block.dye_colors.dye_mat_types, (std::vector<int32_t>{15, 16}));
  EXPECT_EQ(block.dye_colors.extra_bytes, (std::vector<uint8_t>{255, 2}));
  // This is the powder's own material, held apart from the component list, which names both 15 and
  // 16.
  EXPECT_EQ(block.dye_mat_type, 15);
  // No worker was passed, so the block names no dyer and its quality is 0.
  EXPECT_EQ(block.dyer, -1);
  EXPECT_EQ(block.dye_quality, 0);
  EXPECT_FALSE(thread->flags & ITEM_FLAG_SITE_FURNISHING);
  // One unit dyes one target: 3 - 1 = 2.
  EXPECT_EQ(dye->get_stack_size(), 2);

  // A stack of one is used up.
  item_powder_miscst *last = powder(15, 1);
  // The thread is already red here, yet with -1 as the wanted colour there is nothing to compare
  // it with, so the powder is still spent.
  jobst *second = dye_job(190, -1, {last, thread});
  complete_dye(*second, nullptr, nullptr);
  EXPECT_FALSE(in_job(*second, last));
}

TEST_F(Dyeing, AWantedColourTheTargetHasAlreadyUsesNoDye)
{
  itemst *thread = target(ITEM_TYPE_THREAD);
  dye_item(*thread, 17, 0, nullptr, nullptr, nullptr, DYE_MODE_LAY_ON);
  item_powder_miscst *dye = powder(15, 1);
  // The only powder is red while the job asks for the blue already on the thread. Laying it on
  // would turn the dye material from 17 to 15 and use up the stack of one, which the three checks
  // below rule out.
  jobst *job = dye_job(190, blue, {dye, thread});
  complete_dye(*job, nullptr, nullptr);
  EXPECT_TRUE(in_job(*job, dye));
  EXPECT_EQ(dye->get_stack_size(), 1);
  EXPECT_EQ(dye_block_of(*thread, false)->dye_mat_type, 17);
}

TEST_F(Dyeing, APowderInABagDyesFromTheBag)
{
  itemst *thread = target(ITEM_TYPE_THREAD);
  itemst *bag = target(ITEM_TYPE_BAG);
  item_powder_miscst *dye = powder(17, 2);
  put_item_in(*bag, *dye);
  // Only the bag is linked to the job, so the powder has to be found among the bag's contents. One
  // of its two units is spent.
  jobst *job = dye_job(190, -1, {thread, bag});
  complete_dye(*job, nullptr, nullptr);
  EXPECT_EQ(dyed_item_color(*thread), blue);
  EXPECT_EQ(dye->get_stack_size(), 1);
}

TEST_F(Dyeing, AMadeItemIsDyedOnItsFirstThreadOrColorationDecoration)
{
  auto *cloth = static_cast<item_constructedst *>(target(ITEM_TYPE_CLOTH));
  // With false, a cloth without decorations gives null; it is dye_item that adds the coloration to
  // carry the dye.
  EXPECT_EQ(dye_block_of(*cloth, false), nullptr);
  dye_item(*cloth, 15, 0, nullptr, nullptr, nullptr, DYE_MODE_LAY_ON);
  ASSERT_EQ(cloth->improvements.size(), 1u);
  EXPECT_EQ(cloth->improvements[0]->get_type(), IMPROVEMENT_COLORATION);
  EXPECT_EQ(dyed_item_color(*cloth), red);

  auto *decorated = static_cast<item_constructedst *>(target(ITEM_TYPE_CLOTH));
  auto *thread = static_cast<itemimprovement_threadst *>(new_improvement(IMPROVEMENT_THREAD));
  auto *coloration = static_cast<itemimprovement_colorationst *>(new_improvement(IMPROVEMENT_COLORATION));
  // Both decorations can hold dye and the thread comes first, so it alone takes the colour. The
  // coloration keeps -1, its undyed value, and no third decoration is added.
  decorated->improvements = {thread, coloration};
  dye_item(*decorated, 17, 0, nullptr, nullptr, nullptr, DYE_MODE_LAY_ON);
  EXPECT_EQ(thread->dye.dye_colors.color, blue);
  EXPECT_EQ(coloration->dye.dye_colors.color, -1);
  EXPECT_EQ(decorated->improvements.size(), 2u);
}

TEST_F(Dyeing, ARandomBlendOfTheSameColourChangesOnlyTheDyeMaterial)
{
  itemst *skin = target(ITEM_TYPE_SKIN_TANNED);
  dye_item(*skin, 15, 0, nullptr, nullptr, nullptr, DYE_MODE_LAY_ON);
  // Same colour as the skin but another component, 16 against 15, so the checks can tell whether
  // the skin's record was replaced or kept.
  dye_color_recordst same;
  same.color = red;
  same.dye_mat_types = {16};
  same.dye_mat_indices = {0};
  same.extra_bytes = {255};
  same.extra_values = {-1};
  // The blend has a random part, so it is repeated: whatever is drawn, the colour and the
  // component list must hold while the block's dye material moves to 16.
  for (int i = 0; i < 8; ++i) dye_item(*skin, 16, 0, nullptr, nullptr, &same, DYE_MODE_RANDOM_BLEND);
  const dye_blockst &block = *dye_block_of(*skin, false);
  EXPECT_EQ(block.dye_mat_type, 16);
  EXPECT_EQ(block.dye_colors.color, red);
  EXPECT_EQ(block.dye_colors.dye_mat_types, (std::vector<int32_t>{15}));
}

TEST_F(Dyeing, MixingTwoPurePowdersGivesBothATwoComponentRecord)
{
  int32_t steps[7];
  find_mixed_colour_steps(world.raws.descriptors, red, yellow, steps);
  int32_t s = -1;
  // Walks down from the last step and stops at the first hit, so s is the highest step showing
  // orange: if steps 2 and 3 both did, s would be 3. The expected record below is built from s
  // because the step depends on the mixing code.
  for (int32_t k = 6; k >= 0 && s == -1; --k)
    if (steps[k] == orange) s = k;
  ASSERT_NE(s, -1) << "red and yellow mix to orange somewhere";

  item_powder_miscst *first = powder(15, 1), *second = powder(16, 1);
  // The yellow powder is linked before the red one, yet the record expected below starts with 15.
  jobst *job = dye_job(243, orange, {second, first});
  complete_mix_dye(*job, nullptr, nullptr);
  for (item_powder_miscst *p : {first, second}) {
    EXPECT_EQ(p->dye_colors.color, orange);
    EXPECT_EQ(p->dye_colors.dye_mat_types, (std::vector<int32_t>{15, 16}));
    // The first component carries 255 with the value -1, the second carries the step s with 0.
    // Both powders get the same record.
    EXPECT_EQ(p->dye_colors.extra_bytes, (std::vector<uint8_t>{255, (uint8_t)s}));
    EXPECT_EQ(p->dye_colors.extra_values, (std::vector<int32_t>{-1, 0}));
    // Mixing recolours the powders in place and uses none up.
    EXPECT_EQ(p->get_stack_size(), 1);
  }

  // A colour the two do not reach leaves both as they are.
  item_powder_miscst *third = powder(15, 1), *fourth = powder(17, 1);
  // Red and blue are asked to give yellow. The powder's record keeps the colour -1, which means no
  // mixed colour was written.
  jobst *unreachable = dye_job(243, yellow, {fourth, third});
  complete_mix_dye(*unreachable, nullptr, nullptr);
  EXPECT_EQ(third->dye_colors.color, -1);
}

}  // namespace
