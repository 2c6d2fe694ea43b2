/*
 * Finds the layer set a creature's portrait is painted from, and paints it through
 * compose_subject_portrait. The set that find_portrait_layer_set returns can be given to
 * compose_creature_texture, which builds a portrait_subjectst over the caste and the body. That
 * subject answers tissue conditions from the body's grooming. It holds bare pointers to the caste,
 * the body and the items, so all of them must outlive the call.
 */
#include "render/creature_portraits.h"

#include <algorithm>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/world_raws.h"
#include "render/renderer.h"
#include "render/sprites/creature_layer_composition.h"
#include "render/sprites/creature_layer_selection.h"
#include "units/creature_body.h"
#include "world/world.h"

namespace {

constexpr int32_t PROFESSION_LIMIT = 135;
constexpr int32_t PROFESSION_STANDARD_NUMBER = 102;

// A body being made: a caste preview whose styleable parts carry the body's
// grooming, wearing the given items.
class portrait_subjectst : public layer_preview_subjectst {
 public:
  portrait_subjectst(const caste_rawst *caste_raw, const creature_bodyst *body) : caste_raw_(caste_raw), body_(body)
  {
  }

  // Judges the condition by the body's own style when it has one for that part and layer;
  // otherwise the answer of layer_subjectst stands. Kinds and lengths must run parallel, as only
  // the size of kinds is checked.
  bool tissue_passes(const layer_tissue_conditionst &c, size_t position) const override
  {
    const int32_t unit = style_unit(c, position);
    if (!body_ || unit < 0 || size_t(unit) >= body_->tissue_styles.kinds.size())
      return layer_subjectst::tissue_passes(c, position);
    const int16_t kind = body_->tissue_styles.kinds[size_t(unit)];
    // With bit 1 set only a kind of -1 passes, and shapings and lengths are not looked at.
    if (c.flags & 1) return kind == -1;
    if (!c.shapings.empty() && std::find(c.shapings.begin(), c.shapings.end(), kind) == c.shapings.end())
      return false;
    const int32_t length = body_->tissue_styles.lengths[size_t(unit)];
    // -1 leaves a bound open, and both ends count as inside: with 10 to 50, a length of 50 passes
    // and 51 fails.
    if (c.min_length != -1 && length < c.min_length) return false;
    if (c.max_length != -1 && length > c.max_length) return false;
    return true;
  }

 private:
  // The styleable unit the condition's entry names for this caste.
  int32_t style_unit(const layer_tissue_conditionst &c, size_t position) const
  {
    if (!caste_raw_ || position >= c.body_parts.size() || position >= c.tissue_layers.size()) return -1;
    for (size_t u = 0; u < caste_raw_->styleable_parts.size(); ++u)
      if (caste_raw_->styleable_parts[u] == c.body_parts[position] &&
          caste_raw_->styleable_layers[u] == c.tissue_layers[position])
        return int32_t(u);
    return -1;
  }

  const caste_rawst *caste_raw_;
  const creature_bodyst *body_;
};

const layer_setst *portrait_set_of(const creature_graphicsst *graphics)
{
  if (!graphics) return nullptr;
  for (const layer_setst *set : graphics->layer_sets)
    if (set && (set->flags & LAYER_SET_PORTRAIT) && set->profession == -1 && set->entity_link_type == -1 &&
        set->site_link_type == -1)
      return set;
  return nullptr;
}

}  // namespace

const layer_setst *find_portrait_layer_set(int32_t race, int32_t caste)
{
  const creature_rawst *creature = world.raws.creatures.get_creature(race);
  if (!creature) return nullptr;
  const caste_rawst *caste_raw = world.raws.creatures.get_caste(race, caste);
  if (const layer_setst *set = portrait_set_of(caste_raw ? caste_raw->graphics : nullptr)) return set;
  return portrait_set_of(creature->graphics);
}

void drop_uploaded_texture(int32_t index)
{
  if (index == 0 || !enabler.renderer) return;
  // A release names one variant, so one is queued for each of these three, all with the same
  // colours.
  for (uint32_t variant : {0u, 1u, 5u})
    enabler.renderer->queue_texture_release(index, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, variant);
}

void compose_creature_texture(int32_t race, int32_t profession, int32_t caste, const layer_setst &set,
                              int32_t &slot, const creature_bodyst *body, const std::vector<itemst *> &items,
                              int32_t background, int32_t mode, const std::vector<int16_t> *spheres)
{
  const caste_rawst *caste_raw = world.raws.creatures.get_caste(race, caste < 0 ? 0 : caste);
  if (!caste_raw) return;
  portrait_subjectst subject(caste_raw, body);
  subject.caste = caste < 0 ? 0 : caste;
  subject.profession = profession >= 0 && profession < PROFESSION_LIMIT ? profession : PROFESSION_STANDARD_NUMBER;
  // The copy adds const to the item pointers. It must live until the call below returns, since the
  // subject stores only its address.
  const std::vector<const itemst *> worn(items.begin(), items.end());
  subject.items = worn.empty() ? nullptr : &worn;
  compose_subject_portrait(subject, set, slot, background == PORTRAIT_BACKGROUND_HIGHLIGHTED, mode, spheres);
}
