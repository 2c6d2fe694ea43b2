#pragma once
// plant_rawst: one plant definition (crop, shrub, tree, grass, mushroom) with
// its growths (plant_growthst) and their prints; plant_listst: the world's
// plant lists. The readers are in defs/plant/plant_reader.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

struct materialst;

// Bits of plant_rawst::flags; bits not named are never set by definitions.
enum plant_flag : int32_t {
  PLANT_SPRING = 0,
  PLANT_SUMMER = 1,
  PLANT_AUTUMN = 2,
  PLANT_WINTER = 3,
  PLANT_SEED = 5,
  PLANT_TREE_HAS_MUSHROOM_CAP = 6,
  PLANT_DRINK = 7,
  PLANT_EXTRACT_BARREL = 8,
  PLANT_EXTRACT_VIAL = 9,
  PLANT_EXTRACT_STILL_VIAL = 10,
  PLANT_GENERATED = 11,
  PLANT_THREAD = 12,
  PLANT_MILL = 13,
  PLANT_HAS_EDIBLE_GROWTH = 14,
  PLANT_SOIL_BACKGROUND = 15,
  PLANT_HAS_SHRUB_GROWTH_PRODUCT = 16,
  PLANT_WET = 20,
  PLANT_DRY = 21,
  PLANT_GOOD = 56,
  PLANT_EVIL = 57,
  PLANT_SAVAGE = 58,
  PLANT_TWIGS_SIDE_BRANCHES = 76,
  PLANT_SAPLING = 77,
  PLANT_TREE = 78,
  PLANT_GRASS = 79,
  PLANT_TWIGS_ABOVE_BRANCHES = 80,
  PLANT_TWIGS_BELOW_BRANCHES = 81,
  PLANT_TWIGS_SIDE_HEAVY_BRANCHES = 82,
  PLANT_TWIGS_ABOVE_HEAVY_BRANCHES = 83,
  PLANT_TWIGS_BELOW_HEAVY_BRANCHES = 84,
  PLANT_TWIGS_SIDE_TRUNK = 85,
  PLANT_TWIGS_ABOVE_TRUNK = 86,
  PLANT_TWIGS_BELOW_TRUNK = 87,
  PLANT_FLAG_COUNT = 88,
};

// Product slots of material_types / material_indexes / material_words.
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

inline constexpr int32_t PLANT_TREE_TILE_COUNT = 104;

// The plant flag bit of a biome (0 to 50), or -1 for any other number.
int32_t biome_plant_flag(int32_t biome);

// A colour as foreground, background and brightness.
struct plant_colorst {
  uint8_t fore = 0, back = 0, bright = 0;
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

// Bits of plant_growthst::host_tiles.
enum plant_growth_host : uint32_t {
  GROWTH_HOST_TWIGS = 1,
  GROWTH_HOST_LIGHT_BRANCHES = 2,
  GROWTH_HOST_HEAVY_BRANCHES = 4,
  GROWTH_HOST_TRUNK = 8,
  GROWTH_HOST_ROOTS = 16,
  GROWTH_HOST_CAP = 32,
  GROWTH_HOST_SAPLING = 64,
};

// Bits of plant_growthst::behavior (bits 3 to 6 hold a drawing style set by
// the graphics definitions).
enum plant_growth_behavior : uint32_t {
  GROWTH_DROPS_OFF = 1,
  GROWTH_DROPS_OFF_NO_CLOUD = 2,
  GROWTH_HAS_SEED = 4,
};

// Something a plant bears for part of the year (leaves, flowers, fruit ...).
// Its position in the plant's growths is its growth index.
struct plant_growthst {
  std::string id;
  std::string name, name_plural;
  // Item type, item subtype and three material words, until finalisation.
  std::string item_words[5];
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  std::vector<plant_growth_printst *> prints;  // owned, in definition order
  int32_t textures[5] = {};
  int32_t timing_start = -1, timing_end = -1;  // ticks of the year; -1 all year
  uint32_t host_tiles = 0;  // plant_growth_host bits
  int32_t density = 0;  // no GROWTH_DENSITY: 0
  uint32_t behavior = 0;  // plant_growth_behavior bits
  int32_t trunk_height_perc_min = -1, trunk_height_perc_max = -1;

  plant_growthst() = default;
  ~plant_growthst();
  plant_growthst(const plant_growthst &) = delete;
  plant_growthst &operator=(const plant_growthst &) = delete;
};

// A plant's own tree pictures, one texture per tree piece (0 draws
// nothing), made by the plant's first tree tile graphics entry.
inline constexpr int32_t TREE_TILE_SET_SIZE = 511;
struct tree_tile_setst {
  int32_t textures[TREE_TILE_SET_SIZE] = {};
};

struct plant_rawst {
  std::string id;
  int32_t index = -1;
  std::vector<std::string> stored_tags;  // the first pass's tag texts
  flagarrayst flags;  // plant_flag bits, 88
  std::string name, name_plural, adj;
  std::string seed_singular, seed_plural;
  int32_t source_hfid = -1, source_enid = -1;

  uint8_t picked_tile = 231, dead_picked_tile = 169;
  uint8_t shrub_tile = 34, dead_shrub_tile = 34;
  uint8_t tree_tile = 24, dead_tree_tile = 198;
  uint8_t sapling_tile = 231, dead_sapling_tile = 231;
  uint8_t grass_tiles[16];  // 4 x row + column
  uint8_t alt_grass_tiles[12];
  uint8_t tree_tiles[PLANT_TREE_TILE_COUNT];  // a copy of the play settings' at construction

