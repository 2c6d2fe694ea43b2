#pragma once
// The map features of the world: caves, rivers, pits, magma pools, volcanoes,
// deep special tubes, underworld portals and the three underground layers.
// Each has a persistent description (feature_initst, kept per world square in
// the chunk index of 16 x 16 squares, or by its underground region for the
// layers) that makes a run-time feature (featurest) with the wildlife living
// in it when it becomes active; changes made in play are kept on the
// description as alterations. Also the species populations they hold.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/site_population.h"

class compressed_filest;
struct population_changest;
struct world_datast;

enum feature_type : int16_t {
  FEATURE_NONE = -1,
  FEATURE_OUTDOOR_RIVER = 0,
  FEATURE_CAVE = 1,
  FEATURE_PIT = 2,
  FEATURE_MAGMA_POOL = 3,
  FEATURE_VOLCANO = 4,
  FEATURE_DEEP_SPECIAL_TUBE = 5,
  FEATURE_DEEP_SURFACE_PORTAL = 6,
  FEATURE_SUBTERRANEAN_FROM_LAYER = 7,
  FEATURE_MAGMA_CORE_FROM_LAYER = 8,
  FEATURE_UNDERWORLD_FROM_LAYER = 9,
};

// The number of creatures of a new animal or vermin population on
// square_count squares: the rolled population number, or the rolled group
// size, per square, at least one per square and at most 10000000. A roll of
// nothing is logged.
int32_t roll_population_count(int16_t species, int32_t square_count);

// A run-time feature: its wildlife and, for magma pools and volcanoes, the
// lava's fill level.
struct featurest {
  const int16_t kind;
  std::vector<std::unique_ptr<population_entryst>> populations;
  int32_t saved_value_a = 0;
  int16_t saved_value_b = 0;
  int32_t lava_fill_z = 0;  // magma pools and volcanoes only
  // Kept only while the feature exists; never saved: the places it has on
  // the map, one entry per mid-level tile in each list (world mid-level x,
  // world mid-level y, lowest and highest local level).
  std::vector<int16_t> scratch_lists[4];

  explicit featurest(int16_t feature_kind = FEATURE_NONE) : kind(feature_kind) {}
  virtual ~featurest() = default;
  int16_t get_type() const { return kind; }
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A change made in play to a run-time feature, applied when it is made again.
enum feature_alteration_type : int16_t {
  FEATURE_ALTERATION_NONE = -1,
  FEATURE_ALTERATION_NEW_POP_MAX = 0,
  FEATURE_ALTERATION_NEW_LAVA_FILL_Z = 1,
};

struct feature_alterationst {
  virtual ~feature_alterationst() = default;
  virtual int16_t get_type() const { return FEATURE_ALTERATION_NONE; }
  virtual void write_file(compressed_filest &file) const {}
  virtual bool read_file(compressed_filest &file) { return true; }
};

struct feature_alteration_new_pop_maxst : feature_alterationst {
  int32_t population_index = -1;
  int32_t new_max = 0;
  int16_t get_type() const override { return FEATURE_ALTERATION_NEW_POP_MAX; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
};

struct feature_alteration_new_lava_fill_zst : feature_alterationst {
  int32_t lava_fill_z = 0;
  int16_t get_type() const override { return FEATURE_ALTERATION_NEW_LAVA_FILL_Z; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
};

// A map feature's persistent description; the base answers kind -1 and
// holds nothing of its own.
struct feature_initst {
  flagarrayst flags;  // bit 0 savage, 1 evil, 2 good: the population passes
  std::vector<std::unique_ptr<feature_alterationst>> alterations;  // in the order applied
  int16_t area_x_min = -1, area_y_min = -1, area_x_max = -1, area_y_max = -1;
  // -1 the surface, 0 to 4 the underground layer of that depth.
  int16_t top_layer_depth = -1, bottom_layer_depth = -1;
  // Portals, tubes and the underworld: the material; the layers: their
  // underground region's id.
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int32_t layer_id = -1;
  std::unique_ptr<featurest> feature;  // the run-time feature, null until made

  feature_initst() { flags.resize(8); }
  virtual ~feature_initst();
  virtual int16_t get_type() const { return FEATURE_NONE; }

