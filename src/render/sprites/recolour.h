#pragma once
// Tinting sprites drawn in the 18 neutral key colours by the shades of a
// colour descriptor: the pixel rule, a recoloured copy of a texture, layers
// stacked into one surface, and a recoloured overlay blended onto a surface.
// Surfaces are 32-bit RGBA in the texture table's byte order.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct SDL_Surface;
struct descriptor_color_rawst;
struct palettest;

// The colour descriptor a colour byte names (n names descriptor n - 1), or
// null for 0 and for a byte past the descriptors.
const descriptor_color_rawst *get_palette_row(int32_t color_byte);

// The default palette's image (locked, RGBA bytes) gives each colour it lists
// its 18 shades: the first 18 pixels of the colour's row. A name that is no
// colour descriptor, a row outside the image, or an image under 18 pixels
// wide leaves the shades as they are.
void set_descriptor_shades(const palettest &palette, const SDL_Surface *image);

// A transparent pixel becomes (0, 0, 0, 0); an opaque or partly transparent
// one whose colour is one of the screen's key colours (the first equal one)
// takes the descriptor's shade at that position and keeps its alpha; any
// other pixel, or any pixel with no descriptor, is copied.
void recolour_pixel(uint8_t *out, const uint8_t *in, const descriptor_color_rawst *color);

// A new texture holding the base texture recoloured. Base 0 gives 0; a base
// outside the table or naming an empty slot, or a new surface that cannot be
// had, gives the base back.
int32_t make_recolored_texture(int32_t base, const descriptor_color_rawst *color);

// One layer of a stack: drawn layers keep their pixels as they are.
struct recolour_layerst {
  SDL_Surface *surface = nullptr;
  const descriptor_color_rawst *color = nullptr;
  bool drawn = false;
};

// Writes each pixel of `out` from the topmost layer (layers[0] on top) whose
// pixel there is not fully transparent, or (0, 0, 0, 0). A layer smaller
// than `out` is transparent beyond its edge; null layers are skipped.
void stack_recolored_layers(SDL_Surface *out, const recolour_layerst *layers, size_t count);

// Lays the recoloured overlay on `out` pixel by pixel with "over" blending.
// An overlay smaller than `out` is transparent beyond its edge.
void composite_recolored_over(SDL_Surface *out, SDL_Surface *overlay, const descriptor_color_rawst *color);

// "Over" blending of one colour of the given alpha onto a destination pixel:
// t = (255 - alpha) * destination alpha, the new alpha t / 255 + alpha.
void blend_pixel_over(uint8_t *d, const uint8_t *rgb, uint8_t alpha);

// Locks the surfaces given (null ones skipped, at most eight) and unlocks
// them in reverse order when it goes.
class surface_locks {
 public:
  surface_locks(std::initializer_list<SDL_Surface *> surfaces);
  ~surface_locks();
  surface_locks(const surface_locks &) = delete;
  surface_locks &operator=(const surface_locks &) = delete;

 private:
  SDL_Surface *locked_[8] = {};
  int count_ = 0;
};
