/*
 * Dyes thread, cloth and tanned skin with powders, and mixes two powders into one colour. Both
 * jobs work on dye records: parallel lists of components, each with a blend step and a link to
 * another component, plus the resulting colour. The dyeing job picks target and powder, finds the
 * mode that reaches the wanted colour, and leaves the writing to dye_item; the mixing job builds
 * one record and gives it to both powders. Both make their checks first and return with nothing
 * changed when one fails.
 */
#include "objects/products/dyeing.h"

#include <vector>

#include "core/random.h"
#include "defs/color_mixing.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/craft_quality.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/masterwork_records.h"
#include "objects/products/product_helpers.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Lies outside the blend steps 0 to 6, so it marks a component that was not blended onto another.
constexpr uint8_t PURE_STEP = 255;
// In these three jobs the material index holds the wanted colour, not a material.
constexpr int16_t DYE_THREAD_JOB = 190, DYE_CLOTH_JOB = 191, DYE_LEATHER_JOB = 244;

bool is_dyeable(const itemst &item)
{
  const int16_t type = item.get_type();
  return type == ITEM_TYPE_THREAD || type == ITEM_TYPE_CLOTH || type == ITEM_TYPE_SKIN_TANNED;
}

bool offered_from_container(int16_t type)
{
  switch (type) {
  case ITEM_TYPE_VERMIN: case ITEM_TYPE_DRINK: case ITEM_TYPE_POWDER_MISC: case ITEM_TYPE_CHEESE:
  case ITEM_TYPE_LIQUID_MISC: case ITEM_TYPE_GLOB: return true;
  default: return false;
  }
}

// The dye-usable contents of a container, in the container's order.
std::vector<itemst *> dye_contents(const itemst &container)
{
  std::vector<itemst *> all, out;
  contained_items_of(container, all);
  for (itemst *content : all)
    if (offered_from_container(content->get_type()) && content->is_powder_dye()) out.push_back(content);
  return out;
}

bool is_container_with_contents(const itemst &item)
{
  return holds_goods_for_kitchen(item.get_type()) && (item.flags & ITEM_FLAG_HAS_CONTENTS);
}

// The pointer leads into the powder itself and is good only as long as the powder exists. Null for
// an item of another class.
const dye_color_recordst *powder_record(itemst &item)
{
  auto *powder = dynamic_cast<item_powder_miscst *>(&item);
  return powder ? &powder->dye_colors : nullptr;
}

// The colour of a dye material, -1 for a material without one.
int32_t material_dye_color(int16_t mat_type, int32_t mat_index)
{
  const materialst *material = decode_material(world, mat_type, mat_index);
  return material ? material->powder_dye_color : -1;
}

void blend(int32_t a, int32_t b, color_blend_resultst &out) { find_mixed_colour_steps(world.raws.descriptors, a, b, out); }

// Grows all four lists together, so that one position means the same component in each.
void add_component(dye_color_recordst &record, int32_t mat_type, int32_t mat_index, uint8_t step, int32_t link)
{
  record.dye_mat_types.push_back(mat_type);
  record.dye_mat_indices.push_back(mat_index);
  record.extra_bytes.push_back(step);
  record.extra_values.push_back(link);
}

// Appends `part` behind what `record` holds: its first component blended at
// `step` onto the first of the record, the others keeping their steps with
// their links moved past the record's components.
void append_blended(dye_color_recordst &record, const dye_color_recordst &part, uint8_t step)
{
  // Taken before the loop, as the list grows inside it. With 2 components held, a part with links
  // -1, 0, 0 gets links 0, 2, 2: its first hangs on the record's first, and the others still point
  // at their own first, now at position 2.
  const int32_t before = (int32_t)record.dye_mat_types.size();
  for (size_t i = 0; i < part.dye_mat_types.size(); ++i) {
    const uint8_t own_step = i < part.extra_bytes.size() ? part.extra_bytes[i] : PURE_STEP;
    const int32_t own_link = i < part.extra_values.size() ? part.extra_values[i] : -1;
    const int32_t mat_index = i < part.dye_mat_indices.size() ? part.dye_mat_indices[i] : -1;
    if (i == 0) add_component(record, part.dye_mat_types[i], mat_index, step, 0);
    else add_component(record, part.dye_mat_types[i], mat_index, own_step, own_link == -1 ? -1 : own_link + before);
  }
}