  // The layout after the kind; the run-time feature only with include_feature.
  void write_file(compressed_filest &file, bool include_feature) const;
  bool read_file(compressed_filest &file, bool include_feature);
  featurest *make_feature();
  featurest *remake_feature();
  void delete_feature() { feature.reset(); }
  featurest *get_feature() const { return feature.get(); }
  // The made feature's irritation, its `saved_value_a`: felling its trees,
  // the deep noise of work and what is dumped into it raise it, never past
  // 100000. False, and nothing raised, while no feature is made.
  bool raise_irritation(int64_t amount);
  void add_dumped_weight(int32_t weight) { raise_irritation(weight); }
  void get_material(int16_t &type, int32_t &index) const;
  // The constant answers of the kind; flags 9 to 12 and 15 to 20.
  bool kind_flag(int32_t flag) const;
  void get_colour(int16_t &foreground, int16_t &background, int8_t &bright) const;
  void append_name(std::string &text) const;
  int32_t get_layer_id() const;

  // The wildlife of the run-time feature, by the habitat of its kind: for a
  // river the biome and climate of world square (x, y), for a layer its
  // underground region; square_count multiplies the creature counts and the
  // creatures and plants must reach depths depth_min..depth_max. Draws from
  // the current generator; nothing without a run-time feature.
  void generate_populations(int32_t x, int32_t y, int32_t square_count, int32_t depth_min, int32_t depth_max);
  // One population of the species on the run-time feature, unless it is
  // there already: unlimited, or for animals and vermin outside the
  // underworld the rolled count for square_count squares.
  void add_population(int16_t kind, int16_t species, int32_t square_count);
  // The alterations in order: population maxima and lava levels.
  void apply_alterations();
  // A change of play to one population's count (the unlimited stay so).
  void change_population_count(int32_t population_index, int32_t delta);
  // Every population whose count differs from its maximum kept as a new
  // maximum, replacing the earlier ones; the run-time feature goes unless
  // keep_feature.
  void store_population_alterations(bool keep_feature);
  // Folds the world's pending changes for this feature (world square x, y,
  // index feature_index in its list) into the run-time feature's counts,
  // then keeps the counts as alterations (store_population_alterations).
  void commit_population_changes(int32_t x, int32_t y, int32_t feature_index, bool keep_feature);
  // Mid-level tile (mid_x, mid_y) of the world leaves the local map: the
  // run-time feature forgets its places there, and once it stands on no tile
  // of the map commits play's changes to its populations (the feature being
  // number feature_index of its world square's list, -1 a layer's); when the
  // whole map is unloading it then goes too.
  void leave_map_tile(int32_t mid_x, int32_t mid_y, bool unload, int32_t feature_index = -1);
};

// Deletes a pending population change, first taking it out of the world's
// list unless its owner is already doing so.
void delete_population_change(population_changest *change);

// The wildlife of every underground layer, last layer first, each layer's
// run-time feature made when missing: as many squares as the layer lies
// under, the layer's creature depths. The history's prehistory runs it once
// per world.
void populate_underground_layers(world_datast &data);

template <int16_t Kind>
struct feature_init_kindst : feature_initst {
  feature_init_kindst()
  {
    // The portal and the underworld start as water until their material is read.
    if (Kind == FEATURE_DEEP_SURFACE_PORTAL || Kind == FEATURE_UNDERWORLD_FROM_LAYER) mat_type = 6;
  }
  int16_t get_type() const override { return Kind; }
};
using feature_init_outdoor_riverst = feature_init_kindst<FEATURE_OUTDOOR_RIVER>;
using feature_init_cavest = feature_init_kindst<FEATURE_CAVE>;
using feature_init_pitst = feature_init_kindst<FEATURE_PIT>;
using feature_init_magma_poolst = feature_init_kindst<FEATURE_MAGMA_POOL>;
using feature_init_volcanost = feature_init_kindst<FEATURE_VOLCANO>;
using feature_init_deep_special_tubest = feature_init_kindst<FEATURE_DEEP_SPECIAL_TUBE>;
using feature_init_deep_surface_portalst = feature_init_kindst<FEATURE_DEEP_SURFACE_PORTAL>;
using feature_init_subterranean_from_layerst = feature_init_kindst<FEATURE_SUBTERRANEAN_FROM_LAYER>;
using feature_init_magma_core_from_layerst = feature_init_kindst<FEATURE_MAGMA_CORE_FROM_LAYER>;
using feature_init_underworld_from_layerst = feature_init_kindst<FEATURE_UNDERWORLD_FROM_LAYER>;

// A new description of the kind (0 to 9), or null for any other kind.
std::unique_ptr<feature_initst> make_feature_init(int16_t kind);
// Reads the int16 kind and the description after it; null, with the
// stream's failure set, for an unknown kind or a damaged description.
std::unique_ptr<feature_initst> read_feature_init(compressed_filest &file, bool include_feature);
void write_feature_init(compressed_filest &file, const feature_initst &init, bool include_feature);

// Which underground region lies at one layer slot of a square, corner or
// edge: the region's place in the world's list and the square's place in that
// region's per-square lists, -1 for none.
struct feature_layer_refst {
  int32_t region = -1;
  int32_t square = -1;
};

inline constexpr int32_t FEATURE_LAYER_SLOTS = 5;
inline constexpr int32_t FEATURE_BLOCK_LAYER_REFS = 256 * FEATURE_LAYER_SLOTS;

// The feature descriptions of the 16 x 16 squares of one group ([x][y]) and
// the regions at their corners and edges per layer slot; the group at the
// east (south) edge also holds the column x = W (row y = H). Kept in memory
// while in use, else in its feature file (worldgen/feature_blocks.h).
struct feature_blockst {
  using feature_listst = std::vector<std::unique_ptr<feature_initst>>;
  std::array<std::array<feature_listst, 16>, 16> squares;
  // The region at the corner shared with (x-1, y), (x, y-1) and (x-1, y-1),
  // along the edge shared with (x, y-1) and along the edge shared with
  // (x-1, y).
  feature_layer_refst corner_layers[FEATURE_BLOCK_LAYER_REFS];
  feature_layer_refst y_edge_layers[FEATURE_BLOCK_LAYER_REFS];
  feature_layer_refst x_edge_layers[FEATURE_BLOCK_LAYER_REFS];

