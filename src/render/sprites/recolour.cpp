/*
 * Recolours sprites by swapping key colours for a descriptor's shades and writes the result into
 * surfaces the texture table can serve. set_descriptor_shades fills the shades held in the world's
 * descriptors, and the key colours come from the global screen state, so both must be in place
 * before pixels are recoloured. substitute_key does the lookup for single pixels; recolour_pixel
 * adds the alpha handling, and the texture, stacking and overlay functions run it over whole
 * surfaces. Pixel access happens while the surfaces are locked.
 */
#include "render/sprites/recolour.h"

#include <SDL.h>

#include <algorithm>

#include "core/enabler.h"
#include "defs/graphics/graphics_store.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

// The pixel of a surface, or null beyond its edge.
const uint8_t *pixel_within(SDL_Surface *s, int32_t x, int32_t y) {
  if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return nullptr;
  return derived::pixel(s, x, y);
}

// The key colour substitution alone; false when no key matched.
bool substitute_key(uint8_t *rgb, const uint8_t *in, const descriptor_color_rawst *color) {
  // A null descriptor counts as no match, so a null from get_palette_row can be passed straight
  // through and the pixel keeps its own colour.
  if (color == nullptr) return false;
  // Only the three colour bytes are compared and must match exactly. The index of the matching key
  // is also the index of the shade, so both tables must keep the same order.
  for (int32_t k = 0; k < 18; ++k) {
    const uint8_t *key = gps.default_recolor_palette[k];
    if (in[0] == key[0] && in[1] == key[1] && in[2] == key[2]) {
      std::copy(color->recolor_shades[k], color->recolor_shades[k] + 3, rgb);
      return true;
    }
  }
  return false;
}

}  // namespace

surface_locks::surface_locks(std::initializer_list<SDL_Surface *> surfaces) {
  for (SDL_Surface *s : surfaces)
    if (s != nullptr && count_ < 8) {
      SDL_LockSurface(s);
      // Only surfaces that were locked are recorded, so the destructor unlocks exactly those.
      locked_[count_++] = s;
    }
}

surface_locks::~surface_locks() {
  while (count_ > 0) SDL_UnlockSurface(locked_[--count_]);
}

const descriptor_color_rawst *get_palette_row(int32_t color_byte) {
  const std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
  // Byte 1 gives colors[0]. With 5 descriptors, byte 5 is the last valid one and 6 gives null.
  if (color_byte <= 0 || color_byte > int32_t(colors.size())) return nullptr;
  return colors[size_t(color_byte - 1)];
}

void set_descriptor_shades(const palettest &palette, const SDL_Surface *image) {
  constexpr int32_t SHADES = 18;
  if (image == nullptr || image->w < SHADES) return;
  const descriptor_listsst &descriptors = world.raws.descriptors;
  // The names and rows are parallel lists; if one is longer, its extra entries are ignored.
  const size_t n = std::min(palette.color_names.size(), palette.color_rows.size());
  for (size_t i = 0; i < n; ++i) {
    const int32_t color = descriptors.find_color(palette.color_names[i]);
    const int32_t row = palette.color_rows[i];
    if (color < 0 || size_t(color) >= descriptors.colors.size() || row < 0 || row >= image->h) continue;
    descriptor_color_rawst *target = descriptors.colors[size_t(color)];
    if (target == nullptr) continue;
    // The pitch is the row length in bytes and can exceed 4 * width, so rows are stepped by it.
    const uint8_t *pixels = static_cast<const uint8_t *>(image->pixels) + ptrdiff_t(row) * image->pitch;
    // Pixels are four bytes apart and the alpha byte is skipped: shade 2 comes from bytes 8 to 10
    // of the row.
    for (int32_t k = 0; k < SHADES; ++k) std::copy(pixels + 4 * k, pixels + 4 * k + 3, target->recolor_shades[k]);
  }
}

void recolour_pixel(uint8_t *out, const uint8_t *in, const descriptor_color_rawst *color) {
  if (in[3] == 0) {
    std::fill(out, out + 4, uint8_t(0));
    return;
  }
  // The substitution writes three bytes at most, so alpha is set separately for both outcomes.
  if (!substitute_key(out, in, color)) std::copy(in, in + 3, out);
  out[3] = in[3];
}