// An empty target takes the incoming record whole with only the first step replaced; appending
// would link the first component to itself. The colour comes from the caller, who read it from the
// same blend step.
void merge_record(dye_color_recordst &target, const dye_color_recordst &incoming, uint8_t step, int32_t color)
{
  if (target.dye_mat_types.empty()) {
    target = incoming;
    if (!target.extra_bytes.empty()) target.extra_bytes[0] = step;
  } else {
    append_blended(target, incoming, step);
  }
  target.color = color;
}

// A powder's part of a mixture: its own material pure, or the components of
// the mixture it already is.
dye_color_recordst mixture_part(itemst &powder)
{
  const dye_color_recordst *own = powder_record(powder);
  if (own && own->color != -1) return *own;
  dye_color_recordst part;
  add_component(part, powder.get_mat_type(), powder.get_mat_index(), PURE_STEP, -1);
  return part;
}

// Where the dyed thing keeps the event of its dye masterpiece: on the skin or
// thread, or on the made item's decoration that holds the dye.
int32_t *dye_masterpiece_slot(itemst &item, const dye_blockst &block)
{
  // The decoration is matched by the address of its dye block, so the block must be the one
  // dye_block_of returned for this item. A copy would match nothing and give null.
  if (auto *thread = dynamic_cast<item_threadst *>(&item)) return &thread->dye_masterpiece_event;
  if (auto *skin = dynamic_cast<item_skin_tannedst *>(&item)) return &skin->dye_masterpiece_event;
  if (auto *made = dynamic_cast<item_constructedst *>(&item))
    for (itemimprovementst *improvement : made->improvements) {
      if (auto *thread = dynamic_cast<itemimprovement_threadst *>(improvement); thread && &thread->dye == &block)
        return &improvement->masterpiece_event;
      if (auto *coloration = dynamic_cast<itemimprovement_colorationst *>(improvement);
          coloration && &coloration->dye == &block)
        return &improvement->masterpiece_event;
    }
  return nullptr;
}

}  // namespace

// Gives the block inside the item, so writes to it change the item. On a made item the first
// thread or coloration decoration wins. Only with add_coloration is a missing one created; callers
// that merely read pass false, so that looking does not decorate the item.
dye_blockst *dye_block_of(itemst &item, bool add_coloration)
{
  if (auto *thread = dynamic_cast<item_threadst *>(&item)) return &thread->dye;
  if (auto *skin = dynamic_cast<item_skin_tannedst *>(&item)) return &skin->dye;
  auto *made = dynamic_cast<item_constructedst *>(&item);
  if (!made) return nullptr;
  for (itemimprovementst *improvement : made->improvements) {
    if (auto *thread = dynamic_cast<itemimprovement_threadst *>(improvement)) return &thread->dye;
    if (auto *coloration = dynamic_cast<itemimprovement_colorationst *>(improvement)) return &coloration->dye;
  }
  if (!add_coloration) return nullptr;
  auto *coloration = static_cast<itemimprovement_colorationst *>(new_improvement(IMPROVEMENT_COLORATION));
  made->improvements.push_back(coloration);
  return &coloration->dye;
}

int32_t dyed_item_color(itemst &item)
{
  const dye_blockst *block = dye_block_of(item, false);
  return block ? block->dye_colors.color : -1;
}

