// Sewn images: the picture's decoration kind by material, what a cloth hands
// on to it, the image a job names or a new one tied to what it decorates, and
// the material used up.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/material.h"
#include "history/art_image.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/products/sewn_images.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Built-in material 15 is silk, 16 plain.
class SewnImages : public local_map_test {
protected:
  SewnImages()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    add_builtin(15, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_SILK);
    add_builtin(16, 60001, 60001);
    // Starts from an empty store so that images from elsewhere cannot be found by the lookups; the
    // destructor empties it again for the tests that follow.
    world.art_images = art_image_storest();
  }
  ~SewnImages() override
  {
    world.job_handler.clear();
    world.art_images = art_image_storest();
  }

  static itemst *placed(int16_t type, int16_t mat_type)
  {
    itemst *item = item_handlerst_create_item(type, -1, mat_type, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(2, 2, 0);
    return item;
  }
  // With spec_kind 3 the job names an existing image by the id 40 and subid 3. With -1 those two
  // numbers are still set but must be passed over in favour of a new image.
  static jobst *sew_job(int32_t spec_kind, std::initializer_list<itemst *> items)
  {
    jobst *job = new_job();
    job->job_type = 192;
    job->art_spec_kind = spec_kind;
    job->art_spec_id = 40;
    job->art_spec_subid = 3;
    for (itemst *item : items) job->add_item(item, 1, 0, -1);
    return job;
  }
  // Looks only at the pointer, so it still works for a cloth that the job has used up.
  static bool in_job(const jobst &job, const itemst *item)
  {
    for (const job_item_linkst *l : job.items)
      if (l->item == item) return true;
    return false;
  }
};

TEST_F(SewnImages, SilkClothGivesASewnImageWithTheClothsMakerQualityAndDye)
{
  auto *target = dynamic_cast<item_constructedst *>(placed(ITEM_TYPE_FIGURINE, 16));
  ASSERT_NE(target, nullptr);
  auto *cloth = dynamic_cast<item_constructedst *>(placed(ITEM_TYPE_CLOTH, 15));
  ASSERT_NE(cloth, nullptr);
  // Three different numbers, so that a value landing in the wrong field of the sewn image shows.
  cloth->maker = 77;
  cloth->quality = 3;
  cloth->skill_rating = 9;
  // The cloth's dye lives on its thread decoration, and the picture has to fetch it from there.
  auto *thread = static_cast<itemimprovement_threadst *>(new_improvement(IMPROVEMENT_THREAD));
  thread->dye.dye_mat_type = 16;
  thread->dye.dye_colors.color = 4;
  cloth->improvements.push_back(thread);
  target->flags |= ITEM_FLAG_SITE_FURNISHING;

  // The cloth is linked before the target here and the leather after it in the next test, so
  // position does not decide which item is the material.
  jobst *job = sew_job(3, {cloth, target});
  complete_sew_image(*job, nullptr, nullptr);
  ASSERT_EQ(target->improvements.size(), 1u);
  auto *sewn = dynamic_cast<itemimprovement_sewn_imagest *>(target->improvements[0]);
  ASSERT_NE(sewn, nullptr);
  EXPECT_EQ(sewn->image.image_id, 40);
  EXPECT_EQ(sewn->image.image_subid, 3);
  EXPECT_EQ(sewn->mat_type, 15);
  // The cloth's maker becomes the picture's weaver; the picture's own maker is a separate field
  // and stays -1 without a worker.
  EXPECT_EQ(sewn->weaver, 77);
  EXPECT_EQ(sewn->cloth_quality, 3);
  EXPECT_EQ(sewn->cloth_skill_rating, 9);
  EXPECT_EQ(sewn->dye.dye_mat_type, 16);
  EXPECT_EQ(sewn->dye.dye_colors.color, 4);
  // Without a worker the picture is of no skill.
  EXPECT_EQ(sewn->quality, 0);
  EXPECT_EQ(sewn->maker, -1);
  EXPECT_FALSE(target->flags & ITEM_FLAG_SITE_FURNISHING);
  // The cloth has left the job because sewing used it up.
  EXPECT_FALSE(in_job(*job, cloth));

  // The decorated item takes no second sewn image.
  itemst *more = placed(ITEM_TYPE_CLOTH, 15);
  jobst *again = sew_job(3, {more, target});
  complete_sew_image(*again, nullptr, nullptr);
  EXPECT_EQ(target->improvements.size(), 1u);
  // Since nothing was sewn, the second cloth is still linked to its job and not spent.
  EXPECT_TRUE(in_job(*again, more));
}

TEST_F(SewnImages, LeatherGivesAnArtImageAndANewImageIsTiedToTheArtifact)
{
  auto *target = dynamic_cast<item_constructedst *>(placed(ITEM_TYPE_FIGURINE, 16));
  ASSERT_NE(target, nullptr);
  // Marks the figurine as artifact 12, which the new image should then point back to.
  general_refst *ref = make_general_ref(GENERAL_REF_IS_ARTIFACT);
  ref->set_id(12);
  target->general_refs.push_back(ref);
  itemst *leather = placed(ITEM_TYPE_SKIN_TANNED, 16);
  // Read before the job runs, because the leather is used up by it.
  const int16_t leather_mat = leather->get_mat_type();

  // Fixes the id the new image will get, so 5 with subid 0 can be expected below instead of the
  // job's 40 and 3.
  next_art_imagechunk_global_id = 5;
  jobst *job = sew_job(-1, {target, leather});
  complete_sew_image(*job, nullptr, nullptr);
  ASSERT_EQ(target->improvements.size(), 1u);
  auto *art = dynamic_cast<itemimprovement_art_imagest *>(target->improvements[0]);
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->image.image_id, 5);
  EXPECT_EQ(art->image.image_subid, 0);
  art_imagest *image = get_art_image(world.art_images, 5, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->source_kind, 16);
  EXPECT_EQ(image->mat_type, leather_mat);
  ASSERT_NE(image->source_ref, nullptr);
  // The image gets a reference of another kind than the figurine's GENERAL_REF_IS_ARTIFACT; only
  // the id 12 is carried over.
  EXPECT_EQ(image->source_ref->get_type(), GENERAL_REF_ARTIFACT);
  EXPECT_EQ(image->source_ref->get_id(), 12);
}

TEST_F(SewnImages, NothingWithoutAMaterialOrAnItemToDecorate)
{
  auto *target = dynamic_cast<item_constructedst *>(placed(ITEM_TYPE_FIGURINE, 16));
  ASSERT_NE(target, nullptr);
  // The job holds the figurine alone, so there is something to decorate but no cloth or leather to
  // sew with.
  jobst *job = sew_job(3, {target});
  complete_sew_image(*job, nullptr, nullptr);
  EXPECT_TRUE(target->improvements.empty());
  // Calls the item's own method without going through a job: it too must add nothing for these
  // arguments.
  target->add_sewn_image(1, 1, -1, -1, nullptr, 2, 0, -1);
  EXPECT_TRUE(target->improvements.empty());
}

}  // namespace