int32_t make_recolored_texture(int32_t base, const descriptor_color_rawst *color) {
  if (base == 0) return 0;
  ::textures *table = enabler.textures;
  if (table == nullptr) return base;
  SDL_Surface *source = table->get_surface(base);
  if (source == nullptr) return base;
  const int32_t index = table->add_blank_surface(source->w, source->h);
  SDL_Surface *out = table->get_surface(index);
  if (out == nullptr) return base;
  // Locked only once both surfaces are known to exist, and released on return.
  surface_locks locks{source, out};
  for (int32_t y = 0; y < source->h; ++y)
    for (int32_t x = 0; x < source->w; ++x)
      recolour_pixel(derived::pixel(out, x, y), derived::pixel(source, x, y), color);
  return index;
}

void stack_recolored_layers(SDL_Surface *out, const recolour_layerst *layers, size_t count) {
  if (out == nullptr) return;
  // The locks are taken by hand because the number of layers is open, while surface_locks holds
  // eight. A layer that is `out` itself is skipped, here and when unlocking, since it is already
  // locked. A surface used by two layers is locked twice and unlocked twice.
  SDL_LockSurface(out);
  for (size_t i = 0; i < count; ++i)
    if (layers[i].surface != nullptr && layers[i].surface != out) SDL_LockSurface(layers[i].surface);
  for (int32_t y = 0; y < out->h; ++y) {
    for (int32_t x = 0; x < out->w; ++x) {
      uint8_t *o = derived::pixel(out, x, y);
      const recolour_layerst *top = nullptr;
      const uint8_t *p = nullptr;
      // The search ends as soon as top is set, so p still points at that layer's pixel below. A
      // faint pixel of alpha 1 also wins and hides the layers beneath; nothing is blended here.
      for (size_t i = 0; i < count && top == nullptr; ++i) {
        p = pixel_within(layers[i].surface, x, y);
        if (p != nullptr && p[3] != 0) top = &layers[i];
      }
      if (top == nullptr)
        std::fill(o, o + 4, uint8_t(0));
      else if (top->drawn)
        std::copy(p, p + 4, o);
      else
        recolour_pixel(o, p, top->color);
    }
  }
  for (size_t i = count; i-- > 0;)
    if (layers[i].surface != nullptr && layers[i].surface != out) SDL_UnlockSurface(layers[i].surface);
  SDL_UnlockSurface(out);
}

void composite_recolored_over(SDL_Surface *out, SDL_Surface *overlay, const descriptor_color_rawst *color) {
  if (out == nullptr || overlay == nullptr) return;
  surface_locks locks{out, overlay};
  for (int32_t y = 0; y < out->h; ++y) {
    for (int32_t x = 0; x < out->w; ++x) {
      const uint8_t *o = pixel_within(overlay, x, y);
      if (o == nullptr || o[3] == 0) continue;
      uint8_t *d = derived::pixel(out, x, y);
      // An opaque overlay pixel replaces the destination outright. A partly transparent one has
      // its key colour swapped first and is then blended, because a blended colour would no longer
      // equal a key.
      if (o[3] == 255) {
        recolour_pixel(d, o, color);
        continue;
      }
      uint8_t rgb[3];
      if (!substitute_key(rgb, o, color)) std::copy(o, o + 3, rgb);
      blend_pixel_over(d, rgb, o[3]);
    }
  }
}

void blend_pixel_over(uint8_t *d, const uint8_t *rgb, uint8_t alpha) {
  const int32_t u = alpha, c = d[3];
  const int32_t t = (255 - u) * c;
  const int32_t a = t / 255 + u;
  // Both alphas are 0 here; returning leaves the pixel alone and avoids dividing by zero.
  if (a == 0) return;
  // The colours are weighted by alpha and divided by the new alpha. With alpha 128 over an opaque
  // pixel, t = 127 * 255 = 32385 and a = 127 + 128 = 255; a channel of 100 under 200 gives (12700
  // + 25600) / 255 = 150.
  for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t((d[ch] * t / 255 + rgb[ch] * u) / a);
  d[3] = uint8_t(a);
}