void dye_item(itemst &item, int16_t dye_mat_type, int32_t dye_mat_index, unitst *dyer, jobst *job,
              const dye_color_recordst *record, int32_t mode)
{
  dye_blockst *block = dye_block_of(item, true);
  if (!block) return;
  // The old colour is read before the record is overwritten below. The dye material is set in
  // every mode, even when the blend then leaves the colour record as it was.
  const int32_t a = block->dye_colors.color;
  block->dye_mat_type = dye_mat_type;
  block->dye_mat_index = dye_mat_index;
  block->dye_extra = 0;

  // Works on a copy, so the powder's own record stays unchanged. A record without components is
  // replaced by one pure component of the dye material, with that material's colour.
  dye_color_recordst incoming = record ? *record : dye_color_recordst{};
  if (incoming.dye_mat_types.empty()) {
    incoming = dye_color_recordst{};
    incoming.color = material_dye_color(dye_mat_type, dye_mat_index);
    add_component(incoming, dye_mat_type, dye_mat_index, PURE_STEP, -1);
  }
  const int32_t b = incoming.color;
  if (mode == DYE_MODE_LAY_ON) {
    block->dye_colors = incoming;
  } else if (mode >= 0 && mode <= 6) {
    if (a != b) {
      color_blend_resultst steps;
      blend(a, b, steps);
      // A step of -1 has no colour, and the old components then stay.
      if (steps.colors[mode] != -1) merge_record(block->dye_colors, incoming, (uint8_t)mode, steps.colors[mode]);
    }
  } else if (mode == DYE_MODE_RANDOM_BLEND) {
    // The draw stands first in the test, so it is used up even when both colours are equal.
    if (random_draw() > 1073741823u && a != b) {
      color_blend_resultst steps;
      blend(a, b, steps);
      std::vector<int32_t> usable;
      // Steps that give no colour, or merely one of the two going in, are left out, so a random
      // blend shows a new colour or changes nothing.
      for (int32_t k = 0; k < 7; ++k)
        if (steps.colors[k] != -1 && steps.colors[k] != a && steps.colors[k] != b) usable.push_back(k);
      if (!usable.empty()) {
        // A single usable step is taken without another draw.
        const int32_t k = usable.size() > 1 ? usable[random_below((uint32_t)usable.size())] : usable[0];
        merge_record(block->dye_colors, incoming, (uint8_t)k, steps.colors[k]);
      }
    }
  }

  if (dyer && job) {
    block->dyer = dyer->hist_figure_id;
    // The rating must be stored before the roll that reads it, and the quality before the
    // masterpiece record is given the block.
    block->dye_skill_rating = (int16_t)dyer->get_effective_skill(get_job_skill(*job, false));
    block->dye_quality = roll_craft_quality(block->dye_skill_rating);
    if (int32_t *slot = dye_masterpiece_slot(item, *block)) record_dye_masterpiece(*dyer, item, *block, *slot);
  } else {
    // Clears what an earlier dyer left, so that old credit does not stay with the new dye.
    block->dyer = -1;
    block->dye_quality = 0;
    block->dye_skill_rating = 0;
  }
}