  // Filled by the graphics definitions only.
  int32_t sapling_texture = 0;
  int32_t grass_textures[4] = {};
  int32_t custom_edging = -1, custom_ramp = -1;
  int32_t shrub_texture = 0, picked_texture = 0, shrub_picked_texture = 0, dead_shrub_texture = 0;
  int32_t crop_texture = 0, crop_l_texture = 0, crop_m_texture = 0, crop_r_texture = 0;
  int32_t crop_sprout_texture = 0, seed_texture = 0;
  tree_tile_setst *tree_tile_textures = nullptr;  // owned; none until the graphics name a piece
  // The plant's tree pictures, made empty on first use.
  tree_tile_setst &ensure_tree_tile_textures();

  int32_t growdur = 300;
  int32_t value = 1;
  plant_colorst picked_color{2, 0, 0}, dead_picked_color{0, 0, 1};
  plant_colorst shrub_color{2, 0, 0}, dead_shrub_color{6, 0, 0};
  plant_colorst seed_color;
  plant_colorst tree_color{2, 0, 0}, dead_tree_color{0, 0, 1};
  plant_colorst sapling_color{2, 0, 0}, dead_sapling_color{0, 0, 1};
  uint8_t grass_colors_f[20], grass_colors_b[20], grass_colors_br[20];  // 4 x row + column
  int32_t alt_period = 0, alt_offset = 0;
  uint8_t shrub_drown_level = 4, tree_drown_level = 7, sapling_drown_level = 4;
  int16_t frequency = 50;
  int16_t clustersize = 5;
  std::vector<std::string> prefstrings;

  // Owned; material j is the material_reference (419 + j, plant index).
  std::vector<materialst *> materials;
  int16_t material_types[PLANT_MAT_SLOT_COUNT];
  int32_t material_indexes[PLANT_MAT_SLOT_COUNT];
  std::string material_words[PLANT_MAT_SLOT_COUNT][3];  // as written, until finalisation

  int32_t underground_depth_min = 0, underground_depth_max = 0;
  std::vector<plant_growthst *> growths;  // owned, in definition order

  std::string root_name, trunk_name, heavy_branch_name, light_branch_name, twig_name, cap_name;
  int32_t trunk_period = 10;
  int32_t heavy_branch_density = 2;
  int32_t branch_density = 10;
  int32_t max_trunk_height = 5;
  int32_t heavy_branch_radius = 1;
  int32_t branch_radius = 2;
  int32_t trunk_branching = 2;
  int32_t max_trunk_diameter = 3;
  int32_t trunk_width_period = 200;
  int32_t cap_period = 20;
  int32_t cap_radius = 3;
  int32_t root_density = 5;
  int32_t root_radius = 3;

  // Filled by finalisation: growth indexes of edible growths, and their
  // edibility (1 raw, 2 cooked, 3 both).
  std::vector<int32_t> edible_growth_indexes;
  std::vector<int32_t> edible_growth_kinds;

  plant_rawst();
  ~plant_rawst();
  plant_rawst(const plant_rawst &) = delete;
  plant_rawst &operator=(const plant_rawst &) = delete;

  // Finishes the plant standing at `index` of the list: its index, category,
  // materials, product slots and growths (defs/plant/plant_finalize.cpp).
  // Once per load: the category lists are only appended to.
  void finalize(int32_t index);
  // Whether the plant stands temperature t (60001: none), judged by its first
  // material's points.
  bool tolerates_temperature(uint16_t t) const;
};

// A recoloured tree picture made on request, by the key it was made for
// (0: none could be made).
struct tree_texture_cache_entryst {
  int32_t key = 0;
  int32_t texture = 0;
};

struct plant_listst {
  std::vector<plant_rawst *> plants;  // owned; the position is the plant's index
  // Filled by finalisation: plants that are neither trees nor grasses, trees,
  // and grasses that are not trees, each with the parallel plant indexes.
  std::vector<plant_rawst *> shrubs, trees, grasses;
  std::vector<int32_t> shrub_indexes, tree_indexes, grass_indexes;

  plant_listst() = default;
  ~plant_listst();
  plant_listst(const plant_listst &) = delete;
  plant_listst &operator=(const plant_listst &) = delete;
  // Frees every plant and empties the category lists with it.
  void clear();
  // Recoloured tree pictures for the map view, each composed once per key
  // and kept for the rest of the run (defs/plant/tree_textures.cpp). Leaf
  // keys: bits 0-7 colour + 1, 8-15 leaf kind (0-57), 16-18 overlay (fruit
  // 1-3, flower 2, flower 1), 19-20 base (plain, autumn 1-3). Tree tile keys:
  // bits 0-7 colour + 1, 8-15 tree tile kind. Sorted by key.
  std::vector<tree_texture_cache_entryst> leaf_texture_cache, tree_tile_texture_cache;
  int32_t get_leaf_texture(int32_t key);
  int32_t get_tree_tile_texture(int32_t key);

  // Enters the materials of plants first to end - 1 in the use lists, as
  // type 419 + j and the plant's index, for a batch of generated ones.
  void register_material_uses(int32_t first, int32_t end);
};

// Finalises plants first to end - 1 (defs/plant/plant_finalize.cpp).
void finalize_plants(int32_t first, int32_t end);

// Whether the plant at `index` grows in any surface biome (plant flags 22 to
// 52 and 59 to 75); false for an index outside the list.
bool definition_has_flag_in_set(const std::vector<plant_rawst *>& plants, int32_t index);

// Print `entry_index` of growth `growth_index` of the plant that a plant
// material (types 419 to 618) names by `plant_index`; null when the material
// is not a plant's or any index is out of range.
plant_growth_printst* plant_sub_entry(const std::vector<plant_rawst *>& plants, int16_t growth_index,
                                      int16_t mat_type, int32_t plant_index, int32_t entry_index);
