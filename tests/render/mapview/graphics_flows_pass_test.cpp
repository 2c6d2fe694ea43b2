// Projectiles and clouds on the graphics map.
#include <gtest/gtest.h>

#include <memory>

#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_flows_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "units/projectile.h"
#include "world/flows.h"
#include "world/support/local_map.h"

namespace {

// A projectile that counts the times the map asks it to draw itself.
struct counting_projectile : projst {
  int32_t kind;
  // Mutable because draw_on_map() is const and still has to count.
  mutable int32_t drawn = 0;
  // Constructing one is enough for the pass to find it: the tests add no projectile to a list.
  explicit counting_projectile(int32_t k) : projst(false), kind(k) {}
  int32_t get_kind() const override { return kind; }
  void draw_on_map(const map_viewportst &, uint32_t) const override { ++drawn; }
};

// Flow fixture: a single-level map viewed at level 0, its one layer buffer cleared and handed to
// the view after prepare(). Slot i holds texture i, so flow textures can be compared with the
// slots first_slot() looks up.
class graphics_flows_pass_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  map_viewportst view_;

  graphics_flows_pass_test() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    level_.resize_tiles(16, 16);
    level_.clear();
    gps.map_layer_buffer[0] = &level_;
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    scrollx = scrolly = scrollz = 0;
    view_.prepare();
    view_.layer_buffers[0] = &level_;
  }
  ~graphics_flows_pass_test() override {
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
  }

  void add_flow(int16_t kind, int16_t density, int16_t x, int16_t y) {
    auto *f = new flowst();
    f->type = kind;
    f->density = density;
    f->x = x;
    f->y = y;
    f->z = 0;
    world.flows.push_back(f);
  }
  int32_t flow_at(int x, int y) { return level_.layer[MAP_LAYER_FLOW][x * level_.rows + y]; }
  // The token must be a known one: the result is dereferenced at once.
  static int32_t first_slot(const char *token) { return find_texture_token(token)->first; }
};

}  // namespace

TEST_F(graphics_flows_pass_test, DensityPicksTheLook) {
  const struct {
    int32_t density, index;
  } cases[] = {{100, 1}, {76, 1}, {75, 2}, {51, 2}, {50, 3}, {26, 3}, {25, 4}, {0, 4}};
  // Bands are 25 wide with the upper edge inside: 75 is in the second, 76 in the first, and 0
  // stays in the fourth.
  for (const auto &c : cases) EXPECT_EQ(flow_density_index(c.density), c.index) << c.density;
  EXPECT_EQ(flow_texture(1, 60, 0, 0, 0), flow_texture(2, 60, 0, 0, 0)) << "steam looks like mist";
  EXPECT_EQ(flow_texture(0, 90, 0, 0, 0), first_slot("FLOW_MIASMA"));
  // Density 10 is index 4, the fourth picture, which lies 3 past the first.
  EXPECT_EQ(flow_texture(5, 10, 0, 0, 0), first_slot("FLOW_SMOKE") + 3);
  EXPECT_EQ(flow_texture(11, 90, 0, 0, 0), 0) << "waves are not drawn";
  EXPECT_EQ(flow_texture(12, 90, 0, 0, 0), 0);
  EXPECT_EQ(flow_texture(14, 90, 0, 0, 0), 0);
}

TEST_F(graphics_flows_pass_test, CloudsGoIntoTheFlowLayerAndWebsKeepTheirLook) {
  add_flow(5, 80, 2, 2);
  // Density 3 would be the thinnest band for a cloud, but a web gets one of four looks, which
  // stays the same on a redraw.
  add_flow(8, 3, 4, 4);
  add_flow(11, 100, 6, 6);
  // Same kind and density as the first cloud, so the hidden tile alone explains its absence.
  add_flow(5, 80, 7, 7);
  designation(7, 7, 0) |= DESIG_HIDDEN;
  draw_graphics_flows(view_);
  EXPECT_EQ(flow_at(2, 2), first_slot("FLOW_SMOKE"));
  const int32_t web = flow_at(4, 4);
  EXPECT_GE(web, first_slot("ITEM_WEB_THICK"));
  EXPECT_LE(web, first_slot("ITEM_WEB_THICK") + 3);
  EXPECT_EQ(flow_at(6, 6), 0);
  EXPECT_EQ(flow_at(7, 7), 0) << "a hidden tile";
  level_.clear();
  draw_graphics_flows(view_);
  EXPECT_EQ(flow_at(4, 4), web) << "the same web, the same look";
}

TEST_F(graphics_flows_pass_test, FlyingUnitsAndRemovedProjectilesAreNotAskedToDraw) {
  counting_projectile item(PROJECTILE_ITEM), unit(PROJECTILE_UNIT), removed(PROJECTILE_ITEM);
  // This one differs from the drawn item projectile by the flag alone.
  removed.flags |= PROJ_FLAG_REMOVE_NOW;
  draw_graphics_projectiles(mainview, view_);
  EXPECT_EQ(item.drawn, 1);
  EXPECT_EQ(unit.drawn, 0);
  EXPECT_EQ(removed.drawn, 0);
}