void complete_dye(jobst &job, buildingst *, unitst *dyer)
{
  itemst *target = nullptr, *dye = nullptr;
  // Runs from last to first without stopping, so later finds replace earlier ones and the item
  // nearest the front of the job's list wins. From a container, its first usable content is taken.
  for (size_t i = job.items.size(); i-- > 0;) {
    itemst *item = job.items[i]->item;
    if (!item) continue;
    if (is_dyeable(*item)) {
      target = item;
    } else if (is_container_with_contents(*item)) {
      const std::vector<itemst *> contents = dye_contents(*item);
      if (!contents.empty()) dye = contents.front();
    } else if (item->is_powder_dye()) {
      dye = item;
    }
  }
  // The kind is tested after the choice: if the chosen dye is no powder the job ends, and no other
  // dye is tried.
  if (!target || !dye || dye->get_type() != ITEM_TYPE_POWDER_MISC) return;

  const dye_color_recordst *dye_record = powder_record(*dye);
  // A mixed powder counts by the colour of its mixture, others by that of their material.
  const int32_t b = dye_record && dye_record->color != -1 ? dye_record->color
                                                          : material_dye_color(dye->get_mat_type(), dye->get_mat_index());
  const int32_t c = dyed_item_color(*target);
  const bool names_colour = (job.job_type == DYE_THREAD_JOB || job.job_type == DYE_CLOTH_JOB ||
                             job.job_type == DYE_LEATHER_JOB) && job.mat_index != -1;
  // Without a named colour the aim is the dye's own, which leads to laying it on.
  const int32_t e = names_colour ? job.mat_index : b;
  if (e == -1) return;

  int32_t mode = DYE_MODE_LAY_ON;
  // A dye already of the wanted colour is laid on over whatever the item has. Otherwise a blend
  // must reach it: with steps -1, 4, 5, 5 and 5 wanted, mode becomes 2, the lowest match. An item
  // that already has the colour is left alone and no dye is spent.
  if (b != e) {
    if (c == e) return;
    color_blend_resultst steps;
    blend(c, b, steps);
    mode = -1;
    for (int32_t k = 0; k < 7 && mode == -1; ++k)
      if (steps.colors[k] == e) mode = k;
    if (mode == -1) return;
  }
  // Must come before the powder is used up, as dye_record points into it.
  dye_item(*target, dye->get_mat_type(), dye->get_mat_index(), dyer, &job, dye_record, mode);

  target->flags &= ~ITEM_FLAG_SITE_FURNISHING;
  // One unit of powder dyes one item; the last unit destroys the stack, after the job has let go
  // of it.
  const int32_t left = dye->get_stack_size() - 1;
  if (left <= 0) {
    if (job.has_item(dye)) job.detach_item(dye);
    item_list_remove_and_destroy(dye, false);
  } else {
    dye->set_stack_size(left);
  }
}

void complete_mix_dye(jobst &job, buildingst *, unitst *)
{
  std::vector<itemst *> powders;
  // Takes the first two powders met from the end of the list, and both may come out of one
  // container. Their order matters below: the first is the base, the second is blended onto it.
  for (size_t i = job.items.size(); i-- > 0 && powders.size() < 2;) {
    itemst *item = job.items[i]->item;
    if (!item) continue;
    if (is_container_with_contents(*item)) {
      const std::vector<itemst *> contents = dye_contents(*item);
      for (size_t c = contents.size(); c-- > 0 && powders.size() < 2;) powders.push_back(contents[c]);
    } else if (item->is_powder_dye()) {
      powders.push_back(item);
    }
  }
  if (powders.size() < 2) return;
  for (itemst *powder : powders)
    if (powder->get_type() != ITEM_TYPE_POWDER_MISC) return;
  const int32_t wanted = job.mat_index;
  if (wanted == -1) return;

  int32_t colors[2];
  for (int i = 0; i < 2; ++i) {
    const dye_color_recordst *own = powder_record(*powders[i]);
    colors[i] = own && own->color != -1 ? own->color
                                        : material_dye_color(powders[i]->get_mat_type(), powders[i]->get_mat_index());
    if (colors[i] == -1) return;
  }
  color_blend_resultst steps;
  blend(colors[0], colors[1], steps);
  int32_t s = -1;
  // Searches downwards, so of several steps with the wanted colour the highest is taken, unlike in
  // complete_dye.
  for (int32_t k = 6; k >= 0 && s == -1; --k)
    if (steps.colors[k] == wanted) s = k;
  if (s == -1) return;

  // Two unmixed powders at step 3 give two components with steps 255 and 3 and links -1 and 0.
  dye_color_recordst mixed = mixture_part(*powders[0]);
  append_blended(mixed, mixture_part(*powders[1]), (uint8_t)s);
  mixed.color = wanted;
  // Neither powder is used up or joined to the other; both stacks keep their size and carry the
  // whole mixture.
  for (itemst *powder : powders)
    if (auto *p = dynamic_cast<item_powder_miscst *>(powder)) p->dye_colors = mixed;
}
