#pragma once
// plant_rawst: one plant definition (crop, shrub, tree, grass, mushroom);
// plant_listst: the world's plant lists. Only the fields read so far are
// declared.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

enum plant_flag : int32_t {
  PLANT_SPRING = 0,
  PLANT_SUMMER = 1,
  PLANT_AUTUMN = 2,
  PLANT_WINTER = 3,
  PLANT_SEED = 5,
  PLANT_GENERATED = 11,
  PLANT_TWIGS_SIDE_BRANCHES = 76,
  PLANT_TREE = 78,
  PLANT_GRASS = 79,
  PLANT_TWIGS_ABOVE_BRANCHES = 80,
};

// Product slots of material_types / material_indexes.
enum plant_material_slot : int32_t {
  PLANT_MAT_BASIC = 0,
  PLANT_MAT_TREE = 1,
  PLANT_MAT_DRINK = 2,
  PLANT_MAT_SEED = 3,
  PLANT_MAT_THREAD = 4,
  PLANT_MAT_MILL = 5,
  PLANT_MAT_EXTRACT_VIAL = 6,
  PLANT_MAT_EXTRACT_BARREL = 7,
  PLANT_MAT_EXTRACT_STILL_VIAL = 8,
  PLANT_MAT_SLOT_COUNT = 9,
};

struct plant_rawst {
  std::string id;
  int32_t index = -1;
  flagarrayst flags;  // 88 bits
  std::string name, name_plural, adj;
  std::string seed_singular, seed_plural;
  int16_t material_types[PLANT_MAT_SLOT_COUNT];
  int32_t material_indexes[PLANT_MAT_SLOT_COUNT];

  plant_rawst();
};

struct plant_listst {
  std::vector<plant_rawst *> plants;  // owned; the position is the plant's index

  plant_listst() = default;
  ~plant_listst();
  plant_listst(const plant_listst &) = delete;
  plant_listst &operator=(const plant_listst &) = delete;
  void clear();
};