  feature_blockst() = default;
  // Deletes each list's descriptions from the last to the first.
  ~feature_blockst();
  feature_blockst(const feature_blockst &) = delete;
  feature_blockst &operator=(const feature_blockst &) = delete;

  static size_t layer_index(int32_t x, int32_t y, int32_t slot)
  {
    return size_t(((x & 15) * 16 + (y & 15)) * FEATURE_LAYER_SLOTS + slot);
  }
  feature_listst &square_list(int32_t x, int32_t y) { return squares[size_t(x & 15)][size_t(y & 15)]; }
  // Per square index 0 to 255 (x-major): the int16 count, the descriptions
  // from the last to the first, then the five slots' corner, y-edge and
  // x-edge references. Made features only with `include_features`.
  void write_file(compressed_filest &file, bool include_features) const;
  // A description of an unknown kind fails the read (the stream damaged).
  bool read_file(compressed_filest &file, int32_t file_version, bool include_features);
};

// One group of 16 x 16 world squares (a feature block entry): its feature
// block while loaded, the river through each square and the underground
// region under each square at each of the five depths. Each is null until
// made; only the block is kept in a file.
struct chunk_index_entryst {
  int16_t chunk_x = -1, chunk_y = -1;
  using feature_listst = feature_blockst::feature_listst;
  std::unique_ptr<feature_blockst> block;
  // Cell 16 (x & 15) + (y & 15): {river index, place on its path}, -1 for none.
  struct river_cellst {
    int16_t river = -1, path_index = -1;
  };
  std::unique_ptr<river_cellst[]> river_cells;
  // Cell 80 (x & 15) + 5 (y & 15) + depth: {region index, place in its square
  // list}, -1 for none.
  struct underground_cellst {
    int32_t region = -1, square_index = -1;
  };
  std::unique_ptr<underground_cellst[]> underground_cells;
};
