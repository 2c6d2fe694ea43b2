#pragma once
// A small local map in the global world object for the map tests: every block
// made, every tile set to one tile type, the game in keepstead mode with every
// announcement shown; the world, the settings and the calendar are put back
// as they were afterwards, and the record pools as the program starts them.
// Errors go to a scratch working folder.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/random.h"
#include "core/support/services_fixtures.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "record_pools.h"
#include "units/projectile.h"
#include "ui/interface.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/flood.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_data.h"

// A plain item for the map tests.
struct itemst_for_test : itemst {
  int16_t get_type() const override { return -1; }
  void get_display_name(std::string &out, uint8_t) const override { out += "thing"; }
};

class local_map_test : public ::testing::Test {
protected:
  scratch_working_folder cwd;

  local_map_test()
  {
    saved_gamemode_ = gamemode;
    std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
    gamemode = GAMEMODE_KEEPSTEAD;
    for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
    push_random_seed(7);
  }

  ~local_map_test() override
  {
    // Items that fell or were thrown leave their flights behind.
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
    destroy_map_event_lists(world);
    free_local_map(world);
    for (flowst *flow : world.flows) delete flow;
    world.flows.clear();
    world.history.clear();
    world.reports.reports.clear();
    world.reports.announcements.clear();
    // Each item leaves all_items as it is freed; destroyed items wait among
    // the pending deletions.
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    world.items.play_items.clear();
    world.items.encased_items.clear();
    // The kind lists still point at the freed items.
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n)
      if (std::vector<itemst *> *list = world.items.list(n)) list->clear();
    world.building_handler.clear();
    for (local_populationst *p : world.local_populations) delete p;
    world.local_populations.clear();
    delete world.world_data;
    world.world_data = nullptr;
    world.raws.inorganics.clear();
    world.raws.plants.clear();
    world.raws.material_registry.delete_builtin_materials();
    world.raws.descriptors.clear();
    world.tile_stamp_generation = 1;
    world.tile_stamp_reset_pending = true;
    world.walk_groups_dirty = false;
    world.map_changed = false;
    world.short_path_origin_x.clear();
    world.short_path_origin_y.clear();
    world.short_path_origin_z.clear();
    world.short_path_origin_life.clear();
    world.region_x = world.region_y = world.region_z = 0;
    flood_queue.reset("");
    flood_queue.deferred_wakes.clear();
    year = 0;
    season_count = 0;
    gamemode = saved_gamemode_;
    std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
    pop_random_generator();
    reset_record_pools();
  }

  // A map of bx x by blocks and `levels` levels, every tile of type `tile`
  // at 10000 (current and ambient).
  static void make_map(int32_t bx, int32_t by, int32_t levels, uint16_t tile = TILETYPE_OPEN_SPACE)
  {
    allocate_map_index(world, bx, by, levels);
    for (int32_t x = 0; x < bx; ++x)
      for (int32_t y = 0; y < by; ++y)
        for (int32_t z = 0; z < levels; ++z) ensure_map_block(world, (int16_t)(x * 16), (int16_t)(y * 16), (int16_t)z);
    for (map_blockst *b : world.map_blocks)
      for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
          b->tiletype[x][y] = tile;
          b->temperature[x][y] = 10000;
          b->ambient_temperature[x][y] = 10000;
        }
  }

  static map_blockst *block_at(int16_t x, int16_t y, int16_t z) { return world.get_map_block(x, y, z); }
  static void set_tile(int16_t x, int16_t y, int16_t z, uint16_t type) { map_set_tiletype(world, x, y, z, type); }
  static uint32_t &designation(int16_t x, int16_t y, int16_t z)
  {
    return block_at(x, y, z)->designation[x & 15][y & 15];
  }
  static void set_liquid_at(int16_t x, int16_t y, int16_t z, int8_t depth, uint32_t kind)
  {
    block_at(x, y, z)->set_liquid(x & 15, y & 15, depth, kind);
  }

  // A built-in material with the given melting and boiling points.
  static materialst *add_builtin(int16_t type, uint16_t melting, uint16_t boiling)
  {
    auto *m = new materialst();
    m->temp_melting_point = melting;
    m->temp_boiling_point = boiling;
    delete world.raws.material_registry.builtin_materials[type];
    world.raws.material_registry.builtin_materials[type] = m;
    return m;
  }

  // A historical figure with a first name, listed by id.
  static history_figurest *add_figure(int32_t id, const std::string &first_name)
  {
    auto *f = new history_figurest();
    f->global_id = id;
    f->name.firstname = first_name;
    f->name.has_name = true;
    world.history.figures.push_back(f);
    return f;
  }

  static std::string last_report_text()
  {
    return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
  }
  static int16_t last_report_type()
  {
    return world.reports.reports.empty() ? (int16_t)-1 : world.reports.reports.back()->type;
  }

private:
  int32_t saved_gamemode_;
  uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES];
};
