// Tree pictures in the colours of a tree's materials: the generic sprites of
// the graphics definitions recoloured by a descriptor colour, leaves with a
// fruit or flower overlay, composed once per key and cached by the plant
// lists.

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/recoloured_tiles.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"

namespace {

const char *const LEAF_KINDS[] = {
    "TREE_TWIGS", "TREE_TWIGS_FULL1", "TREE_TWIGS_FULL2", "TREE_TWIGS_FULL3", "TREE_TWIGS_FULL4",
    "TREE_TWIGS_FULL_N", "TREE_TWIGS_FULL_S", "TREE_TWIGS_FULL_W", "TREE_TWIGS_FULL_E", "TREE_TWIGS_FULL_NW",
    "TREE_TWIGS_FULL_NE", "TREE_TWIGS_FULL_SW", "TREE_TWIGS_FULL_SE", "TREE_TWIGS_NSWE", "TREE_TWIGS_SWE",
    "TREE_TWIGS_NWE", "TREE_TWIGS_NSE", "TREE_TWIGS_NSW", "TREE_TWIGS_NS", "TREE_TWIGS_NW", "TREE_TWIGS_NE",
    "TREE_TWIGS_SW", "TREE_TWIGS_SE", "TREE_TWIGS_WE", "TREE_TWIGS_N", "TREE_TWIGS_S", "TREE_TWIGS_W",
    "TREE_TWIGS_E", "TREE_OVERLEAVES_TRUNK_NSE", "TREE_OVERLEAVES_TRUNK_NSW", "TREE_OVERLEAVES_TRUNK_NWE",
    "TREE_OVERLEAVES_TRUNK_SWE", "TREE_OVERLEAVES_TRUNK_NW", "TREE_OVERLEAVES_TRUNK_NE",
    "TREE_OVERLEAVES_TRUNK_SW", "TREE_OVERLEAVES_TRUNK_SE", "TREE_OVERLEAVES_TRUNK_NS",
    "TREE_OVERLEAVES_TRUNK_WE", "TREE_OVERLEAVES_TRUNK_N", "TREE_OVERLEAVES_TRUNK_S", "TREE_OVERLEAVES_TRUNK_W",
    "TREE_OVERLEAVES_TRUNK_E", "TREE_OVERLEAVES_TRUNK_NSWE", "TREE_OVERLEAVES_HEAVY_BRANCH_N",
    "TREE_OVERLEAVES_HEAVY_BRANCH_S", "TREE_OVERLEAVES_HEAVY_BRANCH_W", "TREE_OVERLEAVES_HEAVY_BRANCH_E",
    "TREE_OVERLEAVES_HEAVY_BRANCH_NS", "TREE_OVERLEAVES_HEAVY_BRANCH_WE", "TREE_OVERLEAVES_HEAVY_BRANCH_NW",
    "TREE_OVERLEAVES_HEAVY_BRANCH_NE", "TREE_OVERLEAVES_HEAVY_BRANCH_SW", "TREE_OVERLEAVES_HEAVY_BRANCH_SE",
    "TREE_OVERLEAVES_HEAVY_BRANCH_NSE", "TREE_OVERLEAVES_HEAVY_BRANCH_NSW", "TREE_OVERLEAVES_HEAVY_BRANCH_NWE",
    "TREE_OVERLEAVES_HEAVY_BRANCH_SWE", "TREE_OVERLEAVES_HEAVY_BRANCH_NSWE",
};
constexpr int32_t LEAF_KIND_COUNT = int32_t(sizeof LEAF_KINDS / sizeof LEAF_KINDS[0]);

// The generic tree tiles lie in one run of slots from the trunk pillar on,
// in the order of their kinds.
constexpr const char *FIRST_TREE_TILE = "TREE_TRUNK_PILLAR";

// The texture of token `name`, number n (1-based) of a numbered token.
int32_t token_texture(const std::string &name, int32_t n)
{
  const texture_tokenst *token = find_texture_token(name);
  if (!token) return 0;
  const int32_t stride = token->field_count > 0 ? token->field[0].stride : 0;
  const int32_t slot = token->first + (n - 1) * stride;
  if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) return 0;
  return gps.texture_indices.slot[slot];
}

SDL_Surface *surface_of(int32_t texture)
{
  return texture > 0 && enabler.textures ? enabler.textures->get_surface(texture) : nullptr;
}

// A new texture of the base recoloured, the overlay's opaque pixels (also
// recoloured) drawn over it; the base texture itself when a surface is
// missing, which the cache then forgets.
int32_t compose(int32_t key, int32_t base, int32_t overlay, bool with_overlay, bool &made)
{
  made = false;
  SDL_Surface *base_surface = surface_of(base);
  SDL_Surface *overlay_surface = with_overlay ? surface_of(overlay) : nullptr;
  if (!base_surface || (with_overlay && !overlay_surface) || !enabler.textures) return base;
  const int32_t index = enabler.textures->add_blank_surface(base_surface->w, base_surface->h);
  SDL_Surface *out = enabler.textures->get_surface(index);
  if (!out) return base;
  const descriptor_color_rawst *color = get_palette_row(key & 0xff);
  // With an overlay the base shows as drawn; without one it is recoloured.
  const recolour_layerst layers[2] = {{overlay_surface, color, false}, {base_surface, color, with_overlay}};
  stack_recolored_layers(out, layers, 2);
  made = true;
  return index;
}

template <class Compose>
int32_t cached(std::vector<tree_texture_cache_entryst> &cache, int32_t key, Compose compose_key)
{
  auto at = std::lower_bound(cache.begin(), cache.end(), key,
                             [](const tree_texture_cache_entryst &e, int32_t k) { return e.key < k; });
  if (at != cache.end() && at->key == key) return at->texture;
  const size_t place = size_t(at - cache.begin());
  cache.insert(at, tree_texture_cache_entryst{key, 0});
  bool made = false;
  const int32_t texture = compose_key(made);
  if (made) cache[place].texture = texture;
  return texture;
}

}  // namespace

int32_t plant_listst::get_leaf_texture(int32_t key)
{
  return cached(leaf_texture_cache, key, [key](bool &made) {
    made = false;
    const int32_t kind = (key >> 8) & 0xff, overlay_bits = (key >> 16) & 7, base_bits = (key >> 19) & 3;
    if (kind >= LEAF_KIND_COUNT) return 0;
    const std::string name = LEAF_KINDS[kind];
    const int32_t base = base_bits == 0 ? token_texture(name, 1) : token_texture(name + "_AUTUMN", base_bits);
    int32_t overlay = 0;
    if (overlay_bits <= 2)
      overlay = token_texture(name + "_FRUIT", overlay_bits + 1);
    else if (overlay_bits == 3)
      overlay = token_texture(name + "_FLOWER", 2);
    else if (overlay_bits == 4)
      overlay = token_texture(name + "_FLOWER", 1);
    if (base == 0 || overlay == 0) return 0;
    return compose(key, base, overlay, true, made);
  });
}

int32_t plant_listst::get_tree_tile_texture(int32_t key)
{
  return cached(tree_tile_texture_cache, key, [key](bool &made) {
    made = false;
    const texture_tokenst *first = find_texture_token(FIRST_TREE_TILE);
    const int32_t slot = first ? first->first + ((key >> 8) & 0xff) : -1;
    const int32_t base = slot >= 0 && slot < TEXTURE_SLOT_COUNT ? gps.texture_indices.slot[slot] : 0;
    if (base == 0) return 0;
    return compose(key, base, 0, false, made);
  });
}
