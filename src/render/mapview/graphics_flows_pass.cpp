/*
 * Draws airborne things in two separate walks over the world's lists. Projectiles draw themselves,
 * given the view and the frame time. For clouds, flow_texture joins a kind's first slot, found by
 * token name, with a look from 1 to 4, and the result goes to the flow layer of the buffer chosen
 * for the cloud's level.
 */
#include "render/mapview/graphics_flows_pass.h"

#include <array>

#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/projectile.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int32_t FLOW_KIND_WEB = 8;
constexpr int32_t FLOW_KIND_COUNT = 14;

// The graphics token of each cloud kind; null where nothing is drawn.
constexpr const char *FLOW_TOKENS[FLOW_KIND_COUNT] = {
    "FLOW_MIASMA", "FLOW_WATER_MIST", "FLOW_WATER_MIST", "FLOW_DUST", "FLOW_LAVA_MIST", "FLOW_SMOKE",
    "FLOW_DRAGONFIRE", "FLOW_FIRE", "ITEM_WEB_THICK", "FLOW_BOILING", "FLOW_VAPOR", nullptr, nullptr, "FLOW_ITEM"};

// The first slot of each kind's four looks, found once.
const std::array<int32_t, FLOW_KIND_COUNT> &flow_first_slots() {
  // Built on the first call and kept for good, so the texture tokens must be loaded by then: a
  // token not found at that moment stays -1 and its kind is never drawn.
  static const std::array<int32_t, FLOW_KIND_COUNT> slots = [] {
    std::array<int32_t, FLOW_KIND_COUNT> out{};
    for (int32_t k = 0; k < FLOW_KIND_COUNT; ++k) {
      const texture_tokenst *token = FLOW_TOKENS[k] ? find_texture_token(FLOW_TOKENS[k]) : nullptr;
      out[size_t(k)] = token != nullptr ? token->first : -1;
    }
    return out;
  }();
  return slots;
}

// A web's look is fixed by its tile, so it does not flicker.
int32_t web_index(int16_t x, int16_t y, int16_t z) {
  // The seed uses the tile's world position, so a web keeps its look when the loaded region
  // shifts. Local x 5 in region 1 and local x 53 in region 0 both count as 53.
  uint64_t state = uint64_t((int64_t(z) + world.region_z) * 100000000 + (int64_t(y) + 48 * int64_t(world.region_y)) * 10000 +
                            (int64_t(x) + 48 * int64_t(world.region_x)));
  return int32_t((splitmix64_next(state) >> 32) & 3) + 1;
}

}  // namespace

// The limits belong to the thinner look: 76 is look 1, 75 is look 2, and 25 or less is look 4.
int32_t flow_density_index(int32_t density) {
  if (density > 75) return 1;
  if (density > 50) return 2;
  if (density > 25) return 3;
  return 4;
}

int32_t flow_texture(int32_t kind, int32_t density, int16_t x, int16_t y, int16_t z) {
  if (kind < 0 || kind >= FLOW_KIND_COUNT) return 0;
  const int32_t first = flow_first_slots()[size_t(kind)];
  if (first < 0) return 0;
  const int32_t index = kind == FLOW_KIND_WEB ? web_index(x, y, z) : flow_density_index(density);
  // Looks count from 1, hence the - 1: look 1 is the first slot itself.
  return gps.texture_indices.slot[first + index - 1];
}

void draw_graphics_projectiles(const map_view_scratchst &scratch, const map_viewportst &view) {
  // The list's head is only an anchor, so the walk starts at its next link.
  for (const proj_list_linkst *link = world.proj_list.next; link; link = link->next) {
    const projst *p = link->projectile;
    if (!p || p->get_kind() == PROJECTILE_UNIT || (p->flags & PROJ_FLAG_REMOVE_NOW)) continue;
    p->draw_on_map(view, scratch.frame_ms);
  }
}

void draw_graphics_flows(const map_viewportst &view) {
  for (const flowst *flow : world.flows) {
    // The world frees a spent cloud at once, so every listed one is live.
    if (flow == nullptr) continue;
    const int32_t texture = flow_texture(flow->type, flow->density, flow->x, flow->y, flow->z);
    if (texture == 0) continue;
    if (!view.tile_in_view(flow->x, flow->y, flow->z, 1, true, true)) continue;
    if (get_tile_designation(world, flow->x, flow->y, flow->z) & DESIG_HIDDEN) continue;
    if (map_layer_bufferst *buffer = place_buffer_cursor(view, flow->x, flow->y, flow->z)) buffer->set_flow(texture);
  }
}
