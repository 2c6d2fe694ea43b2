/*
 * Works a picture into a made item, using up a piece of cloth or tanned skin. The job's run picks
 * target and material, rolls one quality from the worker's skill and liking, and takes the image
 * the job names or has a new one composed; that quality goes to a new image and to the decoration
 * alike. The decoration is added while the material still exists, because cloth quality, weaver
 * and dye are copied from it, and the material is destroyed last. An early return in the run
 * leaves both items as they were.
 */
#include "objects/products/sewn_images.h"

#include <algorithm>
#include <memory>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/name_vocab.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/entity.h"
#include "history/language.h"
#include "keepstead/plotinfo.h"
#include "objects/craft_quality.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/material_reference.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The naming context of a picture worked into a decoration.
constexpr int32_t NAMING_CONTEXT_DECORATION_IMAGE = 11;

constexpr int32_t IMAGE_SPEC_GIVEN = 3;

bool is_plant_material(int16_t mat_type) { return mat_type >= 419 && mat_type <= 618; }

// Chooses between the two kinds of decoration: plant, silk and yarn materials are sewn, while
// others, including one that does not decode, become an art image instead.
bool sewn_material(int16_t mat_type, int32_t mat_index)
{
  if (is_plant_material(mat_type)) return true;
  const materialst *m = decode_material(world, mat_type, mat_index);
  return m && (m->flags.is_set(MATERIAL_FLAG_SILK) || m->flags.is_set(MATERIAL_FLAG_YARN));
}

// A made item that carries no sewn image yet; cloth is what pictures are
// worked from, not what they go on.
bool can_take_sewn_image(itemst &item)
{
  auto *made = dynamic_cast<item_constructedst *>(&item);
  if (!made || item.get_type() == ITEM_TYPE_CLOTH) return false;
  return std::none_of(made->improvements.begin(), made->improvements.end(),
                      [](const itemimprovementst *i) { return i->get_type() == IMPROVEMENT_SEWN_IMAGE; });
}

// One more for the first liking of the job's material (or of any material),
// marked as met.
int32_t material_liking_bonus(unitst &worker, int16_t mat_type)
{
  if (mat_type == -1 || !worker.current_soul) return 0;
  for (unit_preference *p : worker.current_soul->preferences) {
    if (p->type != UNIT_PREFERENCE_MATERIAL) continue;
    const int16_t liked = (int16_t)p->ids[2];
    // Only the material type is compared, not the index, and -1 in the liking stands for any
    // material.
    if (liked != -1 && liked != mat_type) continue;
    p->flags |= UNIT_PREFERENCE_NOTICED;
    return 1;
  }
  return 0;
}

// The id in the item's first artifact link, or -1 when it has none.
int32_t artifact_id_of(const itemst &item)
{
  for (const general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_IS_ARTIFACT) return ref->get_id();
  return -1;
}

// A new image in the store's next slot, composed for the worker and tied to
// what it decorates.
art_imagest *compose_image(const jobst &job, unitst *worker, itemst &target, itemst &material, int16_t quality)
{
  int32_t chunk_id = -1;
  int16_t slot = -1;
  art_imagest *image = allocate_art_image(world.art_images, chunk_id, slot);
  // Without an image the caller's id stays -1, and the job ends before the material is used.
  if (!image) return nullptr;
  const historical_entityst *group = find_entity_by_id(world.entities, plotinfo.group_id);
  const world_sitest *site = world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
  generate_art_image(*image, worker, group, site, quality, true, true, true, year, ART_IMAGE_SOURCE_DECORATION,
                     job.art_spec_kind, job.art_spec_id, (int16_t)job.art_spec_subid);
  // Named in the worker's language, else the default one.
  make_name_from_word_set(world.language, image->name, worker ? worker->name.language : -1, NAME_TYPE_ART_IMAGE,
                          NAMING_CONTEXT_DECORATION_IMAGE);
  image->source_kind = ART_IMAGE_SOURCE_DECORATION;
  image->mat_type = material.get_mat_type();
  image->mat_index = material.get_mat_index();
  image->quality = quality;
  if (worker) image->artist_hf_id = worker->hist_figure_id;
  if (gamemode == GAMEMODE_KEEPSTEAD) image->site_id = plotinfo.site_id;
  // An artifact is one particular thing and is linked by its id. Other targets are described by
  // type, subtype and material only, so the image does not point at the item itself.
  const int32_t artifact = artifact_id_of(target);
  if (artifact != -1) {
    auto ref = std::make_unique<general_ref_artifactst>();
    ref->artifact_id = artifact;
    image->source_ref = std::move(ref);
  } else {
    auto ref = std::make_unique<general_ref_item_typest>();
    ref->item_type = target.get_type();
    ref->item_subtype = target.get_subtype();
    ref->mat_type = target.get_mat_type();
    ref->mat_index = (int16_t)target.get_mat_index();
    image->source_ref = std::move(ref);
  }
  return image;
}

}  // namespace

