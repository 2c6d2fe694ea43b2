#include "render/creature_portraits.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "render/derived_textures.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/sprites/creature_layer_painting.h"
#include "render/sprites/creature_layer_selection.h"
#include "render/sprites/recolour.h"
#include "render/textures.h"
#include "units/creature_body.h"
#include "world/world.h"

namespace {

constexpr int32_t PROFESSION_LIMIT = 135;
constexpr int32_t PROFESSION_STANDARD_NUMBER = 102;

// A body being made: its caste's parts carry its grooming, and it wears the
// given items.
class portrait_subjectst : public layer_subjectst {
 public:
  portrait_subjectst(const caste_rawst *caste_raw, const creature_bodyst *body, const std::vector<itemst *> &items)
      : caste_raw_(caste_raw), body_(body), items_(items)
  {
  }

  bool tissue_passes(const layer_tissue_conditionst &c, size_t position) const override
  {
    const int32_t unit = style_unit(c, position);
    if (!body_ || unit < 0 || size_t(unit) >= body_->tissue_styles.kinds.size())
      return layer_subjectst::tissue_passes(c, position);
    const int16_t kind = body_->tissue_styles.kinds[size_t(unit)];
    if (c.flags & 1) return kind == -1;
    if (!c.shapings.empty() && std::find(c.shapings.begin(), c.shapings.end(), kind) == c.shapings.end())
      return false;
    const int32_t length = body_->tissue_styles.lengths[size_t(unit)];
    if (c.min_length != -1 && length < c.min_length) return false;
    if (c.max_length != -1 && length > c.max_length) return false;
    return true;
  }

  bool has_equipment() const override { return !items_.empty(); }

  bool equipment_matches(const layer_item_conditionst &c, const creature_layerst &) const override
  {
    for (const itemst *item : items_) {
      if (!item || item->get_type() != c.item_type) continue;
      if (c.subtypes.empty() ||
          std::binary_search(c.subtypes.begin(), c.subtypes.end(), int32_t(item->get_subtype())))
        return true;
    }
    return false;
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
  const std::vector<itemst *> &items_;
};

SDL_Surface *surface_of(int32_t index)
{
  return index != 0 && enabler.textures ? enabler.textures->get_surface(index) : nullptr;
}

// The portrait's surface, made at the size of `like` while the slot is 0.
SDL_Surface *target_surface(int32_t &slot, const SDL_Surface *like)
{
  if (slot == 0 && like && enabler.textures) slot = enabler.textures->add_blank_surface(like->w, like->h);
  return surface_of(slot);
}

bool has_any_sphere(const std::vector<int16_t> &spheres, std::initializer_list<int16_t> list)
{
  for (int16_t s : spheres)
    if (std::find(list.begin(), list.end(), s) != list.end()) return true;
  return false;
}

int32_t frame_slot(int32_t mode, const std::vector<int16_t> *spheres)
{
  const int32_t *slot = gps.texture_indices.slot;
  if (spheres) {
    if (has_any_sphere(*spheres, {6, 9, 22, 23, 25, 50, 56, 68, 72, 73, 77, 91, 106, 109, 111, 114, 122}) &&
        slot[TS_PORTRAIT_FRAME_DEITY_BAD] != 0)
      return slot[TS_PORTRAIT_FRAME_DEITY_BAD];
    if (has_any_sphere(*spheres, {10, 13, 39, 44, 45, 46, 47, 52, 60, 65, 82, 90}) &&
        slot[TS_PORTRAIT_FRAME_DEITY_GOOD] != 0)
      return slot[TS_PORTRAIT_FRAME_DEITY_GOOD];
    if (slot[TS_PORTRAIT_FRAME_DEITY_NORMAL] != 0) return slot[TS_PORTRAIT_FRAME_DEITY_NORMAL];
  }
  return mode == 0 ? slot[TS_CHOSEN_PORTRAIT_FRAME]
         : mode == 1 ? slot[TS_HERO_PORTRAIT_FRAME]
                     : slot[TS_DEFAULT_PORTRAIT_FRAME];
}

const palettest *global_palette(const char *name)
{
  for (const auto &palette : graphics_store.palettes)
    if (palette && palette->token == name) return palette.get();
  return nullptr;
}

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
  for (uint32_t variant : {0u, 1u, 5u})
    enabler.renderer->queue_texture_release(index, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, variant);
}

void compose_creature_texture(int32_t race, int32_t profession, int32_t caste, const layer_setst &set,
                              int32_t &slot, const creature_bodyst *body, const std::vector<itemst *> &items,
                              int32_t background, int32_t mode, const std::vector<int16_t> *spheres)
{
  const caste_rawst *caste_raw = world.raws.creatures.get_caste(race, caste < 0 ? 0 : caste);
  if (!caste_raw) return;
  portrait_subjectst subject(caste_raw, body, items);
  subject.caste = caste < 0 ? 0 : caste;
  subject.profession = profession >= 0 && profession < PROFESSION_LIMIT ? profession : PROFESSION_STANDARD_NUMBER;
  layer_selectionst selection;
  select_creature_layers(subject, set, selection);

  const int32_t back_slot = gps.texture_indices.slot[background == PORTRAIT_BACKGROUND_HIGHLIGHTED
                                                         ? TS_DEFAULT_PORTRAIT_BACKGROUND_SELECTED
                                                         : TS_DEFAULT_PORTRAIT_BACKGROUND];
  if (SDL_Surface *back = surface_of(back_slot)) {
    if (SDL_Surface *out = target_surface(slot, back); out && out != back) {
      surface_locks locks{back, out};
      for (int32_t y = 0; y < std::min(back->h, out->h); ++y)
        for (int32_t x = 0; x < std::min(back->w, out->w); ++x)
          std::memcpy(derived::pixel(out, x, y), derived::pixel(back, x, y), 4);
    }
  }

  const palettest *nex_body = global_palette("NEX_BODY");
  const palettest *beasts = global_palette("BEASTS");
  for (const selected_layerst &chosen : selection.layers) {
    if (!chosen.layer) continue;
    // A portrait shows the layer's first cell only.
    SDL_Surface *source = surface_of(chosen.layer->tile[0][0]);
    if (!source) continue;
    SDL_Surface *out = target_surface(slot, source);
    if (!out || out == source) continue;
    surface_locks locks{source, out};
    for (int32_t y = 0; y < std::min(source->h, out->h); ++y)
      for (int32_t x = 0; x < std::min(source->w, out->w); ++x) {
        uint8_t px[4];
        std::memcpy(px, derived::pixel(source, x, y), 4);
        if (px[3] != 0) recolour_by_layer_palettes(px, *chosen.layer, set, nex_body, beasts);
        paint_layer_pixel(derived::pixel(out, x, y), px, false);
      }
  }

  if (SDL_Surface *frame = surface_of(frame_slot(mode, spheres))) {
    SDL_Surface *out = target_surface(slot, frame);
    if (out && out != frame) {
      surface_locks locks{frame, out};
      for (int32_t y = 0; y < std::min(frame->h, out->h); ++y)
        for (int32_t x = 0; x < std::min(frame->w, out->w); ++x) {
          const uint8_t *px = derived::pixel(frame, x, y);
          if (px[3] != 0) paint_layer_pixel(derived::pixel(out, x, y), px, false);
        }
    }
  }
}
