#pragma once
// The records the world squares index: biome regions, landmasses, mountain
// peaks and volcanoes, rivers, geology biomes with their stone layers, and the
// region details of a refined square (so far only the stone that cooled magma
// turns into there).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_features.h"

class compressed_filest;
struct population_entryst;

inline constexpr int32_t BIOME_KIND_COUNT = 51;

// A biome region: a side-connected area of squares of one region type (lakes
// group with the sea).
struct world_regionst {
  // The region's label while the regions are built, afterwards its place in
  // the world's list.
  int32_t id = -1;
  namest name;
  int16_t type = -1;  // region type 0..9
  // Made good or evil when the first civilisations are placed.
  uint8_t is_evil = 0, is_good = 0;
  // The percentage of an evil region's vegetation that stands dead; nothing
  // sets it yet, so every region's vegetation lives.
  int8_t dead_veg_chance = 0;
  // Which of two looks the region's evil or good squares take on the map
  // (0 or 1), drawn when the region turns evil or good.
  uint8_t evilgood_pic = 0;
  // The squares in the order they were met, column by column.
  std::vector<int16_t> square_x, square_y;
  int32_t totalnum = 0;
  int32_t savageboundnum = 0;  // next to lowland and savage
  int32_t totalboundnum = 0;   // next to lowland
  int32_t origsavagenum = 0;   // savagery above 65
  int32_t orig_savage_total_only_high = 0;
  int32_t biome_count[BIOME_KIND_COUNT] = {};
  int32_t last_temp_evil_year = -1;
  int16_t surface_level = -30000;  // of a lake
  int32_t center_x = 0, center_y = 0;
  int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  // The creatures and plants living in the region without names; owned.
  std::vector<population_entryst *> populations;
  // The figures of the forces that permeate the region, ascending.
  std::vector<int32_t> forces;
  // The trees of each biome of the region that has any: six parallel lists,
  // one entry per biome kind; plant indexes, -1 for none.
  std::vector<int16_t> tree_biome, tree_a, tree_b, tree_good, tree_evil, tree_savage;

  // One population of the species unless the region holds it already:
  // animals and vermin (kinds 0 and 1) as many as the squares they can live
  // on allow, every other kind unlimited.
  void add_population(int16_t kind, int16_t species);
  // Offers every tree population that suits the region's wetness to the
  // table of each of its biomes; the table only grows.
  void update_tree_table();
  void add_tree_to_table(int16_t plant, int16_t biome);
  // The tree of class k (0 and 1 ordinary, 2 good, 3 evil, 4 savage) for the
  // biome, or -1.
  int16_t get_tree_for_biome(int32_t biome, int32_t k) const;

  // The save record: id, name, type, the square lists, the five counts and
  // the biome counts, the six tree lists, four bytes, the evil year, the
  // populations, the lake level, the good and evil flags and the forces.
  // The reader rebuilds the centre and the extremes from the squares.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
  // The centre (the average square) and the extremes of the square lists;
  // all 0 for a region without squares.
  void compute_extent();

  world_regionst() = default;
  ~world_regionst();
  world_regionst(const world_regionst &) = delete;
  world_regionst &operator=(const world_regionst &) = delete;
};

// A region of the underground: a cavern layer, the magma sea or the
// underworld. A region of kind 0, 1 or 2 without a name is called "the depths
// of the world", "the magma sea" or "the Underworld".
enum underground_region_kind : int16_t {
  UNDERGROUND_CAVERN = 0,
  UNDERGROUND_MAGMA_SEA = 1,
  UNDERGROUND_UNDERWORLD = 2,
};

struct world_underground_regionst {
  int32_t id = -1;  // also its place in the world's list
  int16_t type = UNDERGROUND_CAVERN;
  int16_t depth = 0;  // layer slot: 0 to 2 the cavern layers, 3 the magma sea, 4 the underworld
  namest name;
  int16_t creature_depth_min = 1, creature_depth_max = 1;
  // Cavern layers only.
  int16_t water = 0, variation = 0;
  int16_t openness_min = 0, openness_max = 0, passage_density_min = 0, passage_density_max = 0;
  // The world squares it lies under and, per square, the lowest and highest
  // elevation level of the layer there.
  std::vector<int16_t> square_x, square_y, square_min_z, square_max_z;
  std::vector<int32_t> extra_values;

  // The save record: id, type, the nine level and cavern values, the name,
  // the five lists and the layer description. The reader gives false, with
  // the stream's failure set, for a damaged record.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
  std::unique_ptr<feature_initst> feature_init;  // the layer's description
};

// A landmass: corner-connected land.
struct landmassst {
  namest name;
  int32_t id = -1;  // the label while building, then the place in the list
  int32_t area = 0;
  int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  std::vector<int16_t> square_x, square_y;  // only while building

  // The save record: id, name, area and the extremes.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A named mountain peak, or a volcano (flag bit 0).
struct mountain_peakst {
  namest name;
  int16_t x = -1, y = -1;
  flagarrayst flags;
  int16_t height = 0;

  mountain_peakst() { flags.resize(1); }
  bool is_volcano() const { return flags.is_set(0); }
  // The save record: name, square, flags and height.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A river from its head to where it ends; the course and its water levels.
struct world_riverst {
  namest name;
  std::vector<int16_t> path_x, path_y;
  // Per path square: the rainfall gathered from the head down to it, with
  // every river joining above it.
  std::vector<int32_t> flow;
  // Per path square: the place (0 to 15) on the side where the river passes
  // into the next square.
  std::vector<int16_t> crossing;
  std::vector<int16_t> water_level;  // per path square; filled after the lakes
  // The square the river flows into: water, another river, or just off the map.
  int16_t end_x = -1, end_y = -1;
  flagarrayst flags;

  world_riverst() { flags.resize(1); }

  // The save record: name, path, flows, end, crossings, water levels and
  // flags; the reader checks that the per-square lists agree.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct world_geo_layerst {
  int16_t type = 0;
  int32_t material = -1;  // inorganic index; -1 when no inorganic allows the type
  // The veins and clusters in the layer, parallel lists: the inorganic, the
  // vein it lies inside (-1 the layer's own stone), the inclusion type
  // (1 vein, 2 cluster, 3 small cluster, 4 single gem) and its depth factor.
  std::vector<int32_t> vein_material;
  std::vector<int16_t> vein_host;
  std::vector<uint8_t> vein_type;
  std::vector<uint8_t> vein_depth_factor;
  int16_t top = 0, bottom = 0;  // levels relative to the surface

  // The save record: type, stone, the four vein lists and the two levels;
  // the reader checks that the vein lists agree.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct world_geo_biomest {
  int16_t kind = 0;
  int16_t id = 0;
  std::vector<world_geo_layerst *> layers;  // owned, from the top down

  // The save record: kind, id, an int16 layer count and the layers.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);

  world_geo_biomest() = default;
  ~world_geo_biomest();
  // A layer of the type with its stone chosen among the least used ones,
  // appended to the column.
  world_geo_layerst *add_layer(int16_t type);
  // The column from the soil down to the last igneous layer, by the kind.
  void build_layers();
  world_geo_biomest(const world_geo_biomest &) = delete;
  world_geo_biomest &operator=(const world_geo_biomest &) = delete;
};