void item_constructedst::add_sewn_image(int32_t image_id, int16_t image_subid, int16_t mat_type,
                                               int32_t mat_index, itemst *material_item, int16_t image_quality,
                                               int32_t image_skill, int32_t image_maker)
{
  // Tests the material type passed in, before the material item replaces it, so -1 adds nothing
  // even when an item is given.
  if (mat_type == -1) return;
  // The item's own material wins over the arguments.
  if (material_item) {
    mat_type = material_item->get_mat_type();
    mat_index = material_item->get_mat_index();
  }
  itemimprovementst *decoration = nullptr;
  if (sewn_material(mat_type, mat_index)) {
    // The static cast relies on new_improvement returning the class that belongs to the kind asked
    // for; the art image branch below does the same.
    auto *sewn = static_cast<itemimprovement_sewn_imagest *>(new_improvement(IMPROVEMENT_SEWN_IMAGE));
    sewn->image.image_id = image_id;
    sewn->image.image_subid = image_subid;
    // Only cloth hands on its quality, skill, weaver and dye. With another material, or no item,
    // these fields stay as the new improvement came.
    if (auto *cloth = material_item && material_item->get_type() == ITEM_TYPE_CLOTH
                          ? dynamic_cast<item_constructedst *>(material_item)
                          : nullptr) {
      sewn->cloth_quality = cloth->quality;
      sewn->cloth_skill_rating = (int16_t)cloth->skill_rating;
      sewn->weaver = cloth->maker;
      // There is no break, so of several thread or coloration decorations the last one sets the
      // dye.
      for (const itemimprovementst *i : cloth->improvements) {
        if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(i)) sewn->dye = thread->dye;
        else if (const auto *coloration = dynamic_cast<const itemimprovement_colorationst *>(i)) sewn->dye = coloration->dye;
      }
    }
    decoration = sewn;
  } else {
    auto *art = static_cast<itemimprovement_art_imagest *>(new_improvement(IMPROVEMENT_ART_IMAGE));
    art->image.image_id = image_id;
    art->image.image_subid = image_subid;
    decoration = art;
  }
  // Both branches have set `decoration` by now, so the fields common to the two kinds are filled
  // once. The quality and maker here are those of the picture, not of the cloth.
  decoration->mat_type = mat_type;
  decoration->mat_index = mat_index;
  decoration->maker = image_maker;
  decoration->quality = image_quality;
  decoration->skill_rating = image_skill;
  // From here the item's list holds the decoration. If it was a sewn one, can_take_sewn_image will
  // refuse this item from now on.
  improvements.push_back(decoration);
}

void complete_sew_image(jobst &job, buildingst *, unitst *worker)
{
  itemst *target = nullptr, *material = nullptr;
  // Walks from the back and overwrites, so of several candidates the one nearest the front of the
  // list is used. Cloth fails the first test and therefore ends up as material.
  for (size_t i = job.items.size(); i-- > 0;) {
    itemst *item = job.items[i]->item;
    if (!item) continue;
    if (can_take_sewn_image(*item)) target = item;
    else if (item->get_type() == ITEM_TYPE_SKIN_TANNED || item->get_type() == ITEM_TYPE_CLOTH) material = item;
  }
  if (!target || !material) return;
  // Cannot be null: can_take_sewn_image accepted the target only after the same cast succeeded.
  auto *made = dynamic_cast<item_constructedst *>(target);

  int32_t skill = 0, bonus = 0;
  if (worker) {
    skill = worker->get_effective_skill(get_job_skill(job, false));
    bonus = material_liking_bonus(*worker, job.mat_type);
  }
  // The cap on the skill is applied before the liking counts.
  const int16_t quality = roll_craft_quality(skill, bonus);

  int32_t image_id = -1;
  int16_t image_subid = -1;
  // The job already names a finished image by id and subid, so nothing is composed and the
  // existing picture is reused with this worker's own quality on the decoration.
  if (job.art_spec_kind == IMAGE_SPEC_GIVEN) {
    image_id = job.art_spec_id;
    image_subid = (int16_t)job.art_spec_subid;
  } else if (art_imagest *image = compose_image(job, worker, *target, *material, quality)) {
    image_id = image->chunk_id;
    image_subid = image->chunk_index;
  }
  if (image_id == -1) return;

  // The material item is passed along and read in this call, so it may be destroyed only
  // afterwards.
  made->add_sewn_image(image_id, image_subid, material->get_mat_type(), material->get_mat_index(), material,
                              quality, skill, worker ? worker->hist_figure_id : -1);
  // Clears this one mark on the decorated item and keeps its other flags.
  target->flags &= ~ITEM_FLAG_SITE_FURNISHING;
  if (job.has_item(material)) job.detach_item(material);
  item_list_remove_and_destroy(material, false);
}
