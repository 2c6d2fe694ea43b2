#pragma once
// plant_rawst: one plant definition (crop, shrub, tree, grass, mushroom);
// plant_listst: the world's plant lists. Only the fields read so far are
// declared.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

struct materialst;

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

// One display print of a growth: the characters and colours the map view uses
// while the print's part of the year lasts.
struct plant_growth_printst {
  int32_t priority = 0;  // 0: never shown
  uint8_t tile = 0;
  uint8_t tile2 = 6;
  int16_t color_f = 0, color_b = 0, color_br = 0;
  int32_t timing_start = -1, timing_end = -1;  // ticks of the year; -1 always
};

// Something a plant bears for part of the year (leaves, flowers, fruit ...).
// Its position in the plant's growths is its growth index.
struct plant_growthst {
  std::string id;
  std::string name, name_plural;
  std::string item_words[5];
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  std::vector<plant_growth_printst *> prints;  // owned, in definition order
  int32_t textures[5] = {};
  int32_t timing_start = -1, timing_end = -1;
  uint32_t host_tiles = 0;
  int32_t density = 0;
  uint32_t behavior = 0;
  int32_t trunk_height_perc_min = -1, trunk_height_perc_max = -1;

  plant_growthst() = default;
  ~plant_growthst();
  plant_growthst(const plant_growthst &) = delete;
  plant_growthst &operator=(const plant_growthst &) = delete;
};

struct plant_rawst {
  std::string id;
  int32_t index = -1;
  flagarrayst flags;  // 88 bits
  std::string name, name_plural, adj;
  std::string seed_singular, seed_plural;
  uint8_t shrub_tile = 34, dead_shrub_tile = 34;
  uint8_t sapling_tile = 231, dead_sapling_tile = 231;
  // Colours as foreground, background, brightness.
  uint8_t shrub_color[3] = {2, 0, 0}, dead_shrub_color[3] = {6, 0, 0};
  uint8_t sapling_color[3] = {2, 0, 0}, dead_sapling_color[3] = {0, 0, 1};
  // Owned; material j is the material_reference (419 + j, plant index).
  std::vector<materialst *> materials;
  int16_t material_types[PLANT_MAT_SLOT_COUNT];
  int32_t material_indexes[PLANT_MAT_SLOT_COUNT];
  std::vector<plant_growthst *> growths;  // owned, in definition order

  plant_rawst();
  ~plant_rawst();
  plant_rawst(const plant_rawst &) = delete;
  plant_rawst &operator=(const plant_rawst &) = delete;
};

struct plant_listst {
  std::vector<plant_rawst *> plants;  // owned; the position is the plant's index

  plant_listst() = default;
  ~plant_listst();
  plant_listst(const plant_listst &) = delete;
  plant_listst &operator=(const plant_listst &) = delete;
  void clear();
};

// Whether the plant at `index` grows in any surface biome (plant flags 22 to
// 52 and 59 to 75); false for an index outside the list.
bool definition_has_flag_in_set(const std::vector<plant_rawst *>& plants, int32_t index);

// Print `entry_index` of growth `growth_index` of the plant that a plant
// material (types 419 to 618) names by `plant_index`; null when the material
// is not a plant's or any index is out of range.
plant_growth_printst* plant_sub_entry(const std::vector<plant_rawst *>& plants, int16_t growth_index,
                                      int16_t mat_type, int32_t plant_index, int32_t entry_index);
