#pragma once
// A local map with one registered tree for the felling tests: a two-level
// trunk at (TREE_X, TREE_Y, 1), a standing branch west of the trunk's top
// (still shown on the map) and a branch east of it that is gone from the map.
// The tree's wood and an axe metal are inorganic materials 0 and 1.

#include <memory>

#include "core/game_mode.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "units/projectile.h"
#include "world/plant.h"
#include "world/support/local_map.h"
#include "world/world.h"

struct felling_tree_test : local_map_test {
  static constexpr int16_t TREE_X = 20, TREE_Y = 20;
  static constexpr uint16_t TRUNK = 93, BRANCH = 7, GROUND = 261;
  plantst *tree = nullptr;
  int32_t saved_mode = gamemode;

  felling_tree_test()
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    make_map(3, 3, 5, TILETYPE_OPEN_SPACE);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) set_tile(x, y, 0, GROUND);
    for (int32_t shear : {20000, 0}) {
      auto *stone = new inorganic_rawst();
      stone->material.fracture[STRAIN_TYPE_SHEAR] = shear;
      world.raws.inorganics.inorganics.push_back(stone);
    }
    auto *oak = new plant_rawst();
    oak->flags.resize(88);
    oak->name = "oak";
    oak->material_types[PLANT_MAT_TREE] = 0;  // inorganic
    oak->material_indexes[PLANT_MAT_TREE] = 0;
    world.raws.plants.plants.push_back(oak);

    tree = new_plant(world);
    tree->material = 0;
    tree->pos.x = TREE_X, tree->pos.y = TREE_Y, tree->pos.z = 1;
    auto body = std::make_unique<plant_tree_bodyst>();
    body->width = body->height = 3;
    body->level_count = 3;
    body->levels.assign(3, std::vector<uint16_t>(9, 0));
    body->levels[0][4] = body->levels[1][4] = TREE_CELL_TRUNK;
    body->levels[2][3] = 0x10;  // west of the centre
    body->levels[2][5] = 0x10;  // east of the centre
    body->levels[2][4] = TREE_CELL_BLOCKED;
    tree->tree = std::move(body);
    add_plant_to_map(world, *tree);
    set_tile(TREE_X, TREE_Y, 1, TRUNK);
    set_tile(TREE_X, TREE_Y, 2, TRUNK);
    set_tile(int16_t(TREE_X - 1), TREE_Y, 3, BRANCH);
  }
  ~felling_tree_test() override
  {
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
    while (!world.plants.empty()) delete world.plants.back();
    gamemode = saved_mode;
  }
  static std::vector<proj_itemst *> log_projectiles()
  {
    std::vector<proj_itemst *> out;
    for (proj_list_linkst *n = world.proj_list.next; n; n = n->next)
      if (auto *p = dynamic_cast<proj_itemst *>(n->projectile)) out.push_back(p);
    return out;
  }
};
